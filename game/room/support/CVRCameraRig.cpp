/*
 * Builds the room camera's frame and hands it to the scene. Matrix rows 0 to 2 are right, up and
 * forward and row 3 is the eye, whichever mode filled them. Place runs one mode on the public
 * fields, and Apply then reads only the eye and the matrix, so Place has to come first in a frame.
 * The distance is an input to modes 0 and 1 but a result of mode 2.
 */
#include "game/room/support/CVRCameraRig.h"

#include <cmath>

#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"

namespace LumisongRoom {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// One turn at most is taken off or added: 370 gives 10, but 730 gives 370, and exactly 360 stays
// 360.
float WrapOnce(float degrees) {
  if (degrees > 360.0f) return degrees - 360.0f;
  if (degrees < 0.0f) return degrees + 360.0f;
  return degrees;
}

float Clamp(float value, const float limits[2]) {
  if (value < limits[0]) value = limits[0];
  if (value > limits[1]) value = limits[1];
  return value;
}

igVec3f Cross(const igVec3f& a, const igVec3f& b) {
  return igVec3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Length(const igVec3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void SetRow(igMatrix44f& m, int row, const igVec3f& v, float w) {
  m(row, 0) = v.x;
  m(row, 1) = v.y;
  m(row, 2) = v.z;
  m(row, 3) = w;
}

void MakeTurn(igMatrix44f& out, const igVec3f& angles) {
  igMatrix44f::makeEulerRotation(out, angles.x * kDegreesToRadians, angles.y * kDegreesToRadians,
                                 angles.z * kDegreesToRadians);
}

}  // namespace

void CVRCameraRig::SetUp() {
  eye = target = spare = angles = igVec3f(0.0f, 0.0f, 0.0f);
  distance = 0.0f;
  igMatrix44f::makeIdentity(matrix);
  yLimits[0] = yLimits[1] = 0.0f;
  limitsOn = 0;
}

void CVRCameraRig::PlaceFromEye() {
  angles = igVec3f(WrapOnce(angles.x), WrapOnce(angles.y), WrapOnce(angles.z));
  MakeTurn(matrix, angles);
  igMatrix44f::postTranslate(matrix, eye);
  target = igVec3f(eye.x + distance * matrix(2, 0), eye.y + distance * matrix(2, 1), eye.z + distance * matrix(2, 2));
}

void CVRCameraRig::OrbitTarget() {
  if (limitsOn != 0) {
    angles.x = Clamp(angles.x, xLimits);
    angles.y = Clamp(angles.y, yLimits);
  }
  igMatrix44f turn;
  MakeTurn(turn, angles);
  // The offset goes in before the turn, so that the turn swings it around the target. With
  // distance 10, zero angles and the target at (0, 5, 0), the eye lands at (0, 5, -10).
  igMatrix44f::makeTranslation(matrix, igVec3f(0.0f, 0.0f, -distance));
  igMatrix44f::multiply(matrix, matrix, turn);
  igMatrix44f::postTranslate(matrix, target);
  eye = igVec3f(matrix(3, 0), matrix(3, 1), matrix(3, 2));
}

void CVRCameraRig::LookAtTarget() {
  igVec3f forward(target.x - eye.x, target.y - eye.y, target.z - eye.z);
  distance = Length(forward);
  // The eye is stored ahead of both early returns, so the camera still moves when no new frame can
  // be built.
  SetRow(matrix, 3, eye, 1.0f);
  if (distance <= 0.0f) return;
  forward = igVec3f(forward.x / distance, forward.y / distance, forward.z / distance);
  igVec3f right = Cross(igVec3f(0.0f, 1.0f, 0.0f), forward);
  const float rightLength = Length(right);
  // Straight above or below: no world-up turn defines the right axis.
  if (rightLength <= 0.0f) return;
  right = igVec3f(right.x / rightLength, right.y / rightLength, right.z / rightLength);
  igVec3f up = Cross(forward, right);
  // Forward and right are perpendicular unit vectors here, so this length is about 1 and not zero;
  // dividing by it only removes rounding.
  const float upLength = Length(up);
  up = igVec3f(up.x / upLength, up.y / upLength, up.z / upLength);
  SetRow(matrix, 0, right, 0.0f);
  SetRow(matrix, 1, up, 0.0f);
  SetRow(matrix, 2, forward, 0.0f);
}

void CVRCameraRig::Place(int32_t mode) {
  switch (mode) {
    case kCameraFromEye:
      PlaceFromEye();
      break;
    case kCameraOrbit:
      OrbitTarget();
      break;
    case kCameraLookAt:
      LookAtTarget();
      break;
    default:
      break;
  }
}

void CVRCameraRig::Apply(stage::CSceneCamera& camera, stage::CRenderLayers& layers, int64_t now,
                         float frameTime) const {
  camera.SetEye(eye.x, eye.y, eye.z);
  camera.SetUp(matrix(1, 0), matrix(1, 1), matrix(1, 2));
  // The point one unit ahead is used, not the target field, so the view direction holds even when
  // the distance is 0.
  camera.SetTarget(eye.x + matrix(2, 0), eye.y + matrix(2, 1), eye.z + matrix(2, 2));
  camera.Update(now, frameTime);
  igMatrix44f projection;
  stage::MakePerspectiveDeg(projection, kRoomFieldOfView, -1.0f, kRoomAspect, kRoomNearPlane, kRoomFarPlane);
  layers.SetProjection(projection);
}

}  // namespace LumisongRoom
