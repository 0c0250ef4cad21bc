// The sources of data pumps: key times in a time window with a play mode,
// and one list of key values. A source is read-only while it is evaluated.
// Times are 64-bit signed animation times (nanoseconds); the window runs
// from `_timeStart` (S) to `_timeDuration` (E), both absolute like the keys.
#pragma once

#include <cstdint>

#include "engine/core/object/igBitMaskList.h"
#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Core {
class igBitMask;
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Utils {

namespace detail {
// The object as a T when it is one, else null: a file may put an object of
// any class in a reference.
template <class T>
T* igIfOfType(Core::igObject* object) {
  return object && object->isOfType(T::getClassMeta()) ? static_cast<T*>(object) : nullptr;
}
}  // namespace detail

enum IG_UTILS_PLAY_MODE : int {
  IG_UTILS_PLAY_MODE_REPEAT = 0,
  IG_UTILS_PLAY_MODE_CLAMP = 1,
  IG_UTILS_PLAY_MODE_BOUNCE = 2,
  IG_UTILS_PLAY_MODE_LOOP = 3,
  IG_UTILS_PLAY_MODE_BOUNCEONCE = 4,
  // Plays as REPEAT.
  IG_UTILS_PLAY_MODE_MANUAL = 5,
  IG_UTILS_PLAY_MODE_REVERSE_REPEAT = 6,
  IG_UTILS_PLAY_MODE_REVERSE_CLAMP = 7,
  IG_UTILS_PLAY_MODE_REVERSE_BOUNCE = 8,
  IG_UTILS_PLAY_MODE_REVERSE_LOOP = 9,
  IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE = 10,
};

// The enumeration, built on the first call and kept.
Core::igMetaEnum* getMetaEnum_IG_UTILS_PLAY_MODE();

class igDataPumpSource : public Core::igObject {
  IG_DECLARE_META(igDataPumpSource)

 public:
  // The two keys around a mapped time: the segment an interface evaluates.
  struct KeyInterval {
    int64_t time;  // the time mapped through the play mode
    int firstIndex;
    int64_t firstTime;
    int secondIndex;
    int64_t secondTime;
  };

  // Maps `time` through the play mode and finds the keys around it. False
  // (the interval untouched) when the source cannot be evaluated: it has no
  // keys (or no list of 64-bit times), or its window gives no period for its mode (a repeat window
  // shorter than 0, a loop or bounce window of 0 or less).
  bool findKeyInterval(int64_t time, KeyInterval& interval) const;
  // 0 without a list of 64-bit times.
  int getKeyCount() const;

  // Reflected fields, in registration order.
  Core::igLongList* _timeList;       // ascending key times
  alignas(8) int64_t _timeDuration;  // E
  IG_UTILS_PLAY_MODE _timeMode;
  alignas(8) int64_t _timeStart;  // S
  int32_t _sourceCount;           // values stored per key (the Bezier interface's)
};

class igDataPumpFloatSource : public igDataPumpSource {
  IG_DECLARE_META(igDataPumpFloatSource)

 public:
  // Requires 0 <= key < getValueCount().
  float getValue(int key) const;
  // 0 without a list of floats.
  int getValueCount() const;

  Core::igFloatList* _floatList;
};

class igDataPumpVec3fSource : public igDataPumpSource {
  IG_DECLARE_META(igDataPumpVec3fSource)

 public:
  // Requires 0 <= key < getValueCount().
  const Math::igVec3f& getValue(int key) const;
  int getValueCount() const;

  Math::igVec3fList* _v3fList;
};

class igDataPumpVec4fSource : public igDataPumpSource {
  IG_DECLARE_META(igDataPumpVec4fSource)

 public:
  // Requires 0 <= key < getValueCount().
  const Math::igVec4f& getValue(int key) const;
  // The first of the key's `_sourceCount` vectors; null when the four
  // control points from there do not all lie in the list.
  const Math::igVec4f* getControlPoints(int key) const;
  int getValueCount() const;

  Math::igVec4fList* _v4fList;
};

class igDataPumpBitMaskSource : public igDataPumpSource {
  IG_DECLARE_META(igDataPumpBitMaskSource)

 public:
  // Requires 0 <= key < getValueCount(); null for an element that is no
  // bit mask.
  Core::igBitMask* getValue(int key) const;
  int getValueCount() const;

  Core::igBitMaskList* _dataList;
};

}  // namespace Gap::Utils
