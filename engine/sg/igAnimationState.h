// One animation as a combiner plays it: the clip, how it combines with the
// others, its clock and its blending.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Sg {

class igAnimation;

class igAnimationState : public Core::igObject {
  IG_DECLARE_META(igAnimationState)

 public:
  enum CombineMode : int { kOverride = 0, kBlend = 1, kTween = 2 };
  enum TransitionMode : int {
    kEaseIn = 0,
    kEaseInReplace = 1,
    kEaseOut = 2,
    kManual = 3,
    kNone = 4,
    kEaseInReplaceAll = 5,
  };
  enum Status : int { kPlaying = 0, kPaused = 1, kAwaitingTransitionPoint = 2, kFinished = 3 };
  static Core::igMetaEnum* getCombineModeMetaEnum();
  static Core::igMetaEnum* getTransitionModeMetaEnum();
  static Core::igMetaEnum* getStatusMetaEnum();

  // --- Virtual operations after igObject's: hooks that do nothing here --------
  // Prepares the state before it plays.
  virtual void prepare();
  // Releases what prepare took.
  virtual void unprepare();
  // Open and close the sampling of the state's tracks.
  virtual void beginEvaluation();
  virtual void endEvaluation();

  // Reflected fields, after igObject's.
  // The clip played; set back to null on reset.
  igAnimation* _animation;
  CombineMode _combineMode;
  TransitionMode _transitionMode;
  Status _status;
  // Set back to null on reset.
  igAnimationState* _baseState;
  bool _new;
  float _currentBlendRatio;
  alignas(8) int64_t _localTime;
  alignas(8) int64_t _baseTransitionTime;
  // Speed factor applied to elapsed time.
  float _timeScale;
  // Added to the scaled time.
  alignas(8) int64_t _timeBias;
  alignas(8) int64_t _blendStartTime;
  float _blendStartRatio;
  // End ratio minus start ratio.
  float _blendRatioRange;
  alignas(8) int64_t _blendDuration;
  alignas(8) int64_t _animationStartTime;
  alignas(8) int64_t _cachedCycleTime;
  alignas(8) uint64_t _cachedCycleNumber;
  // Set back to null on reset.
  igAnimationState* _cycleMatchTargetState;
  bool _isCycleMatchTarget;
  bool _cycleMatchDisable;
  bool _manualCycleMatch;
  alignas(8) int64_t _cycleMatchBaseDuration;
  alignas(8) int64_t _cycleMatchDurationRange;
  alignas(8) int64_t _cycleMatchTargetDuration;
  alignas(8) int64_t _timeRequested;
};

class igAnimationStateList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationStateList)
};

// States handed out with acquire(igAnimationState::_Meta).
class igAnimationStatePool : public Core::igObjectPool {
  IG_DECLARE_META(igAnimationStatePool)
};

}  // namespace Gap::Sg
