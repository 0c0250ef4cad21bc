// The placement grid's rules for an item being edited: the surface groups,
// when two footprints collide, how a carried item crosses from one surface
// to the next at a side edge, and what a record stores into its saved slot.
#pragma once

#include <cstdint>

#include "game/room/layout/tagDerivedItemInfo.h"

struct SaveRoomSlot;

namespace LumisongRoom {

// The surface groups an item moves within: the three walls (kinds 4 and
// 5), the shelf (kind 6) and the four floor areas (kind 7).
enum SurfaceGroup : int32_t { kGroupNone = -1, kGroupWalls = 0, kGroupShelf = 1, kGroupFloors = 2 };
inline constexpr int32_t kSurfaceGroupCount = 3;

// The group of a surface kind; kGroupNone for any other kind.
int32_t GetSurfaceGroup(int32_t surfaceKind);
// The n-th surface of a group (walls 0-2 are surfaces 0-2, the shelf 3,
// floors 0-3 are 4-7); -1 outside.
int32_t GetGroupSurface(int32_t group, int32_t n);

// Whether `a` standing on `surfaceA` and `b` on `surfaceB` share a cell:
// only on the same surface.
bool FootprintsOverlap(const tagItemInfo& a, int32_t surfaceA, const tagItemInfo& b, int32_t surfaceB);

// Moves `record` by (dx, dy) cells on `surface` and answers the surface it
// stands on afterwards: a vertical move off the surface is undone; past a
// side edge the item enters that side's neighbour of its group at the
// neighbour's entry column (kind word following the new surface). An
// invalid surface changes nothing.
int32_t MoveOnGrid(tagItemInfo& record, int32_t surface, int32_t dx, int32_t dy);

// The slot `record` stores: an empty record an empty slot; a used one its
// item kind (3 walls, 2 shelf, 1 floors), item id, the size kind of its
// footprint, its cell and surface (0 for a record without one).
void StoreItemRecord(const tagItemInfo& record, SaveRoomSlot& slot);

}  // namespace LumisongRoom
