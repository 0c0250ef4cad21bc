/*
 * Defines the reflected data of a playing animation and the clock that maps a combiner's time to
 * the clip's local time. Local time is the scaled time plus a bias, and both anchorLocalTime and
 * changeTimeScale work by solving for that bias. All of them go through scaleTime, so its rounding
 * is the same on both sides and cancels out.
 */
#include "engine/sg/igAnimationState.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* igAnimationState::getCombineModeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {IG_ENUMERATOR(kOverride), IG_ENUMERATOR(kBlend), IG_ENUMERATOR(kTween)};
  // Created on the first call and kept, so later calls return the same object; the other two enum
  // getters work the same way.
  if (!kept) kept = igMetaEnum::create("CombineMode", rows);
  return kept;
}

igMetaEnum* igAnimationState::getTransitionModeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(kEaseIn), IG_ENUMERATOR(kEaseInReplace), IG_ENUMERATOR(kEaseOut),
      IG_ENUMERATOR(kManual), IG_ENUMERATOR(kNone),          IG_ENUMERATOR(kEaseInReplaceAll),
  };
  if (!kept) kept = igMetaEnum::create("TransitionMode", rows);
  return kept;
}

igMetaEnum* igAnimationState::getStatusMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(kPlaying),
      IG_ENUMERATOR(kPaused),
      IG_ENUMERATOR(kAwaitingTransitionPoint),
      IG_ENUMERATOR(kFinished),
  };
  if (!kept) kept = igMetaEnum::create("Status", rows);
  return kept;
}

// By default a state is a playing override at normal speed with _new set, and advanceState sends a
// state with _new set through startNewState.
IG_FIELDS(igAnimationState) = {
    // Names the clip class once it is registered.
    IG_FIELD(igObjectRefMetaField, _animation).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igEnumMetaField, _combineMode).metaEnum(&igAnimationState::getCombineModeMetaEnum, kOverride),
    IG_FIELD(igEnumMetaField, _transitionMode).metaEnum(&igAnimationState::getTransitionModeMetaEnum, kEaseIn),
    IG_FIELD(igEnumMetaField, _status).metaEnum(&igAnimationState::getStatusMetaEnum, kPlaying),
    IG_FIELD(igObjectRefMetaField, _baseState).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igBoolMetaField, _new).value(true),
    IG_FIELD(igFloatMetaField, _currentBlendRatio),
    IG_FIELD(igLongMetaField, _localTime),
    IG_FIELD(igLongMetaField, _baseTransitionTime),
    IG_FIELD(igFloatMetaField, _timeScale).value(1.0f),
    IG_FIELD(igLongMetaField, _timeBias),
    IG_FIELD(igLongMetaField, _blendStartTime),
    IG_FIELD(igFloatMetaField, _blendStartRatio),
    IG_FIELD(igFloatMetaField, _blendRatioRange),
    IG_FIELD(igLongMetaField, _blendDuration),
    IG_FIELD(igLongMetaField, _animationStartTime),
    IG_FIELD(igLongMetaField, _cachedCycleTime).transient(),
    IG_FIELD(igUnsignedLongMetaField, _cachedCycleNumber).transient(),
    IG_FIELD(igObjectRefMetaField, _cycleMatchTargetState).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igBoolMetaField, _isCycleMatchTarget),
    IG_FIELD(igBoolMetaField, _cycleMatchDisable),
    IG_FIELD(igBoolMetaField, _manualCycleMatch),
    IG_FIELD(igLongMetaField, _cycleMatchBaseDuration),
    IG_FIELD(igLongMetaField, _cycleMatchDurationRange),
    IG_FIELD(igLongMetaField, _cycleMatchTargetDuration),
    IG_FIELD(igLongMetaField, _timeRequested).transient(),
};
IG_DEFINE_META(igAnimationState, Core::igObject, .fields = &igAnimationState::_fields,
               .libraryGuard = &igSgLibraryGuard)

namespace {

// The last scaled time with its time and scale; every state of every
// combiner is usually advanced with the same frame time and scale.
struct ScaledTimeCache {
  int64_t time = -1;
  float scale = -1.0f;
  int64_t scaled = 0;
};
// A single entry serves the whole program and no lock guards it, so scaleTime must not run on
// several threads at once. A call with another time or scale merely replaces the entry.
ScaledTimeCache scaledTimeCache;

}  // namespace

int64_t igAnimationState::scaleTime(int64_t time, float scale) {
  if (time != scaledTimeCache.time || scale != scaledTimeCache.scale) {
    // One second is 3814 whole steps; at scale 0.5 that gives 1907 steps, or 499908608 ns. The
    // 32-bit step count wraps after 2^50 ns, about 13 days.
    const auto steps = static_cast<uint32_t>(static_cast<uint64_t>(time >> 18));
    const float product = scale * static_cast<float>(steps);
    // A product no 64-bit count holds (or not a number) gives 0.
    const bool held = std::fabs(product) < 9.2e18f;
    // Converting a float that is out of range or not a number to an integer is undefined in C++. A
    // comparison with NaN is false, so that case takes the 0 as well.
    const int64_t units = held ? static_cast<int64_t>(product) : 0;
    // A negative count shifts as well.
    scaledTimeCache = {time, scale, static_cast<int64_t>(static_cast<uint64_t>(units) << 18)};
  }
  return scaledTimeCache.scaled;
}

// scaleTime has already shifted its result back to nanoseconds, so the bias is added in the same
// unit.
void igAnimationState::computeLocalTime(int64_t time) { _localTime = scaleTime(time, _timeScale) + _timeBias; }

// The bias fits only the current _timeScale, so a new scale must be set before anchoring or go
// through changeTimeScale.
void igAnimationState::anchorLocalTime(int64_t local, int64_t time) { _timeBias = local - scaleTime(time, _timeScale); }

void igAnimationState::changeTimeScale(float scale, int64_t time) {
  // The old scale is still needed here, so _timeScale is overwritten afterwards. At 400 steps,
  // going from scale 1 to 0.5 lowers the scaled time to 200 steps, and the bias rises by 200 to
  // make up for it.
  _timeBias += scaleTime(time, _timeScale) - scaleTime(time, scale);
  _timeScale = scale;
}

// These four hooks have empty bodies, so a derived class overrides just those it needs;
// updateStates and cleanStates do not call them directly.
void igAnimationState::prepare() {}

void igAnimationState::unprepare() {}

void igAnimationState::beginEvaluation() {}

void igAnimationState::endEvaluation() {}

IG_DEFINE_SG_OBJECT_LIST(igAnimationStateList, Core::igObjectList, igAnimationState)

IG_DEFINE_SG_OBJECT_POOL(igAnimationStatePool, igAnimationState)

}  // namespace Gap::Sg
