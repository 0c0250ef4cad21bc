// The result menu's help-item window in the play scene: choice 0 opens it
// with the owned counts, a decided item becomes the scene's play
// condition, and a retry uses one of its stock, counts the use and shows
// its markers; a window the UI context refuses leads back to the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/UnlockKinds.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowHelp.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"

namespace play {
namespace {

constexpr int32_t kHelpWindow = Window::CWindowHelp::kWindowId;
// Marker i is sprite 43 + i of the HUD group, so the ten checked below are 43 to 52.
constexpr int32_t kFirstMarker = 43;

class PlaySceneHelpWindowTest : public play_test::PlaySceneSongEndFixture {
 protected:
  void SetUp() override {
    PlaySceneSongEndFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for here.
    if (HasFatalFailure()) return;
    save.SetPlayCounter(0);
    for (int32_t item = 0; item < Window::CWindowHelp::kLineCount; ++item) Stock(item) = 4;
    // A stock unlike the other items' 4 shows that the list's text and the later decrement belong
    // to item 2.
    Stock(2) = 7;
  }
  void TearDown() override {
    // The choice is kept in the global game data as well as in the scene, so it is cleared here
    // lest it reach the next test.
    GetGameData().SetPlayCondition(-1);
    PlaySceneSongEndFixture::TearDown();
  }
  // Gives a writable reference to the item's one-byte count inside the save, at the kind's byte
  // offset plus the item. The item isn't range checked.
  int8_t& Stock(int32_t item) {
    const UnlockKindLayout& layout = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
    return reinterpret_cast<int8_t*>(&save)[layout.counts + item];
  }
  // A failed song to the result menu, then choice 0 to the open window.
  void RunToOpenWindow() {
    // The assertions in this helper end only the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    EndSong(kPlaySong);
    ASSERT_GE(RunUntil([&] { return scene->GetResultState() == 26 && hud.GetResultState() == 6; }), 0);
    Frame(kPadLeft);
    ASSERT_EQ(hud.GetMenuSelection(), 0);
    Frame(kPadCircle);
    ASSERT_GE(RunUntil([] { return ui::CUiContext::GetWindowState(kHelpWindow) == ui::kWindowOpen; }), 0);
  }
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kHelpWindow, 0); }
  bool MarkerShown(int32_t i) const { return sprites.GetSpriteIndex(CPlayHud::kHudGroup, kFirstMarker + i) >= 0; }

  CKruSaveData& save = GetGameData().GetSaveData();
};

TEST_F(PlaySceneHelpWindowTest, ADecidedItemBecomesThePlayConditionAndARetryUsesOneOfItsStock) {
  ASSERT_NO_FATAL_FAILURE(RunToOpenWindow());
  EXPECT_EQ(scene->GetResultState(), 28);
  ASSERT_EQ(List()->GetCount(), 6);
  // The count is a two-character field from column 25 of the line, padded on the left: 7 reads as
  // " 7".
  EXPECT_EQ(std::string(List()->GetItem(2)->text).substr(25), " 7");
  EXPECT_FALSE(scene->GetPlayCondition().active) << "state 25 cleared it";

  List()->SetSelected(2);
  Frame(kPadCircle);
  EXPECT_EQ(GetGameData().GetPlayCondition(), 2);
  EXPECT_TRUE(scene->GetPlayCondition().active);
  EXPECT_EQ(scene->GetPlayCondition().kind, 2);
  // Taken before the retry, to be compared with the markers once the song runs again.
  const int32_t uses = scene->GetPlayCondition().usesLeft;
  EXPECT_GT(uses, 0);
  EXPECT_NE(List()->GetItem(2)->flags & Window::kIconMark, 0u);

  Frame(kPadCross);
  EXPECT_EQ(scene->GetResultState(), 29);
  ASSERT_GE(RunToState(26), 0);
  EXPECT_FALSE(ui::CUiContext::WindowExists(kHelpWindow));
  EXPECT_TRUE(scene->GetPlayCondition().active) << "the choice outlives the window";

  // Retry.
  ASSERT_GE(RunUntil([&] { return hud.GetResultState() == 6; }), 0);
  // The menu comes back on choice 0, so one Right reaches choice 1; on a fresh menu, which starts
  // on 1, the same press gives 2.
  Frame(kPadRight);
  ASSERT_EQ(hud.GetMenuSelection(), 1);
  Frame(kPadCircle);
  ASSERT_GE(RunUntil([&] { return !scene->IsSongEnded(); }), 0);
  // Only the retry spends stock: item 2 goes from 7 to 6 while item 0 keeps its 4.
  EXPECT_EQ(Stock(2), 6);
  EXPECT_EQ(Stock(0), 4);
  EXPECT_EQ(save.GetPlayCounter(), 1u);
  EXPECT_TRUE(scene->GetPlayCondition().active);
  // One marker for each use left, without gaps: with 3 uses, sprites 43 to 45 exist and 46 to 52
  // don't.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(MarkerShown(i), i < uses) << i;
}

TEST_F(PlaySceneHelpWindowTest, DecidingTheChosenItemAgainClearsTheCondition) {
  ASSERT_NO_FATAL_FAILURE(RunToOpenWindow());
  List()->SetSelected(4);
  Frame(kPadCircle);
  ASSERT_TRUE(scene->GetPlayCondition().active);
  // The selection hasn't moved, so this second press decides item 4 again and takes the choice
  // back to -1.
  Frame(kPadCircle);
  EXPECT_EQ(GetGameData().GetPlayCondition(), -1);
  EXPECT_FALSE(scene->GetPlayCondition().active);
  Frame(kPadCross);
  ASSERT_GE(RunToState(26), 0);
  ASSERT_GE(RunUntil([&] { return hud.GetResultState() == 6; }), 0);
  Frame(kPadRight);
  Frame(kPadCircle);
  ASSERT_GE(RunUntil([&] { return !scene->IsSongEnded(); }), 0);
  EXPECT_EQ(Stock(4), 4) << "no condition, no stock used";
  EXPECT_EQ(save.GetPlayCounter(), 0u);
}

// Both window slots taken: the help-item window is refused and the menu
// comes back without touching the other windows.
TEST_F(PlaySceneHelpWindowTest, ARefusedWindowLeadsBackToTheMenu) {
  EndSong(kPlaySong);
  ASSERT_GE(RunUntil([&] { return scene->GetResultState() == 26 && hud.GetResultState() == 6; }), 0);
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(7, 1, ui::kWindowList, 0, 0.0f, 0.0f, 8.0f, 2.0f), 1);
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(8, 1, ui::kWindowList, 0, 0.0f, 0.0f, 8.0f, 2.0f), 1);
  Frame(kPadLeft);
  Frame(kPadCircle);
  // State 28 is reached even though no window opens, and the way back to 26 needs no button.
  ASSERT_GE(RunToState(28), 0);
  ASSERT_GE(RunToState(26), 0);
  EXPECT_TRUE(ui::CUiContext::WindowExists(7));
  EXPECT_TRUE(ui::CUiContext::WindowExists(8));
  // An empty list shows that the help items weren't filled into a window that was already there.
  EXPECT_EQ(ui::CUiContext::GetWindowList(7, 0)->GetCount(), 0);
  EXPECT_EQ(scene->GetResultChoice(), -1);
  // The windows belong to the shared UI context rather than to this scene, so the test deletes the
  // two it made.
  ui::CUiContext::DeleteWindow(7);
  ui::CUiContext::DeleteWindow(8);
}

}  // namespace
}  // namespace play
