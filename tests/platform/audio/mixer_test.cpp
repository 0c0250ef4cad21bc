// The mixer: the attenuation table, summing and clipping, and rendering that
// does not depend on how the frames are cut into blocks.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/attenuation.h"
#include "platform/audio/vorbis_memory.h"
#include "tests/test_paths.h"

namespace {

namespace audio = platform::audio;

// The expected gain is 10^(tenths / 200): -60 tenths are -6 dB, and 10^-0.3 = 0.501187. The table
// drops to 0 at -960 tenths and stays at 1 above 0 dB, so a positive value does not amplify.
TEST(Attenuation, TenthsOfADecibelToGain) {
  const struct {
    int32_t tenthsDb;
    double gain;
  } cases[] = {{0, 1.0},         {-60, 0.501187}, {-200, 0.1},  {-400, 0.01}, {-600, 0.001},
               {-959, 0.000016}, {-960, 0.0},     {-5000, 0.0}, {10, 1.0},    {1000, 1.0}};
  // The 1e-7 term keeps the tolerance above zero where the gain is 0. At -959 it is about 1e-7
  // against a gain of 1.6e-5, so a cut to silence one step too early would fail.
  for (const auto& c : cases)
    EXPECT_NEAR(audio::gainFromAttenuation(c.tenthsDb), c.gain, c.gain * 1e-4 + 1e-7) << c.tenthsDb;
}

// A constant level on both channels.
class Level : public audio::Source {
 public:
  explicit Level(float value) : _value(value) {}
  void mixInto(float* mix, int frames) override {
    // The buffer holds interleaved left and right floats, hence 2 * frames, and a source adds to
    // it; assigning would wipe out the sources mixed before it.
    for (int i = 0; i < 2 * frames; ++i) mix[i] += _value;
  }

 private:
  float _value;
};

int16_t firstSample(int frames = 4) {
  // The 123 is a marker: a sample that render() left unwritten would differ from its neighbours or
  // from the expected level.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 123);
  audio::mixer().render(out.data(), frames);
  for (int16_t s : out) EXPECT_EQ(s, out[0]);
  return out[0];
}

TEST(Mixer, SumsItsSourcesAndClipsAtFullScale) {
  EXPECT_EQ(firstSample(), 0) << "silence with no source";
  Level quarter(0.25f), half(0.5f), negative(-0.9f);
  audio::mixer().add(&quarter);
  audio::mixer().add(&quarter);  // once only
  // 0.25 * 32767 = 8191.75, rounded to 8192. Had the second add counted, the level would be twice
  // that.
  EXPECT_EQ(firstSample(), 8192);
  audio::mixer().add(&half);
  EXPECT_EQ(firstSample(), 24575);
  audio::mixer().add(&negative);
  // 0.25 + 0.5 - 0.9 = -0.15, and -0.15 * 32767 rounds to -4915.
  EXPECT_EQ(firstSample(), -4915);
  audio::mixer().remove(&negative);
  Level loud(0.5f);
  audio::mixer().add(&loud);
  // The sum is 0.25 + 0.5 + 0.5 = 1.25, past full scale, so it is held at 32767 and does not wrap.
  EXPECT_EQ(firstSample(), 32767);
  audio::mixer().remove(&quarter);
  audio::mixer().remove(&half);
  audio::mixer().remove(&loud);
  Level below(-2.0f);
  audio::mixer().add(&below);
  // Clipping is symmetric: the lowest sample is -32767, not -32768.
  EXPECT_EQ(firstSample(), -32767);
  audio::mixer().remove(&below);
  EXPECT_EQ(firstSample(), 0);
}

// A Vorbis file played from its start.
class VorbisSource : public audio::Source {
 public:
  explicit VorbisSource(const std::vector<uint8_t>& bytes) { EXPECT_TRUE(_decoder.open(bytes.data(), bytes.size())); }
  void mixInto(float* mix, int frames) override {
    std::vector<float> block(static_cast<size_t>(frames) * 2);
    const int got = _decoder.read(block.data(), frames);
    // The decoder may return fewer frames than asked for, so only those it delivered are added and
    // the rest of the block keeps what the mix already held.
    for (int i = 0; i < 2 * got; ++i) mix[i] += block[i];
  }

 private:
  audio::VorbisMemory _decoder;
};

TEST(Mixer, BlocksOfAnySizeGiveTheSameSamples) {
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tune.ogg"), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto renderIn = [&](int block) {
    VorbisSource source(bytes);
    audio::mixer().add(&source);
    std::vector<int16_t> all(2 * 20000);
    // The last block is cut to what remains: blocks of 7 cover 19999 frames and leave one more.
    // Each call of renderIn opens a new decoder, so every run starts at the first frame.
    for (int at = 0; at < 20000; at += block) audio::mixer().render(&all[2 * at], std::min(block, 20000 - at));
    audio::mixer().remove(&source);
    return all;
  };
  const std::vector<int16_t> whole = renderIn(20000);
  // A sample in the middle must be non-zero, or the comparisons below could pass on silence alone.
  EXPECT_NE(whole[2 * 10000], 0);
  for (int block : {1, 7, 735, 4096}) EXPECT_EQ(renderIn(block), whole) << "blocks of " << block;
}

TEST(VorbisMemory, RefusesWhatItCannotPlay) {
  audio::VorbisMemory decoder;
  // The text starts with the Ogg page marker, so a check of the first four bytes is not enough to
  // refuse it.
  const uint8_t text[] = "OggS but not really a stream";
  EXPECT_FALSE(decoder.open(nullptr, 0));
  EXPECT_FALSE(decoder.open(text, sizeof text));
  EXPECT_FALSE(decoder.error().empty());
  EXPECT_FALSE(decoder.isOpen());
  float block[8];
  EXPECT_EQ(decoder.read(block, 4), 0);
  EXPECT_FALSE(decoder.seekFrame(10));
}

}  // namespace
