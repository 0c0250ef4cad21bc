/*
 * Turns a cell of a placement surface into room coordinates. GetCellGridPoint walks from the
 * surface's origin to a whole-number grid point, and GetCellPosition scales that by the cell size
 * and puts it on the wall, shelf or floor plane. Model positions add the footprint offset and a
 * lift or wall gap to that corner; the cursor, markers and surface middle build on GetCellCentre
 * instead. On walls v runs down the height, on the shelf and floors it runs along z.
 */
#include "game/room/layout/RoomPlacement.h"

#include <iterator>

namespace LumisongRoom {
namespace {

// Rows come before columns here, while the functions below take columns first. The neighbours
// count within the surface's group, so the right neighbour 3 of surface 4 is the fourth floor
// area, surface 7.
constexpr PlacementSurface kSurfaces[] = {
    {3, 6, 15, 0, 4, 2, 0, 0.0f, 1, 2, 6, 0},   {3, 6, 8, 0, 5, 3, 0, 180.0f, 2, 0, 5, 0},
    {3, 5, 21, 0, 5, 3, 0, 180.0f, 0, 1, 6, 0}, {1, 7, 16, 16, 6, 3, 1, 180.0f, 0, 0, 0, 7},
    {2, 13, 8, 0, 7, 2, 0, 0.0f, 1, 3, 0, 0},   {2, 8, 0, 6, 7, 0, 2, 90.0f, 0, 2, 0, 6},
    {2, 6, 8, 16, 7, 3, 1, 180.0f, 3, 1, 3, 8}, {2, 3, 20, 16, 7, 3, 1, 180.0f, 0, 2, 13, 0},
};
static_assert(std::size(kSurfaces) == kPlacementSurfaceCount, "surfaces 0 to 7");

constexpr float kCell = kPlacementCellSize;
constexpr float kHalfCell = kCell / 2.0f;
constexpr float kFrontWallZ = -13.5f;  // kind 4
constexpr float kBackWallZ = 12.0f;    // kind 5
constexpr float kShelfHeight = 4.5f;
// Wall items stand this far out from the wall, towards the room.
constexpr float kWallGap = 0.15f;

bool IsWall(int32_t kind) { return kind == 4 || kind == 5; }

void Step(GridPoint& point, int32_t direction, int32_t n) {
  switch (direction) {
    case 0:
      point.v += n;
      break;
    case 1:
      point.v -= n;
      break;
    case 2:
      point.u += n;
      break;
    case 3:
      point.u -= n;
      break;
    default:
      break;
  }
}

}  // namespace

const PlacementSurface* GetPlacementSurface(int32_t surface) {
  return surface >= 0 && surface < kPlacementSurfaceCount ? &kSurfaces[surface] : nullptr;
}

// On surface 3, with origin (16, 16) and x running along u-, cell (2, 0) gives the point (14, 16).
GridPoint GetCellGridPoint(const PlacementSurface& surface, int32_t x, int32_t y) {
  GridPoint point{surface.originU, surface.originV};
  Step(point, surface.yDirection, y);
  Step(point, surface.xDirection, x);
  return point;
}

PlacementVec GetCellPosition(const PlacementSurface& surface, int32_t x, int32_t y) {
  const GridPoint point = GetCellGridPoint(surface, x, y);
  const float u = static_cast<float>(point.u);
  const float v = static_cast<float>(point.v);
  if (IsWall(surface.kind)) {
    // The half cell taken off y puts a wall position at the middle of its cell's height, while x
    // stays at the cell's edge. GetFootprintOffset and GetCellCentre count on this.
    return {kCell * u, -kCell * v - kHalfCell, surface.kind == 4 ? kFrontWallZ : kBackWallZ};
  }
  return {kCell * u, surface.kind == 6 ? kShelfHeight : 0.0f, kCell * v};
}

PlacementVec GetFootprintOffset(const PlacementSurface& surface, int32_t columns, int32_t rows) {
  const float w = static_cast<float>(columns);
  const float h = static_cast<float>(rows);
  if (IsWall(surface.kind)) {
    // When x runs along u-, further columns lie on the lower side of the corner. For 3 columns the
    // footprint spans -3 to 1.5 from the corner, and 2.25 - 3 = -0.75 is its middle.
    const float x = surface.xDirection == 3 ? kHalfCell * w - kCell * (w - 1.0f) : kHalfCell * w;
    return {x, kHalfCell - kHalfCell * h, 0.0f};
  }
  // yDirection alone picks the case because the table pairs the directions: 1 comes with
  // xDirection 3, so both axes run backwards, and 2 comes with xDirection 0, so rows extend along
  // x and columns along z. Another pairing would need its own case.
  switch (surface.yDirection) {
    case 1:
      return {kHalfCell * w - kCell * (w - 1.0f), 0.0f, kHalfCell * h - kCell * (h - 1.0f)};
    case 2:
      return {kHalfCell * h, 0.0f, kHalfCell * w};
    default:
      return {kHalfCell * w, 0.0f, kHalfCell * h};
  }
}

PlacementVec GetItemModelPosition(const PlacementSurface& surface, int32_t x, int32_t y, int32_t columns, int32_t rows,
                                  float height) {
  const PlacementVec cell = GetCellPosition(surface, x, y);
  const PlacementVec offset = GetFootprintOffset(surface, columns, rows);
  PlacementVec position{cell.x + offset.x, cell.y + offset.y, cell.z + offset.z};
  if (IsWall(surface.kind)) {
    // Moves from the footprint's middle to its lower edge: for 3 rows the offset gives -1.5 from
    // the first cell's middle and this a further -2.25. `height` has no effect on walls.
    position.y -= kHalfCell * static_cast<float>(rows);
    position.z += surface.kind == 5 ? -kWallGap : kWallGap;
  } else {
    position.y += height;
  }
  return position;
}

PlacementVec GetItemModelRotation(const PlacementSurface& surface) { return {0.0f, surface.yaw, 0.0f}; }

PlacementVec GetCellCentre(const PlacementSurface& surface, int32_t x, int32_t y) {
  const PlacementVec cell = GetCellPosition(surface, x, y);
  return {cell.x + kHalfCell, cell.y, IsWall(surface.kind) ? cell.z : cell.z + kHalfCell};
}

bool GetFootprintMarkerPosition(const PlacementSurface& surface, int32_t x, int32_t y, int32_t columns, int32_t rows,
                                int32_t k, PlacementVec& position) {
  if (columns <= 0 || rows <= 0 || k < 0 || k >= columns * rows) return false;
  // Surfaces whose x runs along v count columns in the outer loop.
  const bool swapped = surface.xDirection == 0 || surface.xDirection == 1;
  // With 3 columns and 2 rows on surface 0, marker 4 gives i = 1 and j = 1, the second row's
  // second cell. On a swapped surface i counts columns and j rows, so i still steps along z and j
  // along x.
  const int32_t inner = swapped ? rows : columns;
  const int32_t i = k / inner;
  const int32_t j = k % inner;
  const bool yBack = surface.yDirection == 1 || surface.yDirection == 3;
  const bool xBack = surface.xDirection == 1 || surface.xDirection == 3;
  const float e = static_cast<float>(yBack ? -i : i);
  const float f = static_cast<float>(xBack ? -j : j);
  const PlacementVec centre = GetCellCentre(surface, x, y);
  if (IsWall(surface.kind)) {
    // The sign of e is turned because wall rows go down as v grows.
    position = {centre.x + kCell * f, centre.y - kCell * e, centre.z};
  } else {
    position = {centre.x + kCell * f, centre.y, centre.z + kCell * e};
  }
  return true;
}

// Averaging the two end cells works whichever way the axes run. With 6 columns the result falls on
// the line between columns 2 and 3, not on a cell's middle.
PlacementVec GetSurfaceMiddle(const PlacementSurface& surface) {
  const PlacementVec first = GetCellCentre(surface, 0, 0);
  const PlacementVec last = GetCellCentre(surface, surface.columns - 1, surface.rows - 1);
  return {(first.x + last.x) / 2.0f, (first.y + last.y) / 2.0f, (first.z + last.z) / 2.0f};
}

float GetMarkerRotationX(const PlacementSurface& surface) {
  if (surface.kind == 4) return 90.0f;
  if (surface.kind == 5) return -90.0f;
  return 0.0f;
}

}  // namespace LumisongRoom
