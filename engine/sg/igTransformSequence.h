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
#include "engine/sg/igTrackKeys.h"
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
  // The matrix at `time`: rotation (about `_centerOfRotation`), then the
  // translation added and rows 0-2 scaled; a time on one key gives that
  // key's matrix, a sequence without keys the identity. Answers 1.
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
  // sampleTransform with the sequence's own key hint.
  int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                   int* keyHint) override;
  // Writes each output given whose channel is driven (rotation only for
  // quaternion keys; no pivot), searching from *keyHint (the sequence's own
  // hint when null) and leaving the key found there. Answers 1.
  int sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                      int* keyHint) override;
  unsigned int getDrivenChannels() override;
  // True with the pivot at the origin and no control points.
  bool isPlain() override;
  // Every key matrix becomes key matrix x `matrix`; the pivot moves to the
  // origin.
  void applyTransform(const Math::igMatrix44f& matrix) override;
  // The offset plus the first key's time (0 with uniform spacing or no keys).
  int64_t getStartTime() override;
  // getStartTime plus the duration: the offset counts once.
  int64_t getEndTime() override;

  // --- Keys (each setter ignores an absent channel or an index out of range;
  // each count is 0 and each key getter null for an absent channel) ---------
  // Removes key i (and its two control points) from the time list and every
  // driven channel's lists.
  void removeKey(int i);
  // Inserts a copy of key i (and of its control points) at i.
  void insertKey(int i);
  // Sets the key count of the time list and the driven channels' lists
  // (two control points a key); ignored for a negative count.
  void setKeyCount(int n);
  // The length of the time list.
  int getKeyCount();
  void setTranslationKey(int i, const Math::igVec3f& translation);
  int getTranslationKeyCount();
  Math::igVec3f* getTranslationKey(int i);
  Math::igVec3fList* getTranslationList();
  // A quaternion key (channel bit 2).
  void setQuaternionKey(int i, const Math::igQuaternionf& rotation);
  Math::igQuaternionf* getQuaternionKey(int i);
  // A rotation as three angles in degrees, stored with w = 0 (channel bit 4).
  void setEulerKey(int i, const Math::igVec3f& angles);
  // The stored angles in x, y, z (w is 0).
  Math::igQuaternionf* getEulerKey(int i);
  void setScaleKey(int i, const Math::igVec3f& scale);
  Math::igVec3f* getScaleKey(int i);
  void setKeyTime(int i, int64_t time);
  // 0 for an index outside the time list.
  int64_t getKeyTime(int i);
  // Channel 0 translation, 1 rotation, 2 scale. Translation, scale and
  // angle rotation take NONE, LINEAR and BEZIER, quaternion rotation NONE,
  // LINEAR and SLERP; BEZIER makes the channel's list of two control points
  // a key, any other method drops it. Ignored for an absent channel or a
  // method it does not take.
  void setInterpolationMethod(int channel, int method);
  // -1 for an absent channel.
  int getInterpolationMethod(int channel);
  // The two control points of the segment that starts at key i.
  void setInterpolationData(int i, int channel, const Math::igVec3f& first, const Math::igVec3f& second);
  // Refused when it asks for both rotation forms. Newly driven channels (a
  // change of rotation form included) get zeroed lists of the key count;
  // channels no longer driven lose theirs.
  void setDrivenChannels(unsigned int mask);
  void setKeyframeTimeOffset(int64_t offset);
  int64_t getKeyframeTimeOffset();
  void setAnimationDuration(int64_t duration);
  int64_t getAnimationDuration();
  // Stores M's translation row; with scale driven, the lengths of rows 0-2
  // (negated when M mirrors) as the scale and the rows divided by them; the
  // rotation of what remains as a quaternion or as angles.
  void setKeyMatrix(int i, const Math::igMatrix44f& matrix);
  // The matrix getMatrix gives on key i.
  void getKeyMatrix(int i, Math::igMatrix44f& out);
  Math::igQuaternionfList* getRotationList();
  Math::igVec3fList* getScaleList();
  void setUniformTimeEnabled(bool enabled);
  // Negates each quaternion key nearly opposite to the one before it, so
  // that blends between them take the short way.
  void makeQuaternionsContinuous();
  // Drop a channel: its bit is cleared and its lists released.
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
  // The keys a query time falls between, through the play mode.
  igKeySpan locate(int64_t time, int& hint);
  // The matrix of the channels at `span`.
  void composeMatrix(const igKeySpan& span, Math::igMatrix44f& out);
  // A channel's value at `span`; false when its keys are missing.
  bool translationAt(const igKeySpan& span, Math::igVec3f& out);
  bool scaleAt(const igKeySpan& span, Math::igVec3f& out);
  bool quaternionAt(const igKeySpan& span, Math::igQuaternionf& out);
  // The control-point list of channel 0, 1 or 2, as a slot to replace.
  Math::igVec3fList** controlPointsOf(int channel);
};

}  // namespace Gap::Sg
