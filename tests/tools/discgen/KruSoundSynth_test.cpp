// The sound synthesiser: the table and recipe readers, the encoder's output
// read back through the kit's decoder, and the disc's own table.
//   KORU2_UPDATE_SOUND_FIXTURES=1 discgen_tests --gtest_filter='KruSoundSynth*'
// rewrites the kit tests' sound fixtures from their recipes.
#include "tools/discgen/KruSoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "game/app/HitSoundSets.h"
#include "platform/audio/vorbis_memory.h"
#include "tests/test_paths.h"

namespace {

using discgen::SoundRow;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decoded left channel of a Vorbis file.
std::vector<float> decode(const std::vector<uint8_t>& bytes) {
  platform::audio::VorbisMemory decoder;
  EXPECT_TRUE(decoder.open(bytes.data(), bytes.size())) << decoder.error();
  std::vector<float> left;
  float block[2 * 512];
  for (int got; (got = decoder.read(block, 512)) > 0;)
    for (int i = 0; i < got; ++i) left.push_back(block[2 * i]);
  EXPECT_EQ(decoder.error(), "");
  return left;
}

TEST(KruSoundSynth, TableRowsAndFaults) {
  const std::string header = "id\tarchive\tname\trecipe\n";
  struct Case {
    std::string body;
    size_t rows;      // when it parses
    const char* why;  // part of the message when it does not
  } cases[] = {
      {"# comment\n\n2\tdata\ta.ogg\ttone 440 0.1\n0\tsound\tb.ogg\tnoise 0.1\n", 2, nullptr},
      {"2\tdata\ta.ogg\ttone 440 0.1\n2\tsound\tb.ogg\ttone 440 0.1\n", 2, nullptr},
      {"2\tdata\ta.ogg\n", 0, "expected id"},
      {"x\tdata\ta.ogg\ttone 440 0.1\n", 0, "bad id"},
      {"70000\tdata\ta.ogg\ttone 440 0.1\n", 0, "bad id"},
      {"2\tdisc\ta.ogg\ttone 440 0.1\n", 0, "unknown archive"},
      {"2\tdata\ta.ogg\ttone 440 0.1\n2\tdata\tb.ogg\ttone 440 0.1\n", 0, "line 3: id 2 repeated"},
  };
  for (const Case& c : cases) {
    std::vector<SoundRow> rows;
    std::string message;
    const bool parsed = discgen::parseSoundTable(header + c.body, rows, message);
    EXPECT_EQ(parsed, c.why == nullptr) << c.body;
    if (parsed)
      EXPECT_EQ(rows.size(), c.rows) << c.body;
    else
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }
}

TEST(KruSoundSynth, RecipeLengthsLevelsAndFaults) {
  struct Case {
    const char* recipe;
    size_t samples;  // 0: the recipe is refused
  } cases[] = {
      {"tone 440 0.5", 22050},
      {"sweep 220 880 0.25", 11025},
      {"chord 440+550+660 0.1", 4410},
      {"noise 0.2", 8820},
      {"pluck 440 0.15", 6615},
      {"pluck 440+660+880 0.2", 8820},
      {"tune 120 C5:1 R:1 F#4:0.5 Bb3:0.5", 66150},  // 3 beats at 2 a second
      {"", 0},
      {"tone 440", 0},
      {"tone 440 -1", 0},
      {"tone 440 61", 0},
      {"chord 440+x 0.1", 0},
      {"pluck 0.1", 0},
      {"tune 120 H5:1", 0},
      {"tune 120 C5", 0},
      {"tune 10 C5:1", 0},
      {"tune 400 C5:1000", 0},
      {"hum 440 1", 0},
  };
  for (const Case& c : cases) {
    std::vector<float> samples;
    std::string message;
    const bool made = discgen::synthesiseSound(c.recipe, samples, message);
    EXPECT_EQ(made, c.samples != 0) << c.recipe << ": " << message;
    if (!made) continue;
    EXPECT_EQ(samples.size(), c.samples) << c.recipe;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.5f) << c.recipe;
    EXPECT_GT(peak, 0.1f) << c.recipe;
    EXPECT_LT(std::fabs(samples.front()), 1e-3f) << c.recipe << " starts with a click";
  }
}

TEST(KruSoundSynth, EncodedSoundDecodesToItsSamplesWithAFixedSerial) {
  std::vector<float> samples;
  std::string message;
  ASSERT_TRUE(discgen::synthesiseSound("tone 1000 0.3", samples, message)) << message;
  const std::vector<uint8_t> bytes = discgen::encodeVorbis(samples, 1234);
  EXPECT_EQ(discgen::encodeVorbis(samples, 1234), bytes) << "the encoding must repeat exactly";
  ASSERT_GT(bytes.size(), 27u);
  EXPECT_EQ(bytes[14] | bytes[15] << 8 | bytes[16] << 16 | bytes[17] << 24, 1234) << "the page's serial number";

  const std::vector<float> decoded = decode(bytes);
  ASSERT_EQ(decoded.size(), samples.size());
  double error = 0.0, energy = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    error += (decoded[i] - samples[i]) * (decoded[i] - samples[i]);
    energy += samples[i] * samples[i];
  }
  EXPECT_LT(error / energy, 0.01) << "the decoded tone is the synthesised one";
}

TEST(KruSoundSynth, DiscTableHasTheLogoSoundsEffectsAndTheMusicStreams) {
  std::vector<SoundRow> rows;
  std::string message;
  ASSERT_TRUE(discgen::parseSoundTable(readFile(koru2SourcePath("data/sounds.tsv")), rows, message)) << message;
  std::set<int> data;
  int tunes = 0;
  for (const SoundRow& row : rows) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(discgen::makeSound(row, bytes, message)) << row.name << ": " << message;
    EXPECT_FALSE(decode(bytes).empty()) << row.name;
    if (row.archive == "data")
      data.insert(row.id);
    else
      ++tunes;
  }
  for (int id : {2, 3, 4, 5, 6, 7, 8, 36, 37, 38, 39, 40, 41}) EXPECT_EQ(data.count(id), 1u) << "content " << id;
  // The title's, the hub's and the new game's sound banks.
  for (int id : {46, 104, 105, 106, 107, 108, 120}) EXPECT_EQ(data.count(id), 1u) << "content " << id;
  // The edit's hit-sound banks past the play's own: struck sounds, each its
  // own recipe, none longer than 0.3 s.
  std::set<std::string> hits;
  for (const SoundRow& row : rows) {
    if (row.archive != "data" || row.recipe.rfind("pluck ", 0) != 0) continue;
    std::vector<float> samples;
    ASSERT_TRUE(discgen::synthesiseSound(row.recipe, samples, message)) << message;
    EXPECT_LE(samples.size(), 44100u * 3 / 10) << row.name;
    EXPECT_TRUE(hits.insert(row.recipe).second) << row.name << " repeats a recipe";
  }
  for (int id = 121; id <= 155; ++id) {
    if (id == 123 || id == 146) continue;  // no set names these
    EXPECT_EQ(data.count(id), 1u) << "content " << id;
  }
  EXPECT_EQ(hits.size(), 31u);
  // Every hit-sound set an edit can choose has its bank; the tempo pages
  // load the tap sound and the metronome's click, a click no longer than
  // 0.05 s so that it marks the beat even at 300 a minute.
  for (int32_t set = 0; set < kHitSoundSetCount; ++set) {
    const int32_t bank = GetHitSoundSetEntry(set)->soundId;
    if (bank != -1) { EXPECT_EQ(data.count(bank), 1u) << "hit-sound set " << set << "'s bank " << bank; }
  }
  for (int id : {147, 2273}) EXPECT_EQ(data.count(id), 1u) << "content " << id;
  for (const SoundRow& row : rows) {
    if (row.archive != "data" || row.id != 2273) continue;
    std::vector<float> samples;
    ASSERT_TRUE(discgen::synthesiseSound(row.recipe, samples, message)) << message;
    EXPECT_LE(samples.size(), 44100u / 20) << row.name;
  }
  // The staff roll's, the title's, the hub's two, the room's, the
  // catalogue's, the gallery's and the profile cards' music streams (the
  // songs' come from their charts).
  EXPECT_EQ(tunes, 8);
  // The room's two banks and the catalogue's (bought, refused).
  for (int id : {2491, 2492, 2685, 2686}) EXPECT_EQ(data.count(id), 1u) << "content " << id;
}

// RMS of samples [from, to).
double rms(const std::vector<float>& samples, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A pluck is loudest as it is struck and fades to near nothing by its end.
TEST(KruSoundSynth, PluckIsStruckThenDiesAway) {
  std::vector<float> samples;
  std::string message;
  ASSERT_TRUE(discgen::synthesiseSound("pluck 523.25+783.99 0.2", samples, message)) << message;
  ASSERT_EQ(samples.size(), 8820u);
  const size_t tenth = samples.size() / 10;
  const double first = rms(samples, 0, tenth);
  const double last = rms(samples, samples.size() - tenth, samples.size());
  EXPECT_GT(first, 0.1);
  EXPECT_LT(last, first / 50.0);
}

// A backing track, decoded as the game decodes it (its chained cycles),
// lasts its beats, sounds in every second and starts each beat with a drum
// one hears: the 20 ms after the beat are louder than the 20 ms before it.
TEST(KruSoundSynth, BackingTrackSoundsOnEveryBeatToItsEnd) {
  const struct { int bpm, meter, beats, key; } cases[] = {{92, 3, 28, 2}, {176, 4, 36, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpm);
    const std::vector<uint8_t> bytes = discgen::encodeBacking(c.bpm, c.meter, c.beats, c.key, 5);
    EXPECT_EQ(discgen::encodeBacking(c.bpm, c.meter, c.beats, c.key, 5), bytes) << "the same bytes again";
    const std::vector<float> samples = decode(bytes);
    const double beatSeconds = 60.0 / c.bpm;
    const int cycle = 4 * c.meter;
    const size_t cycleSamples = static_cast<size_t>(std::llround(cycle * beatSeconds * 44100));
    // Beat b starts here: whole cycles, then its place in its cycle.
    const auto beatStart = [&](int b) {
      return (b / cycle) * cycleSamples + static_cast<size_t>(std::llround((b % cycle) * beatSeconds * 44100));
    };
    ASSERT_EQ(samples.size(), (c.beats / cycle) * cycleSamples +
                                  static_cast<size_t>(std::llround((c.beats % cycle) * beatSeconds * 44100)));
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    EXPECT_LE(peak, 0.52f);
    EXPECT_LT(std::fabs(samples.back()), 1e-2f);
    for (size_t second = 0; (second + 1) * 44100 <= samples.size(); ++second)
      EXPECT_GT(rms(samples, second * 44100, (second + 1) * 44100), 0.03) << "second " << second;
    constexpr size_t kWindow = 882;
    for (int beat = 1; beat < c.beats; ++beat) {
      const size_t at = beatStart(beat);
      EXPECT_GT(rms(samples, at, at + kWindow), 1.5 * rms(samples, at - kWindow, at)) << "beat " << beat;
    }
  }
}

// The kit's tests play these files; they are this synthesiser's output.
TEST(KruSoundSynth, KitFixturesAreTheSynthesisersOutput) {
  const struct {
    const char* file;
    SoundRow row;
  } fixtures[] = {
      {"tone.ogg", {1, "data", "tone.ogg", "tone 1000 0.1"}},
      {"tune.ogg", {2, "sound", "tune.ogg", "tune 240 C5:1 E5:1 G5:2"}},
  };
  const bool update = std::getenv("KORU2_UPDATE_SOUND_FIXTURES") != nullptr;
  for (const auto& fixture : fixtures) {
    std::vector<uint8_t> bytes;
    std::string message;
    ASSERT_TRUE(discgen::makeSound(fixture.row, bytes, message)) << message;
    const auto path = koru2SourcePath("tests/platform/kit/fixtures") / fixture.file;
    if (update) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string stored = readFile(path);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), bytes) << path;
  }
}

}  // namespace
