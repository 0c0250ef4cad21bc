// The console context's matrix stacks, the view frustum a perspective gives,
// and the guard band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/services/igReport.h"
#include "engine/math/igBox.h"
#include "engine/math/igSphere.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"

namespace Gap::Gfx {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// Exercises the PSP context's four matrix stacks and the volumes it derives from a perspective.
// Matrix calls change the top of a stack, then mark a select command and a dirty group, from which
// the next flush writes command words. setPerspective builds the view planes and sphere from its
// arguments, but the guard band also from the projection on stack 0 and the offset field, so those
// two must be set before it. Where earlier calls have left marks, the tests call clearDirty first,
// so that the marks they read come from the operation under test.
class PSPMatricesTest : public testing::PSPStateTest {};

igMatrix44f translation(float x, float y, float z) {
  igMatrix44f m;
  igMatrix44f::makeTranslation(m, {x, y, z});
  return m;
}

igMatrix44f scale(float x, float y, float z) {
  igMatrix44f m;
  igMatrix44f::makeScale(m, {x, y, z});
  return m;
}

// Compares element by element with a tolerance of a few units in the last place, so a failure
// names the element that differs.
void expectMatrix(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

// Works out the expected products without touching a stack. The order matters: translation(1, 2,
// 3) times scale(2, 3, 4) has the translation (2, 6, 12), while the reverse order keeps (1, 2, 3).
igMatrix44f product(const igMatrix44f& a, const igMatrix44f& b) {
  igMatrix44f m;
  igMatrix44f::multiply(m, a, b);
  return m;
}

// Runs setMatrix over stack numbers and texture coordinate sources and checks both kinds of mark.
// Stack 1 normally marks 0x3A in group 0x100. With a camera-space source the texture matrix
// depends on it too, so 0x40 and group 0x200 are added, which gives 0x300. Numbers 3 and -1 mark
// nothing.
TEST_F(PSPMatricesTest, EachStackMarksItsSelectCommandAndGroup) {
  constexpr unsigned kNone = 0;
  struct Case {
    int stack;
    int texCoordSource;
    uint32_t groups;
    std::vector<unsigned> selects;
  };
  const Case cases[] = {
      {0, 0, 0x200, {0x3E}},
      {1, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX, 0x100, {0x3A}},
      {1, IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP, 0x100, {0x3A}},
      {1, IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION, 0x300, {0x3A, 0x40}},
      {1, IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL, 0x300, {0x3A, 0x40}},
      {1, IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC, 0x300, {0x3A, 0x40}},
      {2, 0, 0x200, {0x40}},
      {3, 0, kNone, {}},
      {-1, 0, kNone, {}},
  };
  const unsigned selects[] = {0x3A, 0x3C, 0x3E, 0x40};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stack " << c.stack << " source " << c.texCoordSource);
    context->_texCoordSource = c.texCoordSource;
    // Seeds each select argument with 0x5F, so that a write of index 0 shows: the low four bits go
    // and 0x50 remains, while an untouched command keeps 0x5F. Seeding comes before clearDirty so
    // that it leaves no marks behind.
    for (unsigned s : selects) setCommandBits(s, 0xFF, 0x5F);
    clearDirty();
    context->setMatrix(c.stack, translation(1, 2, 3));
    EXPECT_EQ(context->_dirtyState, c.groups);
    for (unsigned s : selects) {
      const bool marked = std::find(c.selects.begin(), c.selects.end(), s) != c.selects.end();
      EXPECT_EQ(isCommandDirty(s), marked) << "select " << s;
      // Index 0: the low four bits only.
      EXPECT_EQ(commandArgument(s), marked ? 0x50u : 0x5Fu) << "select " << s;
    }
  }
}

// A push duplicates the top, so the multiply changes the copy and the pop brings back the
// translation beneath it. With one matrix left, a pop removes nothing and warns once, yet still
// marks group 0x100 and command 0x3A.
TEST_F(PSPMatricesTest, PushCopiesTheTopAndPopRestoresItButNeverTheLast) {
  context->setMatrix(1, translation(1, 0, 0));
  context->pushMatrix(1);
  context->multiplyMatrix(1, scale(2, 2, 2));
  igMatrix44f top;
  context->getMatrix(1, top);
  expectMatrix(top, product(translation(1, 0, 0), scale(2, 2, 2)));
  EXPECT_EQ(context->_mvMat->getCount(), 2);

  clearDirty();
  context->popMatrix(1);
  context->getMatrix(1, top);
  expectMatrix(top, translation(1, 0, 0));
  EXPECT_EQ(context->_dirtyState, 0x100u);

  // The last matrix stays, with a warning; the pop still marks.
  clearDirty();
  // The handler is a lambda without captures, so it can reach the counter only if that is static.
  // A static keeps its value when the test is repeated in one process, hence the separate reset to
  // zero.
  static int warnings;
  warnings = 0;
  Core::igSetReportHandler([](int level, const char*) {
    warnings += level == Core::kWarning;
    return 0;
  });
  context->popMatrix(1);
  // Put back before the expectations, so that later reports no longer go to this test's counter.
  Core::igSetReportHandler(nullptr);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(context->_mvMat->getCount(), 1);
  context->getMatrix(1, top);
  expectMatrix(top, translation(1, 0, 0));
  EXPECT_EQ(context->_dirtyState, 0x100u);
  EXPECT_TRUE(isCommandDirty(0x3A));
}

// With no top to copy, a push adds nothing but still marks the texture select and its group.
// Callers of getMatrixPointer must expect null here.
TEST_F(PSPMatricesTest, PushOnAnEmptyStackLeavesItEmptyButMarks) {
  context->_texMat->setCount(0, Utils::igMatrixStack::kElementSize);
  context->pushMatrix(2);
  EXPECT_EQ(context->_texMat->getCount(), 0);
  EXPECT_EQ(context->getMatrixPointer(2), nullptr);
  EXPECT_EQ(context->_dirtyState, 0x200u);
  EXPECT_TRUE(isCommandDirty(0x40));
  // Products on an empty stack change nothing; a push of a product starts it.
  context->multiplyMatrix(2, scale(2, 2, 2));
  context->preMultiplyMatrix(2, scale(2, 2, 2));
  EXPECT_EQ(context->_texMat->getCount(), 0);
  // Unlike a plain push, this adds an entry even on an empty stack. With no top to multiply by,
  // the entry is the argument itself, scale(3, 3, 3).
  context->pushAndMultiplyMatrix(2, scale(3, 3, 3));
  ASSERT_EQ(context->_texMat->getCount(), 1);
  expectMatrix(*context->getMatrixPointer(2), scale(3, 3, 3));
}

// The pre forms put the argument on the left of the top, the others on the right. A scale with
// unequal factors and a translation do not commute, so a swapped order would change the result.
// The push forms leave the old top beneath the product.
TEST_F(PSPMatricesTest, ProductsTakeTheirSideOfTheTop) {
  const igMatrix44f top = translation(1, 2, 3);
  const igMatrix44f m = scale(2, 3, 4);
  using Operation = void (*)(igPSPVisualContext*, const igMatrix44f&);
  struct Case {
    const char* name;
    Operation operation;
    igMatrix44f expected;
    int count;
  };
  const Case cases[] = {
      {"preMultiply", [](igPSPVisualContext* vc, const igMatrix44f& x) { vc->preMultiplyMatrix(0, x); },
       product(m, top), 1},
      {"multiply", [](igPSPVisualContext* vc, const igMatrix44f& x) { vc->multiplyMatrix(0, x); }, product(top, m), 1},
      {"pushAndPreMultiply", [](igPSPVisualContext* vc, const igMatrix44f& x) { vc->pushAndPreMultiplyMatrix(0, x); },
       product(m, top), 2},
      {"pushAndMultiply", [](igPSPVisualContext* vc, const igMatrix44f& x) { vc->pushAndMultiplyMatrix(0, x); },
       product(top, m), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the stack undoes the push of the previous case. The following setMatrix creates the
    // first entry again, which is why the forms without a push expect a count of 1.
    context->_projMat->setCount(0, Utils::igMatrixStack::kElementSize);
    context->setMatrix(0, top);
    clearDirty();
    c.operation(context, m);
    EXPECT_EQ(context->_projMat->getCount(), c.count);
    expectMatrix(*context->getMatrixPointer(0), c.expected);
    igMatrix44f below;
    if (c.count == 2) {
      context->popMatrix(0);
      context->getMatrix(0, below);
      expectMatrix(below, top);
    }
    EXPECT_EQ(context->_dirtyState, 0x200u);
    EXPECT_TRUE(isCommandDirty(0x3E));
  }
}

TEST_F(PSPMatricesTest, ReserveSetsTheCapacityOnlyFromTheCountUp) {
  // The stack starts with one matrix, so two pushes bring the count to 3. The capacity must exceed
  // that at first, or shrinking to the count could not be told from doing nothing.
  for (int i = 0; i < 2; ++i) context->pushMatrix(0);
  context->setMatrix(0, translation(1, 2, 3));
  ASSERT_EQ(context->_projMat->getCount(), 3);
  const int before = context->getMatrixStackCapacity(0);
  ASSERT_GT(before, 3);
  context->reserveMatrixStack(0, 2);  // below the count: nothing
  EXPECT_EQ(context->getMatrixStackCapacity(0), before);
  context->reserveMatrixStack(0, 3);  // the count: shrinks to it
  EXPECT_EQ(context->getMatrixStackCapacity(0), 3);
  context->reserveMatrixStack(0, 20);
  EXPECT_EQ(context->getMatrixStackCapacity(0), 20);
  // The matrices survive the moves.
  expectMatrix(*context->getMatrixPointer(0), translation(1, 2, 3));
  EXPECT_EQ(context->_projMat->getCount(), 3);
}

// Calls on a number that names no stack do nothing, and the queries answer null or 0. The number
// 14 is among them: it has a meaning for setViewMatrix, but not for these calls.
TEST_F(PSPMatricesTest, OtherStackNumbersAreIgnored) {
  const igMatrix44f m = translation(4, 5, 6);
  // Filled with a recognisable scale, to show that getMatrix leaves its output untouched when the
  // stack number is not valid. A caller must not count on it being written.
  igMatrix44f out = scale(7, 7, 7);
  for (int stack : {3, 14, -1}) {
    context->setMatrix(stack, m);
    context->pushMatrix(stack);
    context->popMatrix(stack);
    context->reserveMatrixStack(stack, 50);
    context->getMatrix(stack, out);
    EXPECT_EQ(context->getMatrixPointer(stack), nullptr);
    EXPECT_EQ(context->getMatrixStackCapacity(stack), 0);
  }
  expectMatrix(out, scale(7, 7, 7));
  EXPECT_EQ(context->_dirtyState, 0u);
  for (Utils::igMatrixStack* s : {context->_projMat, context->_mvMat, context->_texMat, context->_viewMat})
    EXPECT_EQ(s->getCount(), 1);
}

// With 14 the matrix lands on the view stack and marks 0x3C in group 0x200, not the world select
// 0x3A. With 1 the call behaves like setMatrix on stack 1 and the view stack keeps its matrix.
TEST_F(PSPMatricesTest, TheViewSetterReachesTheViewStackOnlyThroughFourteen) {
  context->setViewMatrix(14, translation(0, 0, -5));
  expectMatrix(*context->_viewMat->getTopPointer(), translation(0, 0, -5));
  EXPECT_EQ(context->_dirtyState, 0x200u);
  EXPECT_TRUE(isCommandDirty(0x3C));
  EXPECT_FALSE(isCommandDirty(0x3A));

  clearDirty();
  context->setViewMatrix(1, translation(1, 1, 1));
  expectMatrix(*context->getMatrixPointer(1), translation(1, 1, 1));
  expectMatrix(*context->_viewMat->getTopPointer(), translation(0, 0, -5));
  EXPECT_EQ(context->_dirtyState, 0x100u);
}

// The normals come from sines and cosines and get an absolute tolerance. The offsets are 0 or a
// plane distance taken straight from the arguments, so they are held to a few units in the last
// place.
void expectPlane(const Math::igPlane* plane, const igVec3f& normal, float offset, int index) {
  SCOPED_TRACE(::testing::Message() << "plane " << index);
  EXPECT_NEAR(plane->_norm.x, normal.x, 1e-5f);
  EXPECT_NEAR(plane->_norm.y, normal.y, 1e-5f);
  EXPECT_NEAR(plane->_norm.z, normal.z, 1e-5f);
  EXPECT_FLOAT_EQ(plane->_offset, offset);
}

// Checks the planes against half angles worked out separately. A negative hfov means that it is
// derived: vfov 60 at 480/272 gives tan 0.577 * 1.765 = 1.019, a half angle of about 45.5 degrees
// and a full one of about 91.1. With hfov 60 and aspect 2, the vertical tangent is 0.577 / 2 =
// 0.289, about 32.2 degrees in full.
TEST_F(PSPMatricesTest, PerspectiveBuildsTheFrustumPlanesAndSphere) {
  const float pi = 3.14159265f;
  struct Case {
    float hfov, vfov, aspect, nearPlane, farPlane;
    float fx, fy;  // the full angles in radians the planes must show
  };
  const Case cases[] = {
      // The vertical angle given: the horizontal one follows from the aspect.
      {-1, 60, 480.0f / 272.0f, 1, 1000, 2 * std::atan(480.0f / 272.0f * std::tan(pi / 6)), pi / 3},
      // The horizontal angle given: vfov is not read.
      {60, 0, 2, 1, 100, pi / 3, 2 * std::atan(std::tan(pi / 6) / 2)},
      {90, 90, 1, 1, 3, pi / 2, pi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hfov " << c.hfov << " vfov " << c.vfov);
    context->setPerspective(c.hfov, c.vfov, c.aspect, c.nearPlane, c.farPlane);
    Math::igPlane** planes = context->_frustumBox->_planes;
    const float cx = std::cos(c.fx / 2), sx = std::sin(c.fx / 2);
    const float cy = std::cos(c.fy / 2), sy = std::sin(c.fy / 2);
    // A side plane passes through the eye, so its offset is 0, and its unit normal is the cosine
    // and sine of the half angle. At 90 degrees both are about 0.707.
    expectPlane(planes[0], {cx, 0, sx}, 0, 0);
    expectPlane(planes[1], {-cx, 0, sx}, 0, 1);
    expectPlane(planes[2], {0, cy, sy}, 0, 2);
    expectPlane(planes[3], {0, -cy, sy}, 0, 3);
    expectPlane(planes[4], {0, 0, 1}, -c.nearPlane, 4);
    expectPlane(planes[5], {0, 0, -1}, c.farPlane, 5);
    // The octant is stored beside the normal and must be renewed with it; a stale one would no
    // longer match the plane's direction.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planes[i]->_octant, igVec3f::getSpatialRegion(planes[i]->_norm)) << i;

    // Centred between the planes' distances, reaching the corner of planes
    // 0, 2 and 5: (far tan(fx/2), far tan(fy/2), -far).
    const Math::igSphere* sphere = context->_frustumSphere;
    const float mid = (c.nearPlane + c.farPlane) / 2;
    EXPECT_FLOAT_EQ(sphere->_center.x, 0);
    EXPECT_FLOAT_EQ(sphere->_center.y, 0);
    EXPECT_FLOAT_EQ(sphere->_center.z, mid);
    const float x = c.farPlane * std::tan(c.fx / 2), y = c.farPlane * std::tan(c.fy / 2);
    const float z = -c.farPlane - mid;
    // The tolerance grows with the far distance, because the radius does: 1 for a far plane at
    // 1000, 0.003 for one at 3.
    EXPECT_NEAR(sphere->_radius, std::sqrt(x * x + y * y + z * z), 1e-3f * c.farPlane);
  }
}

// Works the sphere through with plain numbers: the centre is (1 + 3) / 2 = 2, and the corner (3,
// 3, -3) lies (3, 3, -5) from it, so the squared radius is 9 + 9 + 25 = 43.
TEST_F(PSPMatricesTest, NinetyDegreesOverOneToThreeIsCentredAtTwo) {
  context->setPerspective(90, 90, 1, 1, 3);
  EXPECT_FLOAT_EQ(context->_frustumSphere->_center.z, 2.0f);
  EXPECT_NEAR(context->_frustumSphere->_radius, std::sqrt(43.0f), 1e-4f);
}

// The guard band of a projection whose [0][0] and [1][1] are given.
igMatrix44f projection(float m00, float m11) {
  igMatrix44f m;
  igMatrix44f::makeIdentity(m);
  m(0, 0) = m00;
  m(1, 1) = m11;
  return m;
}

TEST_F(PSPMatricesTest, TheGuardBandOpensAtTheNarrowerScreenAngle) {
  struct Case {
    float m00, m11, offset;
  };
  for (const Case c : {Case{1.0f, 1.0f, 0.0f}, Case{1.0f, 4.0f, 0.1f}, Case{3.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.m00 << " " << c.m11 << " " << c.offset);
    context->setMatrix(0, projection(c.m00, c.m11));
    context->_guardBandFrustumOffsetRadians = c.offset;
    context->setPerspective(90, 90, 1, 2, 50);
    const float t = std::fmin(std::atan2(8.533334f / c.m00, 1.0f), std::atan2(15.058824f / c.m11, 1.0f));
    // The offset narrows the angle before u is taken. Scaling (u, 1) to unit length gives w and a,
    // the cosine and sine of the narrowed angle. In the first case u = 1 / 8.53 = 0.117, so w is
    // about 0.116 and a about 0.993.
    const float u = 1 / std::tan(t - c.offset);
    const float w = u / std::sqrt(1 + u * u), a = 1 / std::sqrt(1 + u * u);
    Math::igPlane** band = context->_guardBandFrustum->_planes;
    expectPlane(band[0], {w, 0, a}, 0, 0);
    expectPlane(band[1], {-w, 0, a}, 0, 1);
    expectPlane(band[2], {0, w, a}, 0, 2);
    expectPlane(band[3], {0, -w, a}, 0, 3);
    // The side planes keep the octants of their axes.
    const igVec3f axes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(band[i]->_octant, igVec3f::getSpatialRegion(axes[i])) << i;
    // Near and far as the view frustum has them.
    for (int i = 4; i < 6; ++i) {
      const Math::igPlane* view = context->_frustumBox->_planes[i];
      expectPlane(band[i], view->_norm, view->_offset, i);
      EXPECT_EQ(band[i]->_octant, view->_octant);
      // The guard band must own separate plane objects. If it shared them with the view frustum, a
      // change to one volume would alter the other.
      EXPECT_NE(band[i], view);
    }
  }
}

// The guard band needs a positive angle after the offset is taken off. An offset equal to the
// angle leaves 0, whose cotangent is not finite, a larger one leaves a negative angle, and NaN
// compares false with everything. In these cases the previous planes stay exactly as they were.
TEST_F(PSPMatricesTest, AnOffsetAtOrPastTheGuardBandAngleLeavesTheGuardBand) {
  context->setMatrix(0, projection(1, 1));
  context->setPerspective(90, 90, 1, 1, 10);
  Math::igPlane** band = context->_guardBandFrustum->_planes;
  // Holds values, not pointers, because the planes are updated in place and the band pointers
  // would show the new contents.
  float before[6][4];
  for (int i = 0; i < 6; ++i) {
    before[i][0] = band[i]->_norm.x;
    before[i][1] = band[i]->_norm.y;
    before[i][2] = band[i]->_norm.z;
    before[i][3] = band[i]->_offset;
  }
  const float t = std::atan2(8.533334f, 1.0f);
  for (float offset : {t, t + 0.5f, NAN}) {
    context->_guardBandFrustumOffsetRadians = offset;
    context->setPerspective(60, 60, 1, 5, 20);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(band[i]->_norm.x, before[i][0]) << i;
      EXPECT_EQ(band[i]->_norm.y, before[i][1]) << i;
      EXPECT_EQ(band[i]->_norm.z, before[i][2]) << i;
      EXPECT_EQ(band[i]->_offset, before[i][3]) << i;
      EXPECT_TRUE(std::isfinite(band[i]->_norm.x));
    }
  }
  // The view frustum follows the perspective all the same.
  EXPECT_FLOAT_EQ(context->_frustumBox->_planes[4]->_offset, -5.0f);
}

// A flush sends just the marked matrices: a select word with index 0 and twelve data words, 13 in
// all. The high byte holds the command and the low 24 bits its argument.
TEST_F(PSPMatricesTest, TheNextFlushUploadsTheChangedTops) {
  context->setMatrix(1, translation(1, 2, 3));
  std::vector<uint32_t> words = flushWords();
  // The world select, then rows 0-3 without their fourth column.
  const float world[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
  ASSERT_EQ(words.size(), 13u);
  EXPECT_EQ(words[0], 0x3A000000u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(words[1 + i], 0x3B000000u | geFloat24(world[i])) << i;

  // A model-view change that the texture matrix follows sends both.
  context->_texCoordSource = IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL;
  context->multiplyMatrix(1, scale(2, 2, 2));
  words = flushWords();
  ASSERT_EQ(words.size(), 26u);
  EXPECT_EQ(words[0], 0x3A000000u);
  // Word 10 is data element 9, the first of the translation row: 1 * 2 = 2. The texture upload
  // follows the world's 13 words, so its select is word 13.
  EXPECT_EQ(words[10], 0x3B000000u | geFloat24(2.0f));  // the translation doubled
  EXPECT_EQ(words[13], 0x40000000u);
  // The flush also clears the marks, so a second one without a change in between sends nothing.
  EXPECT_TRUE(flushWords().empty());
}

}  // namespace
}  // namespace Gap::Gfx
