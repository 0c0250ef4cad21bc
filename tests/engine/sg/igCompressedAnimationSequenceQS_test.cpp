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
    track->_channels = Sg::kTranslationChannel | Sg::kRotationChannel;
    EXPECT_EQ(track->getDrivenChannels(), 3u);
    track->_compressedTranslationList = Core::igUnsignedShortList::instantiateFromPool(nullptr);
    track->removeTranslation();
    EXPECT_EQ(track->_channels, Sg::kRotationChannel);
    EXPECT_EQ(track->_compressedTranslationList, nullptr);
    track->setAnimationDuration(42);
    EXPECT_EQ(track->getAnimationDuration(), 42u);
    track->release();
  }
}

}  // namespace
