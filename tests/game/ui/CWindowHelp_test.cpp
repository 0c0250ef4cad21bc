// The help-item window (lines with the owned counts, the toggled choice,
// items locked or used up) and the confirmation window (its kinds and
// steps, and a window the UI context refuses).
#include "game/ui/CWindowHelp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/app/save/UnlockKinds.h"
#include "game/ui/CWindowCheck.h"
#include "game/ui/HelpItemNames.h"
#include "game/ui/UiWindowInput.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace Window {
namespace {

class HelpWindowTest : public ui_test::ListWindowFixture {
 protected:
  // Returns a reference into the bytes of the live save record, at the kind's count offset plus
  // the item, so assigning to it changes the save. The item is not range-checked, and the signed
  // byte holds counts up to 127.
  static int8_t& Stock(int32_t item) {
    const UnlockKindLayout& layout = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
    return reinterpret_cast<int8_t*>(&GetGameData().GetSaveData())[layout.counts + item];
  }
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(CWindowHelp::kWindowId, 0); }
  // Takes the last two bytes, so the line must have at least two; the empty string given for an
  // index without a line must not be passed.
  static std::string Count(const char* line) { return std::string(line + std::strlen(line) - 2); }
  // Decides row `row` of the open window.
  static int32_t Decide(CWindowHelp& window, int32_t row) {
    List()->SetSelected(row);
    Press({kPadCircle});
    const int32_t result = window.Update();
    Press({});
    return result;
  }
  static uint32_t MarkedRows() {
    // One bit per row lets one comparison show both where the mark is and that no other row has
    // it: a mark on row 4 alone gives 16.
    uint32_t rows = 0;
    for (int32_t r = 0; r < List()->GetCount(); ++r) {
      if ((List()->GetItem(r)->flags & kIconMark) != 0) rows |= 1u << r;
    }
    return rows;
  }
};

TEST_F(HelpWindowTest, LinesShowTheNameAndTheCountInTwoDigits) {
  // The three counts cover two digits, one digit padded with a space, and zero, which is still
  // printed.
  Stock(0) = 12;
  Stock(1) = 5;
  Stock(2) = 0;
  CWindowHelp window;
  ASSERT_EQ(window.OpenWithCounts(0), 1);
  EXPECT_EQ(Count(CWindowHelp::GetLine(0)), "12");
  EXPECT_EQ(Count(CWindowHelp::GetLine(1)), " 5");
  EXPECT_EQ(Count(CWindowHelp::GetLine(2)), " 0");
  for (int32_t n = 0; n < CWindowHelp::kLineCount; ++n) {
    SCOPED_TRACE(n);
    const char* line = CWindowHelp::GetLine(n);
    EXPECT_EQ(std::strlen(line), 27u) << "23 bytes of name, a two-byte sign, two digits";
    // The name is compared over its own length. Bytes after it up to offset 23 belong to the name
    // field, which puts the sign at offset 23 and the count at offset 25.
    EXPECT_EQ(std::string(line, std::strlen(GetHelpItemName(n))), GetHelpItemName(n));
    EXPECT_EQ(std::string(line + 23, 2), "\x81\x7e");
    EXPECT_STREQ(List()->GetItem(n)->text, line);
  }
  EXPECT_STREQ(CWindowHelp::GetLine(6), "");
  const ui::UiWindow& ui = *ui::CUiContext::FindWindow(CWindowHelp::kWindowId);
  EXPECT_EQ(ui.x, 7);
  EXPECT_EQ(ui.y, 82);
  EXPECT_EQ(window.IsMarkEnabled(), 1);
}

TEST_F(HelpWindowTest, DecidingTogglesThePlayConditionAndMovesTheMark) {
  for (int32_t n = 0; n < kHelpItemCount; ++n) Stock(n) = 3;
  GetGameData().SetPlayCondition(4);
  CWindowHelp window;
  ASSERT_EQ(window.OpenWithCounts(0), 1);
  EXPECT_EQ(MarkedRows(), 1u << 4) << "the chosen item carries the mark";
  ShowOpen(CWindowHelp::kWindowId);

  struct Step {
    int32_t row;
    int32_t condition;
    uint32_t marked;
  };
  // The steps build on each other. Deciding the chosen row 4 clears the choice to -1 and removes
  // the mark; row 2 sets it, row 5 moves it, and row 5 again clears it.
  const Step steps[] = {{4, -1, 0}, {2, 2, 1u << 2}, {5, 5, 1u << 5}, {5, -1, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.row);
    EXPECT_EQ(Decide(window, s.row), ui::kWindowDecide);
    EXPECT_EQ(GetGameData().GetPlayCondition(), s.condition);
    EXPECT_EQ(MarkedRows(), s.marked);
  }
}

TEST_F(HelpWindowTest, AnItemUsedUpIsRefusedAndALockedOneShowsThePlaceholder) {
  for (int32_t n = 0; n < kHelpItemCount; ++n) Stock(n) = 2;
  // Row 1 has no stock, while row 3 keeps two and is locked on the next line, so its refusal
  // cannot come from the count.
  Stock(1) = 0;
  GetGameData().GetSaveData().SetUnlockB(UnlockKind::kSixKind, 3, 0);
  GetGameData().SetPlayCondition(0);
  CWindowHelp window;
  ASSERT_EQ(window.OpenWithCounts(0), 1);
  ShowOpen(CWindowHelp::kWindowId);
  EXPECT_STREQ(List()->GetItem(3)->text, kUnavailableLabel);
  EXPECT_EQ(List()->GetItem(3)->decideAllowed, 0);
  EXPECT_EQ(List()->GetItem(1)->decideAllowed, 0);
  EXPECT_EQ(List()->GetItem(2)->decideAllowed, 1);

  for (int32_t row : {1, 3}) {
    SCOPED_TRACE(row);
    List()->SetSelected(row);
    // The buttons are passed as a bit mask, so the sound of a refused decision is read before a
    // press goes through the window itself.
    EXPECT_EQ(ui::DecideWindowInput(*ui::CUiContext::FindWindow(0), 1 << kPadCircle).sound, ui::kSoundRefuse);
    EXPECT_EQ(Decide(window, row), ui::kWindowNoResult);
    EXPECT_EQ(GetGameData().GetPlayCondition(), 0) << "the choice stays";
    EXPECT_EQ(MarkedRows(), 1u);
  }
}

class CheckWindowTest : public ui_test::ListWindowFixture {
 protected:
  // Runs the step a frame at a time, the UI context animating in between;
  // the number of frames until it answered 1, or -1 after `limit`.
  static int32_t RunUntilGone(CWindowCheck& check, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      // Run comes before the animation step, so a window already gone at the first call gives 0.
      // With a limit of 200 and 30 steps a second, the wait covers about 6.7 seconds of animation.
      if (check.Run() == 1) return frame;
      ui::CUiContext::Step(1.0f / 30.0f, 1.0f / 30.0f);
    }
    return -1;
  }
};

TEST_F(CheckWindowTest, AMessageClosesByItselfOnceOpened) {
  CWindowCheck check;
  ui::CUiListMenu* list = check.Open(5, CWindowCheck::kMessage, 16.0f, 3.0f, -1.0f, -1.0f);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetTextAlign(), 1);
  EXPECT_EQ(ui::CUiContext::FindWindow(5)->type, ui::kWindowPanelSpinner);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 1);
  EXPECT_TRUE(check.GetStep() == &CWindowCheck::WaitOpened);
  // No button is pressed. More than zero means the message was still there on the first Run, and
  // -1 for a timeout fails as well.
  EXPECT_GT(RunUntilGone(check, 200), 0);
  EXPECT_FALSE(ui::CUiContext::WindowExists(5));
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
}

TEST_F(CheckWindowTest, CrossAnswersZeroCircleOneAndOtherButtonsNothing) {
  struct Case {
    int32_t kind;
    int32_t button;
    int32_t result;
    int32_t type;
  };
  const Case cases[] = {
      {CWindowCheck::kQuestionWithHints, kPadCross, CWindowCheck::kResultCancel, ui::kWindowPanelHints},
      {CWindowCheck::kQuestionWithHints, kPadCircle, CWindowCheck::kResultDecide, ui::kWindowPanelHints},
      {CWindowCheck::kQuestion, kPadCircle, CWindowCheck::kResultDecide, ui::kWindowPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.button);
    CWindowCheck check;
    ui::CUiListMenu* list = check.Open(6, c.kind, 16.0f, 3.0f, -1.0f, -1.0f);
    ASSERT_NE(list, nullptr);
    list->AddItem("Sure?", 0);
    EXPECT_EQ(ui::CUiContext::FindWindow(6)->type, c.type);
    EXPECT_EQ(ui::CUiContext::FindWindow(6)->hintSet, c.kind == CWindowCheck::kQuestionWithHints ? 1 : 0);
    // Ends the opening animation at once, so the first Run below must already have the check in
    // its input step.
    ui::CUiContext::FinishWindowAnimation(6);
    for (int32_t other : {kPadSquare, kPadTriangle, kPadStart}) {
      Press({other});
      EXPECT_EQ(check.Run(), 0);
      EXPECT_TRUE(check.GetStep() == &CWindowCheck::RunInput);
    }
    // The deciding frame still answers 0: it moves the step on to Finish, and 1 comes from a later
    // Run, once the window is gone. The result is read after that.
    Press({c.button});
    EXPECT_EQ(check.Run(), 0);
    Press({});
    EXPECT_TRUE(check.GetStep() == &CWindowCheck::Finish);
    EXPECT_GE(RunUntilGone(check, 200), 0);
    EXPECT_EQ(check.GetResult(), c.result);
    EXPECT_FALSE(ui::CUiContext::WindowExists(6));
    EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  }
}

// With both slots in use the window is refused: no list (not the focused
// window's), no dimming, nothing to run.
TEST_F(CheckWindowTest, ARefusedWindowGivesNoListAndLeavesTheOthersAlone) {
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(1, 1, ui::kWindowList, 0, 0.0f, 0.0f, 10.0f, 4.0f), 1);
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(2, 1, ui::kWindowList, 0, 0.0f, 0.0f, 10.0f, 4.0f), 1);
  ui::CUiContext::FocusWindow(1);
  CWindowCheck check;
  EXPECT_EQ(check.Open(3, CWindowCheck::kQuestion, 16.0f, 3.0f, -1.0f, -1.0f), nullptr);
  EXPECT_EQ(ui::CUiContext::GetFocusedSlot(), ui::CUiContext::FindWindowSlot(1));
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  EXPECT_EQ(ui::CUiContext::GetWindowList(1, 0)->GetTextAlign(), 0);
  // A refused window answers 1 at once, so a caller that runs the check until it gets 1 does not
  // wait forever.
  EXPECT_EQ(check.Run(), 1);
  EXPECT_TRUE(ui::CUiContext::WindowExists(1));
}

}  // namespace
}  // namespace Window
