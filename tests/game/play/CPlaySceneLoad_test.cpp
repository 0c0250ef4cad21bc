// The play scene's staged loader over a disc generated from data/: song 0
// and song 1 (a duet) load to ready, and the scene then runs frames.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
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
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayMode.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "platform/kit/kru_archive.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace play {
namespace {

using play_test::kFrameSeconds;

class PlaySceneLoadTest : public play_test::PlaySceneLoadFixture {
 protected:
  void TearDown() override {
    ui::GetLoadingIndicator().Hide();
    ui::GetLoadingIndicator() = ui::CLoadingIndicator();
    GetPlayModeState() = {};
    PlaySceneLoadFixture::TearDown();
  }
  // The song ends as a session of `playType`; the play mode runs the
  // scene's frames until it leaves them: the screen white, the loading
  // indicator up for the play types below edit play, the result kept.
  void EndThroughThePlayMode(int32_t playType) {
    ui::CLoadingIndicator& indicator = ui::GetLoadingIndicator();
    indicator = ui::CLoadingIndicator();
    for (int32_t call = 0; call < 100 && !indicator.Init(); ++call) loader->Pump();
    ASSERT_TRUE(indicator.IsInitialised());
    GetGameData().SetPlayType(playType);
    scene->FinishPlay(1, now);
    GetPlayModeState().scene = scene.get();
    ModeRecord record = {};
    record.function = &PlayMode;
    record.active = 1;
    record.phase = kModeRun;
    for (int32_t frame = 0; frame < 150 && record.phase == kModeRun; ++frame) {
      now += play_test::kFrameNs;
      record.absoluteTime = static_cast<uint64_t>(now);
      record.frameTime = kFrameSeconds;
      PlayMode(&record);
      ui::GetSpriteManager().Tick(kFrameSeconds);
    }
    EXPECT_EQ(record.phase, kModeLeave);
    EXPECT_EQ(GetPlayModeState().lastResult, 1);
    EXPECT_EQ(indicator.IsShown(), playType < kPlayEditTest);
    EXPECT_FLOAT_EQ(ui::GetSpriteManager().GetFade().current[3], 255.0f);
    // The leave would destroy the scene, which the test owns.
    GetPlayModeState() = {};
    indicator.Hide();
  }
  // The play mode leaves an edit play of the running scene: the edit
  // session keeps the scene, the singer and the stage are hidden, edit
  // mode follows.
  void LeaveAsEditPlay() {
    ASSERT_TRUE(stage::GetPvCharacter().IsVisible());
    ASSERT_GE(scene->GetStageManager().GetCurrent(), 0);
    const int32_t playType = GetGameData().GetPlayType();
    GetGameData().SetPlayType(kPlayEditTest);
    GetPlayModeState().scene = scene.get();
    ModeRecord record = {};
    record.function = &PlayMode;
    record.active = 1;
    record.phase = kModeLeave;
    PlayMode(&record);
    EXPECT_EQ(record.function, &EditModeEntry);
    EXPECT_EQ(GetPlayModeState().scene, nullptr);
    EXPECT_FALSE(stage::GetPvCharacter().IsVisible());
    EXPECT_LT(scene->GetStageManager().GetCurrent(), 0);
    EXPECT_TRUE(scene->IsReady()) << "the scene is kept, not torn down";
    GetGameData().SetPlayType(playType);
  }
};

TEST_F(PlaySceneLoadTest, BuiltInSongsLoadToReady) {
  struct Case {
    int32_t song;
    int32_t difficulty;
    bool duet;
  };
  // Song 16 reuses song 2's chart under its own script ids, plays its music
  // and loads the first singer's eye-target model.
  for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}, Case{16, 3, false}}) {
    SCOPED_TRACE(c.song);
    ASSERT_EQ(LoadSong(c.song, c.difficulty), 1);
    EXPECT_TRUE(scene->IsReady());
    EXPECT_EQ(scene->GetLoadStep(), 0);
    EXPECT_EQ(scene->GetSongId(), c.song);
    EXPECT_EQ(scene->GetSongSource(), c.song);
    EXPECT_EQ(scene->GetSecondSinger() != nullptr, c.duet);
    EXPECT_EQ(scene->GetMusicSource(), GetSongRecord(c.song)[kSongMusic]);
    EXPECT_EQ(GetSongRecord(c.song)[kSongMusic], c.song == 16 ? 2 : c.song);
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
    // Every song's effect groups fill pool groups 0 to 2, one copy each.
    for (int32_t group = 0; group < 3; ++group) EXPECT_EQ(GetObjectPool().GetCount(group), 1) << group;
    EXPECT_EQ(GetObjectPool().GetCount(3), 0);
    if (c.song == 0) {
      // Song 0's two props hang beside the singer; its four hand items are
      // loaded and the first singer's hand bones bound.
      const stage::CPropManager& props = scene->GetPropManager();
      const char* parents[2] = {"prop_root_02", "prop_root_03"};
      for (int32_t slot : {0, 1}) {
        ASSERT_TRUE(props.IsAttached(slot)) << slot;
        EXPECT_STREQ(props.GetParent(slot)->getName(), parents[slot]);
      }
      EXPECT_FALSE(props.IsAttached(2));
      for (int32_t item = 0; item < 4; ++item) {
        ASSERT_NE(scene->GetHandItemModel(0, item), nullptr) << item;
        EXPECT_NE(scene->GetHandItemModel(0, item)->GetSceneInfo(), nullptr) << item;
      }
      EXPECT_EQ(scene->GetHandItemNode(0, 4), nullptr);
      for (int32_t hand : {0, 1}) ASSERT_NE(scene->GetHandBone(0, hand), nullptr) << hand;
    }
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
    // The song's groups and hand items go with the scene.
    EXPECT_EQ(GetObjectPool().GetCount(0), 0);
    EXPECT_EQ(scene->GetHandBone(0, 0), nullptr);
    EXPECT_EQ(scene->GetHandItemNode(0, 0), nullptr);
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
  // A menu frame: the scene's, then the UI's, which animates the window.
  const auto menuFrame = [this] {
    const int32_t result = Frame(false);
    ui::CUiContext::Update(kFrameSeconds);
    return result;
  };
  // START opens the menu's window; its frames hold the script where it
  // stopped.
  CPadState& pad = *GetPadState();
  pad.pressed = static_cast<int16_t>(1 << kPadStart);
  EXPECT_EQ(Frame(), 0);
  pad.pressed = 0;
  ASSERT_TRUE(scene->IsPaused());
  EXPECT_EQ(scene->GetPauseMenuState(), 0);
  ASSERT_TRUE(ui::CUiContext::WindowExists(kPauseWindow));
  const ui::CUiListMenu* items = ui::CUiContext::GetWindowList(kPauseWindow, 0);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetCount(), 3);
  EXPECT_STREQ(items->GetItem(2)->text, "RETURN");
  const float pausedAt = scene->GetScriptPlayer().GetCurrentTime();
  for (int32_t frame = 0; frame < 30; ++frame) EXPECT_EQ(menuFrame(), 0);
  EXPECT_TRUE(scene->IsPaused());
  EXPECT_FLOAT_EQ(scene->GetScriptPlayer().GetCurrentTime(), pausedAt);
  // START again closes the window; once it has closed the song resumes.
  pad.pressed = static_cast<int16_t>(1 << kPadStart);
  EXPECT_EQ(menuFrame(), 0);
  pad.pressed = 0;
  for (int32_t frame = 0; frame < 30 && scene->IsPaused(); ++frame) EXPECT_EQ(menuFrame(), 0);
  EXPECT_FALSE(scene->IsPaused());
  EXPECT_FALSE(ui::CUiContext::WindowExists(kPauseWindow));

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
// slot 2) with the play's sound banks as its hit-sound samples and, for a
// played song, the play condition chosen for it with its markers; the start
// shows the HUD sliding in and the teardown unloads it. A viewing session's
// end leaves the play mode's frames with the loading indicator up; an edit
// play's leave keeps the scene.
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
    // Rescue 5: five markers.
    game.SetPlayCondition(2);
    scene->ResetLoadStep();
    int32_t result = 0;
    for (int32_t call = 0; call < play_test::kMaxLoadCalls && result == 0; ++call) {
      now += play_test::kFrameNs;
      result = scene->Load(now);
      loader->Pump();
    }
    ASSERT_EQ(result, 1);
    CPlayHud* hud = scene->GetHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->IsFullLoaded(), c.full);
    EXPECT_EQ(hud->IsReducedLoaded(), !c.full);
    EXPECT_EQ(hud->GetSetNumber(2), 1551 + 2 * c.song);
    for (int32_t i = 0; i < kPlaySoundBanks; ++i) EXPECT_EQ(hud->GetHitSoundId(i), 1534 + i) << i;
    EXPECT_EQ(hud->GetHitSoundId(9), -1) << "the off choice's";
    EXPECT_EQ(scene->GetPlayCondition().active != 0, c.full);
    if (c.full) {
      EXPECT_EQ(scene->GetPlayCondition().kind, 2);
      for (int32_t marker = 0; marker < 5; ++marker) {
        EXPECT_GE(ui::GetSpriteManager().GetSpriteIndex(CPlayHud::kHudGroup, 43 + marker), 0) << marker;
      }
      EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(CPlayHud::kHudGroup, 48), 0);
    }
    scene->Restart(now);
    EXPECT_FALSE(c.full && hud->IsLive()) << "a full HUD waits for the fade";
    for (int32_t frame = 0; frame < 60; ++frame) {
      ASSERT_EQ(Frame(), 0);
      ui::GetSpriteManager().Tick(kFrameSeconds);
    }
    EXPECT_TRUE(hud->IsLive()) << "the fade is over";
    if (!c.full) {
      ASSERT_NO_FATAL_FAILURE(EndThroughThePlayMode(kPlayTheaterSingle));
    } else {
      ASSERT_NO_FATAL_FAILURE(LeaveAsEditPlay());
    }
    scene->Teardown();
    EXPECT_EQ(scene->GetHud(), nullptr);
    EXPECT_FALSE(hud->IsFullLoaded());
    EXPECT_FALSE(hud->IsReducedLoaded());
    EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(CPlayHud::kHudGroup, 28), 0) << "the score digits are gone";
  }
}

// Writes the generated data archive anew without content `id`, so that the
// disc lacks it.
void RemoveArchiveContent(const std::string& path, uint16_t id) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  platform::kit::KruIndex index;
  ASSERT_TRUE(index.parse(data, platform::kit::kruIndexSize(data, bytes.size(), bytes.size()), bytes.size()));
  discgen::KruArchiveWriter writer;
  bool found = false;
  for (uint32_t i = 0; i < index.count(); ++i) {
    const platform::kit::KruEntry entry = index.entry(i);
    if (entry.id == id) {
      found = true;
      continue;
    }
    ASSERT_TRUE(writer.add(entry.id, entry.name, bytes.substr(entry.offset, entry.size)));
  }
  ASSERT_TRUE(found) << "no content " << id;
  ASSERT_TRUE(writer.write(path));
}

bool HasChild(const Gap::Sg::igGroup* group, const Gap::Sg::igNode* child) {
  for (int i = 0; i < group->getChildCount(); ++i) {
    if (group->getChild(i) == child) return true;
  }
  return false;
}

TEST_F(PlaySceneLoadTest, HandItemsHangUnderTheHandBonesAndMissingFilesLeaveGaps) {
  // Song 43 (a duet) without its effect file and without hand item 2's
  // model: the scene still loads, that item is an empty model and the song
  // has no effect copies.
  const std::string archive = devices->host("disc0") + "/" + koru2::discgen::kDiscDataArchive;
  RemoveArchiveContent(archive, 1399);
  RemoveArchiveContent(archive, 1406);
  // The loader reads the archives' indexes when it binds them.
  loader->UnbindAll();
  ASSERT_EQ(loader->BindArchives(), 1);
  ASSERT_EQ(LoadSong(43, 1), 1);
  ASSERT_NE(scene->GetSecondSinger(), nullptr);
  for (int32_t group = 0; group < 3; ++group) EXPECT_EQ(GetObjectPool().GetCount(group), 0) << group;
  for (int32_t item : {0, 1, 3}) {
    EXPECT_NE(scene->GetHandItemModel(0, item)->GetSceneInfo(), nullptr) << item;
    EXPECT_NE(scene->GetHandItemNode(1, item), nullptr) << "the second singer's clone of " << item;
  }
  EXPECT_EQ(scene->GetHandItemModel(0, 2)->GetSceneInfo(), nullptr);
  EXPECT_EQ(scene->GetHandItemNode(1, 2), nullptr);

  // Item 3 in the first singer's right hand, then back out.
  const CPlayScene::BoneRef right = scene->GetHandBone(0, 1);
  const CPlayScene::BoneRef left = scene->GetHandBone(0, 0);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_STREQ(right->getName(), "R_hand");
  const int leftChildren = left->getChildCount();
  scene->SetHandItem(0, 1, 3);
  EXPECT_EQ(scene->GetHandItem(0, 1), 3);
  EXPECT_TRUE(HasChild(right.get(), scene->GetHandItemNode(0, 3).get()));
  EXPECT_FALSE(HasChild(left.get(), scene->GetHandItemNode(0, 3).get()));
  scene->SetHandItem(0, 1, -1);
  EXPECT_EQ(scene->GetHandItem(0, 1), -1);
  EXPECT_FALSE(HasChild(right.get(), scene->GetHandItemNode(0, 3).get()));
  // The second singer holds its own clone.
  const CPlayScene::BoneRef secondLeft = scene->GetHandBone(1, 0);
  ASSERT_NE(secondLeft, nullptr);
  scene->SetHandItem(1, 0, 1);
  EXPECT_TRUE(HasChild(secondLeft.get(), scene->GetHandItemNode(1, 1).get()));
  EXPECT_FALSE(HasChild(left.get(), scene->GetHandItemNode(0, 1).get()));
  // The missing item is held as a choice but hangs nothing.
  const int children = secondLeft->getChildCount();
  scene->SetHandItem(1, 0, 2);
  EXPECT_EQ(scene->GetHandItem(1, 0), 2);
  EXPECT_EQ(secondLeft->getChildCount(), children - 1);

  // Song 43 closes with item 0 in the first singer's left hand.
  scene->SetResultHandItems(43);
  EXPECT_EQ(scene->GetHandItem(0, 0), 0);
  EXPECT_TRUE(HasChild(left.get(), scene->GetHandItemNode(0, 0).get()));
  // A few frames of play, then the teardown empties every hand.
  scene->Restart(now);
  EXPECT_FALSE(HasChild(left.get(), scene->GetHandItemNode(0, 0).get()));
  for (int32_t frame = 0; frame < 10; ++frame) EXPECT_EQ(Frame(), 0);
  scene->SetHandItem(0, 0, 1);
  scene->Teardown();
  EXPECT_EQ(left->getChildCount(), leftChildren);
  for (int32_t singer : {0, 1}) {
    for (int32_t hand : {0, 1}) EXPECT_EQ(scene->GetHandItem(singer, hand), -1);
  }
}

}  // namespace
}  // namespace play
