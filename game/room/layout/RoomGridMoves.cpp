/*
 * Decides where a carried item may go and whether it may be put down there. StepOnGrid moves the
 * item's cell and rewrites the caller's surface number when the item crosses a side; CanPutDown
 * then tests that same surface against the placed records. The two are independent: a step does
 * not look at other items, so an item can be carried across occupied cells.
 */
#include "game/room/layout/RoomGridMoves.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kGroupFirstSurface[] = {0, 3, 4};
constexpr int32_t kGroupSurfaceCount[] = {3, 1, 4};

// The ranges are half-open, so items that only touch do not meet: columns 0-1 (start 0, length 2)
// and column 2 (start 2) give 2 < 2, which is false.
bool RangesMeet(int32_t a, int32_t aLength, int32_t b, int32_t bLength) { return a < b + bLength && b < a + aLength; }

}  // namespace

SurfaceGroup GetSurfaceGroup(int32_t kindWord) {
  switch (kindWord) {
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

int32_t GetGroupSurface(SurfaceGroup group, int32_t n) {
  if (group < kGroupWalls || group > kGroupFloors) return -1;
  if (n < 0 || n >= kGroupSurfaceCount[group]) return -1;
  return kGroupFirstSurface[group] + n;
}

bool FootprintsOverlap(const tagItemInfo& a, int32_t surfaceA, const tagItemInfo& b, int32_t surfaceB) {
  return surfaceA == surfaceB && RangesMeet(a.x, a.columns, b.x, b.columns) && RangesMeet(a.y, a.rows, b.y, b.rows);
}

bool OverlapsPlacedItem(const tagItemInfo& carried, int32_t surface, const tagItemInfo& other) {
  if (&other == &carried || other.IsEmpty()) return false;
  if (GetSurfaceGroup(other.kindWord) != GetSurfaceGroup(carried.kindWord)) return false;
  return FootprintsOverlap(carried, surface, other, other.placement);
}

bool CanPutDown(const tagDerivedItemInfo (&records)[kItemRecordCount], const tagItemInfo& carried, int32_t surface) {
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    if (OverlapsPlacedItem(carried, surface, records[slot])) return false;
  }
  return true;
}

bool StepOnGrid(tagItemInfo& item, int32_t& surface, int32_t dx, int32_t dy) {
  const PlacementSurface* here = GetPlacementSurface(surface);
  if (here == nullptr) return false;
  int32_t x = item.x + dx;
  int32_t y = item.y + dy;
  // The row is settled before the side is looked at, so a diagonal step blocked at the top or
  // bottom still moves sideways. It is not tested again after a crossing, which relies on the
  // surfaces of a group having equal row counts (walls 3, floors 2).
  if (y < 0 || y + item.rows - 1 >= here->rows) y = item.y;
  const bool leftEdge = x < 0;
  const bool rightEdge = !leftEdge && x + item.columns - 1 >= here->columns;
  if (!leftEdge && !rightEdge) {
    item.SetCell(static_cast<int8_t>(x), static_cast<int8_t>(y));
    return false;
  }
  // The neighbour is counted within the item's group; both wall kinds
  // belong to the walls.
  const SurfaceGroup group = GetSurfaceGroup(here->kind);
  const int32_t next = GetGroupSurface(group, leftEdge ? here->leftNeighbour : here->rightNeighbour);
  const PlacementSurface* there = GetPlacementSurface(next);
  if (there == nullptr) {
    item.SetCell(item.x, static_cast<int8_t>(y));
    return false;
  }
  // A 2-column item leaving wall 0 on the left enters wall 1 at 6 - 2 = 4, its last two columns.
  // The shelf names itself as both neighbours with entries 0 and 7, so an item there stays at the
  // end it pushed against and the step returns false.
  x = (leftEdge ? here->entryAfterLeft : here->entryAfterRight) - item.columns;
  if (x < 0) x = 0;
  item.SetCell(static_cast<int8_t>(x), static_cast<int8_t>(y));
  if (group == kGroupWalls) item.kindWord = there->kind;
  const bool changed = next != surface;
  surface = next;
  return changed;
}

}  // namespace LumisongRoom
