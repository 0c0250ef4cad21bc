// Tracks quantised to 16-bit values: per key three translation values and
// four rotation values (each base + value x factor) and one time in sign
// and magnitude (units of 2^23 ns). The Bezier form adds two translation
// control points per key interval.
#pragma once

#include <cstdint>

#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igCompressedAnimationSequenceQS : public igTransformSource {
  IG_DECLARE_META(igCompressedAnimationSequenceQS)

 public:
  static constexpr int kTranslationValuesPerKey = 3;
  static constexpr int kQuaternionValuesPerKey = 4;

  // A stored key time: bit 15 the sign, bits 0-14 the magnitude in units of
  // 2^23 nanoseconds.
  static int64_t decodeKeyTime(uint16_t stored);

  // Installs the after-read check.
  static void setupClass();
  // The decoder trusts the lists: a track read from a file is sound only
  // when hasValuesForEveryKey. Reports what is wrong and answers false
  // otherwise.
  static bool checkRead(Core::igObject* object);

  // --- Transform source ----------------------------------------------------
  int getMatrixAt(Math::igMatrix44f& out, int64_t time) override;
  // `_channels`.
  unsigned int getDrivenChannels() override;

  // --- Own operations --------------------------------------------------------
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
};

class igCompressedBezierAnimationSequenceQS : public igCompressedAnimationSequenceQS {
  IG_DECLARE_META(igCompressedBezierAnimationSequenceQS)

 public:
  static constexpr int kControlValuesPerInterval = 6;

  bool hasValuesForEveryKey() const override;

  // Reflected fields, after igCompressedAnimationSequenceQS's.
  Core::igUnsignedShortList* _compressedBezierTranslationData;
  float _bezierTranslationBase;
  float _bezierTranslationRangeOverMaxUShort;
};

}  // namespace Gap::Sg
