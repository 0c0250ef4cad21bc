// The per-update advance of a combiner's states: ramps, transitions from a
// base animation, transition points, finishing and cycle matching.
#include <algorithm>

#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igDivideLongCached.h"

namespace Gap::Sg {

namespace {

using State = igAnimationState;

State* stateAt(igAnimationCombiner* combiner, int index) {
  return static_cast<State*>(combiner->_animationStateList->get(index));
}

void forgetBase(State* state) { igSetCountedRef(state->_baseState, static_cast<State*>(nullptr)); }

// The four ramp fields from transition parameters; without parameters the
// ramp stays as it was.
void takeRamp(State* state, const igAnimationTransitionParams* params) {
  if (!params) return;
  state->_animationStartTime = params->_targetStartTime;
  state->_blendStartRatio = params->_startRatio;
  state->_blendRatioRange = params->_endRatio - params->_startRatio;
  state->_blendDuration = params->_duration;
}

// From 0 to 1 over a third of the animation, from its local time 0.
void takeDefaultRamp(State* state) {
  state->_animationStartTime = 0;
  state->_blendStartRatio = 0.0f;
  state->_blendRatioRange = 1.0f;
  state->_blendDuration = state->_animation ? state->_animation->_duration / 3 : 0;
}

// The ramp starts now, with the local time at `_animationStartTime`.
void startRamp(State* state, int64_t time) {
  state->anchorLocalTime(state->_animationStartTime, time);
  state->computeLocalTime(time);
  state->_blendStartTime = time;
  state->_status = State::kPlaying;
}

// A definition of the state's animation that takes over from `from`'s.
igAnimationTransitionDefinition* definitionFrom(State* state, State* from) {
  igAnimation* animation = state->_animation;
  if (!animation || !animation->_transitionList || !from || !from->_animation) return nullptr;
  igAnimationTransitionDefinitionList* list = animation->_transitionList;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* definition = static_cast<igAnimationTransitionDefinition*>(list->get(i));
    if (definition && definition->_baseAnimation == from->_animation) return definition;
  }
  return nullptr;
}

struct TransitionBase {
  State* state = nullptr;
  igAnimationTransitionDefinition* definition = nullptr;
};

// Per bone, the entries below the state's own one, from the top down to the
// base, are candidates when the state's animation has a definition from
// theirs; the first one ends the bone. Once one is found, a later bone
// stops at an entry of no higher priority. The last accepted one wins.
TransitionBase findTransitionBase(igAnimationCombiner* combiner, State* state) {
  TransitionBase found;
  int foundPriority = 0;
  const int bones = combiner->getBoneSlotCount();
  for (int bone = 0; bone < bones; ++bone) {
    const int own = combiner->findEntry(bone, state);
    if (own < 0) continue;
    igAnimationCombinerBoneInfoList* list = combiner->getBoneInfoList(bone);
    const int base = std::max(combiner->getBaseIndex(bone), 0);
    for (int k = own - 1; k >= base; --k) {
      auto* entry = static_cast<igAnimationCombinerBoneInfo*>(list->get(k));
      if (found.state && entry->_priority <= foundPriority) break;
      if (igAnimationTransitionDefinition* definition = definitionFrom(state, entry->_animationState)) {
        found = {entry->_animationState, definition};
        foundPriority = entry->_priority;
        break;
      }
    }
  }
  return found;
}

// Chooses the point at which the state takes over from its base: the first
// point not behind the base's position in its cycle (the nearest one), else
// the earliest point, in the next cycle. A base animation without duration
// stays in cycle 0 at position 0.
void chooseTransitionPoint(State* state, State* base, igAnimationTransitionPointList* points) {
  igAnimation* animation = base->_animation;
  const int64_t duration = animation ? animation->_duration : 0;
  const int64_t offset = animation ? animation->_keyFrameTimeOffset : 0;
  const int64_t start = animation ? animation->_startTime : 0;
  const int64_t elapsed = base->_localTime - offset - start;
  int64_t remainder = 0;
  int64_t cycle = duration != 0 ? igDivideLongCached(elapsed, duration, remainder) : 0;
  const int64_t position = remainder + start;
  igAnimationTransitionPoint* chosen = nullptr;
  int64_t ahead = 0;
  int64_t lowest = 0;
  for (int i = 0; i < points->getCount(); ++i) {
    auto* point = static_cast<igAnimationTransitionPoint*>(points->get(i));
    if (!point) continue;
    const int64_t t = point->_transitionTime;
    if (!chosen) {
      chosen = point;
      ahead = t - position;
      lowest = t;
    } else if (t - position >= 0 && t - position < ahead) {
      chosen = point;
      ahead = t - position;
    } else if (t < lowest) {
      chosen = point;
      lowest = t;
    }
  }
  if (!chosen) return;
  if (ahead < 0) ++cycle;
  state->_baseTransitionTime = cycle * duration + chosen->_transitionTime + offset;
  takeRamp(state, chosen->_transitionParams);
}

// A new state starts: its explicit ramp, or the ramp of the transition
// definition from the animation it takes over, or the default ramp.
void startNewState(igAnimationCombiner* combiner, State* state, int64_t time) {
  const State::CombineMode combine = state->_combineMode;
  if (state->_blendStartTime != 0) {
    startRamp(state, time);
    if (combine != State::kTween) return;
    TransitionBase base = findTransitionBase(combiner, state);
    if (base.state) {
      igSetCountedRef(state->_baseState, base.state);
      base.state->_status = State::kPaused;
    } else if (state->_transitionMode == State::kEaseInReplaceAll) {
      for (int i = 0; i < combiner->_animationStateList->getCount() && stateAt(combiner, i) != state; ++i)
        stateAt(combiner, i)->_status = State::kPaused;
    } else {
      state->_combineMode = State::kBlend;
    }
    return;
  }
  TransitionBase base = findTransitionBase(combiner, state);
  if (!base.state) {
    takeDefaultRamp(state);
    startRamp(state, time);
    return;
  }
  igSetCountedRef(state->_baseState, base.state);
  igAnimationTransitionPointList* points = base.definition->_transitionPointList;
  if (points && points->getCount() > 0) {
    state->_status = State::kAwaitingTransitionPoint;
    chooseTransitionPoint(state, base.state, points);
    return;
  }
  if (base.definition->_params)
    takeRamp(state, base.definition->_params);
  else
    takeDefaultRamp(state);
  startRamp(state, time);
  if (combine == State::kTween) base.state->_status = State::kPaused;
}

// The ramp of an ease-in is over: the state becomes an override.
void endEaseIn(igAnimationCombiner* combiner, State* state) {
  state->_combineMode = State::kOverride;
  combiner->rebuildBaseIndices();
  forgetBase(state);
}

// The ramp of an ease-in-replace is over: it also finishes its base state,
// or, without one, every state it lies over.
void endEaseInReplace(igAnimationCombiner* combiner, State* state) {
  if (!state->_baseState) {
    combiner->finishReplacedStates(state);
    return;
  }
  state->_baseState->_status = State::kFinished;
  endEaseIn(combiner, state);
}

// The blend ratio at `time` on the state's ramp; 1 outside the ramp.
float rampRatio(const State* state, int64_t time) {
  if (time < state->_blendStartTime || time > state->_blendStartTime + state->_blendDuration) return 1.0f;
  const float f = state->_blendDuration == 0 ? 1.0f
                                             : std::min(1.0f, static_cast<float>(time - state->_blendStartTime) /
                                                                  static_cast<float>(state->_blendDuration));
  return state->_blendStartRatio + f * state->_blendRatioRange;
}

void advanceState(igAnimationCombiner* combiner, State* state, int64_t time) {
  const State::CombineMode combine = state->_combineMode;
  const State::Status status = state->_status;
  const State::TransitionMode mode = state->_transitionMode;
  if (state->_new) startNewState(combiner, state, time);
  const bool blending = combine == State::kBlend || combine == State::kTween;
  if (combine == State::kOverride || status == State::kFinished ||
      (blending && (mode == State::kManual || mode == State::kNone))) {
    if (status == State::kAwaitingTransitionPoint) state->_status = State::kPlaying;
    return;
  }
  // A state whose base has gone has nothing left to wait for.
  State* base = state->_baseState;
  if (state->_status == State::kAwaitingTransitionPoint && (!base || base->_localTime >= state->_baseTransitionTime)) {
    startRamp(state, time);
    if (combine == State::kTween && base) base->_status = State::kPaused;
  }
  if (state->_status != State::kPlaying) return;
  float ratio = rampRatio(state, time);
  if (mode == State::kEaseOut) {
    ratio = 1.0f - ratio;
    if (ratio <= 0.0f) {
      state->_status = State::kFinished;
      forgetBase(state);
    }
  } else if (ratio >= 1.0f) {
    if (mode == State::kEaseIn)
      endEaseIn(combiner, state);
    else if (mode == State::kEaseInReplace)
      endEaseInReplace(combiner, state);
    else if (mode == State::kEaseInReplaceAll)
      combiner->finishReplacedStates(state);
  }
  state->_currentBlendRatio = ratio;
}

// The state follows a cycle duration: its own as a target, or its target's.
// A duration of 0 leaves the time scale as it is.
void matchCycle(State* state, int64_t time) {
  State* target = state->_isCycleMatchTarget ? state : state->_cycleMatchTargetState;
  if (!target || !state->_animation || target->_cycleMatchTargetDuration == 0) return;
  const float scale =
      static_cast<float>(state->_animation->_duration) / static_cast<float>(target->_cycleMatchTargetDuration);
  state->changeTimeScale(scale, time);
}

}  // namespace

int igAnimationState::updateStates(igAnimationCombiner* combiner, int64_t time) {
  igAnimationStateList* states = combiner->_animationStateList;
  const int before = states ? states->getCount() : 0;
  if (before == 0) return 0;
  for (int i = 0; i < states->getCount(); ++i) {
    State* state = stateAt(combiner, i);
    if (state->_status == kPlaying || state->_new) state->computeLocalTime(time);
  }
  for (int i = 0; i < states->getCount(); ++i) advanceState(combiner, stateAt(combiner, i), time);
  for (int i = 0; i < states->getCount(); ++i) {
    State* state = stateAt(combiner, i);
    if (state->_isCycleMatchTarget && !state->_manualCycleMatch)
      state->_cycleMatchTargetDuration =
          static_cast<int64_t>(state->_currentBlendRatio * static_cast<float>(state->_cycleMatchDurationRange)) +
          state->_cycleMatchBaseDuration;
  }
  for (int i = 0; i < states->getCount();) {
    State* state = stateAt(combiner, i);
    if (state->_status == kFinished) {
      combiner->removeAnimationState(state);
      continue;
    }
    matchCycle(state, time);
    ++i;
  }
  return before;
}

void igAnimationState::cleanStates(igAnimationCombiner* combiner) {
  const int64_t now = combiner->getAnimationStateTime();
  const int64_t since = now - combiner->_lastCleanStatesTime;
  combiner->_lastCleanStatesTime = now;
  if (since < combiner->_cleanStatesTimeThreshold) return;
  for (int i = combiner->_animationStateList->getCount() - 1; i >= 0; --i) {
    State* state = stateAt(combiner, i);
    const int64_t pastRamp = scaleTime(now - state->_timeRequested, state->_timeScale) - state->_blendDuration;
    if (pastRamp <= combiner->_cleanStatesTransitionMargin) continue;
    if (state->_transitionMode == kEaseInReplaceAll)
      combiner->finishReplacedStates(state);
    else if (state->_transitionMode == kEaseInReplace)
      endEaseInReplace(combiner, state);
  }
}

}  // namespace Gap::Sg
