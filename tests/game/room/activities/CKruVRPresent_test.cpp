// The present scene's camera presets: the base camera turned by the
// preset's angles orbits its target at the distance of its position, so
// the three views of the present places look from about their positions
// (their angles are rounded), and the singer's view, whose angles are all
// 0, looks straight along -z at its target.
#include "game/room/activities/CKruVRPresent.h"

#include <gtest/gtest.h>

#include "engine/math/igMatrix44f.h"

namespace {

using namespace LumisongRoom;

TEST(PresentCamera, EachPresetLooksFromItsPositionAtItsTarget) {
  struct Case {
    int32_t preset;
    Gap::Math::igVec3f eye;
    Gap::Math::igVec3f target;
    float tolerance;
  };
  const Case kCases[] = {
      {0, {-7.0f, 8.0f, 0.0f}, {-6.5f, 8.0f, -11.5f}, 0.6f},
      {1, {-10.5f, 8.6f, -6.2f}, {-10.5f, 5.9f, -12.6f}, 0.05f},
      {2, {-5.6f, 14.0f, -3.5f}, {-15.6f, 0.7f, -3.5f}, 0.6f},
      // Position (-2.4, 11, 1.7): 8.81 from the target.
      {3, {0.0f, 5.8f, 3.814f}, {0.0f, 5.8f, -5.0f}, 0.01f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.preset);
    const stage::CameraSetup setup = MakePresentCamera(c.preset);
    EXPECT_FLOAT_EQ(setup.fieldOfView, 54.43f);
    EXPECT_FLOAT_EQ(setup.nearPlane, 1.25f);
    EXPECT_FLOAT_EQ(setup.farPlane, 1000.0f);
    const stage::CameraLimits limits{};
    stage::CCameraController controller;
    controller.Init(&setup, &limits, true);
    Gap::Math::igVec3f eye;
    Gap::Math::igMatrix44f::getTranslation(controller.GetCameraMatrix(), eye);
    EXPECT_NEAR(eye.x, c.eye.x, c.tolerance);
    EXPECT_NEAR(eye.y, c.eye.y, c.tolerance);
    EXPECT_NEAR(eye.z, c.eye.z, c.tolerance);
    EXPECT_FLOAT_EQ(controller.GetCentre().x, c.target.x);
    EXPECT_FLOAT_EQ(controller.GetCentre().y, c.target.y);
    EXPECT_FLOAT_EQ(controller.GetCentre().z, c.target.z);
  }
  // The gift of kind 1, 2, 3 is seen through preset 2, 1, 0.
  EXPECT_EQ(PresentCameraOfKind(1), 2);
  EXPECT_EQ(PresentCameraOfKind(2), 1);
  EXPECT_EQ(PresentCameraOfKind(3), 0);
  EXPECT_EQ(PresentCameraOfKind(0), kPresentSingerView);
}

}  // namespace
