/*
 * Treats item footprints as cell rectangles, with x and y the corner and columns and rows the
 * extent. MoveOnGrid finds the neighbouring surface through GetSurfaceGroup and GetGroupSurface
 * and returns it for the caller to keep, without assigning the record's placement.
 * FootprintsOverlap likewise takes its surfaces as arguments, while StoreItemRecord reads the
 * placement from the record.
 */
#include "game/room/layout/LayoutGridRules.h"

#include "game/app/save/SaveRecords.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/VRSingerQueries.h"

namespace LumisongRoom {
namespace {

struct GroupSurfaces {
  int32_t first;
  int32_t count;
};
constexpr GroupSurfaces kGroups[kSurfaceGroupCount] = {{0, 3}, {3, 1}, {4, 4}};

// Half-open ranges, so items that only touch don't collide: start 2 with length 2 against start 4
// fails on 4 < 4.
bool Intersect(int32_t a, int32_t aLength, int32_t b, int32_t bLength) { return a < b + bLength && b < a + aLength; }

}  // namespace

int32_t GetSurfaceGroup(int32_t surfaceKind) {
  switch (surfaceKind) {
    case 4:
    case 5:
      return kGroupWalls;
    case 6:
      return kGroupShelf;
    case 7:
      return kGroupFloors;
    default:
      return kGroupNone;
  }
}

int32_t GetGroupSurface(int32_t group, int32_t n) {
  if (group < 0 || group >= kSurfaceGroupCount || n < 0 || n >= kGroups[group].count) return -1;
  return kGroups[group].first + n;
}

bool FootprintsOverlap(const tagItemInfo& a, int32_t surfaceA, const tagItemInfo& b, int32_t surfaceB) {
  if (surfaceA != surfaceB) return false;
  return Intersect(a.x, a.columns, b.x, b.columns) && Intersect(a.y, a.rows, b.y, b.rows);
}

int32_t MoveOnGrid(tagItemInfo& record, int32_t surface, int32_t dx, int32_t dy) {
  const PlacementSurface* on = GetPlacementSurface(surface);
  if (on == nullptr) return surface;
  int32_t x = record.x + dx;
  int32_t y = record.y + dy;
  // Only the vertical part is undone; dx still counts in the same step.
  if (y < 0 || y + record.rows - 1 >= on->rows) y = record.y;
  const bool leftEdge = x < 0;
  const bool rightEdge = x + record.columns - 1 >= on->columns;
  if (leftEdge || rightEdge) {
    // The entry value is the column just past the item's right side: 10 with 3 columns gives x 7.
    // A result below 0 becomes 0.
    x = (leftEdge ? on->entryAfterLeft : on->entryAfterRight) - record.columns;
    if (x < 0) x = 0;
    // Neighbours are numbered within the group: neighbour 1 of a floor is surface 5. If the lookup
    // finds none, surface and kind word stay but the column computed above still applies.
    const int32_t next = GetGroupSurface(GetSurfaceGroup(on->kind), leftEdge ? on->leftNeighbour : on->rightNeighbour);
    if (const PlacementSurface* entered = GetPlacementSurface(next)) {
      surface = next;
      record.kindWord = entered->kind;
    }
  }
  record.SetCell(static_cast<int8_t>(x), static_cast<int8_t>(y));
  return surface;
}

void StoreItemRecord(const tagItemInfo& record, SaveRoomSlot& slot) {
  slot.Reset();
  if (record.IsEmpty()) return;
  slot.first = GetKindPlacementGroup(record.kindWord);
  slot.second = record.itemId;
  slot.bytes[0] = static_cast<uint8_t>(record.x);
  slot.bytes[1] = static_cast<uint8_t>(record.y);
  slot.bytes[2] = static_cast<uint8_t>(record.placement >= 0 ? record.placement : 0);
  slot.bytes[3] = static_cast<uint8_t>(GetFootprintSizeKind(record.columns, record.rows));
}

}  // namespace LumisongRoom
