// The kit's audio players as the sound manager drives them: state sequences,
// pause, stop, the end of the data, volumes, the stream volume and bad
// sounds, with the mixer rendered by hand block by block.
#include "platform/kit/cri_adx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/vorbis_memory.h"
#include "platform/kernel/time.h"
#include "tests/platform/kit/kit_audio_setup.h"
#include "tests/platform/kit/kit_fixture.h"

namespace {

namespace audio = platform::audio;

// Frames in a Vorbis file, as its decoder gives them.
int64_t framesIn(const std::vector<uint8_t>& bytes) {
  audio::VorbisMemory decoder;
  EXPECT_TRUE(decoder.open(bytes.data(), bytes.size()));
  float block[2 * 1024];
  int64_t total = 0;
  for (int got; (got = decoder.read(block, 1024)) > 0;) total += got;
  return total;
}

// The largest sample of the next `frames` frames the mixer renders.
int peakOfNext(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  audio::mixer().render(out.data(), frames);
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

std::vector<std::string> reports;

class KitAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_test::startKitAudio();
    reports.clear();
    ADXT_SetCbErr([](void*, const char* message) { reports.push_back(message); }, nullptr);
  }
  ADXT effect() { return ADXT_Create(2, work.data(), ADXT_WORK_SIZE); }

  std::vector<uint8_t> work = std::vector<uint8_t>(AIXP_WORK_SIZE);
  const std::vector<uint8_t> tone = kit_test::readFixture<std::vector<uint8_t>>("tone.ogg");
};

TEST(KitAudioCreate, RefusedBeforeInitAndForBadArguments) {
  std::vector<uint8_t> work(AIXP_WORK_SIZE);
  EXPECT_EQ(ADXT_Create(2, work.data(), ADXT_WORK_SIZE), nullptr) << "before ADXT_Init";
  EXPECT_EQ(AIXP_Create(1, 2, work.data(), AIXP_WORK_SIZE), nullptr) << "before AIXP_Init";
  ADXT_Init();
  AIXP_Init();
  struct Case {
    int channels, size;
    bool work, made;
  } effects[] = {{2, 33216, true, true},  {1, 40000, true, true},  {0, 33216, true, false},
                 {3, 33216, true, false}, {2, 33215, true, false}, {2, 33216, false, false}};
  for (const Case& c : effects)
    EXPECT_EQ(ADXT_Create(c.channels, c.work ? work.data() : nullptr, c.size) != nullptr, c.made)
        << c.channels << " channels, " << c.size << " bytes";
  struct StreamCase {
    int tracks, channels, size;
    bool made;
  } streams[] = {{1, 2, 400684, true},  {1, 1, 400684, true},  {2, 2, 400684, false},
                 {0, 2, 400684, false}, {1, 3, 400684, false}, {1, 2, 400683, false}};
  for (const StreamCase& c : streams) {
    AIXP player = AIXP_Create(c.tracks, c.channels, work.data(), c.size);
    EXPECT_EQ(player != nullptr, c.made) << c.tracks << " tracks, " << c.channels << " channels, " << c.size;
    AIXP_Destroy(player);
  }
}

TEST_F(KitAudio, EffectStartsAtTheServerStepAndEndsWithItsLastSample) {
  ADXT player = effect();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);
  adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_DECINFO);
  EXPECT_EQ(peakOfNext(256), 0) << "nothing sounds before the server step";
  ADXT_ExecServer();
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING);

  const int64_t length = framesIn(tone);
  ASSERT_GT(length, 1000);
  EXPECT_GT(peakOfNext(static_cast<int>(length) - 1), 8000) << "a tone at half of full scale";
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING) << "one frame is left";
  peakOfNext(1);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYEND) << "end of data after the last frame exactly";
  EXPECT_EQ(peakOfNext(512), 0);
  ADXT_ExecServer();
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYEND) << "the end holds until a stop or start";
  ADXT_Stop(player);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);
  EXPECT_TRUE(reports.empty());
}

TEST_F(KitAudio, PausedEffectPreparesSilentlyAndResumesWhereItWas) {
  ADXT player = effect();
  ADXT_Pause(player, 1);
  EXPECT_EQ(adxt_GetStatPause(player), 1);
  adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
  ADXT_ExecServer();
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING) << "armed: ready to sound";
  EXPECT_EQ(peakOfNext(4096), 0);
  ADXT_Pause(player, 0);
  EXPECT_EQ(adxt_GetStatPause(player), 0);
  // Still the whole sound to play: it ends after its full length, not earlier.
  const int64_t length = framesIn(tone);
  EXPECT_GT(peakOfNext(static_cast<int>(length) - 1), 8000);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING);
  ADXT_Pause(player, 1);
  peakOfNext(64);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING) << "no progress while paused";
  ADXT_Stop(player);
  EXPECT_EQ(adxt_GetStatPause(player), 1) << "the pause setting outlives a stop";
}

TEST_F(KitAudio, StopSilencesAtOnce) {
  ADXT player = effect();
  adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
  ADXT_ExecServer();
  EXPECT_GT(peakOfNext(512), 0);
  ADXT_Stop(player);
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);
  EXPECT_EQ(peakOfNext(512), 0);
  ADXT_ExecServer();
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);
}

TEST_F(KitAudio, OutputVolumeIsAnAttenuationInTenthsOfADecibel) {
  ADXT player = effect();
  const auto peakAt = [&](int32_t volume) {
    adxt_SetOutVol(player, volume);
    adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
    ADXT_ExecServer();
    const int peak = peakOfNext(2048);
    ADXT_Stop(player);
    return peak;
  };
  const double full = peakAt(0);
  ASSERT_GT(full, 8000);
  for (int32_t volume : {-60, -200, -400, -900}) {
    const double expected = full * std::pow(10.0, volume / 200.0);
    EXPECT_NEAR(peakAt(volume), expected, 2.0 + expected * 0.01) << volume;
  }
  EXPECT_EQ(peakAt(-960), 0);
  EXPECT_EQ(peakAt(-2000), 0);
  EXPECT_EQ(peakAt(100), full) << "the kit only attenuates";
}

TEST_F(KitAudio, BadSoundsFailWithAReport) {
  std::vector<uint8_t> noise(4096);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
  const std::vector<uint8_t> headerOnly(tone.begin(), tone.begin() + 40);
  std::vector<uint8_t> damaged = tone;
  damaged[200] ^= 0x55;  // inside the set-up header: the stream cannot be opened
  const struct {
    const char* what;
    const uint8_t* data;
    int32_t size;
  } cases[] = {
      {"no data", nullptr, 0},
      {"negative size", tone.data(), -5},
      {"not Ogg", noise.data(), static_cast<int32_t>(noise.size())},
      {"cut in its headers", headerOnly.data(), static_cast<int32_t>(headerOnly.size())},
      {"damaged header", damaged.data(), static_cast<int32_t>(damaged.size())},
  };
  ADXT player = effect();
  for (const auto& c : cases) {
    reports.clear();
    adxt_StartMem2(player, c.data, c.size);
    EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_ERROR) << c.what;
    EXPECT_EQ(peakOfNext(256), 0) << c.what;
    ADXT_ExecServer();
    EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_ERROR) << c.what;
    ASSERT_EQ(reports.size(), 1u) << c.what;
    EXPECT_EQ(reports[0].rfind("adxt_StartMem2: ", 0), 0u) << reports[0];
    ADXT_ExecServer();
    EXPECT_EQ(reports.size(), 1u) << "reported once";
  }
  // The player still plays a good sound afterwards.
  adxt_StartMem2(player, tone.data(), static_cast<int32_t>(tone.size()));
  ADXT_ExecServer();
  EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_PLAYING);
}

TEST_F(KitAudio, EffectCutShortEndsAtTheDataItHas) {
  // Whole pages missing at the end: what is there plays, then the end.
  const std::vector<uint8_t> cut(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() * 3 / 4));
  ADXT player = effect();
  adxt_StartMem2(player, cut.data(), static_cast<int32_t>(cut.size()));
  ADXT_ExecServer();
  peakOfNext(static_cast<int>(framesIn(tone)));
  const int32_t state = adxt_GetStat(player);
  EXPECT_TRUE(state == ADXT_STAT_PLAYEND || state == ADXT_STAT_ERROR) << state;
}

// An archive served from memory: content id -> bytes.
struct MemoryArchive {
  std::map<uint16_t, std::vector<uint8_t>> contents;
};

class KitStream : public KitAudio {
 protected:
  void SetUp() override {
    KitAudio::SetUp();
    archive.contents[3] = kit_test::readFixture<std::vector<uint8_t>>("tune.ogg");
    archive.contents[4] = {1, 2, 3};
    platform::kit::setContentReader([](void* binder, uint16_t id, std::vector<uint8_t>& bytes) {
      const auto& contents = static_cast<MemoryArchive*>(binder)->contents;
      const auto found = contents.find(id);
      if (found == contents.end()) return false;
      bytes = found->second;
      return true;
    });
    ASSERT_EQ(criFsAdx_AddVolume("Sound", &archive), 0);
    ASSERT_EQ(criFsAdx_SetDefaultVolume("Sound"), 0);
    player = AIXP_Create(1, 2, work.data(), AIXP_WORK_SIZE);
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override { AIXP_Destroy(player); }
  int32_t time() {
    int32_t count = -1, unit = -1;
    AIXP_GetTime(player, &count, &unit);
    EXPECT_EQ(unit, audio::kSampleRate);
    return count;
  }

  MemoryArchive archive;
  AIXP player = nullptr;
};

TEST_F(KitStream, PlaysAContentOfTheVolumeToItsEnd) {
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_STOP);
  EXPECT_EQ(time(), 0);
  criFsAdx_AixpStartId(player, "Sound", 0x10003, 0);  // the id is taken to 16 bits
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PREP);
  ADXT_ExecServer();
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYING);
  EXPECT_GT(peakOfNext(4410), 8000);
  EXPECT_EQ(time(), 4410) << "a tenth of a second";
  const int64_t length = framesIn(archive.contents[3]);
  peakOfNext(static_cast<int>(length - 4410));
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYEND);
  EXPECT_EQ(time(), length);
  AIXP_Stop(player);
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_STOP);
  EXPECT_EQ(time(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(KitStream, PreparedPausedStreamWaitsAndStartsAtItsStartTime) {
  AIXP_SetStartTime(player, 0.5f);
  AIXP_Pause(player, 1);
  criFsAdx_AixpStartId(player, nullptr, 3, 0);  // the default volume
  ADXT_ExecServer();
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYING);
  EXPECT_EQ(AIXP_GetStatPause(player), 1);
  EXPECT_EQ(peakOfNext(2048), 0);
  EXPECT_EQ(time(), 22050) << "count / unit is the start time";
  AIXP_Pause(player, 0);
  EXPECT_GT(peakOfNext(2048), 8000);
  EXPECT_EQ(time(), 22050 + 2048);
}

// Headless (the manual clock) the position is the clock's time the stream
// sounded unpaused, whatever the mixer rendered: a pause of any length
// leaves it where it stopped.
TEST_F(KitStream, OnTheManualClockThePositionIsTheClockTimeSounded) {
  platform::kernel::setManualClock(1000000);
  AIXP_SetStartTime(player, 0.5f);
  AIXP_Pause(player, 1);
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  ADXT_ExecServer();
  platform::kernel::advanceManualClock(70000);
  const struct {
    int pause;  // -1 leave, 0 resume, 1 pause
    int64_t microseconds;
    int32_t expected;
  } steps[] = {
      {-1, 0, 500000},       // the start time while prepared and paused
      {0, 33366, 533366},    // one frame
      {-1, 33366, 566732},   // another
      {1, 3000000, 566732},  // a pause held 3 s
      {0, 33366, 600098},    // resumed: on from where it stopped
  };
  int row = 0;
  for (const auto& step : steps) {
    if (step.pause >= 0) AIXP_Pause(player, step.pause);
    peakOfNext(100);  // what the mixer renders does not move the position
    platform::kernel::advanceManualClock(step.microseconds);
    int32_t count = -1, unit = -1;
    AIXP_GetTime(player, &count, &unit);
    EXPECT_EQ(unit, 1000000) << "row " << row;
    EXPECT_EQ(count, step.expected) << "row " << row;
    ++row;
  }
  AIXP_Stop(player);
  int32_t count = -1, unit = -1;
  AIXP_GetTime(player, &count, &unit);
  EXPECT_EQ(count, 0) << "stopped";
  platform::kernel::useRealClock();
}

TEST_F(KitStream, TrackAndOutputVolumesMultiply) {
  AIXP_SetOutVol(player, -200);
  AIXP_SetTrVol(player, 0, -200);
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  ADXT_ExecServer();
  const int quiet = peakOfNext(4096);
  AIXP_Stop(player);
  AIXP_SetOutVol(player, 0);
  AIXP_SetTrVol(player, 0, 0);
  AIXP_SetTrVol(player, 1, -960);  // there is no track 1
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  ADXT_ExecServer();
  const int full = peakOfNext(4096);
  EXPECT_NEAR(quiet, full / 100.0, 2.0);
}

TEST_F(KitStream, MissingVolumeContentOrSoundIsAnError) {
  const struct {
    const char* volume;
    int32_t id;
    int32_t offset;
    const char* report;
  } cases[] = {
      {"Sound", 9, 0, "Sound:ID=9: "},
      {"Sound", 4, 0, "Sound:ID=4: "},
      {"Music", 3, 0, "Music:ID=3: "},
      {"Sound", 3, 100, "Sound:ID=3: "},
  };
  for (const auto& c : cases) {
    reports.clear();
    criFsAdx_AixpStartId(player, c.volume, c.id, c.offset);
    EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_ERROR) << c.report;
    ADXT_ExecServer();
    EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_ERROR) << c.report;
    ASSERT_EQ(reports.size(), 1u) << c.report;
    EXPECT_EQ(reports[0].rfind(c.report, 0), 0u) << reports[0];
  }
  AIXP_SetStartTime(player, 30.0f);
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_ERROR) << "a start time past the end";
}

TEST_F(KitStream, VolumesAreAddedRemovedAndDefaultedByName) {
  EXPECT_EQ(criFsAdx_AddVolume("Sound", &archive), -1) << "already there";
  EXPECT_EQ(criFsAdx_AddVolume(nullptr, &archive), -1);
  EXPECT_EQ(criFsAdx_AddVolume("", &archive), -1);
  EXPECT_EQ(criFsAdx_AddVolume(std::string(32, 'v').c_str(), &archive), -1);
  EXPECT_EQ(criFsAdx_SetDefaultVolume("Other"), -1);
  EXPECT_EQ(criFsAdx_RemoveVolume("Sound"), 0);
  EXPECT_EQ(criFsAdx_RemoveVolume("Sound"), -1);
  criFsAdx_AixpStartId(player, nullptr, 3, 0);
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_ERROR) << "no default volume left";
  MemoryArchive other;
  other.contents[3] = archive.contents[3];
  EXPECT_EQ(criFsAdx_AddVolume("Sound", &other), 0) << "rebound to another archive";
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PREP);
}

TEST_F(KitStream, EffectsAndStreamMixTogether) {
  ADXT first = effect();
  std::vector<uint8_t> secondWork(ADXT_WORK_SIZE);
  ADXT second = ADXT_Create(2, secondWork.data(), ADXT_WORK_SIZE);
  const auto startBoth = [&](int32_t volume) {
    for (ADXT each : {first, second}) {
      adxt_SetOutVol(each, volume);
      adxt_StartMem2(each, tone.data(), static_cast<int32_t>(tone.size()));
    }
    ADXT_ExecServer();
  };
  adxt_SetOutVol(first, -120);
  adxt_StartMem2(first, tone.data(), static_cast<int32_t>(tone.size()));
  ADXT_ExecServer();
  const int one = peakOfNext(1024);
  startBoth(-120);
  EXPECT_NEAR(peakOfNext(1024), 2 * one, 2) << "the same tone twice, in phase";
  startBoth(-120);
  criFsAdx_AixpStartId(player, "Sound", 3, 0);
  ADXT_ExecServer();
  EXPECT_GT(peakOfNext(1024), 2 * one + 4000) << "the stream adds in";
  AIXP_Stop(player);
  startBoth(0);
  EXPECT_EQ(peakOfNext(1024), 32767) << "clipped at full scale";
}

}  // namespace
