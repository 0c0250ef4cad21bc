// The edit tool menu: its two lists (with and without the MP3 timing item)
// and the step every item leads to, the reopening at the item decided
// last, and its ways out: back to the main screen (through the resource
// loader when the stage must be refreshed), back to the setup screen and
// out of edit mode, each through its confirmation.
#include "game/edit/screens/EditToolMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/screens/ToolMenuFixture.h"

namespace {

using Session = CKruEditSession;

class EditToolMenuTest : public edit_test::ToolMenuFixture {
 protected:
  bool Installed(Session::Handler first, Session::Handler second) const {
    return session->handlerCount == (second != nullptr ? 2 : 1) && session->handlers[0] == first &&
           session->handlers[1] == second;
  }
};

// Each item's row in the list of an MP3 song and in that of a game or
// extra-content song (-1: absent), and the step it leads to.
struct ItemCase {
  int32_t item;
  int32_t mp3Row;
  int32_t songRow;
  int32_t step;
};
constexpr ItemCase kItemCases[] = {
    {edit::kItemSave, 0, 0, edit::kToolSavePage},
    {edit::kItemSetup, 1, 1, edit::kToolSetupPages},
    {edit::kItemMp3Timing, 2, -1, edit::kToolMp3Timing},
    {edit::kItemProportions, 3, 2, edit::kToolProportions},
    {edit::kItemNotePattern, 4, 3, edit::kToolNotePattern},
    {edit::kItemMouth, 5, 4, edit::kToolMouth},
    {edit::kItemDeletion, 6, 5, edit::kToolDeletion},
    {edit::kItemBackToEdit, 7, 6, edit::kToolClosing},
    {edit::kItemBackToSetup, 8, 7, edit::kToolConfirmBackToSetup},
    {edit::kItemLeave, 9, 8, edit::kToolClosing},
};

TEST(EditToolMenuItems, WithoutTheMp3ItemEveryLaterItemMovesUpAndKeepsItsStep) {
  EXPECT_EQ(edit::ToolItemCount(Session::kSongUserMp3), 10);
  for (int32_t source : {Session::kSongGame, Session::kSongExtra}) EXPECT_EQ(edit::ToolItemCount(source), 9);
  for (const ItemCase& c : kItemCases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(edit::ToolItemAt(Session::kSongUserMp3, c.mp3Row), c.item);
    if (c.songRow >= 0) {
      EXPECT_EQ(edit::ToolItemAt(Session::kSongGame, c.songRow), c.item);
      EXPECT_EQ(edit::ToolItemAt(Session::kSongExtra, c.songRow), c.item);
    }
    EXPECT_EQ(edit::ToolItemStep(c.item), c.step);
  }
  EXPECT_EQ(edit::ToolItemAt(Session::kSongGame, 9), -1);
  EXPECT_EQ(edit::ToolItemAt(Session::kSongUserMp3, -1), -1);
}

// The shown list decides into each page's step for both song kinds (the
// page itself starts in the frame after).
TEST_F(EditToolMenuTest, EachDecidedRowOpensItsItemsPage) {
  struct Source {
    int32_t songSource;
    int32_t rows;
  };
  for (const Source source : {Source{Session::kSongUserMp3, 10}, Source{Session::kSongGame, 9}}) {
    for (const ItemCase& c : kItemCases) {
      const int32_t row = source.songSource == Session::kSongUserMp3 ? c.mp3Row : c.songRow;
      if (row < 0 || c.step == edit::kToolClosing) continue;
      SCOPED_TRACE(testing::Message() << "source " << source.songSource << ", item " << c.item);
      session->songSource = source.songSource;
      OpenMenu();
      ASSERT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetCount(), source.rows);
      EXPECT_STREQ(ui::CUiContext::GetWindowList(0, 0)->GetItem(row)->text,
                   edit::GetEditText(edit::ToolItemText(c.item)));
      Decide(row);
      ASSERT_TRUE(MenuUntil([this] { return session->screenStep != edit::kToolClosingToPage; }));
      EXPECT_EQ(session->screenStep, c.step);
      EXPECT_EQ(session->screenTarget, -2);
      EXPECT_EQ(session->toolMemory, row);
      EXPECT_FALSE(ui::CUiContext::WindowExists(0));
      EXPECT_EQ(session->currentScreen, 2) << "the setup pages run in modify mode";
      EXPECT_EQ(session->fromToolMenu, 1);
    }
  }
}

TEST_F(EditToolMenuTest, TheMenuOpensAgainAtTheItemDecidedLast) {
  session->songSource = Session::kSongGame;
  OpenMenu();
  EXPECT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetSelected(), 0) << "the first item at first";
  Decide(2);  // singer proportions
  ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolProportions; }));
  // Cancel the option page: the menu comes back at its row.
  ASSERT_TRUE(MenuUntil([this] { return session->screenTarget == 0; }));
  MenuFrame();
  MenuFrame({kPadCross});
  ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolChoose; }));
  EXPECT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetSelected(), 2);
}

TEST_F(EditToolMenuTest, BackToTheMainScreenPassesThroughTheLoaderOnlyWhenTheStageMustBeRefreshed) {
  struct Case {
    bool refresh;
    bool cancel;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << c.refresh << c.cancel);
    session->songSource = Session::kSongGame;
    session->ClearHandlers();
    session->resumeMenu = Session::kResumeNotes;
    if (c.refresh) {
      edit->SetRefresh();
    } else {
      edit->ClearRefresh();
    }
    OpenMenu();
    if (c.cancel) {
      MenuFrame({kPadCross});
    } else {
      Decide(6);
    }
    ASSERT_TRUE(MenuUntil([this] { return session->handlerCount != 0; }));
    EXPECT_EQ(session->resumeMenu, Session::kResumeGrid);
    EXPECT_EQ(session->toolChoice, -1);
    if (c.refresh) {
      EXPECT_TRUE(Installed(&Session::EditResourceLoader, nullptr));
      EXPECT_EQ(session->screenTarget, -5);
    } else {
      EXPECT_TRUE(Installed(&Session::EditMainScreen, &Session::HandleWindowInput));
      EXPECT_EQ(session->screenStep, 0);
    }
    EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  }
}

// Leaving and going back to the setup screen each ask first; no opens the
// menu again at the item, yes fades to white and hands over.
TEST_F(EditToolMenuTest, LeavingAndGoingBackToTheSetupAskFirst) {
  struct Case {
    int32_t row;  // in a game song's list
    int32_t label;
  };
  for (const Case c : {Case{8, edit::kEditTextConfirmLeave0}, Case{7, edit::kEditTextConfirmBackToSetup0}}) {
    SCOPED_TRACE(c.row);
    session->songSource = Session::kSongGame;
    session->exitCode = Session::kExitNone;
    session->ClearHandlers();
    OpenMenu();
    Decide(c.row);
    // The question: its window, dimmed screen; CROSS says no.
    ASSERT_TRUE(MenuUntil([this] { return session->screenTarget == 0 && !ui::CUiContext::IsWindowAnimating(0); }));
    ASSERT_NE(ui::CUiContext::GetWindowList(0, 0), nullptr);
    EXPECT_STREQ(ui::CUiContext::GetWindowList(0, 0)->GetItem(1)->text, edit::GetEditText(c.label));
    EXPECT_EQ(ui::CUiContext::IsDimmed(), 1);
    MenuFrame({kPadCross});
    ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolChoose; }));
    EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
    EXPECT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetSelected(), c.row);
    MenuFrame();
    Decide(c.row);
    ASSERT_TRUE(MenuUntil([this] { return session->screenTarget == 0 && !ui::CUiContext::IsWindowAnimating(0); }));
    MenuFrame({kPadCircle});
    ASSERT_TRUE(MenuUntil([this] { return ui::GetSpriteManager().IsFading() != 0; }));
    ASSERT_TRUE(MenuUntil([this] { return session->exitCode != 0 || session->handlerCount != 0; }));
    if (c.row == 8) {
      EXPECT_EQ(session->exitCode, Session::kExitToHub);
      EXPECT_EQ(session->handlerCount, 0);
    } else {
      EXPECT_EQ(session->exitCode, Session::kExitNone);
      EXPECT_TRUE(Installed(&Session::EditSetupScreen, &Session::HandleWindowInput));
      EXPECT_EQ(session->screenStep, 0);
      EXPECT_EQ(session->currentScreen, 0) << "the setup pages leave modify mode";
      EXPECT_EQ(session->songSource, Session::kSongGame);
      EXPECT_EQ(session->fromToolMenu, 0);
    }
    ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
  }
}

// START on the grid: the grid closes, then the menu replaces the main
// screen in the handler list, over the background picture.
TEST_F(EditToolMenuTest, TheGridHandsOverToTheMenuOnceClosed) {
  session->screenStep = kMainClose;
  session->screenTarget = kMainToToolMenu;
  session->toolMemory = 3;
  ui::GetSpriteManager().CreateSprite(Session::kSpriteGroup, 0, 0, 0, 0, 0.0f, 0.0f, 1.0f);
  ui::GetSpriteManager().SetVisible(Session::kSpriteGroup, 0, 0);
  for (int32_t frame = 0; frame < 60 && session->handlerCount == 0; ++frame) {
    session->EditMainScreen();
    ui::GetSpriteManager().Update(kFrame);
  }
  EXPECT_TRUE(Installed(&Session::EditToolMenu, &Session::HandleWindowInput));
  EXPECT_EQ(session->screenStep, edit::kToolOpen);
  EXPECT_EQ(session->toolMemory, -1);
  EXPECT_EQ(session->stopHandlers, 1);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(Session::kSpriteGroup, 0), 1);
}

// The note pattern item warns first that every note will go; no opens the
// menu again at the item and asks for nothing.
TEST_F(EditToolMenuTest, DecliningTheNotePatternWarningKeepsTheEdit) {
  session->songSource = Session::kSongGame;
  edit->ClearRefresh();
  OpenMenu();
  Decide(3);
  ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolNotePattern; }));
  ASSERT_TRUE(MenuUntil([this] { return session->messageStep == 2; })) << "the warning waits for an answer";
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 1);
  MenuFrame({kPadCross});
  ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolChoose; }));
  EXPECT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetSelected(), 3);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  EXPECT_EQ(session->patternPageActive, 0);
  EXPECT_EQ(session->reloadPending, 0);
  EXPECT_FALSE(edit->NeedsRefresh());
}

// Yes to the warning runs the note pattern page; the pattern decided there
// is written on the way back to the main screen, through the loader.
TEST_F(EditToolMenuTest, ADecidedNotePatternAsksTheLoaderToWriteIt) {
  session->songSource = Session::kSongGame;
  edit->ClearRefresh();
  OpenMenu();
  Decide(3);
  ASSERT_TRUE(MenuUntil([this] { return session->messageStep == 2; }));
  MenuFrame({kPadCircle});
  ASSERT_TRUE(MenuUntil([this] { return session->patternPageActive == 1; }));
  MenuFrame();
  MenuFrame();
  MenuFrame({kPadCircle});
  ASSERT_TRUE(MenuUntil([this] { return session->screenStep == edit::kToolChoose; }));
  EXPECT_EQ(session->patternPageActive, 0);
  EXPECT_EQ(session->reloadPending, 1);
  EXPECT_TRUE(edit->NeedsRefresh());
  MenuFrame();
  Decide(6);  // back to editing
  ASSERT_TRUE(MenuUntil([this] { return session->handlerCount != 0; }));
  EXPECT_TRUE(Installed(&Session::EditResourceLoader, nullptr));
}

// Without room in the game pool for its list the menu does not open: the
// grid comes back; a page likewise gives way to the menu.
TEST_F(EditToolMenuTest, AFullGamePoolSendsTheMenuBackToTheGridAndAPageBackToTheMenu) {
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4})
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  session->screenStep = edit::kToolOpen;
  MenuFrame();
  MenuFrame();
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  EXPECT_TRUE(Installed(&Session::EditMainScreen, &Session::HandleWindowInput) ||
              Installed(&Session::EditResourceLoader, nullptr));
  session->screenTarget = -2;
  int32_t answer = 0;
  FrameOf([&] { answer = session->RunMouthMovementPage(); });
  EXPECT_EQ(answer, 1);
  session->screenTarget = -2;
  FrameOf([&] { answer = session->RunProportionsPage(); });
  EXPECT_EQ(answer, 1);
  session->setupPageStep = 0;
  FrameOf([&] { answer = session->RunSetupPagesPage(); });
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  for (void* block : blocks) FreeToGamePool(block);
}

}  // namespace
