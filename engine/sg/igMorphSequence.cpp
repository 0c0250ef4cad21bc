/*
 * Samples keyframed tracks to give one coefficient per morph target. evaluate converts the time to
 * sequence units, folds it into the duration according to the play mode or decides to hold an end
 * value, and finds the surrounding keys with findKeys. Each track then interpolates between its
 * two values, using its own key times or, without any, those of the sequence. Nothing but the
 * output list is written, so times may be asked for in any order.
 */
#include "engine/sg/igMorphSequence.h"

#include <algorithm>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathSetup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_META(igMorphSequenceSource, Core::igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igMorphSequence) = {
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
    IG_FIELD(igEnumMetaField, _interpolationMethod)
        .metaEnum(&Math::getMetaEnum_IG_MATH_INTERPOLATION, Math::IG_MATH_INTERPOLATION_LINEAR),
    IG_FIELD(igIntMetaField, _coefCount),
    IG_FIELD(igObjectRefMetaField, _coefList).constructed(),
    IG_FIELD(igIntMetaField, _keyCount).value(-1),
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igIntMetaField, _lastKey),
    IG_FIELD(igBoolMetaField, _unifTime),
    IG_FIELD(igFloatMetaField, _startTime),
    IG_FIELD(igLongMetaField, _keyFrameTimeOffset),
    IG_FIELD(igUnsignedIntMetaField, _animationDuration),
};
IG_DEFINE_META(igMorphSequence, igMorphSequenceSource, .fields = &igMorphSequence::_fields,
               .libraryGuard = &igSgLibraryGuard)

namespace {

// Two keys and the fraction of the way from the first to the second.
struct KeyPair {
  int lo = 0;
  int hi = 0;
  float fraction = 0.0f;
};

// The keys around sequence time u among the first `count` keys of `times`.
KeyPair findKeys(const igUnsignedIntList* times, int count, uint32_t u, Utils::IG_UTILS_PLAY_MODE mode,
                 uint32_t duration) {
  KeyPair pair;
  // A missing list, or a key count of 0 or the initial -1, yields key 0 twice with fraction 0, so
  // the first value is used. The minimum guards against a count larger than the list.
  count = times ? std::min(count, times->getCount()) : 0;
  if (count <= 0) return pair;
  const auto* t = static_cast<const uint32_t*>(times->getData());
  // The first key at or after u, scanned in order so that a list a file
  // left unsorted still gives t[m - 1] < u <= t[m].
  const int m = static_cast<int>(std::find_if(t, t + count, [u](uint32_t key) { return key >= u; }) - t);
  // Past the last key the last value holds, except in loop mode, which blends back to key 0 over
  // the remaining time. With a last key at 20, a duration of 30 and u = 25, that is halfway.
  if (m == count) {
    pair.lo = pair.hi = count - 1;
    // u lies after the last key and before the duration, so the span is
    // never empty.
    if (mode == Utils::IG_UTILS_PLAY_MODE_LOOP && duration > t[count - 1]) {
      pair.hi = 0;
      pair.fraction = static_cast<float>(u - t[count - 1]) / static_cast<float>(duration - t[count - 1]);
    }
  } else if (m > 0) {
    pair.lo = m - 1;
    pair.hi = m;
    // Never an empty span after the scan; kept for the division.
    if (t[m] > t[m - 1]) pair.fraction = static_cast<float>(u - t[m - 1]) / static_cast<float>(t[m] - t[m - 1]);
  }
  return pair;
}

// Element i of a list, or `fallback` past its end.
float elementOr(const igFloatList* list, int i, float fallback) {
  return list && i >= 0 && i < list->getCount() ? static_cast<const float*>(list->getData())[i] : fallback;
}

// A cubic Bezier curve evaluated by repeated linear interpolation; it starts at a and ends at d.
// For 0, 0, 1, 1 and f = 0.25 it gives 0.15625, where a straight line would give 0.25.
float bezier(float a, float b, float c, float d, float f) {
  const float ab = a + (b - a) * f;
  const float bc = b + (c - b) * f;
  const float cd = c + (d - c) * f;
  const float abc = ab + (bc - ab) * f;
  const float bcd = bc + (cd - bc) * f;
  return abc + (bcd - abc) * f;
}

// An end value to use for every track in place of a key search.
enum class Hold { kNone, kFirst, kLast };

}  // namespace

void igMorphSequence::evaluate(Core::igFloatList* out, int64_t time) {
  if (!out || !_coefList) return;
  // Subtracted as unsigned, because signed overflow would be undefined.
  const int64_t sinceOffset =
      static_cast<int64_t>(static_cast<uint64_t>(time) - static_cast<uint64_t>(_keyFrameTimeOffset));
  // One unit is 2^18 = 262144 ns, about 0.26 ms, so one second becomes 3814 units. Key times and
  // the duration are compared in this unit.
  uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(sinceOffset >> 18));
  const uint32_t duration = _animationDuration;
  // Widened to 64 bits so that doubling a long duration cannot overflow.
  const uint64_t twice = 2ull * duration;
  Hold hold = Hold::kNone;
  // Tested first: it rules out a duration of 0 before the remainders below divide by it, and times
  // before the start never reach them.
  if (sinceOffset <= 0 || duration == 0)
    hold = Hold::kFirst;
  else if (_playMode == Utils::IG_UTILS_PLAY_MODE_CLAMP && u >= duration)
    hold = Hold::kLast;
  else if (_playMode == Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE && u >= twice)
    hold = Hold::kFirst;
  else if (_playMode == Utils::IG_UTILS_PLAY_MODE_BOUNCE || _playMode == Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE) {
    // Runs forward, then backward. With a duration of 100, u = 130 becomes 70 and u = 230 becomes
    // 30.
    u = static_cast<uint32_t>(u % twice);
    if (u > duration) u = static_cast<uint32_t>(twice - u);
  } else {
    // Wraps to the start: with a duration of 100, 230 becomes 30. Clamp mode also arrives here
    // before its end, where the remainder changes nothing.
    u %= duration;
  }
  // Searched once for all tracks that have no keys of their own.
  const KeyPair shared = hold == Hold::kNone ? findKeys(_timeList, _keyCount, u, _playMode, duration) : KeyPair();
  const int outCount = out->getCount();
  auto* values = static_cast<float*>(out->getData());
  for (int i = 0; i < _coefList->getCount() && i < outCount; ++i) {
    Core::igObject* element = _coefList->get(i);
    auto* track = element && element->isOfType(igMorphSequenceData::getClassMeta())
                      ? static_cast<igMorphSequenceData*>(element)
                      : nullptr;
    const int valueCount = track && track->_dataList ? track->_dataList->getCount() : 0;
    // The output entry keeps its previous value; a caller that wants 0 there must clear the list
    // beforehand.
    if (valueCount == 0) continue;
    const igFloatList* data = track->_dataList;
    if (hold != Hold::kNone) {
      values[i] = elementOr(data, hold == Hold::kFirst ? 0 : valueCount - 1, 0.0f);
      continue;
    }
    const KeyPair keys =
        track->_keyCount >= 1 ? findKeys(track->_timeList, track->_keyCount, u, _playMode, duration) : shared;
    // Keys past the values read the last value.
    const float a = elementOr(data, std::min(keys.lo, valueCount - 1), 0.0f);
    const float d = elementOr(data, std::min(keys.hi, valueCount - 1), 0.0f);
    if (_interpolationMethod == Math::IG_MATH_INTERPOLATION_BEZIER) {
      // Two control values are stored per key, so the segment leaving key 3 reads entries 6 and 7.
      // Missing ones fall back to the segment's end values, which gives a curve that eases in and
      // out.
      const float b = elementOr(track->_interpList, 2 * keys.lo, a);
      const float c = elementOr(track->_interpList, 2 * keys.lo + 1, d);
      values[i] = bezier(a, b, c, d, keys.fraction);
    } else if (_interpolationMethod == Math::IG_MATH_INTERPOLATION_LINEAR) {
      values[i] = a + keys.fraction * (d - a);
    } else {
      // Any other method steps: the earlier key's value holds until u has passed the next key.
      values[i] = a;
    }
  }
}

// Values pair with key times by position, so value k belongs to key k. A `_keyCount` below 1 makes
// the track follow the sequence's shared times.
IG_FIELDS(igMorphSequenceData) = {
    IG_FIELD(igIntMetaField, _keyCount),
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igObjectRefMetaField, _dataList).constructed(),
    IG_FIELD(igObjectRefMetaField, _interpList).constructed(),
    IG_FIELD(igIntMetaField, _lastKey).value(-1),
    IG_FIELD(igBoolMetaField, _unifTime),
};
IG_DEFINE_META(igMorphSequenceData, Core::igObject, .fields = &igMorphSequenceData::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igMorphSequenceDataList, Core::igObjectList, igMorphSequenceData)

}  // namespace Gap::Sg
