// Morph sequences: coefficients animated over time, one track of keyed
// values per coefficient.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igMathEnums.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Core {
class igFloatList;
class igUnsignedIntList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igMorphSequenceDataList;

// Anything that produces morph coefficients over time; never created itself.
class igMorphSequenceSource : public Core::igObject {
  IG_DECLARE_META(igMorphSequenceSource)
};

class igMorphSequence : public igMorphSequenceSource {
  IG_DECLARE_META(igMorphSequence)

 public:
  // --- Virtual operation after igObject's ---------------------------------
  // The coefficients at `time` (ns) into `out`, element i from track i (an
  // element `out` lacks is skipped, a track without values leaves its
  // element). Times are taken in units of 2^18 ns from
  // `_keyFrameTimeOffset` and folded into the duration by the play mode;
  // at or before the offset, and for a duration of 0, every track gives its
  // first value. Keys are read only as far as the lists hold them; two keys
  // at one time give the lower key's value.
  virtual void evaluate(Core::igFloatList* out, int64_t time);

  // Reflected fields, after igObject's.
  Utils::IG_UTILS_PLAY_MODE _playMode;
  Math::IG_MATH_INTERPOLATION _interpolationMethod;
  // Number of coefficients (tracks).
  int _coefCount;
  igMorphSequenceDataList* _coefList;
  int _keyCount;
  // Key times shared by the tracks.
  Core::igUnsignedIntList* _timeList;
  int _lastKey;
  // Keys are uniformly spaced.
  bool _unifTime;
  float _startTime;
  alignas(8) int64_t _keyFrameTimeOffset;
  unsigned int _animationDuration;
};

// One coefficient's track.
class igMorphSequenceData : public Core::igObject {
  IG_DECLARE_META(igMorphSequenceData)

 public:
  // Reflected fields, after igObject's.
  int _keyCount;
  Core::igUnsignedIntList* _timeList;
  // Coefficient value per key.
  Core::igFloatList* _dataList;
  // Interpolation data per key.
  Core::igFloatList* _interpList;
  int _lastKey;
  bool _unifTime;
};

class igMorphSequenceDataList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igMorphSequenceDataList)
};

}  // namespace Gap::Sg
