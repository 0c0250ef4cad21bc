// The hub camera's zoom: the blend of the three cameras at -1, 0 and 1 and
// between them, the stick's step with its clamps, what ApplyZoom gives the
// scene camera and the render layers, and SELECT putting zoom and singer
// back in one frame.
#include "game/hub/core/HubCameraControl.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/CPadState.h"
#include "game/app/ModeSlots.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"
#include "game/hub/core/HubRoomView.h"
#include "game/stage/CKruCharacter.h"

namespace MyRoom {
namespace {

// A camera at (x, 0, 0) with the identity rotation, aiming at (aim, 0, 0).
CameraRecord Camera(float x, float aim, float fov, float nearPlane, float farPlane) {
  CameraRecord record{};
  ResetCameraRecord(record);
  // The eye position is the translation in the matrix's fourth row; the aim point is kept apart in
  // vector.
  record.matrix[3][0] = x;
  record.vector[0] = aim;
  record.vector[1] = 0.0f;
  record.vector[2] = 0.0f;
  record.fieldOfView = fov;
  record.nearPlane = nearPlane;
  record.farPlane = farPlane;
  return record;
}

class HubCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three cameras differ in every value the blend test compares, and the two ends lie at
    // unequal distances from the base (eye -4 and +8), so blending towards the wrong end would
    // show.
    view.baseCamera = Camera(0.0f, 10.0f, 50.0f, 1.0f, 100.0f);
    view.zoomInCamera = Camera(-4.0f, 6.0f, 30.0f, 0.5f, 50.0f);
    view.zoomOutCamera = Camera(8.0f, 20.0f, 70.0f, 2.0f, 300.0f);
    *GetPadState() = CPadState{};
  }
  // The pad state is global; clearing it here as well as in SetUp keeps a held stick or button
  // from reaching the next test.
  void TearDown() override { *GetPadState() = CPadState{}; }
  static ModeRecord Frame(float seconds) {
    ModeRecord mode{};
    mode.frameTime = seconds;
    return mode;
  }
  CRoomView view;
};

TEST_F(HubCameraTest, BlendReachesEachCameraAtItsEnd) {
  struct Case {
    float zoom;
    float eyeX, aimX, fov, nearPlane, farPlane;
  };
  // The blend is linear from the base camera towards one end, chosen by the zoom's sign, with its
  // size as the weight. At 0.25 the eye is 0 + 0.25 * 8 = 2, the field of view 50 + 0.25 * 20 = 55
  // and the far plane 100 + 0.25 * 200 = 150.
  const Case cases[] = {
      {0.0f, 0.0f, 10.0f, 50.0f, 1.0f, 100.0f},   // the base camera
      {-1.0f, -4.0f, 6.0f, 30.0f, 0.5f, 50.0f},   // the zoom-in camera
      {1.0f, 8.0f, 20.0f, 70.0f, 2.0f, 300.0f},   // the zoom-out camera
      {-0.5f, -2.0f, 8.0f, 40.0f, 0.75f, 75.0f},  // half way in
      {0.25f, 2.0f, 12.5f, 55.0f, 1.25f, 150.0f},
  };
  for (const Case& c : cases) {
    const HubCameraPose pose = BlendHubCamera(view.baseCamera, view.zoomInCamera, view.zoomOutCamera, c.zoom);
    EXPECT_FLOAT_EQ(pose.eye.x, c.eyeX) << c.zoom;
    EXPECT_FLOAT_EQ(pose.target.x, c.aimX) << c.zoom;
    EXPECT_FLOAT_EQ(pose.fieldOfView, c.fov) << c.zoom;
    EXPECT_FLOAT_EQ(pose.nearPlane, c.nearPlane) << c.zoom;
    EXPECT_FLOAT_EQ(pose.farPlane, c.farPlane) << c.zoom;
    EXPECT_FLOAT_EQ(pose.up.y, 1.0f) << "the transform's second row";
  }
}

TEST_F(HubCameraTest, StickStepsTheZoomWithinItsEnds) {
  struct Case {
    float zoom, stickY, frameTime, expected;
  };
  // The step is zoom - stickY * frameTime, clamped to -1 and 1, so a positive stick zooms in: 0 -
  // 1 * 0.5 = -0.5. From 0.9 with the stick at -1 the sum is 1.4, which stops at 1.
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, -0.5f},  {0.0f, -1.0f, 0.25f, 0.25f}, {-0.9f, 1.0f, 0.5f, -1.0f}, {0.9f, -1.0f, 0.5f, 1.0f},
      {-1.0f, 1.0f, 0.1f, -1.0f}, {1.0f, -1.0f, 0.1f, 1.0f},   {0.3f, 0.0f, 0.5f, 0.3f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(StepHubZoom(c.zoom, c.stickY, c.frameTime), c.expected) << c.zoom << " " << c.stickY;
}

TEST_F(HubCameraTest, ApplyZoomSetsTheSceneCameraAndTheProjection) {
  CHubCamera camera;
  // The view holds the three cameras that the zoom blends, so it is set before Init and the first
  // ApplyZoom.
  camera.SetView(&view);
  camera.Init(view.baseCamera, true);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 0.0f);
  for (float zoom : {-1.0f, 0.0f, 1.0f}) {
    camera.ApplyZoom(zoom);
    EXPECT_FLOAT_EQ(camera.GetZoom(), zoom);
    const HubCameraPose pose = BlendHubCamera(view.baseCamera, view.zoomInCamera, view.zoomOutCamera, zoom);
    Gap::Math::igVec3f target;
    stage::GetSceneCamera().GetTarget(target);
    EXPECT_FLOAT_EQ(target.x, pose.target.x) << zoom;
    Gap::Math::igMatrix44f expected;
    // The expected matrix is built from the blended pose, independently of the camera object, so
    // this checks that field of view and both planes reach the render layers as well as the scene
    // camera's target.
    stage::MakePerspectiveDeg(expected, pose.fieldOfView, -1.0f, stage::kCameraAspect, pose.nearPlane, pose.farPlane);
    // Asserted before the matrix is read, since the layer's projection stands for this camera's
    // zoom just when the override is on.
    ASSERT_TRUE(stage::GetRenderLayers().IsProjectionOverridden());
    const Gap::Math::igMatrix44f& projection = stage::GetRenderLayers().GetLayerProjection(0);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(projection.m[i], expected.m[i]) << zoom << " element " << i;
  }
  camera.ApplyZoom(-3.0f);
  EXPECT_FLOAT_EQ(camera.GetZoom(), -1.0f) << "clamped to the zoom-in camera";
  camera.ApplyZoom(2.0f);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f) << "clamped to the zoom-out camera";
}

TEST_F(HubCameraTest, PadZoomsTurnsAndSelectResetsBoth) {
  CHubCamera camera;
  camera.SetView(&view);
  camera.Init(view.baseCamera, true);
  stage::CKruCharacter singer;
  CPadState& pad = *GetPadState();

  EXPECT_FALSE(camera.ProcessPad(Frame(0.5f), &singer)) << "no input";
  pad.stickX = 1.0f;
  EXPECT_TRUE(camera.ProcessPad(Frame(0.5f), &singer));
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 30.0f) << "60 degrees a second";
  // The stick is still held sideways, but without a singer nothing changes, so the call reports no
  // change and must cope with the null pointer.
  EXPECT_FALSE(camera.ProcessPad(Frame(0.5f), nullptr)) << "no singer to turn";
  pad.stickX = 0.0f;
  pad.stickY = 1.0f;
  // Two frames of 0.5 take the zoom from 0 to -1; the other two are clamped there, yet ProcessPad
  // still returns true. The result tells that the stick was used, not that the zoom moved.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(camera.ProcessPad(Frame(0.5f), &singer));
  EXPECT_FLOAT_EQ(camera.GetZoom(), -1.0f) << "the stick cannot push past the zoom-in camera";
  pad.stickY = 0.0f;
  // pressed is a bit mask indexed by button number. The stick is centred first, so the zero zoom
  // below comes from SELECT alone.
  pad.pressed = static_cast<int16_t>(1 << kPadSelect);
  EXPECT_TRUE(camera.ProcessPad(Frame(0.5f), &singer));
  EXPECT_FLOAT_EQ(camera.GetZoom(), 0.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 0.0f) << "zoom and facing reset in the same frame";
}

}  // namespace
}  // namespace MyRoom
