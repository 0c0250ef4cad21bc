/*
 * Puts a billboard node and a billboard processor through one table of eye positions and expects
 * the same frame from both. Matrices are laid out for row vectors: three axis rows, then the
 * position, so products read from local to outer space. A second test drives the processor through
 * a traversal pass and checks that it writes the frame times the view into its target attribute.
 * The core is started before objects are taken from their pools.
 */
#include "engine/sg/igBillboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igBillboardProcessor.h"
#include "engine/sg/igCommonTraversal.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// A matrix of rows x, y, z and translation t.
igMatrix44f frame(igVec3f x, igVec3f y, igVec3f z, igVec3f t) {
  igMatrix44f m;
  const igVec3f rows[] = {x, y, z, t};
  for (int r = 0; r < 4; ++r) {
    m(r, 0) = rows[r].x, m(r, 1) = rows[r].y, m(r, 2) = rows[r].z, m(r, 3) = r == 3 ? 1.0f : 0.0f;
  }
  return m;
}

igMatrix44f translation(igVec3f t) { return frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t); }

void expectMatrix(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// Takes the dot products of the first three rows with one another: 1 for a row with itself, 0 for
// two different rows. Translation and handedness are not looked at.
void expectOrthonormal(const igMatrix44f& m) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const float dot = m(a, 0) * m(b, 0) + m(a, 1) * m(b, 1) + m(a, 2) * m(b, 2);
      EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << "rows " << a << ", " << b;
    }
}

struct BillboardCase {
  const char* name;
  int mode;
  igVec3f axis;
  igVec3f origin;
  igMatrix44f model;
  igMatrix44f eye;
  igMatrix44f expected;
};

// The eye of the last case is rolled: its up is the world -x.
const igMatrix44f kRolledEye = frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 5});

// In UpEyeOnX the eye lies along +x, so z turns to (1, 0, 0), y stays up and x = y cross z = (0,
// 0, -1). The axis mode puts the axis in the y row. PointWorldUp may tilt: the eye (0, 3, 4) is 5
// away, which gives z = (0, 0.6, 0.8). UpSeenFromAbove and AxisAlongEye put the eye on the turning
// axis, where no direction across it exists and a fixed frame is expected.
const BillboardCase kCases[] = {
    {"UpFacingEye",
     ABOUT_UP,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 0, 5}),
     translation({0, 0, 0})},
    {"UpEyeOnX",
     ABOUT_UP,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({5, 0, 0}),
     frame({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0})},
    {"UpSeenFromAbove",
     ABOUT_UP,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 5, 0}),
     translation({0, 0, 0})},
    {"OriginThroughModel",
     ABOUT_UP,
     {0, 0, 1},
     {1, 0, 0},
     translation({2, 0, 0}),
     translation({3, 0, 5}),
     translation({3, 0, 0})},
    {"AxisXEyeAbove",
     ABOUT_AXIS,
     {1, 0, 0},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 5, 0}),
     frame({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0})},
    {"AxisXEyeInFront",
     ABOUT_AXIS,
     {1, 0, 0},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 0, 5}),
     frame({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0})},
    {"AxisAlongEye",
     ABOUT_AXIS,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 0, 5}),
     frame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0})},
    {"PointWorldUp",
     ABOUT_POINT_WORLD_UP,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     translation({0, 3, 4}),
     frame({1, 0, 0}, {0, 0.8f, -0.6f}, {0, 0.6f, 0.8f}, {0, 0, 0})},
    {"PointEyeUp",
     ABOUT_POINT_EYE_UP,
     {0, 0, 1},
     {0, 0, 0},
     translation({0, 0, 0}),
     kRolledEye,
     frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0})},
    {"UnknownModeKeepsWorldUp", 7, {0, 0, 1}, {0, 0, 0}, translation({0, 0, 0}), kRolledEye, translation({0, 0, 0})},
};

TEST(igBillboardTest, ComputeMatrixTurnsTowardsTheEyeByMode) {
  startSgCore();
  igBillboard* node = igBillboard::instantiateFromPool(nullptr);
  igBillboardProcessor* processor = igBillboardProcessor::instantiateFromPool(nullptr);
  for (const BillboardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    node->_mode = c.mode;
    processor->_mode = static_cast<BillboardMode>(c.mode);
    node->_axis = processor->_axis = c.axis;
    node->_origin = processor->_origin = c.origin;
    igMatrix44f fromNode, fromProcessor;
    // The eye goes in as the camera's placement in the world, not as the view matrix. The
    // billboard's origin goes through the model: (1, 0, 0) moved by (2, 0, 0) lands at (3, 0, 0).
    node->computeMatrix(fromNode, c.model, &c.eye);
    processor->computeMatrix(fromProcessor, c.model, &c.eye);
    expectMatrix(fromNode, c.expected);
    expectMatrix(fromProcessor, c.expected);
    expectOrthonormal(fromNode);
  }
  processor->release();
  node->release();
}

TEST(igBillboardTest, ProcessorUpdateSetsFrameTimesView) {
  startSgCore();
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  // Generic managers: the pass gets its attribute stacks.
  pass->setVisualContext(nullptr);
  igBillboardProcessor* processor = igBillboardProcessor::instantiateFromPool(nullptr);
  auto* target = Attrs::igModelViewMatrixAttr::instantiateFromPool(nullptr);
  processor->_modelViewMatrix = target;
  processor->_mode = ABOUT_UP;
  // Eye at (5, 0, 0) in the world: view = its inverse.
  pass->_viewMatInv = translation({5, 0, 0});
  pass->_viewMat = translation({-5, 0, 0});

  // Without a model-view the billboard stands at the world origin.
  processor->update(nullptr, pass);
  igMatrix44f expected;
  // The frame stands on the left, so its zero translation passes through the view and ends at (-5,
  // 0, 0), while the rotation rows stay as they are.
  igMatrix44f::multiply(expected, frame({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}), pass->_viewMat);
  expectMatrix(target->_m, expected);

  // A model-view of a billboard at world (5, 0, -5): the eye is in front.
  ASSERT_NE(pass->pushModelViewMatrix(translation({0, 0, -5})), nullptr);
  processor->update(nullptr, pass);
  // (0, 0, -5) times the inverse view is the world position (5, 0, -5), from which the eye lies
  // along +z. The frame is therefore unturned, and the view brings it back to (0, 0, -5).
  expectMatrix(target->_m, translation({0, 0, -5}));
  pass->popModelViewMatrix();
  EXPECT_EQ(pass->getCurrentModelViewMatrix(), nullptr);

  // Detached before the releases, so that target is left with the reference this test took and its
  // own release balances it.
  processor->_modelViewMatrix = nullptr;
  target->release();
  processor->release();
  pass->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
