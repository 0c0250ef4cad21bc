/*
 * Checks the vaudio channel from reservation to release. Blocks are queued with a volume each and
 * sound only when the mixer renders, which empties the queue; the channel must be reserved before
 * output and cannot be reserved twice.
 */
#include "platform/mp3/vaudio.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/mixer.h"

namespace {

TEST(Vaudio, PlaysQueuedBlocksThroughTheMixerAtTheirVolume) {
  ASSERT_EQ(sceVaudioChReserve(1152, 44100, kVaudioFormatStereo), 0);
  EXPECT_EQ(sceVaudioChReserve(1152, 44100, kVaudioFormatStereo), SCE_VAUDIO_ERROR_ALREADY_RESERVED);
  std::vector<int16_t> block(2 * 1152, 16384);
  EXPECT_EQ(sceVaudioOutputBlocking(kVaudioVolumeMax, block.data()), 1152);
  EXPECT_EQ(sceVaudioOutputBlocking(0, block.data()), 1152);
  EXPECT_EQ(sceVaudioOutputBlocking(kVaudioVolumeMax + 1, block.data()), SCE_VAUDIO_ERROR_BAD_ARGUMENT);
  // The refused third block is not queued.
  EXPECT_EQ(platform::audio::vaudioQueuedFrames(), 2 * 1152);
  ASSERT_EQ(platform::audio::vaudioOutputCount(), 2);
  EXPECT_EQ(platform::audio::vaudioOutputVolume(0), kVaudioVolumeMax);
  EXPECT_EQ(platform::audio::vaudioOutputVolume(1), 0);

  std::vector<int16_t> out(2 * 2304);
  platform::audio::mixer().render(out.data(), 2304);
  // The first block at full level (half scale), the second silent.
  EXPECT_NEAR(out[0], 16384, 2);
  EXPECT_NEAR(out[2 * 1151 + 1], 16384, 2);
  EXPECT_EQ(out[2 * 1152], 0);
  EXPECT_EQ(platform::audio::vaudioQueuedFrames(), 0);

  EXPECT_EQ(sceVaudioChRelease(), 0);
  EXPECT_EQ(sceVaudioOutputBlocking(0, nullptr), SCE_VAUDIO_ERROR_NOT_RESERVED);
  EXPECT_EQ(sceVaudioChRelease(), SCE_VAUDIO_ERROR_NOT_RESERVED);
}

// Each call spoils one argument of the reservation accepted above.
TEST(Vaudio, RefusesFormatsOtherThanStereoAndBadSizes) {
  EXPECT_EQ(sceVaudioChReserve(1152, 44100, 1), SCE_VAUDIO_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(sceVaudioChReserve(0, 44100, kVaudioFormatStereo), SCE_VAUDIO_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(sceVaudioChReserve(4096, 44100, kVaudioFormatStereo), SCE_VAUDIO_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(sceVaudioChReserve(1152, 96000, kVaudioFormatStereo), SCE_VAUDIO_ERROR_BAD_ARGUMENT);
}

}  // namespace
