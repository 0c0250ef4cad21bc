// The camera menu's stage, effect and text-line pages driven a frame at a
// time: the stage and effect written at the cursor or put back, the effect
// speed's steps, and the text line's keyboard, colour, length and the
// closing question.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/GamePool.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "platform/utility/osk.h"
#include "tests/game/edit/menus/CameraMenuFixture.h"

namespace {

using edit_test::CameraMenuFixture;
using Menu = CEditCameraMenu;

// Drives the stage, effect and text pages with button presses. Helpers wait for a page to run
// before the next press and read the result back from the event list, not from the menu.
class EditCameraPagesTest : public CameraMenuFixture {
 protected:
  // The prepared keyboard answer is global state and would otherwise be given to the next test
  // that opens a keyboard.
  void TearDown() override {
    platform::utility::resetOsk();
    CameraMenuFixture::TearDown();
  }
  // The top page at (measure, slot) with `item` highlighted, then CIRCLE
  // and the page running.
  void OpenPage(int32_t measure, int32_t slot, int32_t item) {
    OpenAt(measure, slot);
    // Starts on the top row, so the number of DOWN presses equals the item. The same number is
    // also the state of the page it opens.
    for (int32_t i = 0; i < item; ++i) Frame({kPadDown});
    ASSERT_EQ(menu.scrollList->GetSelection(), item);
    Frame({kPadCircle});
    ASSERT_EQ(menu.state, item);
    RunUntilPage(item);
  }
  // A frame that also steps the system keyboard.
  void KeyboardFrame(std::initializer_list<int32_t> buttons = {}) {
    // The menu runs first and may open the keyboard; the system dialog is then stepped in the same
    // frame. Plain frames would never bring the keyboard to an answer.
    Frame(buttons);
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
  }
  // The text page's list on `row`, decided.
  void ChooseTextRow(int32_t row) {
    // The text page must be on its list, not inside one of its rows. The row has to exist in that
    // list, because the loop below ends only when the selection reaches it.
    ASSERT_EQ(menu.textPageState, -1);
    RunUntilPage(Menu::kStateText);
    while (menu.scrollList->GetSelection() != row) Frame({kPadDown});
    Frame({kPadCircle});
  }
  // The text-line event at (measure, slot): its line's text, length and
  // colour; false without one.
  bool TextAt(int32_t measure, int32_t slot, std::string* text, int32_t* length, int32_t* colour) {
    // Events are stored by absolute slot, so the measure's start is added first.
    const int32_t at = edit->MeasureStartSlot(measure) + slot;
    int32_t line = -1;
    // The event holds just a line number and a length. The text and colour are kept in arrays
    // indexed by that line and can be read only once the event is found.
    if (edit->GetEventList()->GetTextEvent(&line, length, at) == 0) return false;
    *text = edit->GetEventList()->texts[line];
    *colour = edit->GetEventList()->textColours[line];
    return true;
  }
};

// --- Stage page ---------------------------------------------------------------------------

TEST_F(EditCameraPagesTest, TheStagePageWritesTheHighlightedStageOrPutsTheStoredOneBack) {
  OpenPage(2, 1, Menu::kItemStage);
  EXPECT_EQ(menu.scrollList->GetCount(), 2) << "stage slots 0 and 3";
  EXPECT_EQ(menu.currentStage, 0) << "the stage in effect";
  // The list has two rows, but the second one stands for stage slot 3: row and slot numbers are
  // not the same.
  Frame({kPadDown});
  EXPECT_EQ(menu.currentStage, 3) << "shown at once";
  Frame({kPadCross});
  EXPECT_EQ(menu.currentStage, 0) << "CROSS shows the stored stage again";
  // Highlighting a stage changes what is shown and writes no event; only CIRCLE stores it.
  EXPECT_EQ(edit->GetEventList()->HasEvent(edit->MeasureStartSlot(2) + 1, kEventStageSet), 0);
  RunUntilTop();
  // The top page comes back with the stage item still selected, so CIRCLE alone reopens it.
  Frame({kPadCircle});
  RunUntilPage(Menu::kStateStage);
  Frame({kPadDown});
  Frame({kPadCircle});
  int32_t stage = -1;
  ASSERT_TRUE(edit->GetStageSetAtCursor(&stage));
  EXPECT_EQ(stage, 3);
  RunUntilTop();
}

TEST_F(EditCameraPagesTest, AStageWithoutAModelHidesTheSingersUntilThePageCloses) {
  OpenPage(2, 0, Menu::kItemStage);
  // No play scene here: every stage is a picture.
  EXPECT_EQ(edit->GetSingerState(0).shown, 0);
  // Leaving with CROSS writes nothing, so the singer's value at the cursor is the one from before
  // the page opened.
  Frame({kPadCross});
  RunUntilTop();
  EXPECT_EQ(edit->GetSingerState(0).shown, 1) << "the top page shows the singer's value at the cursor again";
}

// --- Effect page --------------------------------------------------------------------------

TEST_F(EditCameraPagesTest, WithoutEffectSlotsOnlyTheNoEffectRowIsOfferedAndCircleWritesSlotMinusOne) {
  // Empties the one effect slot the fixture provides, which leaves the list with just its
  // no-effect row.
  edit->SetEffectSlot(1, -1);
  OpenPage(3, 2, Menu::kItemEffect);
  EXPECT_EQ(menu.scrollList->GetCount(), 1);
  Frame({kPadCircle});
  // Starts at 0 so that the -1 checked below must have come from the stored event.
  int32_t slot = 0;
  float speed = 0.0f;
  ASSERT_TRUE(edit->GetStageEffectAtCursor(&slot, &speed));
  EXPECT_EQ(slot, -1);
  EXPECT_FLOAT_EQ(speed, 1.0f);
  RunUntilTop();
  // The speed panel's sprites must be gone once the top page is back.
  for (int32_t id = Menu::kSpeedPanelSprite; id <= Menu::kSpeedRightSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
}

TEST_F(EditCameraPagesTest, HoldingRightStepsTheSpeedByFiveAfterThreeSecondsAndAFreshPressByOne) {
  OpenPage(3, 2, Menu::kItemEffect);
  ASSERT_EQ(menu.effectSpeed, 100) << "the default effect's speed";
  Frame({kPadDown});
  EXPECT_EQ(menu.currentEffect, 1);
  std::vector<int32_t> steps;
  // The 130 frames are one long hold, and the steps are recorded so that the change of pace can be
  // located. About 90 steps of 1 lead to 190, then 22 of 5 reach 300, leaving frames over to show
  // that it stops.
  for (int32_t frame = 0; frame < 130; ++frame) {
    const int32_t before = menu.effectSpeed;
    HeldFrame({kPadRight});
    steps.push_back(menu.effectSpeed - before);
  }
  EXPECT_EQ(steps[0], 1);
  // Frames 85 and 95 lie on either side of the 3 second mark, so the test does not depend on the
  // exact frame of the change.
  EXPECT_EQ(steps[85], 1);
  EXPECT_EQ(steps[95], 5);
  EXPECT_EQ(menu.effectSpeed, 300) << "stopped at the top";
  EXPECT_EQ(steps.back(), 0);
  EXPECT_EQ(FrameOf(Menu::kSpeedRightSprite), 47) << "the greyed arrow";
  EXPECT_EQ(FrameOf(Menu::kSpeedLeftSprite), 46);
  EXPECT_TRUE(Printed("300%")) << "the speed line";
  // A frame without buttons ends the hold. Without it the next step could still be one of 5.
  Frame();
  Frame({kPadLeft});
  EXPECT_EQ(menu.effectSpeed, 299) << "a fresh press steps by 1";
  Frame({kPadCircle});
  int32_t slot = -2;
  float speed = 0.0f;
  ASSERT_TRUE(edit->GetStageEffectAtCursor(&slot, &speed));
  EXPECT_EQ(slot, 1);
  // The page counts in percent, while the event stores a factor: 299 / 100 = 2.99.
  EXPECT_FLOAT_EQ(speed, 2.99f);
}

TEST_F(EditCameraPagesTest, TheSpeedStopsAtZero) {
  OpenPage(3, 2, Menu::kItemEffect);
  // The frame bound ends the loop even if the speed never gets to 0; the check after it then
  // fails.
  for (int32_t frame = 0; frame < 200 && menu.effectSpeed > 0; ++frame) HeldFrame({kPadLeft});
  EXPECT_EQ(menu.effectSpeed, 0);
  Frame({kPadLeft});
  EXPECT_EQ(menu.effectSpeed, 0);
  EXPECT_EQ(FrameOf(Menu::kSpeedLeftSprite), 47);
  Frame({kPadCross});
  EXPECT_EQ(menu.effectSpeed, 100) << "CROSS reads the stored effect again";
  EXPECT_EQ(edit->GetEventList()->HasEvent(edit->GetCursorAbsoluteSlot(), kEventStageEffect), 0);
}

// --- Text line page -------------------------------------------------------------------------

TEST_F(EditCameraPagesTest, ANewTextLineIsTypedColouredLengthenedAndKept) {
  PutText(4, 4, "Later", 2);  // 4 slots after measure 4 slot 0
  OpenPage(4, 0, Menu::kItemText);
  EXPECT_EQ(menu.eventExisted, 0);
  EXPECT_EQ(menu.workingText.length, 1);
  EXPECT_EQ(menu.longestLength, 4);
  EXPECT_EQ(menu.workingText.line, 1) << "the first free line";

  // The answer is set before the keyboard opens; true means the typed text is accepted.
  platform::utility::setOskAnswer("La la la", true);
  ChooseTextRow(0);
  // The keyboard needs several frames to open, answer and close. The page is back on its list when
  // textPageState returns to -1.
  for (int32_t frame = 0; frame < 20 && menu.textPageState != -1; ++frame) KeyboardFrame();
  ASSERT_EQ(menu.textPageState, -1);
  EXPECT_STREQ(menu.workingText.text, "La la la");
  EXPECT_EQ(menu.keyboard, nullptr) << "given back";

  ChooseTextRow(1);
  RunUntilPage(Menu::kStateText);
  // The colour begins at 0, so four presses choose colour 4.
  for (int32_t i = 0; i < 4; ++i) Frame({kPadDown});
  Frame({kPadCircle});
  EXPECT_EQ(menu.workingText.colour, 4);

  // The length stops at the next line, 4 slots on, and never goes below 1.
  ChooseTextRow(2);
  RunUntilPage(Menu::kStateText);
  // Six presses are more than the three that fit between length 1 and the limit of 4.
  for (int32_t i = 0; i < 6; ++i) Frame({kPadRight});
  EXPECT_EQ(menu.workingText.length, 4);
  // The span is 4 slots from slot 0, so its last slot is 0 + 4 - 1 = 3.
  EXPECT_EQ(edit->GetCursorSlot(), 3) << "the cursor at the span's end";
  std::string text;
  int32_t length = 0;
  int32_t colour = 0;
  // The event already exists with the new length, before the page is finished.
  ASSERT_TRUE(TextAt(4, 0, &text, &length, &colour)) << "the line follows the length";
  EXPECT_EQ(length, 4);
  Frame({kPadR});
  EXPECT_EQ(menu.workingText.length, 4);
  // Back down from 4, three presses reach 1 and the others must do nothing. The RIGHT after them
  // makes the final length 2.
  for (int32_t i = 0; i < 6; ++i) Frame({kPadLeft});
  EXPECT_EQ(menu.workingText.length, 1);
  Frame({kPadRight});
  Frame({kPadCircle});
  ChooseTextRow(3);
  RunUntilTop();
  ASSERT_TRUE(TextAt(4, 0, &text, &length, &colour));
  EXPECT_EQ(text, "La la la");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(colour, 4);
  EXPECT_EQ(menu.column, 0);
}

TEST_F(EditCameraPagesTest, AnsweringNoPutsAnExistingLineBackEvenAfterItsLengthChanged) {
  PutText(4, 0, "Kept", 3);
  OpenPage(4, 0, Menu::kItemText);
  EXPECT_EQ(menu.eventExisted, 1);
  EXPECT_STREQ(menu.workingText.text, "Kept");
  ChooseTextRow(2);
  RunUntilPage(Menu::kStateText);
  Frame({kPadRight});
  Frame({kPadRight});
  Frame({kPadCircle});
  // The two steps took the stored length from 3 to 5 while the page was open, so going back means
  // rewriting the event, not just forgetting the working copy.
  EXPECT_EQ(menu.workingText.length, 5);
  RunUntilPage(Menu::kStateText);
  Frame({kPadCross});
  ASSERT_EQ(menu.confirm.question, Menu::kAskKeep);
  RunUntilDialogOpen();
  // In the dialog CROSS means no, which throws the changes away.
  Frame({kPadCross});
  RunUntilTop();
  std::string text;
  int32_t length = 0;
  int32_t colour = 0;
  ASSERT_TRUE(TextAt(4, 0, &text, &length, &colour));
  EXPECT_EQ(text, "Kept");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(colour, 2);
}

TEST_F(EditCameraPagesTest, AnsweringNoRemovesANewLineAndYesKeepsIt) {
  // The no pass runs first and must leave both the slot and its line free for the yes pass.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    OpenPage(6, 2, Menu::kItemText);
    ChooseTextRow(2);
    RunUntilPage(Menu::kStateText);
    Frame({kPadRight});
    Frame({kPadCircle});
    RunUntilPage(Menu::kStateText);
    Frame({kPadCross});
    RunUntilDialogOpen();
    Frame({yes ? kPadCircle : kPadCross});
    RunUntilTop();
    std::string text;
    int32_t length = 0;
    int32_t colour = 0;
    EXPECT_EQ(TextAt(6, 2, &text, &length, &colour), yes);
    if (yes) { EXPECT_EQ(length, 2); }
    // The menu is closed so that the next pass can open it afresh at the same place.
    menu.Close();
  }
  // One line in use after both passes: the kept one. A count of 2 would mean that answering no
  // removed the event but left its text line taken.
  EXPECT_EQ(Menu::TextLinesInUse(*edit), 1);
}

TEST_F(EditCameraPagesTest, ACancelledKeyboardLeavesTheTextAndWithoutMemoryItDoesNotOpen) {
  PutText(4, 0, "Before", 2);
  OpenPage(4, 0, Menu::kItemText);
  // With false the keyboard is cancelled, so the typed text must not reach the working line.
  platform::utility::setOskAnswer("After", false);
  ChooseTextRow(0);
  for (int32_t frame = 0; frame < 20 && menu.textPageState != -1; ++frame) KeyboardFrame();
  EXPECT_STREQ(menu.workingText.text, "Before");
  RunUntilPage(Menu::kStateText);

  // Using up the pool from 1 MiB blocks down to 16 bytes makes the keyboard's own allocation fail.
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Frame({kPadCircle});
  for (void* block : blocks) FreeToGamePool(block);
  // The page stays on its list with no keyboard and no dialog active. A state already moved on
  // would wait for an answer that never comes.
  EXPECT_EQ(menu.textPageState, -1) << "the keyboard did not open";
  EXPECT_EQ(menu.keyboard, nullptr);
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogNone);
}

}  // namespace
