// The character's motions: sets, changes with their four blend records,
// transitions and playback rates.
#include <algorithm>
#include <cmath>

#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationTransition.h"
#include "game/stage/CKruCharacter.h"

namespace stage {

namespace {

using Gap::Sg::igAnimationState;

constexpr float kFrameSeconds = 0.016666668f;

// Frames a blend may last at most: an hour (scripts bring any float; its
// nanoseconds must fit 64 bits).
constexpr float kMostBlendFrames = 216000.0f;

// Blend frames of 1/60 s in nanoseconds, truncated toward zero; not a
// number is 0.
int64_t FramesToNanoseconds(float frames) {
  // This test must come before the clamp, which lets a NaN through; converting a NaN to an integer
  // is undefined.
  if (std::isnan(frames)) return 0;
  // The limit of 216000 frames is 3600 s, or about 3.6e12 ns, well inside 64 bits.
  frames = std::clamp(frames, -kMostBlendFrames, kMostBlendFrames);
  // 30 frames are half a second and give about 500000000.
  return static_cast<int64_t>(1000000000.0f * (kFrameSeconds * frames));
}

}  // namespace

// Set 0 is the base of the others: clearing it drops every set and the combiner, while clearing
// another set empties only that slot.
void CKruCharacter::ClearMotionSet(int32_t set) {
  if (set < 0 || set >= kMotionSetCount) return;
  _motionSets[set] = nullptr;
  if (set != 0) return;
  for (auto& other : _motionSets) other = nullptr;
  if (_combiner) {
    // The actor was handed this combiner as well, so it is emptied before our reference goes;
    // dropping the reference alone could leave the old motions playing.
    _combiner->removeAllAnimations();
    _combiner = nullptr;
  }
  _currentMotionSet = 0;
  _setChangePending = 0;
  _motionCount = 0;
}

// Only selects the set; nothing plays differently until the next ChangeMotion. The pending mark
// survives a switch back, so going from 0 to 1 and back to 0 still makes that ChangeMotion start
// afresh.
void CKruCharacter::SetMotionSet(int32_t set) {
  if (set < 0 || set >= kMotionSetCount) return;
  if (set != _currentMotionSet) _setChangePending = 1;
  _currentMotionSet = set;
}

// Starts a motion of the current set in one of three ways: a cut, an immediate start or a blend. A
// request for the motion already current is ignored unless it is forced or a set change is
// pending, because the same index in another set is a different animation.
void CKruCharacter::ChangeMotion(int32_t index, int64_t startTime, bool force, bool cut, float blendFrames) {
  if (!force && index == _currentMotion && !_setChangePending) return;
  if (_setChangePending) {
    _setChangePending = 0;
    // After a set change the requested blend is dropped: 10 frames become -1 and lead to the
    // immediate start below. A cut is tested first and stays a cut.
    blendFrames = -1.0f;
  }
  Gap::Sg::igAnimation* animation = GetMotion(index, _currentMotionSet);
  // On this return _currentMotion keeps its old value, so the same request is not mistaken for one
  // already carried out.
  if (!animation || !_combiner) return;
  Gap::Sg::igAnimationBlendParameters record;
  record.setAnimation(animation);
  record._blendEndRatio = 1.0f;
  if (cut) {
    // A cut uses neither startTime nor blendFrames.
    record._combineMode = igAnimationState::kBlend;
    record._transitionMode = igAnimationState::kEaseInReplaceAll;
    record._status = igAnimationState::kAwaitingTransitionPoint;
    record._blendStartRatio = -1.0f;
    record._blendDuration = 0;
    record._startTime = 0;
  } else if (!(blendFrames > 0.0f)) {  // a blend that is not a number is none
    // The old motions are removed so that nothing is left to mix with the overriding one.
    _combiner->removeAllAnimations();
    record._combineMode = igAnimationState::kOverride;
    record._transitionMode = igAnimationState::kNone;
    record._status = igAnimationState::kPlaying;
    record._blendStartRatio = 0.0f;
    record._blendDuration = 0;
    record._startTime = startTime;
  } else {
    // Both blend and start time are held to the motion's last nanosecond. For a motion of
    // 500000000 ns, a blend of 60 frames, about 1000000000 ns, is cut to 499999999.
    const int64_t last = animation->_duration - 1;
    const int64_t blend = FramesToNanoseconds(blendFrames);
    record._combineMode = igAnimationState::kBlend;
    record._transitionMode = igAnimationState::kEaseInReplaceAll;
    record._status = igAnimationState::kAwaitingTransitionPoint;
    record._blendStartRatio = 0.0f;
    record._blendDuration = blend < last ? blend : last;
    record._startTime = startTime < last ? startTime : last;
  }
  _combiner->addAnimation(record);
  _currentMotion = index;
}

// The range is checked here as well because SetMotionSet ignores a bad set silently, and the
// motion would then change in the old set.
void CKruCharacter::ChangeMotionInSet(int32_t set, int32_t index, int64_t startTime, bool force, bool cut,
                                      float blendFrames) {
  if (set < 0 || set >= kMotionSetCount) return;
  SetMotionSet(set);
  ChangeMotion(index, startTime, force, cut, blendFrames);
}

// Defines how "from" passes into "to" when it reaches its end. The definition is stored on the
// target motion and names the source as its base. Both indices refer to the current set; if either
// motion is missing, nothing is created.
bool CKruCharacter::SetMotionTransition(int32_t from, int32_t to, float blendFrames) {
  Gap::Sg::igAnimation* a = GetMotion(from, _currentMotionSet);
  Gap::Sg::igAnimation* b = GetMotion(to, _currentMotionSet);
  if (!a || !b) return false;
  auto* definition = Gap::Sg::igAnimationTransitionDefinition::instantiateFromPool(nullptr);
  auto* point = Gap::Sg::igAnimationTransitionPoint::instantiateFromPool(nullptr);
  auto* params = Gap::Sg::igAnimationTransitionParams::instantiateFromPool(point->getMemoryPool());
  point->_transitionTime = a->_duration;
  params->_startRatio = 0.0f;
  params->_endRatio = 1.0f;
  params->_duration = FramesToNanoseconds(blendFrames);
  params->_targetStartTime = 0;
  point->_transitionParams = params;  // the point takes the new reference
  definition->_baseAnimation = a;     // not counted
  definition->_transitionPointList->append(point);
  // Released only after the append, when the list holds its own reference; the definition below is
  // treated the same way.
  point->release();
  b->_transitionList->append(definition);
  definition->release();
  return true;
}

// Goes through all states the combiner holds, so motions in the middle of a blend change speed
// together. Without a combiner it does nothing.
void CKruCharacter::SetPlaybackRate(int64_t time, float rate) {
  Gap::Core::igObjectList* states = _combiner ? _combiner->_animationStateList : nullptr;
  for (int i = 0; states && i < states->getCount(); ++i) {
    if (auto* state = static_cast<igAnimationState*>(states->get(i))) state->changeTimeScale(rate, time);
  }
}

void CKruCharacter::SetPlaybackRateHold(int64_t time, float rate) {
  Gap::Core::igObjectList* states = _combiner ? _combiner->_animationStateList : nullptr;
  for (int i = 0; states && i < states->getCount(); ++i) {
    auto* state = static_cast<igAnimationState*>(states->get(i));
    if (!state) continue;
    state->changeTimeScale(rate, time);
    // Only a rate of exactly zero pauses; 0.01 still counts as playing. The status is overwritten
    // whatever it was before.
    state->_status = rate == 0.0f ? igAnimationState::kPaused : igAnimationState::kPlaying;
  }
}

}  // namespace stage
