// The camera controller: limits, pad input and the camera it places.
#include "game/stage/CCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/igMathConstants.h"
#include "game/app/CPadState.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"

namespace stage {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// The lower bound is applied last and so wins when the bounds cross: min 2, value 5, max 1 gives
// 1, then 2.
float ClampFloat(float min, float value, float max) { return std::max(std::min(value, max), min); }

float CCameraController::Limit(const CameraLimit* limit, float value) {
  return limit && limit->on ? ClampFloat(limit->min, value, limit->max) : value;
}

// The member pointer lets one function serve all five entries. Null stands for no limits at all,
// which Limit passes through like an entry that is off.
const CameraLimit* CCameraController::LimitOf(const CameraLimit CameraLimits::*entry) const {
  return _limits ? &(_limits->*entry) : nullptr;
}

// Both pointers are kept, not copied, so the records must outlive their use here. Apply reads the
// base matrix and target afresh each time, but the projection and the base distance are taken only
// here, so a change to those needs another Init.
void CCameraController::Init(const CameraSetup* base, const CameraLimits* limits, bool reset) {
  _base = base;
  _limits = limits;
  igVec3f eye;
  igMatrix44f::getTranslation(base->matrix, eye);
  const float dx = eye.x - base->target.x;
  const float dy = eye.y - base->target.y;
  const float dz = eye.z - base->target.z;
  _baseDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
  GetSceneCamera().SetTargetVec(base->target);
  igMatrix44f projection;
  MakePerspectiveDeg(projection, base->fieldOfView, -1.0f, kCameraAspect, base->nearPlane, base->farPlane);
  GetRenderLayers().SetProjection(projection);
  if (reset) {
    Reset();
  } else {
    SetPitch(_pitch);
    SetYaw(_yaw);
    SetDistance(_distance);
    SetPan(_pan);
    SetRoll(_roll);
  }
  Apply();
}

// The comparison is made after limiting, so pushing against a bound that is already reached
// answers false. The automatic rotation in HandleInput depends on that to find its turning point.
bool CCameraController::StoreLimited(float& field, const CameraLimit CameraLimits::*entry, float value) {
  const float old = field;
  field = Limit(LimitOf(entry), value);
  return field != old;
}

bool CCameraController::SetPitch(float pitch) { return StoreLimited(_pitch, &CameraLimits::pitch, pitch); }

bool CCameraController::SetYaw(float yaw) { return StoreLimited(_yaw, &CameraLimits::yaw, yaw); }

bool CCameraController::SetDistance(float distance) {
  return StoreLimited(_distance, &CameraLimits::distance, distance);
}

bool CCameraController::SetRoll(float roll) { return StoreLimited(_roll, &CameraLimits::roll, roll); }

bool CCameraController::SetPan(const igVec3f& pan) {
  igVec3f value = pan;
  const CameraLimit* limit = LimitOf(&CameraLimits::pan);
  // A zero pan skips the limit, so Reset can return to the base target even when the lowest height
  // is above 0.
  const bool zero = value.x == 0.0f && value.y == 0.0f && value.z == 0.0f;
  if (limit && limit->on && !zero) {
    const float length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
    if (length > limit->max) {
      const float scale = limit->max / length;
      value = igVec3f(value.x * scale, value.y * scale, value.z * scale);
    }
    // Raised after the scaling, so the direction may change here. With max 5 and min -1, the pan
    // (6, -8, 0) of length 10 becomes (3, -4, 0) and then (3, -1, 0).
    value.y = std::max(value.y, limit->min);
  }
  const bool changed = value.x != _pan.x || value.y != _pan.y || value.z != _pan.z;
  _pan = value;
  return changed;
}

// Uses the matrix of the last Apply, so the move follows the axes of the view as it was last
// placed.
bool CCameraController::MovePan(const igVec3f& move) {
  igVec3f world;
  igVec3f::transformVector(world, move, _cameraMatrix);
  return SetPan(igVec3f(_pan.x + world.x, _pan.y + world.y, _pan.z + world.z));
}

void CCameraController::Reset() {
  SetPitch(0.0f);
  SetYaw(0.0f);
  SetDistance(0.0f);
  SetRoll(0.0f);
  SetPan(igVec3f(0.0f, 0.0f, 0.0f));
  autoRotate = 0;
}

// A pan or an L move returns at once, so orbit, roll, reset and automatic rotation are all skipped
// in that frame.
bool CCameraController::HandleInput(float dt) {
  const CPadState& pad = *GetPadState();
  const float x = pad.GetStickX();
  const float y = pad.GetStickY();
  if (panMode && (x != 0.0f || y != 0.0f)) return MovePan(igVec3f(x * panSpeed * dt, y * panSpeed * dt, 0.0f));
  // L without UP or DOWN falls through, and the stick, LEFT and RIGHT then work as usual.
  if (pad.IsHeld(kPadL)) {
    const int c = pad.IsHeld(kPadUp) ? -1 : pad.IsHeld(kPadDown) ? 1 : 0;
    if (c != 0) return MovePan(igVec3f(0.0f, 0.0f, static_cast<float>(c) * panSpeed * dt));
  }
  bool changed = false;
  if (y != 0.0f) changed |= SetPitch(_pitch + dt * (-y * angleSpeed));
  if (x != 0.0f) changed |= SetYaw(_yaw + dt * (x * angleSpeed));
  const int c = pad.IsHeld(kPadUp) ? -1 : pad.IsHeld(kPadDown) ? 1 : 0;
  if (c != 0) changed |= SetDistance(_distance + dt * static_cast<float>(c) * distanceSpeed);
  const int d = pad.IsHeld(kPadLeft) ? -1 : pad.IsHeld(kPadRight) ? 1 : 0;
  if (d != 0) changed |= SetRoll(_roll + dt * static_cast<float>(d) * angleSpeed);
  if (pad.IsPressed(kPadSelect)) {
    Reset();
    // Set even when the values were already 0, so that SELECT always leads Step to Apply.
    changed = true;
  }
  if (autoRotate != 0) {
    // An unchanged yaw means that a bound was reached, so the direction flips and the next frame
    // swings back. If the yaw did move, Apply is called here only when no other input changed,
    // because Step calls it for a changed frame and the result leaves the rotation out.
    if (!SetYaw(_yaw + dt * static_cast<float>(autoRotate) * autoRotateSpeed))
      autoRotate = autoRotate == -1 ? 1 : -1;
    else if (!changed)
      Apply();
  }
  return changed;
}

bool CCameraController::Step(int64_t now, float frameTime) {
  const bool changed = HandleInput(frameTime);
  if (changed) {
    Apply();
    if (_guideNode) GetSceneCamera().Update(now, frameTime);
  }
  return changed;
}

void CCameraController::Apply() {
  if (!_base) return;  // not initialised yet
  igMatrix44f yaw, pitch, roll;
  igMatrix44f::makeRotation(yaw, Gap::Math::kIGYAxis, _yaw);
  igMatrix44f::makeRotation(pitch, Gap::Math::kIGXAxis, _pitch);
  igMatrix44f::makeRotation(roll, Gap::Math::kIGZAxis, _roll);
  igMatrix44f turn = _base->matrix;
  // Only the base's axes are wanted; its eye position comes back below as a distance from the
  // centre.
  igMatrix44f::setTranslation(turn, igVec3f(0.0f, 0.0f, 0.0f));
  // The yaw goes after the base's axes and the pitch before them, so the yaw turns about the
  // world's Y axis while the pitch tilts about the camera's own X axis.
  igMatrix44f::multiply(turn, turn, yaw);
  igMatrix44f::multiply(turn, pitch, turn);
  igMatrix44f away;
  // Backs away from the centre along the camera's own Z axis: a base distance of 10 and a distance
  // of -3 leave 7.
  igMatrix44f::makeTranslation(away, igVec3f(0.0f, 0.0f, _baseDistance + _distance));
  igMatrix44f orbit;
  igMatrix44f::multiply(orbit, away, turn);
  // The roll comes before the move away, so it spins the picture without shifting the eye.
  igMatrix44f::multiply(orbit, roll, orbit);
  _centre = igVec3f(_base->target.x + _pan.x, _base->target.y + _pan.y, _base->target.z + _pan.z);
  igMatrix44f centre;
  igMatrix44f::makeTranslation(centre, _centre);
  igMatrix44f::multiply(_cameraMatrix, orbit, centre);

  CSceneCamera& camera = GetSceneCamera();
  igVec3f eye;
  igMatrix44f::getTranslation(_cameraMatrix, eye);
  camera.SetEye(eye.x, eye.y, eye.z);
  camera.SetTargetVec(_centre);
  camera.SetUp(_cameraMatrix(1, 0), _cameraMatrix(1, 1), _cameraMatrix(1, 2));
  if (_guideNode) {
    _guideNode->_m = _cameraMatrix;
    // The guide takes the camera's axes but stands at the orbit centre, not at the eye.
    igMatrix44f::setTranslation(_guideNode->_m, _centre);
  }
}

bool CCameraController::LoadGuide() {
  if (_guideNode) return true;
  CModelObject::NodeRef node;
  CModelObject::Load(node, &_guide, kCameraGuideFile, kPlayNone, false, false);
  if (!node) return false;
  _guideNode = node;
  igMatrix44f::makeIdentity(_guideNode->_m);
  return true;
}

void CCameraController::ReleaseGuide() {
  // The node must leave its target while the reference is still held. Clearing the reference
  // afterwards lets LoadGuide load the model again.
  if (!_guideNode) return;
  GetRenderLayers().DetachNode(_guideNode, kCameraGuideTarget);
  _guideNode = nullptr;
  _guide.Release();
}

void CCameraController::ShowGuide() { GetRenderLayers().AttachNode(_guideNode, kCameraGuideTarget); }

void CCameraController::HideGuide() { GetRenderLayers().DetachNode(_guideNode, kCameraGuideTarget); }

}  // namespace stage
