// The note menu's bonus section: choosing a start clears the stored range
// at once and CROSS brings it back, the end is never before the start, the
// span marks and the information line of a stored range, and the clear
// question of copy mode.
#include <gtest/gtest.h>

#include <string>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/menus/NoteMenuPageFixture.h"

namespace {

constexpr int32_t kClearWindow = 1;
constexpr int32_t kSpan = CEditNoteMenu::kSpanFrame;
constexpr int32_t kStart = CEditNoteMenu::kBonusStartFrame;

class EditNoteBonusPagesTest : public edit_test::NoteMenuPageFixture {
 protected:
  std::pair<int32_t, int32_t> Range() const {
    int32_t start = 0, end = 0;
    edit->GetBonusRange(&start, &end);
    return {start, end};
  }
  // The cursor on (measure, slot) as the page keeps it.
  void MoveTo(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    menu.slot = slot;
  }
  bool Printed(const std::string& text) const {
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) {
      if (text == ScreenPrintGetEntries()[i].text) return true;
    }
    return false;
  }
};

TEST_F(EditNoteBonusPagesTest, ChoosingAStartClearsTheRangeAndCrossBringsItBack) {
  edit->SetBonusRange(20, 40);
  OpenIn(3, kNoteMenuBonusOpen);
  ASSERT_EQ(menu.state, kNoteMenuBonus);
  MoveTo(3, 2);
  Frame({kPadCircle});
  EXPECT_EQ(menu.bonusStartChosen, 1);
  EXPECT_EQ(Range(), std::make_pair(-1, -1)) << "cleared at once";
  EXPECT_EQ(menu.bonus.start, edit->MeasureStartSlot(3) + 2);
  Frame({kPadCross});
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  EXPECT_EQ(Range(), std::make_pair(20, 40));
  EXPECT_EQ(menu.bonus.start, 20);
  EXPECT_EQ(menu.bonus.end, 40);
  EXPECT_EQ(menu.bonusStartChosen, 0);
}

TEST_F(EditNoteBonusPagesTest, TheEndIsNeverBeforeTheStartAndMayBeTheStart) {
  OpenIn(3, kNoteMenuBonusOpen);
  MoveTo(3, 4);
  Frame({kPadCircle});
  // LEFT on the start and L on the start measure keep the cursor there.
  Frame({kPadLeft});
  EXPECT_EQ(menu.slot, 4);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(menu.slot, 4);
  // Back from the next measure onto the start measure: on the start slot.
  Frame({kPadR});
  ASSERT_EQ(edit->GetCursorMeasure(), 4);
  menu.slot = 1;
  edit->SetCursorSlot(1);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(menu.slot, 4);
  Frame({kPadCircle});
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  const int32_t at = edit->MeasureStartSlot(3) + 4;
  EXPECT_EQ(Range(), std::make_pair(at, at)) << "start = end: the script shows no section";
}

TEST_F(EditNoteBonusPagesTest, ARangeOverFourMeasuresShowsItsStartItsMiddleAndItsEnd) {
  // From measure 2 slot 5 to measure 5 slot 2 (4/4: 8 slots a measure).
  const int32_t start = edit->MeasureStartSlot(2) + 5;
  const int32_t end = edit->MeasureStartSlot(5) + 2;
  edit->SetBonusRange(start, end);
  OpenIn(2, kNoteMenuBonusOpen);
  const struct {
    int32_t measure;
    int32_t frames[8];  // -1 hidden
  } cases[] = {
      {1, {-1, -1, -1, -1, -1, -1, -1, -1}},
      {2, {-1, -1, -1, -1, -1, kStart, kSpan, kSpan}},
      {3, {kSpan, kSpan, kSpan, kSpan, kSpan, kSpan, kSpan, kSpan}},
      {4, {kSpan, kSpan, kSpan, kSpan, kSpan, kSpan, kSpan, kSpan}},
      {5, {kSpan, kSpan, kSpan, -1, -1, -1, -1, -1}},
      {6, {-1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    MoveTo(c.measure, 0);
    Frame();
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t id = CEditNoteMenu::kSpanMarkSprites + i;
      EXPECT_EQ(Shown(id), c.frames[i] >= 0) << "measure " << c.measure << " slot " << i;
      EXPECT_EQ(c.frames[i] < 0 || FrameOf(id) == c.frames[i], true) << "measure " << c.measure << " slot " << i;
    }
  }
  // The information line: from measure 3 beat 3.5 to measure 6 beat 2.0,
  // 22 slots = 11 beats.
  EXPECT_TRUE(Printed("  3:3.5 -   6:2.0 (11.0 beats)"));
}

TEST_F(EditNoteBonusPagesTest, CopyModesClearQuestionClearsOnlyOnCircle) {
  const struct {
    int32_t answer;
    std::pair<int32_t, int32_t> range;
  } cases[] = {{kPadCross, {20, 40}}, {kPadCircle, {-1, -1}}};
  for (const auto& c : cases) {
    edit->SetBonusRange(20, 40);
    if (menu.scrollList == nullptr) OpenIn(2, kNoteMenuTop);
    menu.ReadBonusRange();
    menu.copyMode = 1;
    menu.windowStep = 0;
    menu.state = kNoteMenuBonusClear;
    Frame();
    RunUntilOpen(kClearWindow);
    Frame({c.answer});
    RunUntil(kNoteMenuTop);
    EXPECT_EQ(Range(), c.range);
    EXPECT_EQ(menu.bonus.start, c.range.first);
    EXPECT_EQ(menu.copyMode, 1) << "still in copy mode";
    EXPECT_EQ(ui::CUiContext::FindWindow(kClearWindow), nullptr);
  }
}

}  // namespace
