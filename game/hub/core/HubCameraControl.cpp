/*
 * Turns pad input into a singer angle and a zoom from -1 to 1, and the zoom into the scene camera.
 * ProcessPad and ResetView both end in ApplyZoom, which alone stores zoom_, blends base_ with one
 * end camera of the room view and writes the pose and projection out. Init has to supply base_
 * before any of this, as each blend starts from that record.
 */
#include "game/hub/core/HubCameraControl.h"

#include <algorithm>
#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/ModeSlots.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"
#include "game/hub/core/HubRoomView.h"
#include "game/stage/CKruCharacter.h"
#include "game/ui/InterpolateMatrix.h"

namespace MyRoom {

namespace {

// Degrees a second the singer turns at full deflection.
constexpr float kTurnSpeed = 60.0f;

Gap::Math::igMatrix44f MatrixOf(const CameraRecord& record) {
  Gap::Math::igMatrix44f m;
  std::memcpy(m.m, record.matrix, sizeof m.m);
  return m;
}

// Not clamped: t outside 0 to 1 runs past a or b.
float Lerp(float a, float b, float t) { return a + t * (b - a); }

}  // namespace

HubCameraPose BlendHubCamera(const CameraRecord& base, const CameraRecord& zoomIn, const CameraRecord& zoomOut,
                             float zoom) {
  // Both sides give the base camera at zoom 0, so crossing it makes no jump. Zoom -0.25 goes a
  // quarter of the way to zoomIn: fields of view 40 and 20 give 35.
  const CameraRecord& towards = zoom <= 0.0f ? zoomIn : zoomOut;
  const float t = zoom <= 0.0f ? -zoom : zoom;
  HubCameraPose pose;
  ui::InterpolateMatrix(pose.matrix, MatrixOf(base), MatrixOf(towards), t);
  // Row 3 of the blended matrix is the position and row 1 the up axis; the aim point is not in the
  // matrix and is blended by itself below.
  pose.eye = {pose.matrix(3, 0), pose.matrix(3, 1), pose.matrix(3, 2)};
  pose.up = {pose.matrix(1, 0), pose.matrix(1, 1), pose.matrix(1, 2)};
  pose.target = {Lerp(base.vector[0], towards.vector[0], t), Lerp(base.vector[1], towards.vector[1], t),
                 Lerp(base.vector[2], towards.vector[2], t)};
  pose.fieldOfView = Lerp(base.fieldOfView, towards.fieldOfView, t);
  pose.nearPlane = Lerp(base.nearPlane, towards.nearPlane, t);
  pose.farPlane = Lerp(base.farPlane, towards.farPlane, t);
  return pose;
}

// Positive y lowers the zoom, towards the zoom-in camera. Full deflection changes it by 1 a
// second, so end to end takes two seconds.
float StepHubZoom(float zoom, float stickY, float frameTime) {
  return std::clamp(zoom - stickY * frameTime, -1.0f, 1.0f);
}

void CHubCamera::Init(const CameraRecord& base, bool reset) {
  limits_.pitch = {1, 0.0f, 0.0f};
  limits_.yaw = {1, 0.0f, 0.0f};
  limits_.distance = {1, -5.0f, 5.0f};
  limits_.pan = {0, 0.0f, 0.0f};
  limits_.roll = {1, 0.0f, 0.0f};
  base_ = base;
  setup_.matrix = MatrixOf(base);
  setup_.target = {base.vector[0], base.vector[1], base.vector[2]};
  setup_.fieldOfView = base.fieldOfView;
  setup_.nearPlane = base.nearPlane;
  setup_.farPlane = base.farPlane;
  // The controller is handed both structures by address, so they are filled in first.
  controller_.Init(&setup_, &limits_, reset);
  // Without `reset` the zoom and the scene camera stay as they are until the next ApplyZoom, which
  // then blends from the new base.
  if (reset) ResetView(nullptr);
}

bool CHubCamera::ProcessPad(const ModeRecord& mode, stage::CKruCharacter* singer) {
  const CPadState& pad = *GetPadState();
  // SELECT wins over the stick, which is ignored for that frame.
  if (pad.IsPressed(kPadSelect)) {
    ResetView(singer);
    return true;
  }
  bool turned = false;
  const float x = pad.GetStickX();
  if (singer != nullptr && x != 0.0f) {
    // Half deflection over a frame of 1/30 s turns the singer by 1 degree.
    singer->SetAngleY(singer->GetRotation().y + x * mode.frameTime * kTurnSpeed);
    turned = true;
  }
  const float y = pad.GetStickY();
  if (y != 0.0f) {
    ApplyZoom(StepHubZoom(zoom_, y, mode.frameTime));
    return true;
  }
  return turned;
}

void CHubCamera::ResetView(stage::CKruCharacter* singer) {
  if (singer != nullptr) singer->SetAngleY(0.0f);
  ApplyZoom(0.0f);
}

void CHubCamera::ApplyZoom(float zoom) {
  // Beyond the two end cameras the blend would overshoot them.
  zoom_ = std::clamp(zoom, -1.0f, 1.0f);
  // Without a room view every camera is the base one.
  const CameraRecord& zoomIn = view_ != nullptr ? view_->zoomInCamera : base_;
  const CameraRecord& zoomOut = view_ != nullptr ? view_->zoomOutCamera : base_;
  const HubCameraPose pose = BlendHubCamera(base_, zoomIn, zoomOut, zoom_);
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.SetEye(pose.eye.x, pose.eye.y, pose.eye.z);
  camera.SetTargetVec(pose.target);
  camera.SetUp(pose.up.x, pose.up.y, pose.up.z);
  Gap::Math::igMatrix44f projection;
  stage::MakePerspectiveDeg(projection, pose.fieldOfView, -1.0f, stage::kCameraAspect, pose.nearPlane, pose.farPlane);
  stage::GetRenderLayers().SetProjection(projection);
}

}  // namespace MyRoom
