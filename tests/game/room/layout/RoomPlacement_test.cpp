/*
 * Checks the geometry of the eight surfaces that room items stand on: three walls, a shelf and
 * four floors. GetPlacementSurface gives a surface, GetCellGridPoint maps its cell to a room grid
 * point, and GetItemModelPosition turns cell, footprint and height into the model's position.
 */
#include "game/room/layout/RoomPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace LumisongRoom {
namespace {

TEST(RoomPlacementTest, SurfacesKeepTheirGridsKindsAndYaws) {
  struct Row {
    int32_t rows, columns, u, v, kind;
    float yaw;
  };
  // The row index is the surface number, and rows come before columns. u and v are the grid point
  // of cell (0, 0), from which x and y count in the surface's own directions.
  const Row rows[] = {{3, 6, 15, 0, 4, 0.0f},    {3, 6, 8, 0, 5, 180.0f},  {3, 5, 21, 0, 5, 180.0f},
                      {1, 7, 16, 16, 6, 180.0f}, {2, 13, 8, 0, 7, 0.0f},   {2, 8, 0, 6, 7, 90.0f},
                      {2, 6, 8, 16, 7, 180.0f},  {2, 3, 20, 16, 7, 180.0f}};
  for (int32_t s = 0; s < kPlacementSurfaceCount; ++s) {
    const PlacementSurface* surface = GetPlacementSurface(s);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->rows, rows[s].rows) << s;
    EXPECT_EQ(surface->columns, rows[s].columns) << s;
    EXPECT_EQ(GetCellGridPoint(*surface, 0, 0).u, rows[s].u) << s;
    EXPECT_EQ(GetCellGridPoint(*surface, 0, 0).v, rows[s].v) << s;
    EXPECT_EQ(surface->kind, rows[s].kind) << s;
    EXPECT_EQ(GetItemModelRotation(*surface).y, rows[s].yaw) << s;
    EXPECT_EQ(GetItemModelRotation(*surface).x, 0.0f);
  }
  // 8 is one past the last surface; numbers outside 0 to 7 give null.
  EXPECT_EQ(GetPlacementSurface(8), nullptr);
  EXPECT_EQ(GetPlacementSurface(-1), nullptr);
}

// Worked by hand from the grid rules: grid point, cell corner, footprint
// middle, then the wall's drop and gap or the height above the floor.
TEST(RoomPlacementTest, ItemModelsStandOnTheirCells) {
  struct Case {
    const char* name;
    int32_t surface, x, y, columns, rows;
    float height;
    int32_t u, v;
    PlacementVec position;
  };
  // A cell is 1.5 wide. Floor 5, cell (1, 2): u 2 and v 7 put the corner at 3 and 10.5; one row
  // along u adds 0.75 and two columns along v add 1.5, giving x 3.75, z 12. On walls, y is the
  // footprint's lower edge: row 1 with 2 rows gives -1.5 * 3 = -4.5.
  const Case cases[] = {
      {"front wall, x along u+", 0, 0, 0, 3, 1, 0.0f, 15, 0, {24.75f, -1.5f, -13.35f}},
      {"front wall, second row", 0, 2, 1, 1, 2, 0.0f, 17, 1, {26.25f, -4.5f, -13.35f}},
      {"back wall, x along u-", 1, 2, 1, 2, 2, 0.0f, 6, 1, {9.0f, -4.5f, 11.85f}},
      {"back wall 2", 2, 0, 2, 1, 1, 0.0f, 21, 2, {32.25f, -4.5f, 11.85f}},
      {"shelf, y along v-", 3, 1, 0, 2, 1, 0.0f, 15, 16, {22.5f, 4.5f, 24.75f}},
      {"floor 4", 4, 12, 1, 1, 1, 0.0f, 20, 1, {30.75f, 0.0f, 2.25f}},
      {"floor 5, y along u+, carried", 5, 1, 2, 2, 1, kHeightCarried, 2, 7, {3.75f, 0.5f, 12.0f}},
      {"floor 6, 3 x 2", 6, 0, 0, 3, 2, 0.0f, 8, 16, {11.25f, 0.0f, 24.0f}},
      {"floor 7, blocked", 7, 2, 1, 1, 1, kHeightBlocked, 18, 15, {27.75f, 5.0f, 23.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacementSurface& surface = *GetPlacementSurface(c.surface);
    EXPECT_EQ(GetCellGridPoint(surface, c.x, c.y).u, c.u);
    EXPECT_EQ(GetCellGridPoint(surface, c.x, c.y).v, c.v);
    const PlacementVec p = GetItemModelPosition(surface, c.x, c.y, c.columns, c.rows, c.height);
    // Wall positions such as -13.35 have no exact float value, so these comparisons allow
    // rounding.
    EXPECT_FLOAT_EQ(p.x, c.position.x);
    EXPECT_FLOAT_EQ(p.y, c.position.y);
    EXPECT_FLOAT_EQ(p.z, c.position.z);
  }
}

TEST(RoomPlacementTest, WallsIgnoreTheHeightLevel) {
  const PlacementSurface& wall = *GetPlacementSurface(0);
  const PlacementVec standing = GetItemModelPosition(wall, 1, 1, 2, 1, kHeightStanding);
  // The blocked level raises a floor item to 5.0, but here y comes from the rows alone: row 1 with
  // 1 row gives -3 both times.
  const PlacementVec carried = GetItemModelPosition(wall, 1, 1, 2, 1, kHeightBlocked);
  EXPECT_EQ(standing.y, carried.y);
}

}  // namespace
}  // namespace LumisongRoom
