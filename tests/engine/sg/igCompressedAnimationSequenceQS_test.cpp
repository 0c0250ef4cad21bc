#include "engine/sg/igCompressedAnimationSequenceQS.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using Sg::igCompressedAnimationSequenceQS;
using Sg::igCompressedBezierAnimationSequenceQS;

TEST(igCompressedAnimationSequenceQSTest, StoredKeyTimesAreSignAndMagnitudeInUnitsOfTwoToThe23Nanoseconds) {
  const struct {
    uint16_t stored;
    int64_t nanoseconds;
  } kCases[] = {
      {0x0000, 0}, {0x0001, 8388608}, {0x8001, -8388608}, {0x7FFF, 32767LL * 8388608}, {0x8000, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(igCompressedAnimationSequenceQS::decodeKeyTime(c.stored), c.nanoseconds);
}

TEST(igCompressedAnimationSequenceQSTest, ANewTrackHasAllDurationBitsSetAndItsKeyHintAtOne) {
  Sg::testing::startSgCore();
  for (const char* name : {"igCompressedAnimationSequenceQS", "igCompressedBezierAnimationSequenceQS"}) {
    auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>(name);
    ASSERT_NE(track, nullptr) << name;
    EXPECT_EQ(track->_animationDuration, UINT64_MAX);
    EXPECT_EQ(track->_lastTime, 1);
    EXPECT_EQ(track->_channels, 0);
    EXPECT_EQ(track->_compressedTimeList, nullptr);
    track->_channels = Sg::igTransformSource::kTranslationChannel | Sg::igTransformSource::kRotationChannel;
    EXPECT_EQ(track->getDrivenChannels(), 3u);
    track->_compressedTranslationList = Core::igUnsignedShortList::instantiateFromPool(nullptr);
    track->removeTranslation();
    EXPECT_EQ(track->_channels, Sg::igTransformSource::kRotationChannel);
    EXPECT_EQ(track->_compressedTranslationList, nullptr);
    track->setAnimationDuration(42);
    EXPECT_EQ(track->getAnimationDuration(), 42u);
    track->release();
  }
}

Core::igUnsignedShortList* listOf(int count) {
  auto* list = Core::igUnsignedShortList::instantiateFromPool(nullptr);
  for (int i = 0; i < count; ++i) {
    const uint16_t value = static_cast<uint16_t>(i);
    list->appendArraySized(1, &value, sizeof value);
  }
  return list;
}

// Tracks from files whose lists do not hold 3 translation and 4 rotation
// values per key (and, for Bezier translation, 6 control values per key
// interval) would be decoded past their lists: such a file fails its read.
TEST(igCompressedAnimationSequenceQSTest, AFileWhoseListsLackValuesForTheirKeysFailsItsRead) {
  Sg::testing::startSgCore();
  const struct {
    const char* name;
    uint8_t channels;
    int keys, translations, rotations, controls;
    uint8_t translationMethod;
    bool reads;
  } kCases[] = {
      {"igCompressedAnimationSequenceQS", 3, 2, 6, 8, 0, 1, true},
      {"igCompressedAnimationSequenceQS", 3, 2, 5, 8, 0, 1, false},
      {"igCompressedAnimationSequenceQS", 3, 2, 6, 7, 0, 1, false},
      {"igCompressedAnimationSequenceQS", 2, 2, 0, 8, 0, 1, true},    // no translation channel
      {"igCompressedAnimationSequenceQS", 1, 2, 6, -1, 0, 1, true},   // no rotation channel, no list
      {"igCompressedAnimationSequenceQS", 3, 2, -1, 8, 0, 1, false},  // no translation list
      {"igCompressedAnimationSequenceQS", 3, 0, 0, 0, 0, 1, true},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 12, 2, true},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 11, 2, false},
      {"igCompressedBezierAnimationSequenceQS", 3, 3, 9, 12, 0, 1, true},  // linear: no control points read
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.name << " keys " << c.keys << " t " << c.translations << " r " << c.rotations
                                      << " c " << c.controls);
    auto* track = Sg::testing::createByName<igCompressedAnimationSequenceQS>(c.name);
    track->_channels = c.channels;
    track->_interpolationMethod[0] = c.translationMethod;
    track->_compressedTimeList = listOf(c.keys);
    if (c.translations >= 0) track->_compressedTranslationList = listOf(c.translations);
    if (c.rotations >= 0) track->_compressedQuaternionList = listOf(c.rotations);
    if (c.controls > 0)
      static_cast<igCompressedBezierAnimationSequenceQS*>(track)->_compressedBezierTranslationData = listOf(c.controls);
    for (bool swap : {false, true}) {
      Sg::testing::igSgRoundTrip trip(track, swap);
      EXPECT_GT(trip.written, 0);
      if (c.reads) {
        EXPECT_GT(trip.read, 0);
        igCompressedAnimationSequenceQS* read = track->getMeta() == igCompressedBezierAnimationSequenceQS::_Meta
                                                    ? trip.get<igCompressedBezierAnimationSequenceQS>()
                                                    : trip.get<igCompressedAnimationSequenceQS>();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getKeyCount(), c.keys);
        EXPECT_TRUE(read->isAlikeDeep(track));
      } else {
        EXPECT_EQ(trip.read, -1);
      }
    }
    track->release();
  }
}

}  // namespace
