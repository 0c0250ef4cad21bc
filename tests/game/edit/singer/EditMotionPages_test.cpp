// The motion group driven a frame at a time: a motion with speed, start
// point and blend stored at the cursor as fractions; the speed's long
// hold; the start bar and its arrows; a cancelled page restoring what its
// last confirm left; confirming writes the singers that were current in
// the group only; no in the confirm dialog writes nothing; the blend row
// refused at the song's first slot.
#include <gtest/gtest.h>

#include "game/app/CKruEditData.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/edit/singer/TwoSingerMenuFixture.h"

namespace {

using Menu = CEditCharaMenu;

// The motion event of `singer` exactly at the cursor.
struct MotionEvent {
  // When this is false, the other fields describe no event and must not be relied on.
  bool present;
  int32_t slot;
  // Both are fractions, while the menu's working record counts in percent: 120 there is 1.2 here.
  float speed, start;
  uint8_t blend;
};

// Drives the menu through its public state. motionSubState is -1 on the group list and the row's
// number on an opened page, and pageStep is 2 once either of them runs. Tests wait for that before
// sending keys, because they count on each frame's key being taken.
class EditMotionPagesTest : public edit_test::TwoSingerMenuFixture {
 protected:
  MotionEvent EventAtCursor(int32_t singer) const {
    MotionEvent e{};
    e.present = edit->GetMotionAtCursor(singer, &e.slot, &e.speed, &e.blend, &e.start);
    return e;
  }
  void OpenMotionList(int32_t measure, int32_t slot) {
    OpenGroupList(measure, slot, Menu::kItemMotion, menu->motionSubState);
  }
  // The group list's row opened with CIRCLE.
  void EnterRow(int32_t row) {
    ChooseRow(row);
    // Checked before the wait: a refused row leaves the list running with pageStep 2, which would
    // end the wait at once as if the page had opened.
    ASSERT_EQ(menu->motionSubState, row);
    RunUntil([&] { return menu->pageStep == 2; });
  }
  // Back on the group list, running.
  void BackToList() {
    // Both conditions are needed, since a page that is still open also has pageStep 2.
    RunUntil([&] { return menu->motionSubState == -1 && menu->pageStep == 2; });
  }
};

TEST_F(EditMotionPagesTest, AMotionWithSpeedStartPointAndBlendIsStoredAtTheCursor) {
  OpenMotionList(2, 3);
  EnterRow(0);
  Frame({kPadDown});
  Frame({kPadDown});
  // One step a frame from 100; twenty frames are well below the three seconds at which steps grow
  // to 5.
  for (int32_t press = 0; press < 20; ++press) Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].speed, 120);
  EXPECT_EQ(menu->motionWorking[0].motionSlot, 2);
  Frame({kPadCircle});
  BackToList();
  EnterRow(1);
  // 35 steps right and one left leave 34, which is stored as 0.34.
  for (int32_t press = 0; press < 35; ++press) Frame({kPadRight});
  Frame({kPadLeft});
  EXPECT_EQ(menu->motionWorking[0].start, 34);
  Frame({kPadCircle});
  BackToList();
  EnterRow(2);
  Frame({kPadUp});
  EXPECT_EQ(menu->motionWorking[0].blend, 1);
  Frame({kPadCircle});
  BackToList();
  // Row 3 applies the working record and leaves the group; the cursor has not moved, so the event
  // is read back there.
  ChooseRow(3);
  Frame();
  EXPECT_EQ(menu->state, Menu::kStateTop);
  const MotionEvent e = EventAtCursor(0);
  ASSERT_TRUE(e.present);
  EXPECT_EQ(e.slot, 2);
  EXPECT_FLOAT_EQ(e.speed, 1.2f);
  EXPECT_FLOAT_EQ(e.start, 0.34f);
  EXPECT_EQ(e.blend, 1);
  EXPECT_FALSE(EventAtCursor(1).present) << "singer 1 was never current in the group";
}

TEST_F(EditMotionPagesTest, HoldingRightStepsTheSpeedByFiveAfterThreeSecondsAndStopsAt300) {
  OpenMotionList(1, 0);
  EnterRow(0);
  // Two seconds at +1 a frame, then past three seconds +5.
  for (int32_t frame = 0; frame < 60; ++frame) Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].speed, 160);
  // Frame 95 lies past the three seconds. The speed is then still far enough below 300 that the
  // next step is a full 5 and not cut by the limit, and comparing differences avoids depending on
  // the exact frame of the change.
  for (int32_t frame = 0; frame < 35; ++frame) Frame({kPadRight});
  int32_t before = menu->motionWorking[0].speed;
  Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].speed - before, 5);
  // A frame without keys resets the hold.
  Frame();
  before = menu->motionWorking[0].speed;
  Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].speed - before, 1) << "letting go starts the hold again";
  // Starting a little above 220, single steps alone would reach 300 in about 80 frames; the
  // remaining frames check that the speed stays there.
  for (int32_t frame = 0; frame < 200; ++frame) Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].speed, 300);
}

// Confirming the first visit keeps speed 99 and slot 1. The second visit changes them to 101 and
// 2, and CROSS must bring back 99 and 1, not the 100 and 0 the group opened with. The start page
// was never confirmed, so its start returns to 0.
TEST_F(EditMotionPagesTest, CancellingAPageRestoresWhatItsLastConfirmLeft) {
  OpenMotionList(1, 0);
  EnterRow(0);
  Frame({kPadLeft});
  Frame({kPadDown});
  Frame({kPadCircle});
  BackToList();
  EnterRow(0);
  Frame({kPadRight});
  Frame({kPadRight});
  Frame({kPadDown});
  EXPECT_EQ(menu->motionWorking[0].motionSlot, 2);
  Frame({kPadCross});
  EXPECT_EQ(menu->motionWorking[0].motionSlot, 1);
  EXPECT_EQ(menu->motionWorking[0].speed, 99);
  BackToList();
  EnterRow(1);
  Frame({kPadRight});
  Frame({kPadCross});
  EXPECT_EQ(menu->motionWorking[0].start, 0);
}

TEST_F(EditMotionPagesTest, TheStartBarFillsToTheStartPointAndTheArrowsMarkItsEnds) {
  OpenMotionList(1, 0);
  EnterRow(1);
  // Returns a copy taken at the time of the call, so it has to be called again after the frames
  // whose effect is checked.
  auto record = [](int32_t id) {
    ui::SpriteRecord r{};
    ui::GetSpriteManager().GetSpriteRecord(kGroup, id, r);
    return r;
  };
  EXPECT_EQ(record(81).frame, 55) << "the left arrow at 0";
  EXPECT_EQ(record(80).frame, 54);
  for (int32_t press = 0; press < 25; ++press) Frame({kPadRight});
  // A start of 25 percent gives x 159 and scale 34, with marker and dot each moved by 68.
  EXPECT_FLOAT_EQ(record(77).x, 125.0f + 272.0f * 0.25f / 2.0f);
  EXPECT_FLOAT_EQ(record(77).scaleX, 136.0f * 0.25f);
  EXPECT_FLOAT_EQ(record(78).x, 114.0f + 68.0f);
  EXPECT_FLOAT_EQ(record(79).x, 125.0f + 68.0f);
  EXPECT_EQ(record(81).frame, 54);
  // 25 + 80 would be 105, so the last presses push against the limit of 100.
  for (int32_t press = 0; press < 80; ++press) Frame({kPadRight});
  EXPECT_EQ(menu->motionWorking[0].start, 100);
  EXPECT_EQ(record(80).frame, 55) << "the right arrow at 100";
  Frame({kPadCircle});
  BackToList();
  // Leaving the page must remove its sprites from the group, not just hide them.
  for (int32_t id = 75; id <= 81; ++id) EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
}

TEST_F(EditMotionPagesTest, ConfirmingWritesTheSingersThatWereCurrentAndNoWritesNothing) {
  OpenMotionList(1, 4);
  // START makes singer 1 current as well, so applying writes an event for both singers.
  Frame({kPadStart});
  ChooseRow(3);
  EXPECT_TRUE(EventAtCursor(0).present);
  EXPECT_TRUE(EventAtCursor(1).present);
  Frame();

  // Equal free space afterwards shows that nothing was written for either singer, which the check
  // on singer 0 alone would not.
  const int32_t freeBefore = edit->GetFreeEventWords();
  OpenMotionList(1, 6);
  Frame({kPadCross});
  AnswerConfirm(false);
  Frame();
  EXPECT_EQ(menu->state, Menu::kStateTop);
  EXPECT_FALSE(EventAtCursor(0).present);
  EXPECT_EQ(edit->GetFreeEventWords(), freeBefore);
}

TEST_F(EditMotionPagesTest, TheBlendRowIsRefusedAtTheSongsFirstSlotOnly) {
  // The blend row needs an earlier slot. Choosing it at measure 0, slot 0 leaves the list open and
  // its item without red; one slot later the page opens.
  OpenMotionList(0, 0);
  ChooseRow(2);
  EXPECT_EQ(menu->motionSubState, -1) << "nothing to blend from";
  EXPECT_FLOAT_EQ(menu->scrollList->GetItem(2).red, 0.0f);
  // The group is left without writing, so that it can be opened again at the next slot.
  Frame({kPadCross});
  AnswerConfirm(false);
  Frame();
  OpenMotionList(0, 1);
  ChooseRow(2);
  EXPECT_EQ(menu->motionSubState, 2);
}

}  // namespace
