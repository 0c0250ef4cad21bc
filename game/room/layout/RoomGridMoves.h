// Keeping placed items apart and carrying one over the placement grid:
// the three surface groups (walls 0-2, the shelf 3, floors 4-7), the
// overlap test that decides whether a carried item can be put down, and a
// step of the carried item (or the cursor) that stops at a surface's top
// and bottom and goes on to the neighbouring surface at its sides.
#pragma once

#include <cstdint>

#include "game/room/layout/RoomPlacement.h"
#include "game/room/layout/tagDerivedItemInfo.h"

namespace LumisongRoom {

enum SurfaceGroup : int32_t { kGroupNone = -1, kGroupWalls = 0, kGroupShelf = 1, kGroupFloors = 2 };

// The group of a kind word (4 and 5 walls, 6 the shelf, 7 floors).
SurfaceGroup GetSurfaceGroup(int32_t kindWord);
// The n-th surface of a group (walls 0-2 as 0-2, the shelf 3 as 0, floors
// 4-7 as 0-3); -1 outside.
int32_t GetGroupSurface(SurfaceGroup group, int32_t n);

// Two footprints overlap when they stand on the same surface and their
// cell rectangles [x, x + columns) x [y, y + rows) meet.
bool FootprintsOverlap(const tagItemInfo& a, int32_t surfaceA, const tagItemInfo& b, int32_t surfaceB);
// Whether `carried`, on `surface`, overlaps the used record `other` of the
// placed slots (0-7): only records of the carried item's group count, and
// never the carried record itself.
bool OverlapsPlacedItem(const tagItemInfo& carried, int32_t surface, const tagItemInfo& other);
// Whether `carried` can be put down on `surface`: none of the placed
// records (slots 0-7) overlaps it.
bool CanPutDown(const tagDerivedItemInfo (&records)[kItemRecordCount], const tagItemInfo& carried, int32_t surface);

// A step of (dx, dy) cells of `item` on `surface`. A step that would
// leave the surface at its top or bottom keeps its row; one that leaves it
// at a side carries the item to the neighbouring surface of its group, at
// the neighbour's entry column less the item's columns (0 when that is
// negative). `surface` then names the new surface and a wall item's kind
// word follows it (4 or 5). True when the surface changed; an item on no
// surface does not move.
bool StepOnGrid(tagItemInfo& item, int32_t& surface, int32_t dx, int32_t dy);

}  // namespace LumisongRoom
