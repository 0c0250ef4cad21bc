// The generated movie: the same bytes on every run, the checked-in fixture
// of the player's tests, and pictures and sound as drawn when decoded.
#include "tools/discgen/KruMovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/kit/cri_mw.h"
#include "platform/kit/cri_mw_stream.h"
#include "tests/test_paths.h"

namespace koru2::discgen {
namespace {

// The player tests' fixture; KORU2_UPDATE_MOVIE_FIXTURE=1 writes it anew.
const char kFixture[] = "tests/platform/kit/fixtures/tiny_movie.pmf";

// Fields not set here keep the struct's defaults. The checked-in fixture is compared with a movie
// made from these settings, so a change here means writing the fixture anew.
KruMovieSettings tinySettings() {
  KruMovieSettings settings;
  settings.width = 64;
  settings.height = 48;
  settings.frames = 8;
  settings.label = "KM";
  return settings;
}

// The shift binds tighter than the mask: 0x123456 with shift 8 gives 0x34.
int channelOf(uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

// Decodes `bytes`: the probe pixel of each picture as 0xRRGGBB, and the
// sound frames.
struct Decoded {
  std::vector<uint32_t> probes;
  int64_t soundFrames = 0;
  double loudest = 0;
  bool failed = false;
};
Decoded decode(const std::string& bytes, KruMoviePoint probe) {
  Decoded out;
  size_t at = 0;
  platform::kit::MovieStream stream(
      [&](uint8_t* data, int size) {
        // Never reads past the end; once everything is handed out, n is 0 and the stream is told
        // that no bytes came.
        const size_t n = std::min<size_t>(size, bytes.size() - at);
        std::memcpy(data, bytes.data() + at, n);
        at += n;
        return static_cast<int>(n);
      },
      [&](float** planes, int channels, int frames, int) {
        // Samples come as one float array per channel; the peak is taken over all channels.
        for (int c = 0; c < channels; ++c)
          for (int i = 0; i < frames; ++i) out.loudest = std::max(out.loudest, std::abs(double(planes[c][i])));
      });
  // The comma expression marks the result as failed and then returns it, with no probes and no
  // sound.
  if (!stream.readHeaders()) return out.failed = true, out;
  // One buffer of the player's fixed frame size serves every movie, so rows lie kMwPlyFramePitch
  // pixels apart even when the picture is 64 wide.
  std::vector<uint32_t> frame(kMwPlyFrameBytes / 4);
  int got;
  // 1 means a picture was written, a negative value means failure, and anything else ends the loop
  // as the end of the pictures.
  while ((got = stream.decodePicture(frame.data())) == 1) {
    const uint32_t pixel = frame[probe.y * kMwPlyFramePitch + probe.x];
    // Swaps the outer channels, since the decoded pixel has red in its low byte: 0xFF332211
    // becomes 0x112233.
    out.probes.push_back((pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF));
  }
  // The huge limit drains all the sound left after the last picture; it is not tried when the
  // pictures failed.
  out.failed = got < 0 || !stream.readSoundUntil(INT64_MAX);
  out.soundFrames = stream.soundFrames();
  return out;
}

TEST(KruMovieWriter, SameSettingsGiveSameBytes) {
  const std::string once = writeKruMovie(tinySettings());
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(once, writeKruMovie(tinySettings()));
  KruMovieSettings other = tinySettings();
  other.label = "OTHER";
  // Shows that the label reaches the bytes, so the equality above is not that of a constant
  // output.
  EXPECT_NE(once, writeKruMovie(other));
}

TEST(KruMovieWriter, RefusesSettingsItCannotEncode) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each changes one
    // field of settings that otherwise encode.
    void (*change)(KruMovieSettings&);
  };
  const Case cases[] = {
      {"too wide", [](KruMovieSettings& s) { s.width = 514; }},
      {"too high", [](KruMovieSettings& s) { s.height = 274; }},
      {"odd width", [](KruMovieSettings& s) { s.width = 63; }},
      {"no frames", [](KruMovieSettings& s) { s.frames = 0; }},
      {"no rate", [](KruMovieSettings& s) { s.rateNumerator = 0; }},
      {"no rate denominator", [](KruMovieSettings& s) { s.rateDenominator = 0; }},
  };
  for (const Case& c : cases) {
    KruMovieSettings settings = tinySettings();
    c.change(settings);
    EXPECT_TRUE(writeKruMovie(settings).empty()) << c.name;
  }
}

TEST(KruMovieWriter, FixtureOfThePlayerTestsIsCurrent) {
  const std::string bytes = writeKruMovie(tinySettings());
  const auto path = koru2SourcePath(kFixture);
  // Only the variable's presence counts, so even a value of 0 writes the file.
  if (std::getenv("KORU2_UPDATE_MOVIE_FIXTURE")) {
    std::ofstream(path, std::ios::binary) << bytes;
    // Fails on purpose and returns before the comparison, so a run that rewrites the fixture
    // cannot pass for a check of it.
    FAIL() << "wrote " << path << ": check it in";
  }
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(fixture, bytes) << "KORU2_UPDATE_MOVIE_FIXTURE=1 discgen_tests --gtest_filter='KruMovieWriter*' writes it";
}

TEST(KruMovieWriter, PicturesAndSoundDecodeAsDrawn) {
  struct Case {
    const char* name;
    KruMovieSettings settings;
  };
  // Keeps the default size, label and rate; only the number of pictures is set.
  KruMovieSettings full;
  full.frames = 6;
  KruMovieSettings silent = tinySettings();
  silent.sound = false;
  KruMovieSettings slow = tinySettings();
  slow.rateNumerator = 30000;
  slow.rateDenominator = 1001;
  for (const Case& c :
       {Case{"tiny", tinySettings()}, Case{"full size", full}, Case{"silent", silent}, Case{"ntsc rate", slow}}) {
    const Decoded decoded = decode(writeKruMovie(c.settings), kruMovieProbe(c.settings));
    ASSERT_FALSE(decoded.failed) << c.name;
    // Fatal, because the loop below indexes probes by picture number.
    ASSERT_EQ(decoded.probes.size(), static_cast<size_t>(c.settings.frames)) << c.name;
    for (int n = 0; n < c.settings.frames; ++n)
      for (int shift : {16, 8, 0})
        EXPECT_NEAR(channelOf(decoded.probes[n], shift), channelOf(kruMovieBackground(n), shift), 24)
            << c.name << " picture " << n << " channel " << shift;
    // Playing time in 44100 Hz sound frames, rounded down: 8 pictures at 30000/1001 give 8 * 1001
    // * 44100 / 30000 = 11771.
    const int64_t expected = int64_t{c.settings.frames} * c.settings.rateDenominator * 44100 / c.settings.rateNumerator;
    if (c.settings.sound) {
      EXPECT_NEAR(decoded.soundFrames, expected, 64) << c.name;
      // The right length alone would also fit a track of pure silence.
      EXPECT_GT(decoded.loudest, 0.1) << c.name;
    } else {
      EXPECT_EQ(decoded.soundFrames, 0) << c.name;
    }
  }
}

}  // namespace
}  // namespace koru2::discgen
