// The whole program on the generated disc, headless, with a scripted CIRCLE
// during logo 0's hold and another in the first run's notice window, run
// twice: the frames chosen show the start-up picture, the logos, the
// skipped hold, the notice window and its closing, as reviewed; both runs
// give the same pictures and the same sound, which holds logo sound 0 from
// the frame that starts it until the press. The title that follows is the
// title scene's (its own tests and the hub's whole-program run).
//
// Heavy (two runs of the whole program and the disc's generation): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/output.h"
#include "platform/audio/vorbis_memory.h"
#include "platform/kit/kru_archive.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruDisc.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::readFileBytes;

// Frames of the run: past the notice window's closing.
constexpr const char* kFrames = "300";
// The first press skips logo 0's hold early enough to cut its sound; the
// second closes the notice window, which waits from blank 470.
constexpr const char* kPadScript =
    "# CIRCLE during logo 0's hold\n35 +CIRCLE\n37 -CIRCLE\n"
    "# CIRCLE in the notice window\n250 +CIRCLE\n252 -CIRCLE\n";

// The frames shown after these vertical blanks (reviewed once by eye).
const GoldenFrame kGoldens[] = {
    {5, "startup_picture.png"}, {60, "logo0.png"},          {90, "logo0_hold_skipped.png"}, {150, "logo1.png"},
    {350, "logo2.png"},         {480, "notice_window.png"}, {510, "notice_closing.png"},
};

// Sound 36 starts with the vertical blank in which the frame that shows
// logo 0 whole is made; the press (frame 35) silences it from blank 70
// until the notice window has closed.
constexpr unsigned int kLogoSoundBlank = 54;
constexpr unsigned int kSilentFromBlank = 70;
constexpr unsigned int kNoticeClosedBlank = 510;
constexpr uint16_t kLogoSound0 = 36;

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The samples of a 16-bit stereo WAV file (interleaved); empty when the file
// is not one.
std::vector<int16_t> wavSamples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples;
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return samples;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
    const uint32_t size = le32(&bytes[at + 4]);
    if (size > bytes.size() - at - 8) return samples;
    if (id == "data") {
      samples.resize(size / 2);
      for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(bytes[at + 8 + 2 * i] | bytes[at + 9 + 2 * i] << 8);
      }
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

// Sound `id` of the disc's data archive decoded to stereo frames.
std::vector<float> discSound(const std::string& disc, uint16_t id) {
  const std::vector<uint8_t> archive = readFileBytes(disc + "/" + koru2::discgen::kDiscDataArchive);
  platform::kit::KruIndex index;
  platform::kit::KruEntry entry{};
  std::vector<float> frames;
  if (!index.parse(archive.data(), archive.size(), archive.size()) || !index.find(id, entry)) return frames;
  platform::audio::VorbisMemory sound;
  if (!sound.open(archive.data() + entry.offset, entry.size)) return frames;
  float block[2 * 1024];
  for (int got; (got = sound.read(block, 1024)) > 0;) frames.insert(frames.end(), block, block + 2 * got);
  return frames;
}

bool silent(const std::vector<int16_t>& samples, uint64_t fromFrame, uint64_t toFrame) {
  for (uint64_t i = 2 * fromFrame; i < 2 * toFrame && i < samples.size(); ++i) {
    if (samples[i] != 0) return false;
  }
  return true;
}

class Koru2BootTest : public koru2::testing::WholeProgramTest {
 protected:
  void SetUp() override {
    WholeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(folder + "/pad.txt") << kPadScript;
  }
  std::string run(const std::string& name) {
    std::vector<std::string> extra = {"--pad", folder + "/pad.txt", "--wav", "out.wav"};
    for (const std::string& arg : drawCapturedOnlyArguments()) extra.push_back(arg);
    return WholeProgramTest::run(KORU2_PROGRAM, name, kFrames, kGoldens, extra);
  }
};

TEST_F(Koru2BootTest, TwoRunsShowTheReviewedFramesAndPlayTheSameSound) {
  const std::string first = run("first");
  const std::string second = run("second");
  expectReviewedFrames(first, second, "tests/game/app/fixtures/koru2Boot", kGoldens);
  const std::vector<uint8_t> wav = readFileBytes(first + "/out.wav");
  EXPECT_TRUE(wav == readFileBytes(second + "/out.wav")) << "the second run's sound";

  const std::vector<int16_t> samples = wavSamples(wav);
  const uint64_t soundStart = platform::audio::framesAtVblank(kLogoSoundBlank);
  const uint64_t silentFrom = platform::audio::framesAtVblank(kSilentFromBlank);
  const uint64_t noticeClosed = platform::audio::framesAtVblank(kNoticeClosedBlank);
  ASSERT_GT(samples.size(), 2 * noticeClosed);
  EXPECT_TRUE(silent(samples, 0, soundStart)) << "nothing before logo 0's sound";
  EXPECT_TRUE(samples[2 * soundStart] != 0 || samples[2 * soundStart + 1] != 0) << "the sound starts with its blank";
  EXPECT_TRUE(silent(samples, silentFrom, noticeClosed)) << "silence from the press until the notice closed";

  // What plays meanwhile is sound 36 (at the mixer's volume): the shapes
  // agree closely.
  const std::vector<float> sound = discSound(disc, kLogoSound0);
  ASSERT_GT(sound.size(), 2 * (silentFrom - soundStart)) << "sound 36 lasts beyond the press";
  double product = 0, played = 0, decoded = 0;
  for (uint64_t i = 0; i < 2 * (silentFrom - soundStart); ++i) {
    const double a = samples[2 * soundStart + i], b = sound[i];
    product += a * b;
    played += a * a;
    decoded += b * b;
  }
  ASSERT_GT(played, 0.0);
  ASSERT_GT(decoded, 0.0);
  EXPECT_GT(product / std::sqrt(played * decoded), 0.99) << "correlation with sound 36";
}

}  // namespace
