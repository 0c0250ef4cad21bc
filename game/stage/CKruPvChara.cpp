// The singer's record, its overrides of the character operations, its
// per-frame update, the shadow, the proximity hiding and the release.
#include "game/stage/CKruPvChara.h"

#include <new>

#include "game/app/CGameData.h"
#include "game/app/Random.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"

namespace stage {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

namespace {

// The camera hides the singer only while lower than this above the hip.
constexpr float kProximityHeight = 2.4f;
// Squared ground distance within which the singer is always hidden.
constexpr float kProximityNear = 4.0f;
// The hiding cone around the head: its squared radius at the head's height
// and the height over which it narrows to nothing.
constexpr float kProximityCone = 144.0f;
constexpr float kProximityConeHeight = 10.0f;

// The bone's world position; false when the bone gives none.
bool BoneWorldPosition(Gap::Sg::igActor* actor, int32_t bone, igVec3f& out) {
  igMatrix44f m;
  if (!GetBoneWorldMatrix(actor, bone, m)) return false;
  igMatrix44f::getTranslation(m, out);
  return true;
}

}  // namespace

CKruPvChara::CKruPvChara() {
  // -1 stands for "no file" in all the id fields.
  for (int32_t set = 0; set < kMotionSetCount; ++set) _bodyMotionIds[set] = _headMotionIds[set] = -1;
  igMatrix44f::makeIdentity(_shadowPlacement);
}

CKruPvChara::~CKruPvChara() {
  // The layers keep a plain pointer to a following singer.
  GetRenderLayers().RemovePassSinger(this);
}

// Takes the singer apart from the outside in: shadow, look-at and eyes, then the head, and the
// body last. The head's removal still needs the body's _appearance, so the base Release must not
// move ahead of it.
void CKruPvChara::Release() {
  SetVisible(false, true);
  if (_shadow.GetNode()) {
    SetShadowVisible(false);
    // Cleared only after the shadow is hidden, since SetShadowVisible passes this node to the
    // render layers to detach it.
    _shadowNode = nullptr;
    _mountBone = -1;
    _hipBone = -1;
    _shadow.Release();
  }
  StopLookAtCamera();
  DropHeadModifier();
  _headBone = 0;
  _neckBone = 0;
  StopEyeTargets();
  _leftEye.Release();
  _rightEye.Release();
  if (_head.GetTransformNode()) {
    if (_headMount) {
      // The head hangs under the mount either as an actor or, for a head without animation, as its
      // scene graph. It is taken off before the mount is dropped and the head released.
      Gap::Sg::igNode* headBody = _head.GetActor();
      if (!headBody && _head.GetStaticScene()) headBody = _head.GetStaticScene()->_sceneGraph;
      if (headBody) _headMount->removeChild(headBody);
      if (_appearance) _appearance->detachGraph(_headMount);
      _headMount = nullptr;
    }
    _head.Release();
  }
  CKruCharacter::Release();
  _bodyActorId = _headActorId = -1;
  for (int32_t set = 0; set < kMotionSetCount; ++set) _bodyMotionIds[set] = _headMotionIds[set] = -1;
  _bodyExtraMotionId = _headExtraMotionId = -1;
  _face.Release();
}

void CKruPvChara::TrimAnimationList() {
  _head.TrimAnimationList();
  CKruCharacter::TrimAnimationList();
}

// Keeps the file ids in step with the sets: where the base clears every set for set 0, every id is
// forgotten too, including those of the extra motions.
void CKruPvChara::ClearMotionSet(int32_t set) {
  CKruCharacter::ClearMotionSet(set);
  _head.ClearMotionSet(set);
  if (!InSetRange(set)) return;
  _bodyMotionIds[set] = _headMotionIds[set] = -1;
  if (set != 0) return;
  for (int32_t i = 0; i < kMotionSetCount; ++i) _bodyMotionIds[i] = _headMotionIds[i] = -1;
  _bodyExtraMotionId = _headExtraMotionId = -1;
}

// The hip is read before the base switches sets, while the old motion still gives its position.
// The next Update puts the shadow there once, instead of at the bone. Without a hip matrix, or
// when the set does not change, no placement is stored.
void CKruPvChara::SetMotionSet(int32_t set) {
  igMatrix44f hip;
  if (InSetRange(set) && set != _currentMotionSet && GetBoneWorldMatrix(_actor, _hipBone, hip)) {
    _shadowPlacement = hip;
    _placementPending = 1;
  }
  CKruCharacter::SetMotionSet(set);
  if (HeadFollows(set)) _head.SetMotionSet(set);
}

// The body goes first, then the head gets the same request, so both play the same index from the
// same start time.
void CKruPvChara::ChangeMotion(int32_t index, int64_t startTime, bool force, bool cut, float blendFrames) {
  CKruCharacter::ChangeMotion(index, startTime, force, cut, blendFrames);
  if (HeadFollows(_currentMotionSet)) _head.ChangeMotion(index, startTime, force, cut, blendFrames);
}

// Goes through this class's own SetMotionSet and ChangeMotion so that the head and the shadow
// placement are included. An out-of-range set leaves the set as it was, and the motion then
// changes within the current one.
void CKruPvChara::ChangeMotionInSet(int32_t set, int32_t index, int64_t startTime, bool force, bool cut,
                                    float blendFrames) {
  SetMotionSet(set);
  ChangeMotion(index, startTime, force, cut, blendFrames);
}

// The result tells about the body only; whether the head's transition was made is not reported.
bool CKruPvChara::SetMotionTransition(int32_t from, int32_t to, float blendFrames) {
  const bool result = CKruCharacter::SetMotionTransition(from, to, blendFrames);
  if (HeadFollows(_currentMotionSet)) _head.SetMotionTransition(from, to, blendFrames);
  return result;
}

bool CKruPvChara::SetVisible(bool on, bool force) {
  SetShadowVisible(on);
  if (_actor) _actor->_render = on;
  return CKruCharacter::SetVisible(on, force);
}

void CKruPvChara::SetPlaybackRate(int64_t time, float rate) {
  CKruCharacter::SetPlaybackRate(time, rate);
  if (HeadFollows(_currentMotionSet)) _head.SetPlaybackRate(time, rate);
}

void CKruPvChara::SetPlaybackRateHold(int64_t time, float rate) {
  CKruCharacter::SetPlaybackRateHold(time, rate);
  if (HeadFollows(_currentMotionSet)) _head.SetPlaybackRateHold(time, rate);
}

// The character is updated before the shadow is placed and the look-at is applied. A stored
// placement takes precedence over the hip bone; if neither gives a position, the shadow stays
// where it was but is still updated.
void CKruPvChara::Update(float frameTime, int64_t time) {
  CKruCharacter::Update();
  _face.Update(frameTime, GetRandom());
  if (_shadowNode) {
    igVec3f at;
    bool placed = false;
    if (_placementPending) {
      // A placement lasts for one update; from the next one on, the shadow follows the hip again.
      _placementPending = 0;
      igMatrix44f::getTranslation(_shadowPlacement, at);
      placed = true;
    } else {
      placed = BoneWorldPosition(_actor, _hipBone, at);
    }
    // Only x and z follow the hip; the height stays at the ground, so a jump does not lift the
    // shadow.
    if (placed) _shadow.SetPosition(at.x, _groundHeight, at.z);
    _shadow.Update(time);
  }
  UpdateLookAtCamera(LookAtCameraWeight(frameTime));
}

bool CKruPvChara::BindPart(int32_t part, const char* name, Gap::Sg::igNode* root) {
  return _face.BindPart(part, name, root ? root : GetRootNode());
}

// With a colored background a request to show is treated as one to hide, so a shadow already
// attached is removed. _shadowAttached keeps the node from being attached or detached twice.
void CKruPvChara::SetShadowVisible(bool on) {
  if (on && !GetGameData().GetColoredBackground()) {
    if (_shadowAttached || !_shadowNode) return;
    GetRenderLayers().AttachNode(_shadowNode, kShadowTarget);
    _shadowAttached = 1;
  } else if (_shadowAttached) {
    GetRenderLayers().DetachNode(_shadowNode, kShadowTarget);
    _shadowAttached = 0;
  }
}

void CKruPvChara::SetPlacement(float x, float z) {
  igMatrix44f::makeTranslation(_shadowPlacement, igVec3f(x, _groundHeight, z));
  _placementPending = 1;
}

// Hides the singer when the camera comes too close. If the hip position is unknown, the singer
// stays visible.
void CKruPvChara::UpdateProximityVisibility(bool shadowWanted) {
  bool visible = true;
  igVec3f hip;
  if (BoneWorldPosition(_actor, _hipBone, hip)) {
    igVec3f eye;
    GetSceneCamera().GetWorldEye(eye);
    // The difference is signed, so a camera anywhere below the hip passes this test too.
    if (eye.y - hip.y < kProximityHeight) {
      const float dx = hip.x - eye.x;
      const float dz = hip.z - eye.z;
      const float d2 = dx * dx + dz * dz;
      igVec3f mount;
      if (d2 <= kProximityNear) {
        visible = false;
      } else if (BoneWorldPosition(_actor, _mountBone, mount)) {
        // The limit is zero with the eye level with the mount bone and grows as the eye goes
        // lower: 5 below gives 72, 10 below gives 144, a radius of 12. Above the mount it is
        // negative, and no distance can fall within it.
        const float cone = (1.0f - (eye.y - (mount.y - kProximityConeHeight)) / kProximityConeHeight) * kProximityCone;
        if (d2 <= cone) visible = false;
      }
    }
  }
  if (_actor) _actor->_render = visible;
  SetVisibleFlag(visible);
  // The shadow needs both the caller's wish and a visible singer, so it disappears together with
  // the body.
  SetShadowVisible(shadowWanted && visible);
}

CKruPvChara& GetPvCharacter() {
  // Never destroyed: at exit the engine objects it holds may outlive their
  // pools.
  alignas(CKruPvChara) static unsigned char storage[sizeof(CKruPvChara)];
  // Built once, on the first call. Placement new into static storage means that no destructor is
  // registered to run at exit.
  static CKruPvChara* singer = new (storage) CKruPvChara;
  return *singer;
}

}  // namespace stage
