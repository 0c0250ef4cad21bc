// One eye of a singer turned towards a point: an animation modifier
// overrides the orientation of the head's eye bone while the eye follows.
// The target is measured in the frame of the head's "head_ref" (a bone, or
// a transform whose world matrix a recorder keeps), turned into a yaw and
// a pitch within the eye's limits (a target behind the head optionally
// mirrored to the front), and blended in over a given time.
//
// The aim reads the head's bone matrices of the current frame, so the
// singer aims its eyes from the render layers' character pass. Two per
// singer, embedded in it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"

namespace stage {

class CEyeController {
 public:
  static constexpr float kPi = 3.14159265f;
  static constexpr float kHalfPi = 1.5707964f;

  // Not ready, not following, clamp off, fold on, limits +-pi.
  CEyeController() = default;
  CEyeController(const CEyeController&) = delete;
  CEyeController& operator=(const CEyeController&) = delete;

  // Binds the eye to bone `eyeName` of `skeleton` (or, when the skeleton
  // has no such bone, to the transform of that name under `root`) and the
  // aim frame to bone `frameName` (or the transform of that name). False,
  // not ready, when the eye bone has no parent bone, or, without the bones,
  // when a transform or its parent is missing. Called once per load.
  bool Setup(Gap::Sg::igNode* root, const char* eyeName, const char* frameName, Gap::Sg::igActor* actor,
             Gap::Sg::igSkeleton* skeleton, Gap::Sg::igAnimationModifier::ModifierType type);
  // Starts (the aim blends in over `blendTime` seconds, 0: at once) or stops
  // following; stopping returns the eye bone to its animation at once.
  // Nothing unless ready or when `on` is the current value.
  void SetFollow(bool on, float blendTime);
  // Stores the limits (radians); true when 0 <= yaw max <= pi,
  // -pi <= yaw min <= 0, 0 <= pitch max <= pi and -pi <= pitch min <= 0.
  bool SetLimits(float yawMax, float yawMin, float pitchMax, float pitchMin);
  void SetClamp(bool on) { _clamp = on ? 1 : 0; }
  // On: a target behind the head aims as its mirror image in front.
  void SetFold(bool on) { _fold = on ? 1 : 0; }
  // The world position to look at.
  void SetTarget(const Gap::Math::igVec3f& target) { _target = target; }
  // Aims at the target from this frame's matrices, blended in by the time
  // followed so far; nothing unless ready and following.
  void Update(float frameTime);
  // The eye's orientation in the frame `frame` (world matrix of "head_ref")
  // for the target: the look-at basis, or with clamp on the limited yaw and
  // pitch. Stores the angles (limited when clamped).
  void ComputeAim(const Gap::Math::igMatrix44f& frame, Gap::Math::igMatrix44f& out);
  // Takes the modifier out of the actor's list and the nodes the set-up
  // added out of the graph; back to construction values.
  void Release();

  bool IsReady() const { return _ready != 0; }
  bool IsFollowing() const { return _following != 0; }
  bool GetClamp() const { return _clamp != 0; }
  bool GetFold() const { return _fold != 0; }
  const Gap::Math::igVec3f& GetTarget() const { return _target; }
  // Angles of the last aim, radians: yaw positive to the right (+x), pitch
  // negative upwards (+y).
  float GetYaw() const { return _yaw; }
  float GetPitch() const { return _pitch; }
  float GetYawMax() const { return _yawMax; }
  float GetYawMin() const { return _yawMin; }
  float GetPitchMax() const { return _pitchMax; }
  float GetPitchMin() const { return _pitchMin; }
  float GetBlendTimer() const { return _blendTimer; }
  int32_t GetEyeBone() const { return _eyeBone; }
  int32_t GetParentBone() const { return _parentBone; }
  int32_t GetFrameBone() const { return _frameBone; }
  Gap::Sg::igTransform* GetRotationNode() const { return _rotationNode; }
  Gap::Sg::igAnimationModifier* GetModifier() const { return _modifier; }
  Gap::Sg::igTransformRecorder* GetEyeRecorder() const { return _eyeRecorder; }
  Gap::Sg::igTransformRecorder* GetFrameRecorder() const { return _frameRecorder; }

 private:
  uint8_t _ready = 0;
  uint8_t _following = 0;
  float _blendTimer = 0.0f;
  float _blendTime = 0.0f;
  Gap::Math::igVec3f _target{0.0f, 0.0f, 0.0f};
  float _yaw = 0.0f;
  float _pitch = 0.0f;
  uint8_t _clamp = 0;
  uint8_t _fold = 1;
  float _yawMax = kPi;
  float _yawMin = -kPi;
  float _pitchMax = kPi;
  float _pitchMin = -kPi;
  Gap::Core::igSmartPointer<Gap::Sg::igActor> _actor;
  Gap::Core::igSmartPointer<Gap::Sg::igSkeleton> _skeleton;
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> _rotationNode;
  int32_t _eyeBone = -1;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationModifier> _modifier;
  // The nodes below are held so that Release can take out what the set-up
  // hung under them even when the graph changed meanwhile.
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> _eyeTransform;
  Gap::Core::igSmartPointer<Gap::Sg::igTransformRecorder> _eyeRecorder;
  int32_t _parentBone = -1;
  Gap::Core::igSmartPointer<Gap::Sg::igGroup> _parentNode;
  Gap::Core::igSmartPointer<Gap::Sg::igTransformRecorder> _parentRecorder;
  int32_t _frameBone = -1;
  Gap::Core::igSmartPointer<Gap::Sg::igTransform> _frameNode;
  Gap::Core::igSmartPointer<Gap::Sg::igTransformRecorder> _frameRecorder;
};

// Sets the controller's limits given in degrees; the controller's answer.
bool SetEyeControllerLimits(CEyeController& controller, float yawMax, float yawMin, float pitchMax, float pitchMin);

// `out` = bone `bone` of `actor` in world space as of the actor's last
// drawing traversal: its bone matrix times the model-view and the inverse
// view matrix kept then. False, `out` identity, without an actor, its bone
// matrices, or for a bone outside its skeleton (-1 included).
bool GetBoneWorldMatrix(Gap::Sg::igActor* actor, int32_t bone, Gap::Math::igMatrix44f& out);

}  // namespace stage
