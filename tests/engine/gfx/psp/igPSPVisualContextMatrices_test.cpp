// The console context's view frustum: the planes and sphere a perspective
// gives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igSphere.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using Math::igVec3f;

class PSPMatricesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    context = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context, nullptr);
  }
  void TearDown() override {
    if (context) context->release();
  }
  igPSPVisualContext* context = nullptr;
};

void expectPlane(const Math::igPlane* plane, const igVec3f& normal, float offset, int index) {
  SCOPED_TRACE(::testing::Message() << "plane " << index);
  EXPECT_NEAR(plane->_norm.x, normal.x, 1e-5f);
  EXPECT_NEAR(plane->_norm.y, normal.y, 1e-5f);
  EXPECT_NEAR(plane->_norm.z, normal.z, 1e-5f);
  EXPECT_FLOAT_EQ(plane->_offset, offset);
  EXPECT_EQ(plane->_octant, igVec3f::getSpatialRegion(plane->_norm));
}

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
    expectPlane(planes[0], {cx, 0, sx}, 0, 0);
    expectPlane(planes[1], {-cx, 0, sx}, 0, 1);
    expectPlane(planes[2], {0, cy, sy}, 0, 2);
    expectPlane(planes[3], {0, -cy, sy}, 0, 3);
    expectPlane(planes[4], {0, 0, 1}, -c.nearPlane, 4);
    expectPlane(planes[5], {0, 0, -1}, c.farPlane, 5);

    // Centred between the planes' distances, reaching the corner of planes
    // 0, 2 and 5: (far tan(fx/2), far tan(fy/2), -far).
    const Math::igSphere* sphere = context->_frustumSphere;
    const float mid = (c.nearPlane + c.farPlane) / 2;
    EXPECT_FLOAT_EQ(sphere->_center.x, 0);
    EXPECT_FLOAT_EQ(sphere->_center.y, 0);
    EXPECT_FLOAT_EQ(sphere->_center.z, mid);
    const float x = c.farPlane * std::tan(c.fx / 2), y = c.farPlane * std::tan(c.fy / 2);
    const float z = -c.farPlane - mid;
    EXPECT_NEAR(sphere->_radius, std::sqrt(x * x + y * y + z * z), 1e-3f * c.farPlane);
  }
}

TEST_F(PSPMatricesTest, NinetyDegreesOverOneToThreeIsCentredAtTwo) {
  context->setPerspective(90, 90, 1, 1, 3);
  EXPECT_FLOAT_EQ(context->_frustumSphere->_center.z, 2.0f);
  EXPECT_NEAR(context->_frustumSphere->_radius, std::sqrt(43.0f), 1e-4f);
}

}  // namespace
}  // namespace Gap::Gfx
