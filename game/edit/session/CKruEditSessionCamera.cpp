// The two camera views of the edit screens: the current stage's own
// camera, and a view between two camera keys.
#include <cmath>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CStageManager.h"
#include "game/ui/InterpolateMatrix.h"

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// The stage's animated camera and the camera slot it binds in.
constexpr char kStageCameraName[] = "camera_01Shape";
constexpr int32_t kStageCameraSlot = 1;

igVec3f Difference(const igVec3f& a, const igVec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Length(const igVec3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v made unit length (kept as it is when it has none); its length before.
float Normalise(igVec3f& v) {
  const float length = Length(v);
  if (length > 0.0f) v = {v.x / length, v.y / length, v.z / length};
  return length;
}

// The rotation turning `from` into `to`, taken from the identity by t.
igMatrix44f PartialRotation(const igVec3f& from, const igVec3f& to, float t) {
  igMatrix44f identity;
  igMatrix44f::makeIdentity(identity);
  igMatrix44f rotation;
  igMatrix44f::makeRotationFromTo(rotation, from, to);
  igMatrix44f out;
  ui::InterpolateMatrix(out, identity, rotation, t);
  return out;
}

}  // namespace

// The old binding and projection override are dropped first, so neither lingers when there is no
// play scene, no scene info or no camera to bind. The camera is still updated in each of those
// cases.
void CKruEditSession::ShowStageCamera() {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  camera.ReleaseScenes();
  camera.UnbindAnimation();
  layers.ClearProjectionOverride();
  RestoreProjection();
  if (playScene != nullptr) {
    const auto scene = playScene->GetStageManager().GetSceneInfo(-1);
    if (scene != nullptr) {
      Gap::Core::igStringRef name;
      name.adopt(Gap::Core::igInternShared(kStageCameraName));
      igMatrix44f projection;
      // The projection is read only after a successful bind; otherwise what RestoreProjection left
      // stays in force.
      if (camera.BindAnimation(scene.get(), kStageCameraSlot, name, projection, absoluteTime)) {
        layers.SetProjection(projection);
      }
    }
  }
  camera.Update(absoluteTime, frameTime);
}

// The eye is not blended directly: the view direction is turned, the distance blended on its own,
// and the eye rebuilt from the blended target. With both targets at the origin, eyes at (10, 0, 0)
// and (0, 0, 20) and t 0.5, the distance used is 15, where a straight blend of the eyes would come
// within about 11.2 of the target.
void CKruEditSession::BlendCameraKeys(const CameraKey& a, const CameraKey& b, float t) {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  // Takes off what ShowStageCamera may have set, so that the keys alone give the view.
  camera.UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  igVec3f upA = a.up;
  igVec3f upB = b.up;
  Normalise(upA);
  Normalise(upB);
  // Points from target to eye, so adding it to the target later gives the eye.
  igVec3f directionA = Difference(a.eye, a.target);
  igVec3f directionB = Difference(b.eye, b.target);
  // The distances are kept here because the rotation below works on the unit directions.
  const float lengthA = Normalise(directionA);
  const float lengthB = Normalise(directionB);
  const igMatrix44f turn = PartialRotation(directionA, directionB, t);
  const igMatrix44f roll = PartialRotation(upA, upB, t);
  const igVec3f target = {a.target.x + (b.target.x - a.target.x) * t, a.target.y + (b.target.y - a.target.y) * t,
                          a.target.z + (b.target.z - a.target.z) * t};
  igVec3f direction;
  igVec3f::transformVector(direction, directionA, turn);
  const float length = lengthA + t * (lengthB - lengthA);
  igVec3f up;
  igVec3f::transformVector(up, upA, roll);
  camera.SetTarget(target.x, target.y, target.z);
  camera.SetEye(target.x + direction.x * length, target.y + direction.y * length, target.z + direction.z * length);
  camera.SetUp(up.x, up.y, up.z);
  camera.Update(absoluteTime, frameTime);
}
