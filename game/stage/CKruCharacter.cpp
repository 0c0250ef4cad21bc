// The character's lifetime, transform and visibility, and the queries on
// its motions and animation states.
#include "game/stage/CKruCharacter.h"

#include <cmath>

#include "engine/math/igMatrix44f.h"
#include "game/app/scene/CRenderLayers.h"

namespace stage {

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

CKruCharacter::CKruCharacter() { ResetFields(); }

CKruCharacter::~CKruCharacter() { CKruCharacter::Release(); }

void CKruCharacter::ResetFields() {
  _loadStep = kStepIdle;
  _actor = nullptr;
  _staticScene = nullptr;
  _combiner = nullptr;
  for (auto& set : _motionSets) set = nullptr;
  _appearance = nullptr;
  _skeleton = nullptr;
  _skin = nullptr;
  _motionCount = 0;
  _setChangePending = 0;
  _transformNode = nullptr;
  _currentMotion = -1;
  _position = igVec3f(0.0f, 0.0f, 0.0f);
  _rotation = igVec3f(0.0f, 0.0f, 0.0f);
  // Zero until a load completes.
  _scale = igVec3f(0.0f, 0.0f, 0.0f);
  _transformDirty = 0;
  _currentMotionSet = 0;
  _renderLayers = nullptr;
  _visible = 0;
  for (int32_t bone = 0; bone < kBoneAttachmentCount; ++bone) {
    _boneModifiers[bone] = nullptr;
    _boneModifierNodes[bone] = nullptr;
    _boneScales[bone] = igVec3f(1.0f, 1.0f, 1.0f);
  }
  _actorFileId = -1;
  _motionFileId = -1;
  _actorFromExtra = 0;
  _motionsFromExtra = 0;
}

void CKruCharacter::Release() {
  if (!_transformNode) return;
  DetachBody();
  _transformNode = nullptr;
  for (auto& set : _motionSets) set = nullptr;
  _currentMotionSet = 0;
  _setChangePending = 0;
  _motionCount = 0;
  if (_combiner) {
    _combiner->removeAllAnimations();
    _combiner = nullptr;
  }
  ResetFields();
}

void CKruCharacter::BeginLoad() {
  _renderLayers = &GetRenderLayers();
  _loadStep = kStepIdle;
}

Gap::Sg::igNode* CKruCharacter::GetRootNode() const {
  if (_actor) {
    Gap::Sg::igAppearance* appearance = _actor->_appearance;
    Gap::Sg::igSkin* skin = appearance ? appearance->_skin : nullptr;
    return skin ? skin->_skinnedGraph : nullptr;
  }
  return _staticScene ? _staticScene->_sceneGraph : nullptr;
}

Gap::Sg::igNode* CKruCharacter::GetBodyNode() const {
  if (_actor) return _actor;
  return _staticScene ? _staticScene->_sceneGraph : nullptr;
}

void CKruCharacter::DetachBody() {
  if (!_transformNode) return;
  Gap::Sg::igNode* body = GetBodyNode();
  if (body) _transformNode->removeChild(body);
}

void CKruCharacter::ResetTransform() {
  if (_transformNode) igMatrix44f::makeIdentity(_transformNode->_m);
  _position = igVec3f(0.0f, 0.0f, 0.0f);
  _rotation = igVec3f(0.0f, 0.0f, 0.0f);
  _scale = igVec3f(1.0f, 1.0f, 1.0f);
  _transformDirty = 0;
}

void CKruCharacter::Update() {
  if (!_transformDirty || !_transformNode) return;
  igMatrix44f& m = _transformNode->_m;
  igMatrix44f::makeScale(m, _scale);
  igMatrix44f rotation;
  igMatrix44f::makeEulerRotation(rotation, _rotation.x * kDegreesToRadians, _rotation.y * kDegreesToRadians,
                                 _rotation.z * kDegreesToRadians);
  igMatrix44f::preMultiply(m, rotation);
  if (std::isnan(_position.x) || std::isnan(_position.y) || std::isnan(_position.z)) {
    _position = igVec3f(0.0f, 0.0f, 0.0f);
  } else {
    igMatrix44f::postTranslate(m, _position);
  }
  _transformDirty = 0;
}

bool CKruCharacter::SetVisible(bool on, bool force) {
  if (!_transformNode || !_renderLayers) return false;
  const uint8_t wanted = on ? 1 : 0;
  if (!force && _visible == wanted) return true;
  _visible = wanted;
  if (on) {
    _renderLayers->AttachNode(_transformNode, kCharacterTarget);
  } else {
    _renderLayers->DetachNode(_transformNode, kCharacterTarget);
  }
  return true;
}

Gap::Sg::igAnimation* CKruCharacter::GetMotion(int32_t index, int32_t set) const {
  Gap::Sg::igAnimationDatabase* database = GetMotionSet(set);
  Gap::Core::igObjectList* animations = database ? database->_animationList : nullptr;
  if (!animations || index < 0 || index >= animations->getCount()) return nullptr;
  return static_cast<Gap::Sg::igAnimation*>(animations->get(index));
}

int32_t CKruCharacter::GetAnimationCount() const {
  Gap::Sg::igAnimationDatabase* database = GetMotionSet(0);
  return database && database->_animationList ? database->_animationList->getCount() : 0;
}

Gap::Sg::igAnimationState* CKruCharacter::GetCurrentMotionState() const {
  if (!_motionSets[0] || !_combiner || _currentMotion < 0 || _currentMotion >= _motionCount) return nullptr;
  return FindAnimationState(_combiner, GetMotion(_currentMotion, 0));
}

Gap::Sg::igAnimationState* FindAnimationState(Gap::Sg::igAnimationCombiner* combiner, Gap::Sg::igAnimation* animation) {
  Gap::Core::igObjectList* states = combiner ? combiner->_animationStateList : nullptr;
  if (!states) return nullptr;
  for (int i = 0; i < states->getCount(); ++i) {
    auto* state = static_cast<Gap::Sg::igAnimationState*>(states->get(i));
    if (state && state->_animation == animation) return state;
  }
  return nullptr;
}

int64_t GetAnimationLoopTime(const Gap::Sg::igAnimationState* state, uint64_t* cycles, int64_t* duration) {
  const Gap::Sg::igAnimation* animation = state->_animation;
  const int64_t d = animation->_duration;
  *duration = d;
  if (d == 0) return 0;
  const uint64_t x = static_cast<uint64_t>(state->_localTime - animation->_keyFrameTimeOffset - animation->_startTime);
  *cycles = x / static_cast<uint64_t>(d);
  return animation->_startTime + static_cast<int64_t>(x % static_cast<uint64_t>(d));
}

}  // namespace stage
