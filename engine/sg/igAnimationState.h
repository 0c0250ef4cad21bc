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
class igAnimationCombiner;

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

  // --- Local time ---------------------------------------------------------------
  // Time is scaled in units of 2^18 ns: the single-precision product of the
  // scale and the unsigned 32-bit value of time >> 18, truncated toward
  // zero, shifted back left by 18. The last result is kept program-wide with
  // its time and scale.
  static int64_t scaleTime(int64_t time, float scale);
  // `_localTime` = (scaleTime(time, `_timeScale`) << 18) + `_timeBias`.
  void computeLocalTime(int64_t time);
  // Re-anchors the clock so that the local time at `time` is `local`
  // (`_localTime` itself is left for computeLocalTime).
  void anchorLocalTime(int64_t local, int64_t time);
  // Changes the time scale without a jump of the local time at `time` (up to
  // one 2^18 ns unit): what a caller does to change the playback rate.
  void changeTimeScale(float scale, int64_t time);

  // --- Advancing a combiner's states ------------------------------------------
  // Brings every state of the combiner to `time`: starts blend ramps, takes
  // over from base animations by their transition definitions, awaits
  // transition points, finishes and removes what was replaced, and follows
  // cycle matching. Answers the number of states before the pass (nothing
  // is done without states).
  static int updateStates(igAnimationCombiner* combiner, int64_t time);
  // At most once per `_cleanStatesTimeThreshold` of the combiner's state
  // time: states whose ramp ended more than `_cleanStatesTransitionMargin`
  // ago finish what they replace (ease-in-replace modes only).
  static void cleanStates(igAnimationCombiner* combiner);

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
