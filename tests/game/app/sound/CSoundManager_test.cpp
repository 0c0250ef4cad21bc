/*
 * Checks the sound manager against a working file loader, archives in a sandboxed device and the
 * audio mixer. Effects travel from the data archive through the loader into one packed memory
 * area, where a slot records their id, offset and size, and voices play them from there; music
 * streams from the sound archive or an extra one. Time moves only when a test moves it:
 * ADXT_ExecServer advances the players, rendering the mixer uses up their sound, and Update lets
 * the manager react to what changed. Tests therefore call these in a fixed order, and a status
 * read too early still shows the previous stage.
 */
#include "game/app/sound/CSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "platform/audio/mixer.h"
#include "tests/game/app/ScopedDlcSelection.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/kit_audio_setup.h"
#include "tests/platform/kit/kit_fixture.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

using File::CKruFile;

// Globals in one source file are initialised in the order they are defined, so kTone has to stay
// above kResidentBytes, which takes its size.
const std::string kTone = kit_test::readFixture("tone.ogg");
const std::string kTune = kit_test::readFixture("tune.ogg");
// The seven resident effects (2 to 8) are tones.
const int32_t kResidentBytes = 7 * static_cast<int32_t>(kTone.size());
// Contents 100 on: one-byte fillers for the slot table.
constexpr int32_t kFillerFirst = 100;
// Must cover both users: the slots left after the 7 residents, and kDeferredCount. The ids run
// from 100 to 159.
constexpr int32_t kFillerCount = 60;
// Contents that exactly fill, and just fit, the area after the residents.
constexpr int32_t kFillsArea = 20;
// One byte shorter than kFillsArea, which puts the two contents on either side of the limit.
constexpr int32_t kFitsArea = 21;

class SoundManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  // The order matters: the archives exist before the loader's Init, and audio and loader are up
  // before the manager's Init, which already loads effects through that loader.
  void SetUp() override {
    discgen::KruArchiveWriter data;
    for (int32_t id = 2; id <= 8; ++id) data.add(static_cast<uint16_t>(id), "se" + std::to_string(id), kTone);
    data.add(10, "tone", kTone);
    data.add(11, "tune", kTune);
    data.add(12, "tone2", kTone);
    data.add(kFillsArea, "fills", std::string(CSoundManager::kSeAreaSize - kResidentBytes, 'f'));
    data.add(kFitsArea, "fits", std::string(CSoundManager::kSeAreaSize - kResidentBytes - 1, 'g'));
    for (int32_t i = 0; i < kFillerCount; ++i) {
      data.add(static_cast<uint16_t>(kFillerFirst + i), "x" + std::to_string(i), "x");
    }
    discgen::KruArchiveWriter sound;
    // The sound archive holds content 1 and nothing else, so stream 77 in the tests below is a
    // missing one.
    sound.add(1, "tune", kTune);
    files_test::putDiscArchives(_devices, data.bytes(), kit_test::kTinyArchive, sound.bytes());

    kit_test::startKitAudio();
    _loader = std::make_unique<CKruFile>();
    ASSERT_EQ(_loader->Init(), 1);
    _sound = std::make_unique<CSoundManager>(_loader.get());
    ASSERT_EQ(_sound->Init(), 0);
  }
  void TearDown() override {
    // The manager was given a raw pointer to the loader, so it is destroyed first.
    _sound.reset();
    _loader.reset();
  }

  // The bytes of a loaded effect, found through its slot's offset and size. The id must be loaded:
  // FindSlot answers -1 otherwise, and that would go straight into GetSlot as an index.
  std::string slotBytes(int32_t id) const {
    const CSoundManager::SeSlot& slot = _sound->GetSlot(_sound->FindSlot(id));
    return std::string(reinterpret_cast<const char*>(_sound->GetSeArea()) + slot.offset, slot.size);
  }
  // The voices in use, the one started longest ago first.
  std::vector<int> startOrder() const {
    uint8_t order[CSoundManager::kVoiceCount];
    const int32_t count = _sound->GetStartOrder(order);
    return std::vector<int>(order, order + count);
  }
  int32_t voiceStat(int32_t voice) const { return adxt_GetStat(_sound->GetVoicePlayer(voice)); }
  // Renders enough sound for every effect here to reach its end.
  static void renderPastEffects() {
    // Two channels of 48000 frames each, interleaved, hence twice as many samples as the frame
    // count passed to render.
    std::vector<int16_t> out(2 * 48000);
    platform::audio::mixer().render(out.data(), 48000);
  }

  io_test::DeviceSandbox _devices;
  std::unique_ptr<CKruFile> _loader;
  std::unique_ptr<CSoundManager> _sound;
};

TEST_F(SoundManager, InitLoadsTheResidentEffectsBackToBackAndEnablesTheStream) {
  for (int32_t i = 0; i < 7; ++i) {
    const CSoundManager::SeSlot& slot = _sound->GetSlot(i);
    EXPECT_EQ(slot.id, 2 + i);
    EXPECT_EQ(slot.offset, i * static_cast<int32_t>(kTone.size()));
    EXPECT_EQ(slot.size, static_cast<int32_t>(kTone.size()));
  }
  EXPECT_EQ(_sound->GetSlot(7).id, -1);
  EXPECT_EQ(slotBytes(8), kTone);
  EXPECT_EQ(_sound->GetEnabledKinds(), kBgmKindStream);
  EXPECT_NE(_sound->GetStreamPlayer(), nullptr);
  // The first free slot was 7, so finding id 8 in slot 6 again shows that the residents were not
  // appended a second time.
  EXPECT_EQ(_sound->Init(), 0) << "a second Init keeps the voices and reloads the residents";
  EXPECT_EQ(_sound->GetSlot(6).id, 8);
}

TEST_F(SoundManager, LoadSeBankAnswers) {
  struct Case {
    const char* what;
    int32_t id;
    int32_t result;
  };
  // In order on one area that holds the residents only.
  const Case cases[] = {
      {"a missing content", 999, -1},
      {"exactly filling the area", kFillsArea, -5},
      {"one byte less than the rest", kFitsArea, 0},
      {"already loaded", kFitsArea, 1},
      {"no room left", 10, -5},
  };
  // The cases build on each other: kFitsArea loads with 0, answers 1 when asked for again, and
  // leaves a single free byte, so the tone after it gets -5.
  for (const Case& c : cases) EXPECT_EQ(_sound->LoadSeBank(c.id), c.result) << c.what;
  EXPECT_EQ(_sound->FindSlot(999), -1);
  EXPECT_EQ(_sound->FindSlot(10), -1);
  // The two refused loads before it left no gap, so the effect starts right behind the residents.
  EXPECT_EQ(_sound->GetSlot(_sound->FindSlot(kFitsArea)).offset, kResidentBytes);
  EXPECT_EQ(_sound->UnloadSeBank(kFitsArea, 0), 0);
  EXPECT_EQ(_sound->LoadSeBank(10), 0) << "room again after an unload";
  EXPECT_EQ(slotBytes(10), kTone);
}

// The table already holds the 7 residents, so loading counts up from there. One-byte effects use
// up the slots before the area, which is why the answer is -4 and not the -5 for missing room.
TEST_F(SoundManager, LoadSeBankRefusesOnceEverySlotIsTaken) {
  int32_t loaded = 7;
  for (int32_t i = 0; loaded < CSoundManager::kSlotCount; ++i, ++loaded) {
    ASSERT_EQ(_sound->LoadSeBank(kFillerFirst + i), 0);
  }
  EXPECT_EQ(_sound->LoadSeBank(10), -4);
  EXPECT_EQ(_sound->FindSlot(10), -1);
}

TEST_F(SoundManager, LoadSeBankWaitsForARunningReadAndCopiesItsOwnData) {
  // Leaves the loader busy with another file, so LoadSeBank has to let that read finish before its
  // own data can arrive.
  ASSERT_EQ(_loader->RequestScript(7), 0);
  ASSERT_FALSE(_loader->IsIdle());
  EXPECT_EQ(_sound->LoadSeBank(10), 0);
  EXPECT_EQ(slotBytes(10), kTone) << "not the script's \"xy\"";
}

TEST_F(SoundManager, PlaySeStartsVoicesAndReusesTheOldestWhenAllAreBusy) {
  ASSERT_EQ(_sound->LoadSeBank(10), 0);
  // Id -1 is accepted and starts nothing, while an id that is not loaded answers 2.
  EXPECT_EQ(_sound->PlaySe(-1, 0), 0);
  EXPECT_EQ(_sound->PlaySe(999, 0), 2);
  EXPECT_TRUE(startOrder().empty());
  const int32_t ids[] = {2, 3, 4, 5, 10};
  const int32_t voices[] = {0, 1, 2, 3, 0};
  for (int32_t i = 0; i < 5; ++i) {
    int32_t voice = -1;
    EXPECT_EQ(_sound->PlaySe(ids[i], 0, &voice), 0);
    EXPECT_EQ(voice, voices[i]) << i;
  }
  // The fifth effect took voice 0, the oldest, which thereby became the newest and moved from the
  // front of the order to the end.
  EXPECT_EQ(startOrder(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(_sound->GetVoiceSlot(0), _sound->FindSlot(10));
  ADXT_ExecServer();
  for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(voiceStat(v), ADXT_STAT_PLAYING) << v;
  EXPECT_EQ(_sound->AreSeVoicesIdle(), 0);

  renderPastEffects();
  // The voices have ended by now, but the manager frees their slots and order entries in Update.
  _sound->Update(1.0f / 60);
  EXPECT_TRUE(startOrder().empty()) << "ended voices leave the start order";
  EXPECT_EQ(_sound->AreSeVoicesIdle(), 1);
  EXPECT_EQ(_sound->GetVoiceSlot(0), -1);
}

TEST_F(SoundManager, LoopingVoiceStartsAgainAtItsEnd) {
  ASSERT_EQ(_sound->PlaySe(2, 1), 0);
  ADXT_ExecServer();
  renderPastEffects();
  // The voice must have reached its end before Update, since that state is what triggers the
  // restart.
  ASSERT_EQ(voiceStat(0), ADXT_STAT_PLAYEND);
  _sound->Update(1.0f / 60);
  // DECINFO and not PLAYING: the voice was started anew and no server call has advanced it since.
  EXPECT_EQ(voiceStat(0), ADXT_STAT_DECINFO);
  EXPECT_EQ(startOrder(), std::vector<int>{0});
}

TEST_F(SoundManager, ArmedVoicesWaitPausedAndPlaySeResumesOne) {
  ASSERT_EQ(_sound->LoadSeBank(10), 0);
  EXPECT_EQ(_sound->ArmSe(999), 2);
  // One call occupies all four voices with the same sound, as the start order below shows.
  ASSERT_EQ(_sound->ArmSe(10), 0);
  _sound->Update(1.0f / 60);
  EXPECT_EQ(startOrder(), (std::vector<int>{0, 1, 2, 3}));
  // The armed voices are started first; their pause is checked after the server has run and Update
  // has been called again.
  ADXT_ExecServer();
  _sound->Update(1.0f / 60);
  for (int32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(_sound->IsVoicePaused(v), 1) << v;
    EXPECT_EQ(adxt_GetStatPause(_sound->GetVoicePlayer(v)), 1) << v;
  }
  EXPECT_EQ(_sound->AreSeVoicesIdle(), 1) << "paused voices count as idle";
  int32_t voice = -1;
  EXPECT_EQ(_sound->PlaySe(10, 0, &voice), 0);
  EXPECT_EQ(voice, 0) << "the oldest paused voice of the sound";
  EXPECT_EQ(_sound->IsVoicePaused(0), 0);
  EXPECT_EQ(adxt_GetStatPause(_sound->GetVoicePlayer(0)), 0);
  EXPECT_EQ(voiceStat(0), ADXT_STAT_PLAYING);
  EXPECT_EQ(startOrder(), (std::vector<int>{0, 1, 2, 3})) << "resuming starts nothing";
  _sound->DisarmSe();
}

TEST_F(SoundManager, UnloadMovesTheLaterEffectsDownAndZeroesTheTail) {
  for (int32_t id : {10, 11, 12}) ASSERT_EQ(_sound->LoadSeBank(id), 0);
  // Contents 10, 11 and 12 lie back to back from here. Removing 10 moves 11 to this offset and 12
  // to this offset plus the size of the tune.
  const int32_t first = _sound->GetSlot(_sound->FindSlot(10)).offset;
  int32_t voice = -1;
  ASSERT_EQ(_sound->PlaySe(10, 0, &voice), 0);
  // Plays on voice 1 and must survive the unload of content 10, which sounds on voice 0.
  ASSERT_EQ(_sound->PlaySe(3, 0), 0);
  EXPECT_EQ(_sound->UnloadSeBank(999, 0), 2);
  EXPECT_EQ(_sound->UnloadSeBank(10, 0), 0);
  EXPECT_EQ(_sound->FindSlot(10), -1);
  EXPECT_EQ(voiceStat(voice), ADXT_STAT_STOP) << "the unloaded sound's voice stops";
  EXPECT_EQ(startOrder(), std::vector<int>{1}) << "other voices keep playing";
  EXPECT_EQ(_sound->GetSlot(_sound->FindSlot(11)).offset, first);
  EXPECT_EQ(slotBytes(11), kTune);
  EXPECT_EQ(slotBytes(12), kTone);
  // The end of the packed effects after the move. The area shrank by one tone, so that many bytes
  // behind this point must be zero.
  const int32_t end = first + static_cast<int32_t>(kTune.size() + kTone.size());
  const uint8_t* area = _sound->GetSeArea();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area) + end, kTone.size()), std::string(kTone.size(), '\0'));
  ASSERT_EQ(_sound->PlaySe(12, 0, &voice), 0);
  ADXT_ExecServer();
  EXPECT_EQ(voiceStat(voice), ADXT_STAT_PLAYING) << "the moved sound still plays";
}

TEST_F(SoundManager, DeferredUnloadWaitsForIdleVoicesAndAFullQueueUnloadsAtOnce) {
  // A sounding voice is what makes the unloads below wait in the queue.
  ASSERT_EQ(_sound->PlaySe(2, 0), 0);
  ADXT_ExecServer();
  for (int32_t i = 0; i < CSoundManager::kDeferredCount; ++i) {
    ASSERT_EQ(_sound->LoadSeBank(kFillerFirst + i), 0);
    EXPECT_EQ(_sound->UnloadSeBank(kFillerFirst + i, 1), 0);
    EXPECT_GE(_sound->FindSlot(kFillerFirst + i), 0) << "queued while a voice sounds";
  }
  // The top is the index of the last queued entry, so a full queue shows kDeferredCount - 1 and an
  // empty one -1.
  EXPECT_EQ(_sound->GetDeferredTop(), CSoundManager::kDeferredCount - 1);
  ASSERT_EQ(_sound->LoadSeBank(10), 0);
  EXPECT_EQ(_sound->UnloadSeBank(10, 1), 0);
  EXPECT_EQ(_sound->FindSlot(10), -1) << "the full queue cannot hold it";

  _sound->Update(1.0f / 60);
  EXPECT_GE(_sound->FindSlot(kFillerFirst), 0) << "the voice still sounds";
  // Once the voice has ended, a single Update works off the whole queue.
  renderPastEffects();
  _sound->Update(1.0f / 60);
  for (int32_t i = 0; i < CSoundManager::kDeferredCount; ++i) EXPECT_EQ(_sound->FindSlot(kFillerFirst + i), -1);
  EXPECT_EQ(_sound->GetDeferredTop(), -1);
}

TEST_F(SoundManager, AttenuationIsTheScaledPercentInTenthsOfADecibel) {
  struct Case {
    int32_t percent;
    int32_t setting;
    int32_t volume;
  };
  // The volume is 200 * log10(percent * setting / 10000), cut towards zero: 70 x 70 is 49 percent,
  // or -61.96, and gives -61. Exactly 1 percent (10 x 10) gives -400, but 1 x 70 is below one
  // percent and falls to the floor of -960, the same as silence.
  const Case cases[] = {{100, 70, -30}, {100, 100, 0},  {70, 70, -61}, {50, 100, -60},
                        {1, 70, -960},  {0, 100, -960}, {10, 10, -400}};
  for (const Case& c : cases) {
    EXPECT_EQ(CSoundManager::Attenuation(c.percent, c.setting), c.volume) << c.percent << " x " << c.setting;
  }
  _sound->SetVolumeSetting(1, 50);
  _sound->SetVolume(1, 80);
  // GetVolume answers the volume as it was set, not scaled by the setting of 50.
  EXPECT_EQ(_sound->GetVolume(1), 80);
  _sound->SetVolume(2, 10);
  EXPECT_EQ(_sound->GetVolume(0), 70) << "an unknown channel changes nothing";
}

TEST_F(SoundManager, InitTakesTheSettingsFromTheDefaultSaveRecord) {
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetBgmVolume(20);
  save.SetSeVolume(30);
  // These differ from the defaults, so the 70s below can only come from Init.
  _sound->SetVolumeSetting(0, 40);
  _sound->SetVolumeSetting(1, 50);
  ASSERT_EQ(_sound->Init(), 0);
  EXPECT_EQ(save.GetBgmVolume(), 70) << "the record is reset first";
  EXPECT_EQ(save.GetSeVolume(), 70);
  EXPECT_EQ(_sound->GetVolumeSetting(0), 70);
  EXPECT_EQ(_sound->GetVolumeSetting(1), 70);
}

TEST_F(SoundManager, MusicStartsFromTheSoundVolumeAndStops) {
  EXPECT_EQ(_sound->PlayBgm(2, 1, 0, 0, 0, 0, 0, 0), -7) << "no MP3 kind";
  ASSERT_EQ(_sound->PlayBgm(1, 1, 0, 3, 0, 0, 0, 0), 0);
  AIXP player = _sound->GetStreamPlayer();
  // Starting music raises channel 0 from the 70 it has after Init to 100.
  EXPECT_EQ(_sound->GetVolume(0), 100);
  EXPECT_EQ(_sound->IsBgmPlaying(), 1);
  EXPECT_EQ(_sound->IsBgmReady(), 0);
  EXPECT_EQ(_sound->GetCurrentBgm().id, 1);
  EXPECT_EQ(_sound->GetCurrentBgm().mode, 3);
  ADXT_ExecServer();
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYING);
  _sound->Update(1.0f / 60);
  EXPECT_EQ(_sound->GetStreamInfo(1), 0);

  EXPECT_EQ(_sound->PauseBgm(1), 0);
  EXPECT_EQ(_sound->IsBgmPaused(), 1);
  EXPECT_EQ(AIXP_GetStatPause(player), 1);
  // Ready is 0 while the music runs and 1 while it is paused.
  EXPECT_EQ(_sound->IsBgmReady(), 1);
  EXPECT_EQ(_sound->PauseBgm(0), 0);
  EXPECT_EQ(AIXP_GetStatPause(player), 0);

  EXPECT_EQ(_sound->StopBgm(), 0);
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_STOP);
  EXPECT_EQ(_sound->IsBgmPlaying(), 0);
  EXPECT_EQ(_sound->GetCurrentBgm().kind, 0);
  EXPECT_EQ(_sound->GetBgmTime(3), -1.0f);
}

TEST_F(SoundManager, MusicOfTheExtraArchiveTakesExtraIds) {
  discgen::KruArchiveWriter package;
  package.add(5, "tune", kTune);
  // The sandbox names the device by a plain directory, ms0, where the loader's path below has ms0:
  // with a colon.
  _devices.put("ms0/PSP/GAME/EXTRA/b.cpk", package.bytes());
  _loader->SetArchivePath(3, "ms0:/PSP/GAME/EXTRA/b.cpk");
  ASSERT_EQ(_loader->BindExtraArchive(), 1);
  _loader->SetLoaderExtraArchive(true);
  ScopedDlcSelection selection(1, 7);
  const int32_t tune = CKruFile::MakeExtraFileId(5);

  // The request uses the encoded extra id, but the manager keeps the decoded 5. A replay therefore
  // has to start from the plain id and must not decode it again.
  ASSERT_EQ(_sound->PlayBgmWait(1, tune, 1, 0, 0.0f), 0);
  EXPECT_EQ(_sound->GetCurrentBgm().id, 5);
  EXPECT_EQ(AIXP_GetStat(_sound->GetStreamPlayer()), AIXP_STAT_PLAYING);
  ASSERT_EQ(_sound->PlayBgm(1, tune, 1, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_sound->GetCurrentBgm().id, 5);
  EXPECT_EQ(_sound->GetLastRequest().id, 5) << "a replay starts the decoded id";
  EXPECT_EQ(_loader->GetSoundArchive(), 3);
  ADXT_ExecServer();
  EXPECT_EQ(AIXP_GetStat(_sound->GetStreamPlayer()), AIXP_STAT_PLAYING);
  // The stream is stopped before the archive it reads from is unbound.
  EXPECT_EQ(_sound->StopBgm(), 0);
  _loader->SetLoaderExtraArchive(false);
  _loader->UnbindExtraArchive();
}

TEST_F(SoundManager, AMissingStreamIsReportedOnce) {
  // The error kind is global state, so it is cleared first to make sure that a later value comes
  // from this stream.
  SetMediaErrorKind(0);
  // The start itself succeeds. That the stream is missing shows up as an error state after the
  // server has run.
  ASSERT_EQ(_sound->PlayBgm(1, 77, 1, 0, 0, 0, 0, 0), 0);
  ADXT_ExecServer();
  ASSERT_EQ(AIXP_GetStat(_sound->GetStreamPlayer()), AIXP_STAT_ERROR);
  _sound->Update(1.0f / 60);
  EXPECT_EQ(_sound->GetStreamInfo(1), 1);
  EXPECT_NE(GetMediaErrorKind(), 0);
  SetMediaErrorKind(0);
  _sound->Update(1.0f / 60);
  EXPECT_EQ(GetMediaErrorKind(), 0) << "once per start";
  EXPECT_EQ(AIXP_GetStat(_sound->GetStreamPlayer()), AIXP_STAT_ERROR) << "not restarted";
}

TEST_F(SoundManager, PreparedMusicWaitsPausedUntilResumed) {
  ASSERT_EQ(_sound->PlayBgmWait(1, 1, 1, 0, 0.0f), 0);
  AIXP player = _sound->GetStreamPlayer();
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYING);
  EXPECT_EQ(AIXP_GetStatPause(player), 1);
  EXPECT_EQ(_sound->IsBgmPaused(), 1);
  // Here the missing stream is known at once, because PlayBgmWait waits for the stream, whereas
  // PlayBgm answers 0 for the same id. The failure also replaces the prepared music, so it is
  // prepared again.
  EXPECT_EQ(_sound->PlayBgmWait(1, 77, 1, 0, 0.0f), -6);
  ASSERT_EQ(_sound->PlayBgmWait(1, 1, 1, 0, 0.0f), 0);
  ASSERT_EQ(_sound->PlayBgm(1, 1, 0, 0, 0, 0, 0, 0), 0);
  // No server call lies between PlayBgm and this check, so a restarted player could not be playing
  // yet.
  EXPECT_EQ(AIXP_GetStat(player), AIXP_STAT_PLAYING) << "the prepared stream is resumed, not restarted";
  EXPECT_EQ(AIXP_GetStatPause(player), 0);
}

TEST_F(SoundManager, FadeOutWithoutStopLeavesTheMusicPausedAtZero) {
  ASSERT_EQ(_sound->PlayBgm(1, 1, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(_sound->FadeOutBgm(0, 2.0f), 0);
  // A quarter of the 2 s has passed, so the volume drops from 100 to 75.
  _sound->Update(0.5f);
  EXPECT_EQ(_sound->GetVolume(0), 75);
  _sound->Update(1.5f);
  EXPECT_EQ(_sound->GetVolume(0), 0);
  EXPECT_EQ(_sound->IsBgmPaused(), 1);
  EXPECT_EQ(_sound->IsBgmPlaying(), 1);
  _sound->PauseBgm(0);
  EXPECT_EQ(_sound->GetVolume(0), 0) << "resumed silent";
  // The first argument chooses what follows the fade: 0 leaves the music paused, 1 stops it.
  ASSERT_EQ(_sound->FadeOutBgm(1, 0.0f), 0);
  EXPECT_EQ(_sound->IsBgmPlaying(), 0) << "no time stops at once";
}

TEST_F(SoundManager, TimedFadeOutOfALoopingStreamPlaysTheRequestAgain) {
  // Plays for 30 s with a fade-in of 1 s and a fade-out of 3 s. The play time counts from the end
  // of the fade-in, so the fade-out is due at 1 + 30 = 31 s.
  ASSERT_EQ(_sound->PlayBgm(1, 1, 1, 0, 0, 30.0f, 1.0f, 3.0f), 0);
  struct Step {
    float at;  // seconds after the start
    int32_t volume;
  };
  // The fade-out begins and takes its first step in the frame that reaches
  // 31 s; its end (3 s on, counted from that frame's start) replays.
  const Step steps[] = {{0.5f, 50}, {1.0f, 100}, {30.5f, 100}, {31.0f, 83}, {32.5f, 33}, {33.5f, 100}, {34.0f, 50}};
  // Steps of 0.5 are exact in binary floating point, so the sum meets the listed times without
  // drift.
  float now = 0.0f;
  for (const Step& s : steps) {
    while (now < s.at) {
      _sound->Update(0.5f);
      now += 0.5f;
    }
    // At 31 s, 0.5 of the 3 s are gone: 100 * (1 - 0.5 / 3) is 83. At 33.5 s the request has just
    // been replayed and still shows the starting volume of 100; the next frame is the first of the
    // new fade-in and gives 50.
    EXPECT_EQ(_sound->GetVolume(0), s.volume) << s.at;
  }
  EXPECT_EQ(_sound->IsBgmPlaying(), 1);
  EXPECT_EQ(_sound->GetLastRequest().playLength, 30.0f) << "the same request again";
}

}  // namespace
