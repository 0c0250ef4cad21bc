// The 63 preset shots: the rows the camera editor's description gives, and
// the structure every other row keeps.
#include "game/edit/menus/EditCameraPresets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One row typed in by hand to check against the table. Floats 0 to 2 of each pose are the eye, 3
// to 5 its target, and 6 to 8 a unit-length vector, (0, 1, 0) in all but row 3.
struct GivenRow {
  int32_t row, duration;
  float start[9], end[9];
};
// Typed from the description of the preset table.
constexpr GivenRow kGivenRows[] = {
    {0,
     0,
     {-0.174f, 6.116f, 3.465f, -0.174f, 6.116f, 0.465f, 0, 1, 0},
     {-0.174f, 6.116f, 3.465f, -0.174f, 6.116f, 0.465f, 0, 1, 0}},
    {3,
     0,
     {-2.481f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f},
     {-2.481f, 7.701f, 4.098f, -0.174f, 6.116f, 0.465f, 0.185f, 0.938f, -0.292f}},
    {30,
     24,
     {-0.169f, 6.158f, 6.359f, -0.169f, 6.158f, 0, 0, 1, 0},
     {6.189f, 6.158f, -0.059f, -0.169f, 6.158f, 0, 0, 1, 0}},
    {32,
     24,
     {-6.5f, 6.116f, 3.465f, -6.5f, 6.116f, 0.465f, 0, 1, 0},
     {6.5f, 6.116f, 3.465f, 6.5f, 6.116f, 0.465f, 0, 1, 0}},
    {41,
     24,
     {-3.169f, 6.158f, 6.359f, -3.169f, 6.158f, 0, 0, 1, 0},
     {3.189f, 6.158f, -0.059f, -3.169f, 6.158f, 0, 0, 1, 0}},
};

TEST(EditCameraPresets, TheGivenRowsAreAsDescribed) {
  for (const GivenRow& given : kGivenRows) {
    const EditCameraPreset& row = EditCameraPresets(given.row);
    EXPECT_EQ(row.duration, given.duration) << given.row;
    for (int i = 0; i < 9; ++i) {
      // Exact equality holds only while the table and the rows above use the same float literals,
      // so a retyped value with another digit fails here.
      EXPECT_EQ(row.start[i], given.start[i]) << "row " << given.row << " start " << i;
      EXPECT_EQ(row.end[i], given.end[i]) << "row " << given.row << " end " << i;
    }
  }
}

TEST(EditCameraPresets, StillShotsLookAtThreePointsAndMovesLastTwentyFourSlots) {
  const float kStillTargets[3] = {-0.174f, -3.174f, 2.826f};
  std::set<int32_t> names;
  for (int32_t row = 0; row < kEditCameraPresets; ++row) {
    const EditCameraPreset& p = EditCameraPresets(row);
    names.insert(p.name);
    EXPECT_EQ(p.unusedWord, 0) << row;
    EXPECT_EQ(p.unusedScale, 1.0f) << row;
    if (row < kEditFirstMovingPreset) {
      EXPECT_EQ(p.duration, 0) << row;
      for (int i = 0; i < 9; ++i) EXPECT_EQ(p.end[i], p.start[i]) << row << " " << i;
      // row / 10 indexes three targets, so still rows must stay below 30: row 29 gives 2, the
      // target at x 2.826.
      EXPECT_EQ(p.start[3], kStillTargets[row / 10]) << row;
      EXPECT_EQ(p.start[4], 6.116f) << row;
      EXPECT_EQ(p.start[5], 0.465f) << row;
      // The ten placements repeat around each point.
      const EditCameraPreset& first = EditCameraPresets(row % 10);
      // Each x is rounded to three decimals, so a difference of two can be slightly off and needs
      // the tolerance. Height and depth are compared exactly because the three targets share them.
      EXPECT_NEAR(p.start[0] - p.start[3], first.start[0] - first.start[3], 1.5e-3f) << row;
      EXPECT_EQ(p.start[1], first.start[1]) << row;
      EXPECT_EQ(p.start[2], first.start[2]) << row;
    } else {
      EXPECT_EQ(p.duration, 24) << row;
      // Eleven moves around each point, the same moves shifted by 3.
      const int32_t group = (row - kEditFirstMovingPreset) / 11;
      // With the moves starting at row 30, row 41 is group 1 and is compared with row 30: start x
      // -0.169 - 3 = -3.169, end x 6.189 - 3 = 3.189.
      const EditCameraPreset& first = EditCameraPresets(kEditFirstMovingPreset + (row - kEditFirstMovingPreset) % 11);
      // Only the x of the eye and of the target shifts between groups; the other floats are not
      // compared here.
      for (int i : {0, 3}) {
        EXPECT_NEAR(p.start[i],
                    first.start[i] + 3.0f * (group == 1   ? -1.0f
                                             : group == 2 ? 1.0f
                                                          : 0.0f),
                    1.5e-3f)
            << row;
        EXPECT_NEAR(p.end[i], first.end[i] + 3.0f * (group == 1 ? -1.0f : group == 2 ? 1.0f : 0.0f), 1.5e-3f) << row;
      }
    }
    // Every camera has a view: the eye off its target.
    EXPECT_FALSE(p.start[0] == p.start[3] && p.start[1] == p.start[4] && p.start[2] == p.start[5]) << row;
  }
  // The set drops duplicates, so its size reaches the row count only if no two rows share a name.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEditCameraPresets)) << "a name each";
  // 63 is the first index past the last row, 62.
  EXPECT_EQ(EditCameraPresets(63).name, EditCameraPresets(0).name) << "outside the table: row 0";
  EXPECT_EQ(EditCameraPresets(-1).name, EditCameraPresets(0).name);
}

}  // namespace
