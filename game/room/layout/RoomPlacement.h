// The room's eight placement surfaces (three walls, a shelf, four floor
// areas) on a grid of 1.5-unit cells, and where an item placed on one
// stands: the position and rotation of its model in room units.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kPlacementSurfaceCount = 8;
inline constexpr float kPlacementCellSize = 1.5f;

// Offsets above a shelf or floor surface of an item's model.
inline constexpr float kHeightStanding = 0.0f;  // in the room view
inline constexpr float kHeightEditing = 0.1f;   // standing while the layout is edited
inline constexpr float kHeightCarried = 0.5f;   // carried, free to be put down
inline constexpr float kHeightBlocked = 5.0f;   // carried, blocked by another item

// A placement surface. The directions say along which grid axis and sign
// the item's x and y run: 0 v+, 1 v-, 2 u+, 3 u-.
struct PlacementSurface {
  uint8_t rows;
  uint8_t columns;
  int8_t originU;
  int8_t originV;
  int32_t kind;  // 4 or 5 wall, 6 shelf, 7 floor
  int32_t xDirection;
  int32_t yDirection;
  float yaw;  // model yaw, degrees
  int8_t leftNeighbour;
  int8_t rightNeighbour;
  int8_t entryAfterLeft;
  int8_t entryAfterRight;
};

// Surface 0-7; null outside.
const PlacementSurface* GetPlacementSurface(int32_t surface);

struct GridPoint {
  int32_t u;
  int32_t v;
};
struct PlacementVec {
  float x;
  float y;
  float z;
};

// The grid point of item cell (x, y) on `surface`.
GridPoint GetCellGridPoint(const PlacementSurface& surface, int32_t x, int32_t y);
// The corner of cell (x, y) in room units.
PlacementVec GetCellPosition(const PlacementSurface& surface, int32_t x, int32_t y);
// From the cell corner to the middle of a footprint of `columns` x `rows`.
PlacementVec GetFootprintOffset(const PlacementSurface& surface, int32_t columns, int32_t rows);
// The model position of an item whose footprint starts at cell (x, y);
// `height` (one of the height levels) lifts it off a shelf or floor.
PlacementVec GetItemModelPosition(const PlacementSurface& surface, int32_t x, int32_t y, int32_t columns, int32_t rows,
                                  float height);
// The model's rotation: (0, yaw, 0) in degrees.
PlacementVec GetItemModelRotation(const PlacementSurface& surface);

// The middle of cell (x, y): the cursor's place and the footprint markers'
// base (on a wall the cell position's x moves half a cell, z stays).
PlacementVec GetCellCentre(const PlacementSurface& surface, int32_t x, int32_t y);
// Footprint marker k (0 to columns x rows - 1) of an item whose footprint
// starts at (x, y): one marker a footprint cell, counted rows outer and
// columns inner (the other way round on surfaces whose x runs along v).
// False, nothing written, for k outside the footprint.
bool GetFootprintMarkerPosition(const PlacementSurface& surface, int32_t x, int32_t y, int32_t columns, int32_t rows,
                                int32_t k, PlacementVec& position);
// The middle of all the surface's cells (halfway between the middles of
// its first and last cells): where a view of the whole surface aims.
PlacementVec GetSurfaceMiddle(const PlacementSurface& surface);
// The markers' turn about x, degrees: 90 on kind-4 walls, -90 on kind-5
// walls, 0 on the shelf and floors.
float GetMarkerRotationX(const PlacementSurface& surface);

}  // namespace LumisongRoom
