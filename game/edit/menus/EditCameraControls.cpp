// The camera menu's side of the orbit camera controller: its base and
// limits in edit mode, a stored camera turned into orbit values, views
// copied between controllers and the speeds.
#include <cmath>

#include "engine/math/igMatrix44f.h"
#include "game/app/CKruEditEventList.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/stage/AngleBetween.h"

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
// The orbit centre's height, and the nearest and farthest the eye may be
// from it: with the edit's usual view 15 away, distance offsets -12 to 15.
constexpr float kCentreHeight = 6.0f;
constexpr float kNearestEye = 3.0f;
constexpr float kFarthestEye = 30.0f;
constexpr float kLongestPan = 12.0f;

// The camera-to-world matrix of a camera: rows right, up, back, eye. False
// when the camera has none (no direction, or an up along it).
bool CameraMatrix(const CKruEditEventList::CameraKey& camera, igMatrix44f* matrix) {
  const igVec3f direction{camera.target.x - camera.eye.x, camera.target.y - camera.eye.y,
                          camera.target.z - camera.eye.z};
  igVec3f side;
  igVec3f::cross(side, camera.up, direction);
  if (!(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z > 0.0f) ||
      !(side.x * side.x + side.y * side.y + side.z * side.z > 0.0f)) {
    return false;
  }
  igMatrix44f view;
  igMatrix44f::makeLookAtDirection(view, camera.eye, direction, camera.up);
  return igMatrix44f::invert(*matrix, view) == 0;
}

// The integer part of 1000 x value, less `less` thousandths, in units.
float Thousandths(float value, int32_t less) {
  return static_cast<float>(static_cast<int32_t>(value * 1000.0f) - less) / 1000.0f;
}

}  // namespace

bool CEditCameraMenu::CameraToOrbit(const CameraKey& camera, float baseDistance, CameraOrbit* orbit) {
  igMatrix44f m;
  if (!CameraMatrix(camera, &m)) return false;
  const CameraKey& c = camera;
  orbit->pan = {Thousandths(c.target.x, 0), Thousandths(c.target.y, static_cast<int32_t>(kCentreHeight * 1000.0f)),
                Thousandths(c.target.z, 0)};
  const float above = c.eye.y - c.target.y >= 0.0f ? 1.0f : -1.0f;
  orbit->pitch = -stage::AngleBetween(igVec3f(0.0f, 1.0f, 0.0f), igVec3f(m(1, 0), m(1, 1), m(1, 2))) * above;
  const float right = c.eye.x - c.target.x >= 0.0f ? 1.0f : -1.0f;
  orbit->yaw = stage::AngleBetween(igVec3f(1.0f, 0.0f, 0.0f), igVec3f(m(0, 0), m(0, 1), m(0, 2))) * right;
  const float dx = c.target.x - c.eye.x, dy = c.target.y - c.eye.y, dz = c.target.z - c.eye.z;
  orbit->distance = std::sqrt(dx * dx + dy * dy + dz * dz) - baseDistance;
  return true;
}

void CEditCameraMenu::BuildControllerBase(const CameraKey& kept, stage::CameraSetup* base,
                                          stage::CameraLimits* limits) {
  igMatrix44f matrix;
  if (CameraMatrix(kept, &matrix)) base->matrix = matrix;
  igVec3f eye;
  igMatrix44f::getTranslation(base->matrix, eye);
  const float dy = eye.y - kCentreHeight;
  const float baseDistance = std::sqrt(eye.x * eye.x + dy * dy + eye.z * eye.z);
  base->target = igVec3f(0.0f, kCentreHeight, 0.0f);
  base->fieldOfView = 54.43f;
  base->nearPlane = 0.2f;
  base->farPlane = 500.0f;
  limits->pitch = {1, -89.0f * kRadiansPerDegree, 12.0f * kRadiansPerDegree};
  limits->yaw = {0, 0.0f, 0.0f};
  limits->distance = {1, kNearestEye - baseDistance, kFarthestEye - baseDistance};
  // The pan is limited by its length alone: the controller also raises the
  // pan's y to the minimum, which at minus the longest pan never bites.
  limits->pan = {1, -kLongestPan, kLongestPan};
  limits->roll = {1, 0.0f, 0.0f};
}

void CEditCameraMenu::SetControllerFromCamera(stage::CCameraController& controller, const CameraKey& camera) {
  CameraOrbit orbit{};
  if (!CameraToOrbit(camera, controller.GetBaseDistance(), &orbit)) return;
  controller.SetPan(orbit.pan);
  controller.SetPitch(orbit.pitch);
  controller.SetYaw(orbit.yaw);
  controller.SetRoll(0.0f);
  controller.SetDistance(orbit.distance);
  controller.Apply();
}

void CEditCameraMenu::CopyControllerView(stage::CCameraController& destination, const stage::CCameraController& source,
                                         bool apply) {
  destination.SetPan(source.GetPan());
  destination.SetPitch(source.GetPitch());
  destination.SetYaw(source.GetYaw());
  destination.SetRoll(0.0f);
  destination.SetDistance(source.GetDistance());
  if (apply) destination.Apply();
}

void CEditCameraMenu::SetControllerSpeed(stage::CCameraController& controller, float value) {
  controller.angleSpeed = 0.5f + value;
  controller.distanceSpeed = 7.5f * (0.5f + value);
  controller.panSpeed = 7.5f * (0.5f + value);
}
