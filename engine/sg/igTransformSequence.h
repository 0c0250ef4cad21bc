// Key-frame sequences: igTransformSequence is the older stored form (key
// times as seconds in doubles), always created and read as
// igTransformSequence1_5, which keeps its key times in nanoseconds.
#pragma once

#include <cstdint>

#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igCompressedTransformSequence1_5Data.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igTransformSequence : public igTransformSource {
  IG_DECLARE_META(igTransformSequence)

 public:
  int getMatrixAt(Math::igMatrix44f& out, int64_t time) override;
  // Sets `_lastTime` back to 1.
  void resetKeyHint() override;

  // Reflected fields, after igTransformSource's.
  Math::igVec3fList* _xlateList;
  Math::igQuaternionfList* _quatList;
  Math::igVec3fList* _scaleList;
  // Seconds; igTransformSequence1_5 holds no list here.
  Core::igDoubleList* _timeList;
  alignas(8) double _startTime;
  bool _uniformTimeEnabled;
  int _playMode;
  int _lastTime;
  Math::igVec3f _centerOfRotation;
};

class igTransformSequence1_5 : public igTransformSequence {
  IG_DECLARE_META(igTransformSequence1_5)

 public:
  // --- igObject ----------------------------------------------------------
  // A missing duration (-1) becomes the span of the key times.
  void userResolve() override;
  // An igTransformSequence record: its second times become nanoseconds.
  void userReadMemory(Core::igMetaObject* meta) override;

  // --- Transform source --------------------------------------------------
  // sampleTransform with the sequence's own key hint.
  int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                   int* keyHint) override;
  unsigned int getDrivenChannels() override;

  // --- Keys (each setter ignores an absent channel or an index out of range;
  // each count is 0 for an absent channel) ----------------------------------
  // Removes key i from the time list and every driven channel's list.
  void removeKey(int i);
  // Sets the key count of the time list and the driven channels' lists;
  // ignored for a negative count.
  void setKeyCount(int n);
  void setTranslationKey(int i, const Math::igVec3f& translation);
  int getTranslationKeyCount();
  // A quaternion key (channel bit 2).
  void setQuaternionKey(int i, const Math::igQuaternionf& rotation);
  // A rotation of three components, stored with w = 0 (channel bit 4).
  void setEulerKey(int i, const Math::igVec3f& angles);
  void setScaleKey(int i, const Math::igVec3f& scale);
  void setKeyTime(int i, int64_t time);
  int64_t getKeyframeTimeOffset();
  void setAnimationDuration(int64_t duration);
  void setUniformTimeEnabled(bool enabled);
  // Drop a channel: its bit is cleared and its list released.
  void removeTranslation();
  void removeScale();
  void removeRotation();
  int getRotationKeyCount();
  int getScaleKeyCount();

  // Reflected fields, after igTransformSequence's.
  Core::igLongList* _timeListLong;
  Math::igVec3fList* _interpolationDataTranslation;
  Math::igVec3fList* _interpolationDataRotation;
  Math::igVec3fList* _interpolationDataScale;
  uint8_t _drivenChannels;
  // Translation, rotation, scale (IG_MATH_INTERPOLATION).
  uint8_t _interpolationMethod[3];
  alignas(8) int64_t _keyframeTimeOffset;
  alignas(8) int64_t _animationDuration;
  igCompressedTransformSequence1_5Data* _compressedDataObject;

 private:
  bool drives(unsigned int bits) const { return (_drivenChannels & bits) != 0; }
};

}  // namespace Gap::Sg
