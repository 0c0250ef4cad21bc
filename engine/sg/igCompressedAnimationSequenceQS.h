// Tracks quantised to 16-bit values: per key three translation values and
// four rotation values (each base + value x factor) and one time in sign
// and magnitude (units of 2^23 ns). The Bezier form adds two translation
// control points per key interval.
#pragma once

#include <cstdint>

#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igTrackKeys.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igTransformSequence1_5;

class igCompressedAnimationSequenceQS : public igTransformSource {
  IG_DECLARE_META(igCompressedAnimationSequenceQS)

 public:
  static constexpr int kTranslationValuesPerKey = 3;
  static constexpr int kQuaternionValuesPerKey = 4;

  // A stored key time: bit 15 the sign, bits 0-14 the magnitude in units of
  // 2^23 nanoseconds.
  static int64_t decodeKeyTime(uint16_t stored);
  // The stored form of a key time: the magnitude rounded down to the unit
  // (toward zero), kept to 15 bits (times beyond about 274.9 s stop there).
  static uint16_t encodeKeyTime(int64_t time);

  // Installs the after-read check.
  static void setupClass();
  // The decoder trusts the lists: a track read from a file is sound only
  // when hasValuesForEveryKey. Reports what is wrong and answers false
  // otherwise.
  static bool checkRead(Core::igObject* object);

  // --- Transform source ----------------------------------------------------
  // Identity with the rotation and translation of the channels present at
  // `time`. Times before the first key (or beyond the end in modes without a
  // cycle) give the first key, times past the end in CLAMP the last; REPEAT
  // and LOOP wrap, LOOP blends the last key into the first, BOUNCE plays
  // every other cycle backwards. A cycle of 0 gives the first key. Answers 1.
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
  int getMatrixAt(Math::igMatrix44f& out, int64_t time) override;
  // The same into each output given (a channel's values missing leave its
  // output alone); never a scale; the hint is not used (the track keeps its
  // own). Answers 1.
  int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                   int* keyHint) override;
  // `_channels`.
  unsigned int getDrivenChannels() override;

  // --- Own operations --------------------------------------------------------
  // Quantises `sequence`'s keys: its channels, duration, play mode and
  // methods, translations and quaternions (each list against its own base
  // and step; equal values store 0 with step 0) and packed key times. Keys a
  // channel's list lacks quantise as zero.
  virtual void buildFromSequence(igTransformSequence1_5* sequence);
  // getTranslationKey into one vector kept for the program, whose address
  // it answers; the next call overwrites it.
  Math::igVec3f* getTranslationKeyShared(int key);
  // Key `key`'s translation; (0, 0, 0) when the track holds none for it.
  void getTranslationKey(int key, Math::igVec3f& out);
  // Between keys i and j at fraction f: translation by `_interpolationMethod`
  // [0] (NONE key i, else linear), rotation by [1] (NONE key i, SLERP, else
  // normalised linear). Missing keys leave `out` alone.
  virtual void interpolateTranslation(Math::igVec3f& out, int i, int j, float f);
  virtual void interpolateRotation(Math::igQuaternionf& out, int i, int j, float f);
  // Clears the translation bit and releases the translation list.
  void removeTranslation();
  uint64_t getAnimationDuration();
  void setAnimationDuration(uint64_t duration);

  // The key count: the length of the time list.
  int getKeyCount() const;
  // True when every list holds its values for every key (translation and
  // rotation lists when their channel is present, Bezier control points
  // for every interval when the translation method asks for them).
  virtual bool hasValuesForEveryKey() const;

  // Reflected fields.
  Core::igUnsignedShortList* _compressedTranslationList;
  Core::igUnsignedShortList* _compressedQuaternionList;
  Core::igUnsignedShortList* _compressedTimeList;
  float _translationBase;
  float _translationRangeOverMaxUShort;
  float _quaternionBase;
  float _quaternionRangeOverMaxUShort;
  alignas(8) uint64_t _animationDuration;
  int _playMode;
  int _lastTime;
  uint8_t _channels;
  // Translation, rotation, scale (IG_MATH_INTERPOLATION).
  uint8_t _interpolationMethod[3];

 protected:
  // Decoded key k of a channel; false when its values are missing.
  bool translationKey(int k, Math::igVec3f& out) const;
  bool quaternionKey(int k, Math::igQuaternionf& out) const;

 private:
  int64_t keyTime(int k) const;
  // The keys a query time falls between, through the play mode.
  igKeySpan locate(int64_t time);
};

class igCompressedBezierAnimationSequenceQS : public igCompressedAnimationSequenceQS {
  IG_DECLARE_META(igCompressedBezierAnimationSequenceQS)

 public:
  static constexpr int kControlValuesPerInterval = 6;

  bool hasValuesForEveryKey() const override;
  // The plain build, then, for a sequence with Bezier translation, its two
  // control points a key against their own base and step.
  void buildFromSequence(igTransformSequence1_5* sequence) override;
  // Method 0 key i, 1 linear, any other the cubic Bezier through key i's
  // control points (linear when they are missing).
  void interpolateTranslation(Math::igVec3f& out, int i, int j, float f) override;

  // Reflected fields, after igCompressedAnimationSequenceQS's.
  Core::igUnsignedShortList* _compressedBezierTranslationData;
  float _bezierTranslationBase;
  float _bezierTranslationRangeOverMaxUShort;
};

}  // namespace Gap::Sg
