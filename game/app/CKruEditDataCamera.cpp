// The edit camera move as edit play starts it.
#include <cmath>

#include "game/app/CKruEditData.h"

namespace {

using Gap::Math::igVec3f;

// The smallest length worth dividing by: below it the vector keeps its
// value rather than becoming infinite.
constexpr float kMinLength = 1e-6f;

igVec3f UnitOrAsGiven(const igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > kMinLength)) return v;
  return igVec3f(v.x / length, v.y / length, v.z / length);
}

}  // namespace

void CKruEditData::StartCameraMove(const CameraKey& from, const CameraKey& to, float seconds, float easePoint,
                                   float easeStrength) {
  cameraMove_.from = from;
  cameraMove_.to = to;
  cameraMove_.from.up = UnitOrAsGiven(from.up);
  cameraMove_.to.up = UnitOrAsGiven(to.up);
  cameraMove_.duration = seconds;
  cameraMove_.elapsed = 0.0f;
  cameraMove_.easePoint = easePoint;
  cameraMove_.easeStrength = easeStrength;
  cameraMove_.progress = 0.0f;
  cameraMove_.active = 1;
}
