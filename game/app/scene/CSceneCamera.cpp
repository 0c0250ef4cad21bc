// The scene camera's placement, binding and per-frame update.
#include "game/app/scene/CSceneCamera.h"

#include <new>

#include "engine/core/object/igObjectList.h"
#include "game/app/GamePool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/Perspective.h"

namespace stage {

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// A camera without a name has the empty name; other names are the same
// only as the same pooled text.
bool SameName(const Gap::Core::igStringRef& a, const Gap::Core::igStringRef& b) {
  // Null and "" both count as no name, so two unnamed items match, while a named one never matches
  // an unnamed one.
  const char* first = a.getString();
  const char* second = b.getString();
  const bool firstEmpty = !first || !*first;
  const bool secondEmpty = !second || !*second;
  if (firstEmpty || secondEmpty) return firstEmpty && secondEmpty;
  return first == second;
}

// The type check comes before the cast because a path may end in some other node. A null path, an
// empty path and a tail of another type all give null, which BindAnimation skips.
Gap::Sg::igCamera* TailCamera(const Gap::Sg::igGraphPath* path) {
  if (!path || path->getNodeCount() == 0) return nullptr;
  Gap::Sg::igNode* tail = path->getTail();
  return tail && tail->isOfType(Gap::Sg::igCamera::getClassMeta()) ? static_cast<Gap::Sg::igCamera*>(tail) : nullptr;
}

// The view takes world space to camera space, so its inverse turns a camera-space axis into a
// world direction. When the inversion reports failure the identity stands in, and the direction
// comes out unchanged.
void TransformByInverse(const igMatrix44f& view, const igVec3f& direction, igVec3f& out) {
  igMatrix44f inverse;
  if (igMatrix44f::invert(inverse, view) != 0) igMatrix44f::makeIdentity(inverse);
  igVec3f::transformVector(out, direction, inverse);
}

}  // namespace

void CSceneCamera::Init() {
  _eye = igVec3f(0.0f, 0.0f, 15.0f);
  _target = igVec3f(0.0f, 0.0f, 0.0f);
  _loadStep = 0;
  // The overlay view is built only here. The eye, target and up setters don't touch it, so the
  // GetFixed directions don't follow the scene camera.
  igMatrix44f::makeLookAt(_overlayView, igVec3f(0.0f, 0.0f, 5.0f), igVec3f(0.0f, 0.0f, 0.0f),
                          igVec3f(0.0f, 1.0f, 0.0f));
}

void CSceneCamera::SetEye(float x, float y, float z) {
  _eye = igVec3f(x, y, z);
  _dirty = 1;
}

void CSceneCamera::SetTarget(float x, float y, float z) {
  _target = igVec3f(x, y, z);
  _dirty = 1;
}

void CSceneCamera::SetUp(float x, float y, float z) {
  _up = igVec3f(x, y, z);
  _dirty = 1;
}

void CSceneCamera::SetTargetVec(const igVec3f& target) {
  _target = target;
  _dirty = 1;
}

// The camera sits at the origin of its own space, so the origin taken through the inverse view is
// the eye. This also holds in animated mode, where _eye is not updated.
void CSceneCamera::GetWorldEye(igVec3f& out) const {
  igMatrix44f inverse;
  if (igMatrix44f::invert(inverse, _view) != 0) igMatrix44f::makeIdentity(inverse);
  igVec3f::transformPoint(out, igVec3f(0.0f, 0.0f, 0.0f), inverse);
}

void CSceneCamera::GetWorldUp(igVec3f& out) const { TransformByInverse(_view, igVec3f(0.0f, 1.0f, 0.0f), out); }
void CSceneCamera::GetFixedLeft(igVec3f& out) const {
  TransformByInverse(_overlayView, igVec3f(-1.0f, 0.0f, 0.0f), out);
}
void CSceneCamera::GetFixedUp(igVec3f& out) const { TransformByInverse(_overlayView, igVec3f(0.0f, 1.0f, 0.0f), out); }
void CSceneCamera::GetFixedForward(igVec3f& out) const {
  TransformByInverse(_overlayView, igVec3f(0.0f, 0.0f, -1.0f), out);
}

bool CSceneCamera::BindAnimation(Gap::Sg::igSceneInfo* scene, int32_t index, const Gap::Core::igStringRef& name,
                                 igMatrix44f& projection, int64_t start) {
  // The old binding goes before the search, so a failed bind ends in look-at mode instead of
  // following the earlier path.
  if (_boundPath) UnbindAnimation();
  // The start time is stored before the search and so changes even when no camera is found.
  if (start != kKeepStartTime) _startTime = start;
  // A scene passed in wins over the slot, but index still selects the pump list further down.
  if (!scene && index >= 0 && index < kCameraSceneSlots) scene = _scenes[index];
  Gap::Sg::igGraphPathList* paths = scene ? scene->_cameras : nullptr;
  if (!paths) return false;
  Gap::Sg::igGraphPath* found = nullptr;
  Gap::Sg::igCamera* camera = nullptr;
  // The loop ends on the first match, before camera can be overwritten, so found and camera belong
  // together afterwards.
  for (int i = 0; i < paths->getCount() && !found; ++i) {
    Gap::Sg::igGraphPath* path = paths->getPath(i);
    camera = TailCamera(path);
    if (camera && SameName(camera->_name, name)) found = path;
  }
  if (!found) return false;
  // Cleared first, so that a camera without a matching pump info does not run on the pumps of the
  // previous binding.
  _boundPumps = nullptr;
  if (index >= 0 && index < kCameraSceneSlots) {
    const CameraPumpList& pumps = _pumpLists[index];
    for (int32_t i = 0; i < pumps.count; ++i) {
      Gap::Utils::igDataPumpInfo* info = pumps.infos[i];
      if (info && SameName(info->_name, camera->_name)) {
        _boundPumps = info->_dataPumpList;
        break;
      }
    }
  }
  _boundPath = found;
  _boundCamera = camera;
  _animated = 1;
  // This is the only projection the caller gets when the camera has no pumps; Update produces new
  // ones only for a pumped camera.
  MakeCameraProjection(*camera, projection);
  // The camera branches hang below each path's first node; taken off it,
  // the camera nodes are never drawn.
  for (int i = 0; i < paths->getCount(); ++i) {
    Gap::Sg::igGraphPath* path = paths->getPath(i);
    const int count = path ? path->getNodeCount() : 0;
    // A path of one node has nothing below its first node to take off.
    if (count < 2) continue;
    Gap::Sg::igNode* first = path->_path->getNode(0);
    if (!first || !first->isOfType(Gap::Sg::igGroup::getClassMeta())) continue;
    auto* group = static_cast<Gap::Sg::igGroup*>(first);
    for (int n = 1; n < count; ++n) group->removeChild(path->_path->getNode(n));
  }
  return true;
}

// The bound pumps may stay because Update reads them only in animated mode. The view keeps its
// last animated value until a setter marks it for rebuilding.
void CSceneCamera::UnbindAnimation() {
  _boundPath = nullptr;
  _boundCamera = nullptr;
  _animated = 0;
}

// Gives back the references TakeScene added, then the array that held them. The list ends empty,
// so a second call does nothing.
void CSceneCamera::ReleasePumpList(CameraPumpList& list) {
  for (int32_t i = 0; i < list.count; ++i) Gap::Core::igObject::releaseIfSet(list.infos[i]);
  if (list.infos) FreeToGamePool(list.infos);
  list = {};
}

// The bound path and camera are left alone; they are held by their own smart pointers, not through
// the slots.
void CSceneCamera::ReleaseScenes() {
  for (int32_t i = 0; i < kCameraSceneSlots; ++i) {
    _scenes[i] = nullptr;
    ReleasePumpList(_pumpLists[i]);
  }
  _boundPumps = nullptr;
}

const igMatrix44f& CSceneCamera::Update(int64_t now, float /*frameTime*/) {
  if (_animated && _boundPath) {
    // Path and pumps share this one time, which keeps the motion and the camera's fields in step.
    // With a start of 2000000000 and now at 2500000000, both are read at 500000000 ns.
    const int64_t t = now - _startTime;
    igMatrix44f path;
    _boundPath->getTransform(path, t);
    // Rigid: the rotation rebuilt from its angles drops any scale.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    igMatrix44f::getEulerAngles(path, x, y, z);
    igMatrix44f rigid;
    igMatrix44f::makeEulerRotation(rigid, x, y, z);
    igVec3f position;
    igMatrix44f::getTranslation(path, position);
    igMatrix44f::setTranslation(rigid, position);
    // The path transform places the camera in the world, so the view is its inverse. The rigid
    // inversion relies on the scale having been dropped above.
    igMatrix44f::invertRigid(_view, rigid);
    if (_boundPumps) {
      for (int i = 0; i < _boundPumps->getCount(); ++i) {
        if (Gap::Utils::igDataPump* pump = _boundPumps->getPump(i)) pump->update(t);
      }
      igMatrix44f projection;
      // Computed after the pumps have run, since they may just have changed the field of view or
      // the planes it reads.
      MakeCameraProjection(*_boundCamera, projection);
      GetRenderLayers().SetProjection(projection);
    }
  } else if (_dirty) {
    igMatrix44f::makeLookAt(_view, _eye, _target, _up);
  }
  _dirty = 0;
  return _view;
}

CSceneCamera& GetSceneCamera() {
  // Never destroyed: at exit the engine objects it holds may outlive their
  // pools.
  alignas(CSceneCamera) static unsigned char storage[sizeof(CSceneCamera)];
  // Built in place on the first call. The static is only a pointer, so no destructor is registered
  // for the camera.
  static CSceneCamera* camera = new (storage) CSceneCamera;
  return *camera;
}

}  // namespace stage
