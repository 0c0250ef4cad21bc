// The camera menu's controller side: a stored camera as orbit values, the
// controller's base and limits in edit mode, the view a stored camera gives
// and the speeds.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "game/stage/AngleBetween.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;
using CameraKey = CKruEditData::CameraKey;

// The controller's angles and pitch limits are in radians. The tables below are written in degrees
// and multiplied by this.
constexpr float kDegree = 3.14159265f / 180.0f;
constexpr igVec3f kUp{0.0f, 1.0f, 0.0f};

// Only the directions count, not the lengths: (2, 0, 0) and (3, 3, 0) give 6 / (2 * 4.243) =
// 0.707, which is 45 degrees. The angle has no sign, so opposite vectors give 180.
TEST(EditCameraAngleBetween, MeasuresTheAngleAndAnswersZeroWithoutALength) {
  const struct {
    igVec3f u, v;
    float radians;
  } kCases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90.0f * kDegree},
      {{2, 0, 0}, {3, 3, 0}, 45.0f * kDegree},
      {{1, 0, 0}, {-5, 0, 0}, 180.0f * kDegree},
      {{0, 0, 7}, {0, 0, 0.5f}, 0.0f},
      // A zero-length vector has no direction: 0, not a division by zero.
      {{0, 0, 0}, {1, 0, 0}, 0.0f},
      {{0, 1, 0}, {0, 0, 0}, 0.0f},
      {{0, 0, 0}, {0, 0, 0}, 0.0f},
  };
  for (const auto& c : kCases) {
    const float angle = stage::AngleBetween(c.u, c.v);
    // Both 0 / 0 and an arc cosine of a value rounded just past 1 would give NaN. This check names
    // that failure directly, where the next one would just report a difference.
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.radians, 1e-5f) << c.u.x << " " << c.u.y << " " << c.u.z << " / " << c.v.x;
  }
}

TEST(EditCameraOrbit, TurnsAStoredCameraIntoOrbitValues) {
  // A camera is eye, target and up; an orbit is pan, pitch, yaw and distance. With the eye at (0,
  // 16, 10) and the target at (0, 6, 0), the offset (0, 10, 10) is 14.142136 long. Less the base
  // distance 15 that leaves -0.857864, and its equal height and depth make the pitch -45 degrees.
  // Yaw goes by x against z: (-10, 0, -10) is -135. The last row shows thousandths being cut off,
  // not rounded: 7.0009 becomes 7.000, then 1 after taking off 6.
  const struct {
    const char* name;
    CameraKey camera;
    CEditCameraMenu::CameraOrbit orbit;
  } kCases[] = {
      {"the kept camera's own view", {{0, 6, 15}, {0, 6, 0}, kUp}, {{0, 0, 0}, 0, 0, 0}},
      {"40 away asks for distance offset 25", {{0, 6, 40}, {0, 6, 0}, kUp}, {{0, 0, 0}, 0, 0, 25}},
      {"above its target: a negative pitch", {{0, 16, 10}, {0, 6, 0}, kUp}, {{0, 0, 0}, -45 * kDegree, 0, -0.857864f}},
      {"below its target: a positive pitch", {{0, 1, 5}, {0, 6, 0}, kUp}, {{0, 0, 0}, 45 * kDegree, 0, -7.928932f}},
      {"right of its target: a positive yaw", {{10, 6, 10}, {0, 6, 0}, kUp}, {{0, 0, 0}, 0, 45 * kDegree, -0.857864f}},
      {"left and behind", {{-10, 6, -10}, {0, 6, 0}, kUp}, {{0, 0, 0}, 0, -135 * kDegree, -0.857864f}},
      {"the target in thousandths, 6 less in y",
       {{1.2345f, 7.0009f, 14.9995f}, {1.2345f, 7.0009f, -0.0005f}, kUp},
       {{1.234f, 1.0f, 0.0f}, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    CEditCameraMenu::CameraOrbit orbit{};
    // The 15 is the base distance that the orbit's distance is counted from. A refusal ends the
    // test here, because the orbit would still hold the zeros from the line above and some rows
    // would seem to match.
    ASSERT_TRUE(CEditCameraMenu::CameraToOrbit(c.camera, 15.0f, &orbit)) << c.name;
    EXPECT_NEAR(orbit.pan.x, c.orbit.pan.x, 1e-6f) << c.name;
    EXPECT_NEAR(orbit.pan.y, c.orbit.pan.y, 1e-6f) << c.name;
    EXPECT_NEAR(orbit.pan.z, c.orbit.pan.z, 1e-6f) << c.name;
    // Angles and distance come out of roots and inverse trigonometry, so they get a wider
    // tolerance than the pan, which is a cut value less a constant.
    EXPECT_NEAR(orbit.pitch, c.orbit.pitch, 1e-4f) << c.name;
    EXPECT_NEAR(orbit.yaw, c.orbit.yaw, 1e-4f) << c.name;
    EXPECT_NEAR(orbit.distance, c.orbit.distance, 1e-4f) << c.name;
  }
}

// A look-at matrix needs a view direction and an up vector that is not parallel to it. Looking
// from (0, 10, 0) to (0, 6, 0) gives the view (0, -4, 0), whose cross product with (0, 1, 0) is
// zero, so no sideways axis can be formed.
TEST(EditCameraOrbit, ACameraWithoutALookAtMatrixHasNoOrbit) {
  const CameraKey kCases[] = {
      {{1, 2, 3}, {1, 2, 3}, kUp},         // the eye on its target
      {{0, 10, 0}, {0, 6, 0}, kUp},        // the up along the view
      {{0, 6, 15}, {0, 6, 0}, {0, 0, 0}},  // no up at all
  };
  for (const CameraKey& camera : kCases) {
    // The nines mark the struct as unwritten: a conversion that stored its pitch before refusing
    // the camera would replace the 9 checked below.
    CEditCameraMenu::CameraOrbit orbit{{9, 9, 9}, 9, 9, 9};
    EXPECT_FALSE(CEditCameraMenu::CameraToOrbit(camera, 15.0f, &orbit));
    EXPECT_EQ(orbit.pitch, 9.0f) << "untouched";
  }
}

// Holds a controller set up for edit mode around a kept camera 15 from its target. The base and
// limits are declared before the controller, so they are destroyed after it and the addresses
// given to Init stay valid for its whole life.
class EditCameraControllerTest : public ::testing::Test {
 protected:
  // BuildControllerBase must run before Init, which is handed the addresses of the base and limits
  // it fills.
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    stage::GetSceneCamera().Init();
    const CameraKey kept{{0, 6, 15}, {0, 6, 0}, kUp};
    CEditCameraMenu::BuildControllerBase(kept, &base, &limits);
    controller.Init(&base, &limits, true);
  }
  // The render layers are reached through a global accessor and outlive the fixture, so a
  // projection override left in place would carry over into the next test.
  void TearDown() override { stage::GetRenderLayers().ClearProjectionOverride(); }

  // Reads the position from the finished camera matrix, so the tests see the view after the limits
  // have been applied, not the values that were asked for.
  igVec3f Eye() const {
    igVec3f eye;
    igMatrix44f::getTranslation(controller.GetCameraMatrix(), eye);
    return eye;
  }

  stage::CameraSetup base{};
  stage::CameraLimits limits{};
  stage::CCameraController controller;
};

TEST_F(EditCameraControllerTest, TheBaseIsTheKeptCameraAroundTheStageCentre) {
  EXPECT_NEAR(controller.GetBaseDistance(), 15.0f, 1e-5f);
  EXPECT_EQ(base.target.y, 6.0f);
  EXPECT_EQ(base.fieldOfView, 54.43f);
  EXPECT_EQ(base.nearPlane, 0.2f);
  EXPECT_EQ(base.farPlane, 500.0f);
  // The distance limits are offsets from the base distance: -12 and 15 around 15 let the eye stand
  // 3 to 30 from its target.
  EXPECT_TRUE(limits.pitch.on && limits.distance.on && limits.pan.on && limits.roll.on);
  // Yaw has no limit, so the camera can turn all the way round the stage.
  EXPECT_FALSE(limits.yaw.on);
  // Negative pitch is above the target. Stopping at -89 degrees keeps the view short of straight
  // down, where the up vector would lie along it and no look-at matrix exists.
  EXPECT_NEAR(limits.pitch.min, -89.0f * kDegree, 1e-6f);
  EXPECT_NEAR(limits.pitch.max, 12.0f * kDegree, 1e-6f);
  EXPECT_EQ(limits.distance.min, -12.0f);
  EXPECT_EQ(limits.distance.max, 15.0f);
  EXPECT_EQ(limits.pan.max, 12.0f);
  // Roll is switched on with an empty range, which pins it to 0. Switched off, it would be free
  // like the yaw.
  EXPECT_EQ(limits.roll.min, 0.0f);
  EXPECT_EQ(limits.roll.max, 0.0f);
  // A kept camera without a look-at matrix leaves the base as it was.
  const igMatrix44f before = base.matrix;
  // The eye sits on its target here, so there is no view direction to build from. The base filled
  // in by SetUp must survive bit for bit, hence the exact comparison of the 16 floats.
  CEditCameraMenu::BuildControllerBase({{3, 3, 3}, {3, 3, 3}, kUp}, &base, &limits);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(base.matrix.m[i], before.m[i]) << i;
}

TEST_F(EditCameraControllerTest, ACameraFortyAwayIsShownAtTheLongestDistance) {
  CEditCameraMenu::SetControllerFromCamera(controller, {{0, 6, 40}, {0, 6, 0}, kUp});
  EXPECT_EQ(controller.GetDistance(), 15.0f) << "25 clipped to 15";
  // The base distance 15 plus the clipped offset 15 puts the eye 30 in front of the target at z 0,
  // instead of the 40 that was stored.
  EXPECT_NEAR(Eye().z, 30.0f, 1e-4f);
}

TEST_F(EditCameraControllerTest, EveryPresetCameraIsShownWhereItStands) {
  // Each preset lies within the limits, so the controller places the eye
  // and target where the row has them (the target to thousandths).
  for (int32_t row = 0; row < kEditCameraPresets; ++row) {
    // A preset row holds a start and an end camera as plain floats; both ends are tried.
    for (const auto* floats : {&EditCameraPresets(row).start, &EditCameraPresets(row).end}) {
      CameraKey camera{};
      SetCameraFromFloats(&camera, *floats);
      // One controller serves every row, so each call has to replace the whole view left by the
      // camera before it.
      CEditCameraMenu::SetControllerFromCamera(controller, camera);
      const igVec3f eye = Eye();
      // The eye is rebuilt from the target, which has lost up to a thousandth per axis, and from
      // rounded angles. It therefore gets twice the tolerance of the centre.
      EXPECT_NEAR(eye.x, camera.eye.x, 2e-3f) << "row " << row;
      EXPECT_NEAR(eye.y, camera.eye.y, 2e-3f) << "row " << row;
      EXPECT_NEAR(eye.z, camera.eye.z, 2e-3f) << "row " << row;
      EXPECT_NEAR(controller.GetCentre().x, camera.target.x, 1e-3f) << "row " << row;
      EXPECT_NEAR(controller.GetCentre().y, camera.target.y, 1e-3f) << "row " << row;
    }
  }
}

TEST_F(EditCameraControllerTest, ATargetBelowTheOrbitCentreIsShownWhereItIs) {
  // The pan is limited by its length only, not by height: a shot of a
  // singer's knees stays one.
  CEditCameraMenu::SetControllerFromCamera(controller, {{0, 2, 9}, {0, 1, 0}, kUp});
  // The target is 5 below the orbit centre at height 6, so the pan is (0, -5, 0), well within the
  // length of 12. The eye is sqrt(82) = 9.06 away, an offset of -5.94, which is also in range.
  EXPECT_NEAR(controller.GetCentre().y, 1.0f, 1e-5f);
  EXPECT_NEAR(Eye().y, 2.0f, 2e-3f);
  EXPECT_NEAR(Eye().z, 9.0f, 2e-3f);
}

TEST_F(EditCameraControllerTest, ACameraOnItsTargetKeepsTheControllersView) {
  // A view unlike the starting one is set first, so that a controller reset by the refused camera
  // could not pass for one left alone.
  CEditCameraMenu::SetControllerFromCamera(controller, {{0, 8, 20}, {1, 7, 0}, kUp});
  const float pitch = controller.GetPitch(), yaw = controller.GetYaw(), distance = controller.GetDistance();
  const igVec3f eye = Eye();
  CEditCameraMenu::SetControllerFromCamera(controller, {{2, 7, 2}, {2, 7, 2}, kUp});
  // The comparisons are exact because a refused camera must write nothing; even setting the same
  // view again could change the last digits.
  EXPECT_EQ(controller.GetPitch(), pitch);
  EXPECT_EQ(controller.GetYaw(), yaw);
  EXPECT_EQ(controller.GetDistance(), distance);
  EXPECT_EQ(Eye().x, eye.x);
  EXPECT_EQ(Eye().z, eye.z);
}

TEST_F(EditCameraControllerTest, AViewCopiesThroughTheLimitsWithoutRoll) {
  // Without Init this controller takes the values below unclipped, although each but the yaw lies
  // outside the edit limits.
  stage::CCameraController snapshot;  // no limits of its own
  snapshot.SetPitch(0.5f);
  snapshot.SetYaw(2.0f);
  snapshot.SetDistance(20.0f);
  snapshot.SetRoll(0.3f);
  snapshot.SetPan(igVec3f(30.0f, 0.0f, 40.0f));
  CEditCameraMenu::CopyControllerView(controller, snapshot, true);
  // 0.5 radians is about 28.6 degrees and is cut to the upper limit of 12. The yaw passes through
  // unchanged because it has no limit.
  EXPECT_NEAR(controller.GetPitch(), 12.0f * kDegree, 1e-6f);
  EXPECT_EQ(controller.GetYaw(), 2.0f);
  EXPECT_EQ(controller.GetDistance(), 15.0f);
  EXPECT_EQ(controller.GetRoll(), 0.0f);
  // The pan (30, 0, 40) is 50 long. Scaling it by 12 / 50 = 0.24 gives (7.2, 0, 9.6), so its
  // direction is kept; clipping each axis would give (12, 0, 12).
  EXPECT_NEAR(controller.GetPan().x, 7.2f, 1e-5f) << "the pan's length cut to 12";
  EXPECT_NEAR(controller.GetPan().z, 9.6f, 1e-5f);
  // And back into a snapshot, unlimited.
  CEditCameraMenu::CopyControllerView(snapshot, controller, false);
  // The snapshot held 20 and 0.3 before, so 15 and 0 show that the limited view has replaced its
  // own.
  EXPECT_EQ(snapshot.GetDistance(), 15.0f);
  EXPECT_EQ(snapshot.GetRoll(), 0.0f);
}

TEST(EditCameraKeptView, AKeptCameraNearerTheCentreStillShowsEachCameraWhereItStands) {
  // A new edit keeps (0, 0, 1) looking at the origin: 6.08 from the orbit
  // centre. The eye stays 3 to 30 from the centre, and a stored camera's
  // distance counts from there.
  Gap::Sg::testing::startSgCore();
  stage::GetSceneCamera().Init();
  stage::CameraSetup base{};
  stage::CameraLimits limits{};
  CEditCameraMenu::BuildControllerBase({{0, 0, 1}, {0, 0, 0}, kUp}, &base, &limits);
  stage::CCameraController controller;
  controller.Init(&base, &limits, true);
  // From the orbit centre (0, 6, 0) to the eye (0, 0, 1) is (0, -6, 1), of length sqrt(37) =
  // 6.083. The offsets therefore run from -3.083 to 23.917.
  const float baseDistance = std::sqrt(37.0f);
  EXPECT_NEAR(controller.GetBaseDistance(), baseDistance, 1e-5f);
  EXPECT_NEAR(limits.distance.min, 3.0f - baseDistance, 1e-5f);
  EXPECT_NEAR(limits.distance.max, 30.0f - baseDistance, 1e-5f);
  // This shot is sqrt(45.36) = 6.735 from its target, a distance offset of about 0.652 from the
  // shorter base. An offset still counted from 15 would put the eye in the wrong place.
  const CameraKey shot{{-3, 1.6f, 6}, {0, 1, 0}, kUp};
  CEditCameraMenu::SetControllerFromCamera(controller, shot);
  igVec3f eye;
  igMatrix44f::getTranslation(controller.GetCameraMatrix(), eye);
  EXPECT_NEAR(eye.x, -3.0f, 2e-3f);
  EXPECT_NEAR(eye.y, 1.6f, 2e-3f);
  EXPECT_NEAR(eye.z, 6.0f, 2e-3f);
  // A plain TEST has no TearDown, so the shared render layers are put back by hand.
  stage::GetRenderLayers().ClearProjectionOverride();
}

// The rotation speed is the panel's value plus 0.5, and both travel speeds are 7.5 times that:
// -0.4 gives 0.1 and 0.75, and 1.0 gives 1.5 and 11.25.
TEST(EditCameraSpeed, TheControllerSpeedsFollowThePanelsValue) {
  const struct {
    float value, rotation, travel;
  } kCases[] = {{0.5f, 1.0f, 7.5f}, {-0.4f, 0.1f, 0.75f}, {1.0f, 1.5f, 11.25f}};
  for (const auto& c : kCases) {
    stage::CCameraController controller;
    CEditCameraMenu::SetControllerSpeed(controller, c.value);
    EXPECT_NEAR(controller.angleSpeed, c.rotation, 1e-6f) << c.value;
    EXPECT_NEAR(controller.distanceSpeed, c.travel, 1e-5f) << c.value;
    EXPECT_NEAR(controller.panSpeed, c.travel, 1e-5f) << c.value;
  }
}

}  // namespace
