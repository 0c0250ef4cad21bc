#include "game/stage/CEyeController.h"

#include <cmath>

#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "game/stage/AngleBetween.h"
#include "game/stage/LookAtBasis.h"
#include "game/ui/InterpolateMatrix.h"

namespace stage {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;
using Gap::Sg::igTransform;
using Gap::Sg::igTransformRecorder;

namespace {

constexpr float kDegrees = 0.017453292f;

float Length(const igVec3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// lo when v is below it, else hi when v is above that; limits set in either
// order never fail.
float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool InRangeInclusive(float v, float lo, float hi) { return v >= lo && v <= hi; }

// A new transform recorder appended to `parent`.
igTransformRecorder* AppendRecorder(Gap::Sg::igGroup* parent) {
  igTransformRecorder* recorder = igTransformRecorder::instantiateFromPool(nullptr);
  parent->appendChild(recorder);
  return recorder;  // the caller's reference
}

void TakeOut(Gap::Sg::igGroup* parent, Gap::Sg::igNode* child) {
  if (parent && child) parent->removeChild(child);
}

igTransform* FindTransform(Gap::Sg::igNode* root, const char* name) {
  return static_cast<igTransform*>(Gap::Sg::igNode::findNamedNode(root, name, igTransform::getClassMeta()));
}

}  // namespace

bool GetBoneWorldMatrix(Gap::Sg::igActor* actor, int32_t bone, igMatrix44f& out) {
  igMatrix44f::makeIdentity(out);
  if (!actor || bone < 0 || !actor->_animationSystem) return false;
  Gap::Sg::igSkeleton* skeleton = actor->_animationSystem->_skeleton;
  if (!skeleton || bone >= skeleton->getBoneCount()) return false;
  const igMatrix44f* bones = actor->getBoneMatrices();
  if (!bones) return false;
  igMatrix44f view;
  igMatrix44f::multiply(view, bones[bone], actor->_mvmWhenTraversed);
  igMatrix44f::multiply(out, view, actor->_inverseViewWhenTraversed);
  return true;
}

bool SetEyeControllerLimits(CEyeController& controller, float yawMax, float yawMin, float pitchMax, float pitchMin) {
  return controller.SetLimits(yawMax * kDegrees, yawMin * kDegrees, pitchMax * kDegrees, pitchMin * kDegrees);
}

bool CEyeController::Setup(Gap::Sg::igNode* root, const char* eyeName, const char* frameName, Gap::Sg::igActor* actor,
                           Gap::Sg::igSkeleton* skeleton, Gap::Sg::igAnimationModifier::ModifierType type) {
  // A second set-up starts from a clean record and graph.
  Release();
  _actor = actor;
  _skeleton = skeleton;
  _rotationNode.adopt(igTransform::instantiateFromPool(nullptr));
  _eyeBone = skeleton ? skeleton->findBone(eyeName) : -1;

  if (_eyeBone >= 0) {
    _modifier.adopt(Gap::Sg::igAnimationModifier::instantiateFromPool(nullptr));
    _modifier->_boneIndex = _eyeBone;
    _modifier->_type = type;
    Gap::Sg::igSetCountedRef(_modifier->_transform, _rotationNode.get());
    _parentBone = skeleton->getBoneParent(_eyeBone);
    if (_parentBone < 0) return false;
  } else {
    _eyeTransform = FindTransform(root, eyeName);
    if (!_eyeTransform) return false;
    _eyeTransform->appendChild(_rotationNode);
    _eyeRecorder.adopt(AppendRecorder(_eyeTransform));
    Gap::Sg::igGroup* parent = _eyeTransform->getParentCount() > 0 ? _eyeTransform->getParent(0) : nullptr;
    if (!parent) return false;
    if (parent->isOfType(Gap::Sg::igModelViewMatrixBoneSelect::getClassMeta())) {
      _parentBone = static_cast<Gap::Sg::igModelViewMatrixBoneSelect*>(parent)->_matrixIndex;
      if (_parentBone < 0) return false;
    } else {
      _parentNode = parent;
      _parentRecorder.adopt(AppendRecorder(parent));
    }
  }

  _frameBone = skeleton ? skeleton->findBone(frameName) : -1;
  if (_frameBone < 0) {
    _frameNode = FindTransform(root, frameName);
    if (!_frameNode) return false;
    _frameRecorder.adopt(AppendRecorder(_frameNode));
  }
  _ready = 1;
  return true;
}

void CEyeController::SetFollow(bool on, float blendTime) {
  if (!_ready || on == (_following != 0)) return;
  _following = on ? 1 : 0;
  _blendTimer = 0.0f;
  _blendTime = blendTime;
  if (!_modifier || !_actor || !_actor->_modifierList) return;
  if (on) {
    _actor->_modifierList->append(_modifier);
    igMatrix44f::makeIdentity(_rotationNode->_m);
  } else {
    _actor->_modifierList->remove(_modifier);
  }
}

bool CEyeController::SetLimits(float yawMax, float yawMin, float pitchMax, float pitchMin) {
  _yawMax = yawMax;
  _yawMin = yawMin;
  _pitchMax = pitchMax;
  _pitchMin = pitchMin;
  return InRangeInclusive(yawMax, 0.0f, kPi) && InRangeInclusive(yawMin, -kPi, 0.0f) &&
         InRangeInclusive(pitchMax, 0.0f, kPi) && InRangeInclusive(pitchMin, -kPi, 0.0f);
}

void CEyeController::Update(float frameTime) {
  if (!_ready || !_following) return;
  float f = 1.0f;
  if (_blendTime > 0.0f) {
    _blendTimer = _blendTimer + frameTime < _blendTime ? _blendTimer + frameTime : _blendTime;
    f = _blendTimer / _blendTime;
  }
  igMatrix44f frame;
  if (_frameBone >= 0) {
    GetBoneWorldMatrix(_actor, _frameBone, frame);
  } else {
    _frameRecorder->getMatrix(frame);
  }
  igMatrix44f aim;
  ComputeAim(frame, aim);
  igMatrix44f identity;
  igMatrix44f::makeIdentity(identity);
  ui::InterpolateMatrix(_rotationNode->_m, identity, aim, f);
}

void CEyeController::ComputeAim(const igMatrix44f& frame, igMatrix44f& out) {
  // The target's direction d in the frame of "head_ref" and the look-at
  // basis (rows x, y, d); straight ahead when the frame cannot be inverted
  // or the target sits at its origin, looking straight up or down keeps x.
  igMatrix44f basis;
  igVec3f d;
  LookAtBasis(frame, _target, basis, &d);

  const igVec3f level(d.x, 0.0f, d.z);
  float yaw = AngleBetween(level, igVec3f(0.0f, 0.0f, 1.0f));
  // Straight up or down the level direction has no length: a full pitch.
  float pitch = Length(level) > 0.0f ? AngleBetween(d, level) : kHalfPi;
  if (_clamp && _fold && yaw > kHalfPi) yaw = kPi - yaw;
  if (d.x < 0.0f) yaw = -yaw;
  if (d.y > 0.0f) pitch = -pitch;
  if (_clamp) {
    yaw = ClampTo(yaw, _yawMin, _yawMax);
    pitch = ClampTo(pitch, _pitchMin, _pitchMax);
  }
  _yaw = yaw;
  _pitch = pitch;

  if (!_clamp) {
    out = basis;
    return;
  }
  igMatrix44f aboutX;
  igMatrix44f aboutY;
  igMatrix44f::makeRotation(aboutX, igVec3f(1.0f, 0.0f, 0.0f), pitch);
  igMatrix44f::makeRotation(aboutY, igVec3f(0.0f, 1.0f, 0.0f), yaw);
  igMatrix44f::multiply(out, aboutX, aboutY);
}

void CEyeController::Release() {
  if (_modifier && _actor && _actor->_modifierList) _actor->_modifierList->remove(_modifier);
  if (_eyeTransform) {
    TakeOut(_eyeTransform, _rotationNode);
    TakeOut(_eyeTransform, _eyeRecorder);
  }
  TakeOut(_parentNode, _parentRecorder);
  TakeOut(_frameNode, _frameRecorder);
  _ready = 0;
  _following = 0;
  _blendTimer = 0.0f;
  _blendTime = 0.0f;
  _target = igVec3f(0.0f, 0.0f, 0.0f);
  _yaw = 0.0f;
  _pitch = 0.0f;
  _clamp = 0;
  _fold = 1;
  _yawMax = kPi;
  _yawMin = -kPi;
  _pitchMax = kPi;
  _pitchMin = -kPi;
  _actor = nullptr;
  _skeleton = nullptr;
  _rotationNode = nullptr;
  _eyeBone = -1;
  _modifier = nullptr;
  _eyeTransform = nullptr;
  _eyeRecorder = nullptr;
  _parentBone = -1;
  _parentNode = nullptr;
  _parentRecorder = nullptr;
  _frameBone = -1;
  _frameNode = nullptr;
  _frameRecorder = nullptr;
}

}  // namespace stage
