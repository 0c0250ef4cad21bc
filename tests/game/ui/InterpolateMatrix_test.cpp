// Blends of two rigid transforms.
#include "game/ui/InterpolateMatrix.h"

#include <gtest/gtest.h>

#include "engine/math/igVec3f.h"

namespace ui {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// Checks that a blend gives the first transform at 0, the second at 1, and between them a turn
// about the shared axis with a mixed translation. Transform builds both the inputs and the
// expected results, and ExpectNear compares them element by element.
igMatrix44f Transform(float angle, igVec3f axis, igVec3f translation) {
  igMatrix44f m;
  igMatrix44f::makeRotation(m, axis, angle);
  igMatrix44f::setTranslation(m, translation);
  return m;
}

void ExpectNear(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << i;
}

TEST(InterpolateMatrixTest, EndsGiveTheTransformsAndTheMiddleHalfOfBoth) {
  const igMatrix44f a = Transform(0.4f, igVec3f(0, 1, 0), igVec3f(1, 2, 3));
  const igMatrix44f b = Transform(-1.2f, igVec3f(0, 1, 0), igVec3f(-3, 6, 9));
  igMatrix44f out;
  InterpolateMatrix(out, a, b, 0.0f);
  ExpectNear(out, a);
  InterpolateMatrix(out, a, b, 1.0f);
  ExpectNear(out, b);
  InterpolateMatrix(out, a, b, 0.5f);
  // Halfway the angle is (0.4 - 1.2) / 2 = -0.4 and the translation ((1 - 3) / 2, (2 + 6) / 2, (3
  // + 9) / 2).
  ExpectNear(out, Transform(-0.4f, igVec3f(0, 1, 0), igVec3f(-1, 4, 6)));
}

// A half turn has a negative trace: the quaternion is taken from the largest
// diagonal element.
TEST(InterpolateMatrixTest, HalfTurnsBlendThroughTheOtherBranch) {
  // The rotation's trace is 1 + 2 cos 3, about -0.98.
  const igMatrix44f a = Transform(3.0f, igVec3f(1, 0, 0), igVec3f(0, 0, 0));
  igMatrix44f out;
  InterpolateMatrix(out, a, a, 0.5f);
  ExpectNear(out, a);
}

}  // namespace
}  // namespace ui
