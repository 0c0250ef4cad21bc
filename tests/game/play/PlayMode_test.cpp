// The play mode's steps: where no scene can be had, an edit play type ends
// at once and hands over to edit mode; around a scene without a song (its
// HUD loaded), the start from the intro card or without it, the step into
// the song's frames, and the leave.
#include "game/play/PlayMode.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/main/BootMode.h"
#include "game/app/save/CKruSaveData.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "tests/game/play/EditPlayCase.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"
#include "tests/game/ui/GeneratedUiSets.h"

namespace {

TEST(PlayModeTest, AnEditPlayWithoutTheEditSessionsSceneEndsAtOnce) {
  for (int32_t type = kPlayEditTest; type <= kPlayEditToEnd; ++type) {
    SCOPED_TRACE(type);
    GetGameData().Reset();
    GetGameData().SetPlayType(type);
    ModeRecord record = {};
    record.active = 1;
    record.function = &play::PlayMode;
    play::PlayMode(&record);
    EXPECT_EQ(record.step, play::kPlayCreate);
    testing::internal::CaptureStderr();
    play::PlayMode(&record);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no play scene"), std::string::npos);
    EXPECT_EQ(record.phase, kModeLeave);
    play::PlayMode(&record);
    EXPECT_EQ(play::GetPlayModeState().scene, nullptr);
    EXPECT_EQ(record.function, &EditModeEntry);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.step, 0);
  }
  GetGameData().Reset();
}

// The UI's parts set (the corner marker's), the loading indicator's set
// and the demo banner's set join the HUD's on the disc; the indicator is
// ready and the banner made hidden, as the boot and the demo's load leave
// them. The play mode runs on the fixture's scene, which the test owns: no
// case leaves through the teardown that would free it.
class PlayModeSceneTest : public play_test::PlaySceneSongEndFixture {
 protected:
  static constexpr int32_t kUiPartsSet = 23;
  static constexpr int32_t kBannerSet = 1655;
  static constexpr int32_t kBannerGroup = 1;
  static constexpr int32_t kBannerSprite = 6;

  void MountSets() override {
    ui_test::MountGeneratedSets(
        devices, {1547, 1549, play_test::kSong0Set, 1647, 1649, 1651, kUiPartsSet, ui::kLoadingSetNumber, kBannerSet});
  }
  void SetUp() override {
    indicator = ui::CLoadingIndicator();
    play::GetPlayModeState() = {};
    PlaySceneSongEndFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(LoadSet(ui::kUiOwnLayer, 1, kUiPartsSet));
    ASSERT_TRUE(LoadSet(kBannerGroup, 2, kBannerSet));
    ASSERT_GE(sprites.CreateSprite(kBannerGroup, 2, kBannerSprite, 0, 0, 64.0f, 253.0f, 1.0f), 0);
    sprites.SetVisible(kBannerGroup, kBannerSprite, 0);
    for (int32_t call = 0; call < 100 && !indicator.Init(); ++call) loader->Pump();
    ASSERT_TRUE(indicator.IsInitialised());
    play::GetPlayModeState().scene = scene.get();
  }
  void TearDown() override {
    indicator.Hide();
    indicator = ui::CLoadingIndicator();
    play::GetPlayModeState() = {};
    GetGameData().SetEditData(nullptr);
    PlaySceneSongEndFixture::TearDown();
  }

  bool LoadSet(int32_t group, int32_t slot, int32_t number) {
    for (int32_t call = 0; call < 100; ++call) {
      if (sprites.LoadSpriteSet(group, slot, number) != 0) return sprites.GetSetSlot(group, slot) != ui::kFreeSetSlot;
      loader->Pump();
    }
    return false;
  }
  // One call of the mode at `phase` and `step`, as its record is then.
  ModeRecord Step(int32_t phase, int32_t step) {
    ModeRecord record = {};
    record.function = &play::PlayMode;
    record.active = 1;
    record.phase = static_cast<uint8_t>(phase);
    record.step = step;
    now += kFrameNs;
    record.absoluteTime = static_cast<uint64_t>(now);
    record.frameTime = kFrameSeconds;
    play::PlayMode(&record);
    return record;
  }
  static bool CornerMarkerShown() {
    return ui::CUiContext::FindHandleSprite(ui::kUiOwnLayer, ui::kCornerMarkerHandle) >= 0;
  }
  bool BannerShown() const {
    ui::SpriteRecord record;
    sprites.GetSpriteRecord(kBannerGroup, kBannerSprite, record);
    return sprites.IsVisible(kBannerGroup, kBannerSprite) != 0 && record.color[3] == 255;
  }
  static uint8_t& ConditionStock(CKruSaveData& save, int32_t kind) {
    const UnlockKindLayout& layout = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
    return reinterpret_cast<uint8_t*>(&save)[layout.counts + kind];
  }

  ui::CLoadingIndicator& indicator = ui::GetLoadingIndicator();
};

// The step into the song's frames shows the demo's banner for the demo and
// the corner marker for viewing sessions, the demo, and an edit play whose
// edit has its marker flag at 0; sessions without the intro card start
// from step 15, the others from the card's close, and the loading
// indicator is gone when the song starts.
TEST_F(PlayModeSceneTest, TheSongStartsWithTheDemoBannerAndTheCornerMarkerWhereTheyBelong) {
  struct Case {
    int32_t playType;
    int32_t editFlag;  // -1: no edit data
    bool banner;
    bool marker;
  };
  const Case cases[] = {
      {kPlaySong, -1, false, false},      {kPlayWatchVideo, -1, false, true},  {kPlayTheaterSingle, -1, false, true},
      {kPlayDemo, -1, true, true},        {kPlayEditTest, 0, false, true},     {kPlayEditTest, 1, false, false},
      {kPlayEditNoIntro, 0, false, true}, {kPlayEditNoIntro, 1, false, false},
  };
  auto edit = std::make_unique<CKruEditData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.playType << " flag " << c.editFlag);
    play_test::UsePlayTypeAndEdit(c.playType, c.editFlag, *edit);
    ui::CUiContext::HideCornerMarker();
    sprites.SetVisible(kBannerGroup, kBannerSprite, 0);
    play::GetPlayModeState().lastResult = 7;
    // The card hides the indicator when it comes up; without a card the
    // start hides it.
    const bool card = play::HasIntroCard(c.playType);
    if (!card) indicator.Show(0);
    const ModeRecord record = Step(kModeEnter, card ? play::kPlayIntroClosing : play::kPlayShowIntro);
    EXPECT_EQ(record.phase, kModeRun);
    EXPECT_EQ(record.step, play::kPlayReady);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(play::GetPlayModeState().lastResult, 0);
    EXPECT_EQ(BannerShown(), c.banner);
    EXPECT_EQ(CornerMarkerShown(), c.marker);
  }
}

// The leave hides the corner marker where it was shown; the demo also hides
// the loading indicator that the end of its frames showed, and goes to the
// title when a key ended it, to the boot otherwise.
TEST_F(PlayModeSceneTest, LeavingHidesTheCornerMarkerAndTheDemoHidesTheLoadingIndicator) {
  struct Case {
    int32_t playType;
    int32_t lastResult;
    ModeFunction successor;
    bool indicatorShown;
  };
  const Case cases[] = {
      {kPlayDemo, play::kDemoEndedByKey, &InstallScene, false},
      {kPlayDemo, 1, &BootMode, false},
      {kPlayWatchVideo, 1, &MyRoomScene, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.playType << " result " << c.lastResult);
    GetGameData().SetPlayType(c.playType);
    ui::CUiContext::ShowCornerMarker();
    indicator.Show(0);
    // No scene: the leave has nothing to tear down.
    play::GetPlayModeState().scene = nullptr;
    play::GetPlayModeState().lastResult = c.lastResult;
    const ModeRecord record = Step(kModeLeave, 0);
    EXPECT_EQ(record.function, c.successor);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_FALSE(CornerMarkerShown());
    EXPECT_EQ(indicator.IsShown(), c.indicatorShown);
    indicator.Hide();
  }
}

// CIRCLE on the card starts the song: a chosen play condition uses up one of
// the save's stock of its kind and counts one condition use; without one
// the save stays as it was.
TEST_F(PlayModeSceneTest, StartingFromTheIntroCardSpendsTheChosenCondition) {
  constexpr int32_t kKind = 2;
  CKruSaveData& save = GetGameData().GetSaveData();
  for (const int32_t condition : {-1, kKind}) {
    SCOPED_TRACE(condition);
    GetGameData().SetPlayType(kPlaySong);
    ConditionStock(save, kKind) = 4;
    save.SetPlayCounter(0);
    scene->SetPlayCondition(condition);
    const ModeRecord record = Step(kModeEnter, play::kPlayIntroClosing);
    ASSERT_EQ(record.phase, kModeRun);
    const bool spent = condition >= 0;
    EXPECT_EQ(save.GetOwnedCount(UnlockKind::kSixKind, kKind), spent ? 3 : 4);
    EXPECT_EQ(save.GetPlayCounter(), spent ? 1u : 0u);
    EXPECT_EQ(scene->GetGauge(), 127) << "the scene has started over";
  }
}

// CROSS on the card leaves without playing: nothing of the condition is
// spent, and below the edit play types the loading indicator comes up.
TEST_F(PlayModeSceneTest, BackingOutOfTheIntroCardSpendsNothingAndShowsTheLoadingIndicatorBelowEditPlay) {
  CKruSaveData& save = GetGameData().GetSaveData();
  for (const int32_t type : {kPlaySong, kPlayWatchVideo, kPlayEditTest}) {
    SCOPED_TRACE(type);
    GetGameData().SetPlayType(type);
    ConditionStock(save, 0) = 4;
    scene->SetPlayCondition(0);
    play::GetPlayModeState().quit = 1;
    const ModeRecord record = Step(kModeEnter, play::kPlayIntroClosing);
    EXPECT_EQ(record.phase, kModeLeave);
    EXPECT_EQ(play::GetPlayModeState().quit, 0);
    EXPECT_EQ(indicator.IsShown(), type < kPlayEditTest);
    EXPECT_EQ(save.GetOwnedCount(UnlockKind::kSixKind, 0), 4);
    indicator.Hide();
  }
}

}  // namespace
