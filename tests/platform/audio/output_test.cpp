// Headless output: the sound rendered in step with the vertical blanks and
// written to a WAV file that repeats byte for byte from run to run.
#include "platform/audio/output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kit/cri_adx.h"
#include "tests/test_paths.h"

namespace {

namespace audio = platform::audio;

unsigned int blanks = 0;
unsigned int blankCount() { return blanks; }

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t word(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(AudioOutput, FramesPerVerticalBlankDoNotDrift) {
  const struct {
    unsigned int vblank;
    uint64_t frames;
  } cases[] = {{0, 0}, {1, 735}, {2, 1471}, {60, 44144}, {60000, 44144100}};
  for (const auto& c : cases) EXPECT_EQ(audio::framesAtVblank(c.vblank), c.frames) << c.vblank;
}

class HeadlessOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() / ("koru2_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tone.ogg"), std::ios::binary);
    tone.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ADXT_Init();
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  // A run of 40 blanks: the tone starts after blank 3 and again, paused,
  // after blank 20; the server runs once each blank, as the game's frame.
  std::string run(const std::string& name) {
    const auto path = directory / name;
    blanks = 0;
    EXPECT_TRUE(audio::startOutput({false, path.string(), blankCount}));
    std::vector<uint8_t> work(ADXT_WORK_SIZE);
    ADXT player = ADXT_Create(2, work.data(), ADXT_WORK_SIZE);
    for (blanks = 1; blanks <= 40; ++blanks) {
      if (blanks == 3 || blanks == 20) adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
      if (blanks == 24) ADXT_Pause(player, 1);
      ADXT_ExecServer();
    }
    blanks = 40;
    audio::stopOutput();
    ADXT_Stop(player);
    return readFile(path);
  }

  std::filesystem::path directory;
  std::vector<uint8_t> tone;
};

TEST_F(HeadlessOutput, TwoRunsWriteTheSameWav) {
  const std::string first = run("first.wav");
  const std::string second = run("second.wav");
  const uint32_t frames = static_cast<uint32_t>(audio::framesAtVblank(40));
  ASSERT_EQ(first.size(), 44 + 4 * frames);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.substr(0, 4), "RIFF");
  EXPECT_EQ(word(first, 4), 36 + 4 * frames);
  EXPECT_EQ(first.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(word(first, 20), 0x00020001u) << "PCM, two channels";
  EXPECT_EQ(word(first, 24), 44100u);
  EXPECT_EQ(word(first, 28), 44100u * 4);
  EXPECT_EQ(word(first, 32), 0x00100004u) << "four-byte frames of 16 bits";
  EXPECT_EQ(first.substr(36, 4), "data");
  EXPECT_EQ(word(first, 40), 4 * frames);

  // Silence until the blank that served the start, then the tone.
  const auto sampleAt = [&](uint64_t frame) {
    return static_cast<int16_t>(static_cast<uint8_t>(first[44 + 4 * frame]) |
                                static_cast<uint8_t>(first[45 + 4 * frame]) << 8);
  };
  int loudest = 0;
  for (uint64_t f = 0; f < audio::framesAtVblank(3); ++f) loudest = std::max(loudest, std::abs(sampleAt(f)));
  EXPECT_EQ(loudest, 0) << "nothing before the start";
  for (uint64_t f = audio::framesAtVblank(3); f < audio::framesAtVblank(5); ++f)
    loudest = std::max(loudest, std::abs(sampleAt(f)));
  EXPECT_GT(loudest, 8000) << "the tone from the blank it started in";
  loudest = 0;
  for (uint64_t f = audio::framesAtVblank(24); f < frames; ++f) loudest = std::max(loudest, std::abs(sampleAt(f)));
  EXPECT_EQ(loudest, 0) << "silent while paused";
}

TEST_F(HeadlessOutput, RendersOnlyForward) {
  const auto path = directory / "forward.wav";
  blanks = 0;
  ASSERT_TRUE(audio::startOutput({false, path.string(), blankCount}));
  audio::renderToVblank(10);
  audio::renderToVblank(4);  // never backwards
  blanks = 10;
  audio::serviceOutput();
  audio::stopOutput();
  EXPECT_EQ(readFile(path).size(), 44 + 4 * audio::framesAtVblank(10));
  EXPECT_FALSE(audio::startOutput({false, (directory / "missing" / "x.wav").string(), blankCount}))
      << "a WAV that cannot be written";
  audio::stopOutput();
}

}  // namespace

namespace {

// The device's own thread renders: through SDL's silent "dummy" driver, an
// effect started on the game's side plays to its end on that thread.
TEST(DeviceOutput, DeviceThreadPlaysAnEffectToItsEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tone.ogg"), std::ios::binary);
  const std::vector<uint8_t> tone{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(audio::startOutput({true, "", nullptr}));
  ADXT_Init();
  std::vector<uint8_t> work(ADXT_WORK_SIZE);
  ADXT player = ADXT_Create(2, work.data(), ADXT_WORK_SIZE);
  adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
  ADXT_ExecServer();
  // Not a time limit on the device: a bound on the wait so that a stuck
  // thread fails the test instead of hanging it.
  for (int polls = 0; polls < 60000 && adxt_GetStat(player) == ADXT_STAT_PLAYING; ++polls) {
    usleep(1000);
    ADXT_ExecServer();
  }
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYEND);
  audio::stopOutput();
}

}  // namespace
