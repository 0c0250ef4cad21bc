#include "game/app/sound/Mp3Player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/EngineStart.h"
#include "game/app/FileLocks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/EditMusicPreparation.h"
#include "platform/audio/mixer.h"
#include "platform/kernel/thread.h"
#include "platform/mp3/vaudio.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

// The MP3 kind of a sound manager over a file on the memory stick, with a
// thread that plays the mixer as a device would (while `_pulling`).
class Mp3PlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    ASSERT_EQ(InitFileLocks(), 0);
    _sound = std::make_unique<CSoundManager>();
    ASSERT_EQ(_sound->EnableBgmKinds(kBgmKindMp3), 0);
    _puller = std::thread([this] {
      std::vector<int16_t> out(2 * 1024);
      while (!_quit) {
        if (_pulling) platform::audio::mixer().render(out.data(), 1024);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  void TearDown() override {
    _sound->DisableBgmKinds(kBgmKindMp3);
    _quit = true;
    _puller.join();
    _sound.reset();
    TermFileLocks();
  }
  void useFile(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(_sandbox.host("ms0/MUSIC"));
    ASSERT_TRUE(mp3gen::WriteFile(_sandbox.host("ms0/MUSIC/song.mp3"), bytes));
    ASSERT_EQ(_sound->SetMp3Path("ms0:/MUSIC/song.mp3"), 1);
  }
  // Waits (bounded) until `count` blocks were output.
  bool waitForOutputs(int count) {
    for (int i = 0; i < 20000 && platform::audio::vaudioOutputCount() < count; ++i) sceKernelDelayThread(1000);
    return platform::audio::vaudioOutputCount() >= count;
  }

  io_test::DeviceSandbox _sandbox;
  std::unique_ptr<CSoundManager> _sound;
  std::thread _puller;
  std::atomic<bool> _quit{false};
  std::atomic<bool> _pulling{true};
};

TEST_F(Mp3PlayerTest, EnablingCreatesTheThreadOnceAndDisablingEndsIt) {
  EXPECT_EQ(_sound->EnableBgmKinds(kBgmKindMp3), 3);
  EXPECT_EQ(mp3::GetFlagBits(), mp3::kThreadIdle);
  EXPECT_EQ(_sound->GetBgmTime(2), 0.0f);
}

TEST_F(Mp3PlayerTest, StartMutesThreeFramesThenPlaysAtTheMusicVolume) {
  useFile(mp3gen::EncodeMp3({1.0, 440.0, 44100, 128, false}));
  _sound->SetVolumeSetting(0, 50);
  _sound->SetVolume(0, 80);
  ASSERT_EQ(mp3::Start(0, 1, 0.0f), 0);
  EXPECT_EQ(_sound->GetMp3Info().samplingRate, 44100);
  EXPECT_STREQ(_sound->GetMp3Info().format, "MPEG1 Layer3");
  ASSERT_TRUE(waitForOutputs(5));
  for (int i = 0; i < mp3::kMutedStartFrames; ++i) EXPECT_EQ(platform::audio::vaudioOutputVolume(i), 0) << i;
  EXPECT_EQ(platform::audio::vaudioOutputVolume(3), 327 * 80 * 50 / 100);
  EXPECT_EQ(_sound->StopBgm(), 0);
  EXPECT_EQ(mp3::GetFlagBits() & mp3::kDecoding, 0u);
}

TEST_F(Mp3PlayerTest, PauseHoldsOutputAndTheTimeFollowsWhatWasOutput) {
  useFile(mp3gen::EncodeMp3({2.0, 440.0, 44100, 128, false}));
  ASSERT_EQ(mp3::Start(0, 1, 0.0f), 0);
  ASSERT_TRUE(waitForOutputs(6));
  ASSERT_EQ(_sound->PauseBgm(1), 0);
  // The frame in progress finishes; then nothing more.
  sceKernelDelayThread(100000);
  const int held = platform::audio::vaudioOutputCount();
  sceKernelDelayThread(100000);
  EXPECT_EQ(platform::audio::vaudioOutputCount(), held);
  EXPECT_EQ(_sound->IsBgmReady(), 1);
  EXPECT_FLOAT_EQ(_sound->GetBgmTime(2), static_cast<float>(held * 1152.0 / 44100.0));
  ASSERT_EQ(_sound->PauseBgm(0), 0);
  ASSERT_TRUE(waitForOutputs(held + 3));
  // Resumed output is not muted again.
  EXPECT_GT(platform::audio::vaudioOutputVolume(held + 1), 0);
  EXPECT_EQ(_sound->StopBgm(), 0);
}

TEST_F(Mp3PlayerTest, ALoopingFileWrapsWithoutTheThreadEnding) {
  const std::vector<uint8_t> tone = mp3gen::EncodeMp3({0.2, 440.0, 44100, 128, false});
  const int frames = static_cast<int>(mp3gen::FrameOffsets(tone).size());
  useFile(tone);
  ASSERT_EQ(mp3::Start(1, 1, 0.0f), 0);
  ASSERT_TRUE(waitForOutputs(3 * frames));
  EXPECT_NE(mp3::GetFlagBits() & mp3::kDecoding, 0u);
  // The time restarted at each wrap.
  EXPECT_LT(_sound->GetBgmTime(2), frames * 1152.0f / 44100.0f + 1e-3f);
  EXPECT_EQ(_sound->StopBgm(), 0);
}

TEST_F(Mp3PlayerTest, AFileThatEndsEndsTheThread) {
  useFile(mp3gen::EncodeMp3({0.2, 440.0, 44100, 128, false}));
  ASSERT_EQ(mp3::Start(0, 1, 0.0f), 0);
  for (int i = 0; i < 5000 && (mp3::GetFlagBits() & mp3::kThreadIdle) == 0; ++i) sceKernelDelayThread(1000);
  EXPECT_EQ(mp3::GetFlagBits() & mp3::kDecoding, 0u);
  EXPECT_EQ(_sound->GetBgmTime(2), 0.0f);
  // And it starts again.
  ASSERT_EQ(mp3::Start(0, 1, 0.0f), 0);
  EXPECT_EQ(_sound->StopBgm(), 0);
}

TEST_F(Mp3PlayerTest, StartFailsForMissingAndBrokenFiles) {
  ASSERT_EQ(_sound->SetMp3Path("ms0:/MUSIC/none.mp3"), 1);
  EXPECT_EQ(mp3::Start(0, 1, 0.0f), -1);
  // A tag that claims more than the file holds.
  std::vector<uint8_t> bad = mp3gen::Id3Tag({0x7F, 0x7F, 0x7F, 0x7F}, 200);
  const std::vector<uint8_t> tone = mp3gen::EncodeMp3({0.2, 440.0, 44100, 128, false});
  bad.insert(bad.end(), tone.begin(), tone.end());
  useFile(bad);
  EXPECT_EQ(mp3::Start(0, 1, 0.0f), -1);
  EXPECT_EQ(mp3::GetFlagBits(), mp3::kThreadIdle);
  // A half-beat with no index record.
  useFile(tone);
  EXPECT_EQ(mp3::Start(0, 0, 1.0f), -1);
}

// An edit's music is made ready in three steps: the player restarted, the
// half-beat index built over the edit's lists from its preroll (0 for a
// negative one), done; the index then starts each slot in the frame its
// slot time falls in, across the tempo change.
TEST_F(Mp3PlayerTest, AnEditsMusicIsIndexedByItsSlots) {
  useFile(mp3gen::EncodeMp3({6.0, 440.0, 44100, 128, false}));
  auto edit = std::make_unique<CKruEditData>();
  edit->SetTempo(2, 60);
  edit->SetSong(CKruEditData::kUserSong);
  edit->SetPreroll(-1.5f);
  EditMusicPreparation preparation;
  int32_t calls = 1;
  while (preparation.Step(*_sound, *edit) == 0 && calls < 1000) ++calls;
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(preparation.GetPreroll(), 0.0f);
  EXPECT_EQ(preparation.GetStep(), 0);
  EXPECT_GT(_sound->GetBeatIndexResult(kBgmKindMp3), 0);
  const Mp3BeatRecord* index = mp3::GetBeatIndex();
  for (const int32_t slot : {1, 15, 16, 17}) {
    const int32_t frame = static_cast<int32_t>(edit->SlotToSeconds(slot) * 44100.0f / 1152.0f);
    EXPECT_EQ(index[slot].frame, frame) << slot;
  }
}

// The player reads the memory stick through the platform file layer: the
// first enabling starts the layer's locks where nothing made them (as in the
// program, which makes them nowhere else), so a file opens; disabling stops
// only locks it made.
TEST(Mp3PlayerFileLayerTest, EnablingStartsTheMemoryStickFileLayerItNeeds) {
  ASSERT_TRUE(startEngineCore());
  io_test::DeviceSandbox sandbox;
  std::filesystem::create_directories(sandbox.host("ms0/MUSIC"));
  ASSERT_TRUE(mp3gen::WriteFile(sandbox.host("ms0/MUSIC/song.mp3"), mp3gen::SilentMp3(2.0)));
  for (const bool madeBefore : {false, true}) {
    SCOPED_TRACE(madeBefore ? "locks made before" : "no locks");
    ASSERT_LT(GetFileLockState().msLock, 0);
    if (madeBefore) { ASSERT_EQ(InitFileLocks(), 0); }
    CSoundManager sound;
    ASSERT_EQ(sound.EnableBgmKinds(kBgmKindMp3), 0);
    EXPECT_GE(GetFileLockState().msLock, 0);
    ASSERT_EQ(sound.SetMp3Path("ms0:/MUSIC/song.mp3"), 1);
    EXPECT_EQ(mp3::OpenMp3Stream(), 0);
    EXPECT_GT(sound.GetMp3Info().seconds, 1.9f);
    mp3::CloseMp3Stream();
    sound.DisableBgmKinds(kBgmKindMp3);
    EXPECT_EQ(GetFileLockState().msLock >= 0, madeBefore);
    TermFileLocks();
  }
}

}  // namespace
