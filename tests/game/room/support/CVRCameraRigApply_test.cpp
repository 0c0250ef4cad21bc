// The rig written into a scene camera and the room's projection.
#include <gtest/gtest.h>

#include "game/app/scene/Perspective.h"
#include "game/room/support/CVRCameraRig.h"
#include "tests/game/stage/RenderLayersFixture.h"

namespace LumisongRoom {
namespace {

using Gap::Math::igVec3f;

class CVRCameraRigApply : public stage::testing::RenderLayersFixture {};

// The eye is at z = 20 and looks at z = 0, so forward is -z. The camera's target is put one unit
// along it, at 20 - 1 = 19, not at the rig's own target.
TEST_F(CVRCameraRigApply, TheSceneCameraTakesEyeUpAndTargetAndTheLayersTheRoomsPlanes) {
  CVRCameraRig rig;
  rig.SetUp();
  rig.eye = igVec3f(2.0f, 6.0f, 20.0f);
  rig.target = igVec3f(2.0f, 6.0f, 0.0f);
  rig.Place(kCameraLookAt);
  rig.Apply(camera, *layers, 0, 1.0f / 30.0f);
  igVec3f eye, target, up;
  camera.GetWorldEye(eye);
  camera.GetTarget(target);
  camera.GetWorldUp(up);
  EXPECT_FLOAT_EQ(eye.x, 2.0f);
  EXPECT_FLOAT_EQ(eye.z, 20.0f);
  EXPECT_FLOAT_EQ(target.z, 19.0f) << "one unit ahead of the eye";
  EXPECT_NEAR(up.y, 1.0f, 1e-6f);
  Gap::Math::igMatrix44f expected;
  stage::MakePerspectiveDeg(expected, 54.43f, -1.0f, 1.7647059f, 1.25f, 1000.0f);
  ASSERT_TRUE(layers->IsProjectionOverridden());
  // Compared exactly, not within a tolerance: the same function with the same arguments must give
  // the same sixteen values.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(layers->GetCameraProjection().m[i], expected.m[i]) << i;
}

}  // namespace
}  // namespace LumisongRoom
