/*
 * Runs LookAtBasis over a table of frames and points and compares the whole 4 x 4 result, the
 * separate direction and the returned flag. Cases without a usable direction or frame expect a
 * complete basis beside the false answer.
 */
#include "game/stage/LookAtBasis.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// The basis rows x, y, d from a frame translated to (0, 10, 0), or from an
// all-zero frame that cannot be inverted; a false answer still gives the
// basis with its fallbacks.
TEST(LookAtBasisTest, RowsLookAtThePointOrFallBackWhenThereIsNoDirection) {
  // From the frame at (0, 10, 0), the point (4, 10, 0) lies at (4, 0, 0), so d is (1, 0, 0) and x,
  // the up axis crossed with d, is (0, 0, -1).
  const struct {
    const char* what;
    bool singular;
    igVec3f point;
    bool found;
    igVec3f x, y, d;
  } kCases[] = {
      {"ahead", false, {0, 10, 5}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"to the right", false, {4, 10, 0}, true, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"straight above: x falls back", false, {0, 12, 0}, false, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"at the origin: straight ahead", false, {0, 10, 0}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"singular frame: the point as it is", true, {0, 0, -2}, false, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
  };
  for (const auto& c : kCases) {
    igMatrix44f frame;
    igMatrix44f::makeTranslation(frame, igVec3f(0, 10, 0));
    if (c.singular) frame = igMatrix44f{};
    igMatrix44f out;
    // Starts at a value no case expects, so a call that leaves d unwritten fails.
    igVec3f d(9, 9, 9);
    EXPECT_EQ(LookAtBasis(frame, c.point, out, &d), c.found) << c.what;
    const igVec3f rows[3] = {c.x, c.y, c.d};
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(out(r, 0), rows[r].x, 1e-6f) << c.what << ", row " << r;
      EXPECT_NEAR(out(r, 1), rows[r].y, 1e-6f) << c.what << ", row " << r;
      EXPECT_NEAR(out(r, 2), rows[r].z, 1e-6f) << c.what << ", row " << r;
      // The frame's translation must not reach the result.
      EXPECT_FLOAT_EQ(out(r, 3), 0.0f) << c.what;
      EXPECT_FLOAT_EQ(out(3, r), 0.0f) << c.what;
    }
    EXPECT_FLOAT_EQ(out(3, 3), 1.0f) << c.what;
    EXPECT_NEAR(d.x, c.d.x, 1e-6f) << c.what;
    EXPECT_NEAR(d.y, c.d.y, 1e-6f) << c.what;
    EXPECT_NEAR(d.z, c.d.z, 1e-6f) << c.what;
  }
}

}  // namespace
}  // namespace stage
