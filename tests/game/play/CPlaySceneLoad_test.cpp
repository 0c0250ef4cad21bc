// The play scene's staged loader over a disc generated from data/: song 0
// and song 1 (a duet) load to ready, and the scene then runs frames.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CRenderLayers.h"
#include "game/stage/CSceneCamera.h"
#include "game/ui/CSpriteManager.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "tests/game/play/PlaySceneLoadFixture.h"

namespace play {
namespace {

using play_test::kFrameSeconds;

class PlaySceneLoadTest : public play_test::PlaySceneLoadFixture {};

TEST_F(PlaySceneLoadTest, BuiltInSongsLoadToReady) {
  struct Case {
    int32_t song;
    int32_t difficulty;
    bool duet;
  };
  // Song 16 reuses song 0's chart under its own script ids and loads the
  // first singer's eye-target model.
  for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}, Case{16, 3, false}}) {
    SCOPED_TRACE(c.song);
    ASSERT_EQ(LoadSong(c.song, c.difficulty), 1);
    EXPECT_TRUE(scene->IsReady());
    EXPECT_EQ(scene->GetLoadStep(), 0);
    EXPECT_EQ(scene->GetSongId(), c.song);
    EXPECT_EQ(scene->GetSongSource(), c.song);
    EXPECT_EQ(scene->GetSecondSinger() != nullptr, c.duet);
    EXPECT_EQ(scene->GetMusicSource(), c.song % 2);
    EXPECT_STREQ(scene->GetSongText(), SongRecordPointer<char>(GetSongRecord(c.song), kSongText));
    EXPECT_TRUE(scene->GetScriptPlayer().IsInitialized());
    EXPECT_GT(scene->GetNoteCount(), 0);
    EXPECT_GT(scene->GetSongEndTime(), 10.0f);
    EXPECT_EQ(scene->GetGauge(), 127);
    EXPECT_EQ(scene->GetLastGrade(), 5);
    EXPECT_EQ(scene->GetDifficultyLevel(c.difficulty), GetSongRecord(c.song)[kSongLevels + c.difficulty]);
    EXPECT_TRUE(stage::GetPvCharacter().IsVisible());
    EXPECT_FLOAT_EQ(stage::GetPvCharacter().GetGroundHeight(), 0.2f);
    for (int32_t i = 0; i < kPlaySoundBanks; ++i) EXPECT_EQ(scene->GetSoundBanks()[i], 1534 + i);
    // A few frames of play move the script on.
    scene->Restart(now);
    for (int32_t frame = 0; frame < 30; ++frame) EXPECT_EQ(Frame(), 0);
    EXPECT_GT(scene->GetScriptPlayer().GetCurrentTime(), 0.5f);
    // A retry puts the counters back: a won bonus section's score goes.
    CPlayScene::BonusSection& bonus = scene->GetBonusSection();
    bonus.hits = 1;
    bonus.notes[0] = 1;
    scene->EndBonusSection(true);
    ASSERT_EQ(scene->GetScore(), 50000);
    scene->Restart(now);
    EXPECT_EQ(scene->GetScore(), 0);
    EXPECT_EQ(scene->GetGauge(), 127);
    EXPECT_EQ(scene->GetLastGrade(), 5);
    EXPECT_EQ(scene->GetBonusSection().hits, 0);
    EXPECT_EQ(scene->GetHudIntroState(), 0);
    EXPECT_EQ(scene->GetScriptPlayer().GetCurrentTime(), 0.0f);
    scene->Teardown();
    EXPECT_FALSE(scene->IsReady());
    EXPECT_EQ(scene->GetSecondSinger(), nullptr);
  }
}

TEST_F(PlaySceneLoadTest, ASystemPauseResynchronisesTheScriptWithTheMusic) {
  ASSERT_EQ(LoadSong(0, 1), 1);
  scene->Restart(now);
  for (int32_t frame = 0; frame < 60; ++frame) ASSERT_EQ(Frame(), 0);
  ASSERT_FALSE(scene->IsSystemPaused());
  // The disc leaves while the screen is still fading in: the scene pauses
  // music and clock and waits.
  platform::io::setDiscInserted(false);
  ui::GetSpriteManager().SetFadeColor(255, 255, 255, 128);
  EXPECT_EQ(Frame(), 0);
  ASSERT_TRUE(scene->IsSystemPaused());
  const float pausedAt = scene->GetScriptPlayer().GetCurrentTime();
  for (int32_t frame = 0; frame < 90; ++frame) EXPECT_EQ(Frame(false), 0);
  EXPECT_TRUE(scene->IsSystemPaused());
  EXPECT_FLOAT_EQ(scene->GetScriptPlayer().GetCurrentTime(), pausedAt);
  // Back: the script is seeked to the music's position.
  platform::io::setDiscInserted(true);
  sceUmdActivate(1, "disc0:");
  SettleDisc();
  EXPECT_EQ(Frame(), 0);
  EXPECT_FALSE(scene->IsSystemPaused());
  const float music = GetSoundManager().GetBgmTime(1);
  const CPvScriptPlayer& player = scene->GetScriptPlayer();
  if (music > 0.0f) {
    EXPECT_NEAR(player.GetCurrentTime(), music + player.GetMusicTime(), 0.05f);
  } else {
    // Without a music position the script goes on where it stopped: the
    // pausing frame and the resuming one are the only time that passed.
    EXPECT_NEAR(player.GetCurrentTime(), pausedAt + 2.0f * kFrameSeconds, 1e-3f);
  }
}

TEST_F(PlaySceneLoadTest, FramesOpenThePauseMenuAndScoreMissedNotes) {
  ASSERT_EQ(LoadSong(0, 1), 1);
  scene->Restart(now);
  for (int32_t frame = 0; frame < 30; ++frame) ASSERT_EQ(Frame(), 0);
  // START opens the menu; its frames hold the script where it stopped.
  CPadState& pad = *GetPadState();
  pad.pressed = static_cast<int16_t>(1 << kPadStart);
  EXPECT_EQ(Frame(), 0);
  pad.pressed = 0;
  ASSERT_TRUE(scene->IsPaused());
  EXPECT_EQ(scene->GetPauseMenuState(), 0);
  const float pausedAt = scene->GetScriptPlayer().GetCurrentTime();
  for (int32_t frame = 0; frame < 10; ++frame) EXPECT_EQ(Frame(false), 0);
  EXPECT_TRUE(scene->IsPaused());
  EXPECT_FLOAT_EQ(scene->GetScriptPlayer().GetCurrentTime(), pausedAt);
  // START again closes it; the next menu frame resumes the song.
  pad.pressed = static_cast<int16_t>(1 << kPadStart);
  EXPECT_EQ(Frame(false), 0);
  pad.pressed = 0;
  EXPECT_EQ(Frame(false), 0);
  EXPECT_FALSE(scene->IsPaused());

  // Nobody presses: the notes that pass are misses, which cost gauge,
  // until the empty gauge ends the song as failed.
  for (int32_t frame = 0; frame < 30 * 120 && !scene->IsSongEnded(); ++frame) Frame();
  EXPECT_GT(scene->GetGradeCount(4), 0);
  EXPECT_EQ(scene->GetGradeCount(0), 0);
  EXPECT_EQ(scene->GetScore(), 0);
  // 63 notes at 10 or more a miss empty the gauge of 127 long before the end.
  ASSERT_TRUE(scene->IsSongEnded());
  EXPECT_EQ(scene->GetResultState(), 0);
  EXPECT_EQ(scene->GetClearRank(), 0);
  EXPECT_LE(scene->GetGauge(), 0);
  *GetPadState() = CPadState{};
}

// The loader brings the HUD in full for a played song (the song's set in
// slot 2); the start shows it sliding in and the teardown unloads it.
TEST_F(PlaySceneLoadTest, TheSceneLoadsItsHudAndTheTeardownUnloadsIt) {
  struct Case {
    int32_t song;
    int32_t playType;
    bool full;
  };
  for (const Case& c : {Case{0, kPlaySong, true}, Case{1, kPlayWatchVideo, false}}) {
    SCOPED_TRACE(c.song);
    GetGameData().SetPlayType(c.playType);
    scene = std::make_unique<CPlayScene>();
    EXPECT_EQ(scene->GetHud(), nullptr) << "none before the load";
    CGameData& game = GetGameData();
    game.songId = c.song;
    game.difficulty = 1;
    scene->ResetLoadStep();
    int32_t result = 0;
    for (int32_t call = 0; call < kMaxLoadCalls && result == 0; ++call) {
      now += kFrameNs;
      result = scene->Load(now);
      loader->Pump();
    }
    ASSERT_EQ(result, 1);
    CPlayHud* hud = scene->GetHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->IsFullLoaded(), c.full);
    EXPECT_EQ(hud->IsReducedLoaded(), !c.full);
    EXPECT_EQ(hud->GetSetNumber(2), 1551 + 2 * c.song);
    scene->Restart(now);
    EXPECT_FALSE(c.full && hud->IsLive()) << "a full HUD waits for the fade";
    for (int32_t frame = 0; frame < 60; ++frame) {
      ASSERT_EQ(Frame(), 0);
      ui::GetSpriteManager().Tick(kFrameSeconds);
    }
    EXPECT_TRUE(hud->IsLive()) << "the fade is over";
    scene->Teardown();
    EXPECT_EQ(scene->GetHud(), nullptr);
    EXPECT_FALSE(hud->IsFullLoaded());
    EXPECT_FALSE(hud->IsReducedLoaded());
    EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(CPlayHud::kHudGroup, 28), 0) << "the score digits are gone";
  }
}

}  // namespace
}  // namespace play
