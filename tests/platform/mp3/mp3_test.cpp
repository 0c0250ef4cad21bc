/*
 * Runs generated tones through the MP3 decoder. A test reserves a handle over the fixture's
 * buffers, feeds it the first bytes, and only then calls sceMp3Init, which judges the stream by
 * what was fed. Decoding then alternates with feeding: whenever the decoder reports that it needs
 * data, the next piece is copied in and the call repeated, until a result of 0 marks the end.
 */
#include "platform/mp3/mp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/mp3gen/Mp3Fixture.h"

namespace {

// A decoder over `bytes` held in memory, fed the way a file reader feeds it.
class Mp3Decoder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sceMp3InitResource(), 0); }
  void TearDown() override { sceMp3TermResource(); }

  // Keeps its own copy of the bytes, because feed() reads from them long after a caller's
  // temporary is gone.
  SceInt32 reserve(const std::vector<uint8_t>& bytes) {
    _bytes = bytes;
    SceMp3InitArg arg{};
    arg.mp3StreamStart = 0;
    arg.mp3StreamEnd = _bytes.size();
    arg.mp3Buf = _stream;
    arg.mp3BufSize = sizeof(_stream);
    arg.pcmBuf = _pcm;
    arg.pcmBufSize = sizeof(_pcm);
    return sceMp3ReserveMp3Handle(&arg);
  }
  // The decoder says where to write, how much, and from which place in the stream; the loop goes
  // on until it wants no more. Copied bytes count only once they are notified.
  void feed(SceInt32 handle) {
    while (sceMp3CheckStreamDataNeeded(handle) > 0) {
      uint8_t* dst = nullptr;
      SceInt32 toWrite = 0;
      SceInt32 position = 0;
      ASSERT_EQ(sceMp3GetInfoToAddStreamData(handle, &dst, &toWrite, &position), 0);
      ASSERT_GT(toWrite, 0);
      ASSERT_LE(position + toWrite, static_cast<SceInt32>(_bytes.size()));
      std::copy(_bytes.begin() + position, _bytes.begin() + position + toWrite, dst);
      ASSERT_EQ(sceMp3NotifyAddStreamData(handle, toWrite), 0);
    }
  }
  // Decodes to the end; the frames decoded and the sums seen after each.
  std::vector<int> decodeAll(SceInt32 handle) {
    std::vector<int> sums;
    // The bound keeps a decoder that never ends from hanging the test.
    for (int guard = 0; guard < 100000; ++guard) {
      int16_t* out = nullptr;
      const int result = sceMp3Decode(handle, &out);
      // Not a frame: nothing is recorded and the call is made again after feeding.
      if (result == SCE_MP3_ERROR_NEED_DATA) {
        feed(handle);
        continue;
      }
      if (result <= 0) {
        EXPECT_EQ(result, 0);
        break;
      }
      // The result is in bytes: two channels of two bytes, so 1152 samples give 4608.
      EXPECT_EQ(result, kMp3FrameSamples * 4);
      EXPECT_EQ(out, reinterpret_cast<int16_t*>(_pcm));
      sums.push_back(sceMp3GetSumDecodedSample(handle));
      for (int i = 0; i < kMp3FrameSamples * 2; ++i) _peak = std::max(_peak, std::abs(int{out[i]}));
    }
    return sums;
  }

  std::vector<uint8_t> _bytes;
  uint8_t _stream[8192];
  uint8_t _pcm[9216];
  int _peak = 0;
};

TEST_F(Mp3Decoder, DecodesEveryFrameOfATone) {
  const std::vector<uint8_t> tone = mp3gen::EncodeMp3({0.5, 440.0, 44100, 128, false});
  const size_t frames = mp3gen::FrameOffsets(tone).size();
  const SceInt32 handle = reserve(tone);
  ASSERT_GE(handle, 0);
  // Nothing fed yet: the decoder asks for data.
  int16_t* out = nullptr;
  EXPECT_EQ(sceMp3Decode(handle, &out), SCE_MP3_ERROR_NEED_DATA);
  feed(handle);
  ASSERT_EQ(sceMp3Init(handle), 0);
  EXPECT_EQ(sceMp3GetSamplingRate(handle), 44100);
  EXPECT_EQ(sceMp3GetBitRate(handle), 128);
  EXPECT_EQ(sceMp3GetMaxOutputSample(handle), kMp3FrameSamples);
  const std::vector<int> sums = decodeAll(handle);
  // One sum is noted per frame, so their number is the number of frames decoded.
  ASSERT_EQ(sums.size(), frames);
  EXPECT_EQ(sums.back(), static_cast<int>(frames) * kMp3FrameSamples);
  // The tone (amplitude 8,000) is heard.
  EXPECT_GT(_peak, 4000);
  EXPECT_LT(_peak, 12000);
  EXPECT_EQ(sceMp3ReleaseMp3Handle(handle), 0);
}

TEST_F(Mp3Decoder, LoopsWrapWithTheSumRestarting) {
  const std::vector<uint8_t> tone = mp3gen::EncodeMp3({0.2, 440.0, 44100, 128, false});
  const int frames = static_cast<int>(mp3gen::FrameOffsets(tone).size());
  const SceInt32 handle = reserve(tone);
  feed(handle);
  ASSERT_EQ(sceMp3Init(handle), 0);
  ASSERT_EQ(sceMp3SetLoopNum(handle, 2), 0);
  const std::vector<int> sums = decodeAll(handle);
  // Two loops mean two repeats after the first pass, three passes in all.
  ASSERT_EQ(static_cast<int>(sums.size()), 3 * frames);
  EXPECT_EQ(sums[frames - 1], frames * kMp3FrameSamples);
  // The first frame of the second pass: the sum is back to a single frame instead of growing on.
  EXPECT_EQ(sums[frames], kMp3FrameSamples);
  EXPECT_EQ(sums[2 * frames], kMp3FrameSamples);
  EXPECT_EQ(sceMp3GetLoopNum(handle), 0);
}

TEST_F(Mp3Decoder, RefusesOtherMpegVersionsAndBadHandles) {
  // 22,050 Hz is an MPEG-2 rate.
  const SceInt32 handle = reserve(mp3gen::EncodeMp3({0.3, 440.0, 22050, 64, false}));
  ASSERT_GE(handle, 0);
  feed(handle);
  EXPECT_EQ(sceMp3Init(handle), SCE_MP3_ERROR_BAD_STREAM);
  int16_t* out = nullptr;
  // Below the range, just past it, and in line after the one handle reserved here.
  for (SceInt32 bad : {-1, kMp3HandleCount, handle + 1}) {
    EXPECT_EQ(sceMp3Decode(bad, &out), SCE_MP3_ERROR_BAD_HANDLE) << bad;
    EXPECT_EQ(sceMp3NotifyAddStreamData(bad, 1), SCE_MP3_ERROR_BAD_HANDLE) << bad;
  }
  // A notification of more than the buffer or the range holds.
  EXPECT_EQ(sceMp3NotifyAddStreamData(handle, 8193), SCE_MP3_ERROR_BAD_ARGUMENT);
}

}  // namespace
