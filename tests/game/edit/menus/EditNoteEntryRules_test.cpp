// The note entry page's rules: the face buttons' types, a press on the
// cursor's note, the room test, and a hold note's begin, its ends under R
// and L, and its finish; the undo of a measure. (RIGHT and LEFT on a hold
// are the slot cursor's, tested with the note menu.)
#include "game/edit/menus/EditNoteEntryRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/EditChart.h"
#include "game/edit/menus/CEditNoteMenu.h"

namespace {

constexpr int32_t kCost = 8;
constexpr int32_t kTriangle = 6, kCircle = 7, kCross = 8, kSquare = 9;

struct Note {
  int32_t type = -1;
  float x = 0, y = 0, angle = 0;
  int32_t length = -1;
};

class EditNoteEntryRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit->GetEventList()->Reset();
    edit->SetTimeSignature(0, 3);
  }
  // 4/4 throughout: measure m, slot s is absolute slot 8m + s.
  void Cursor(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
  }
  bool NoteAt(int32_t slot, Note* n = nullptr) const {
    Note dummy;
    Note& out = n != nullptr ? *n : dummy;
    return edit->GetEventList()->HasEvent(slot, kEventNote) != 0 &&
           edit->GetEventList()->GetNote(&out.type, &out.x, &out.y, &out.angle, &out.length, slot) != 0;
  }
  // Fills the list with notes from measure 100 on until fewer than `words`
  // free words remain.
  void FillBelow(int32_t words) {
    for (int32_t slot = 800; edit->GetFreeEventWords() >= words; ++slot) {
      ASSERT_NE(edit->PutNote(1, 0, slot, 0, 0, 0), 0);
    }
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST(EditNoteEntryRules, FaceButtonsWriteTheTypeOfTheirItem) {
  const struct {
    int32_t item, button, type;
  } cases[] = {
      {kEntrySingle, kTriangle, 0},
      {kEntrySingle, kCircle, 1},
      {kEntrySingle, kCross, 2},
      {kEntrySingle, kSquare, 3},
      {kEntryDouble, kTriangle, 4},
      {kEntryDouble, kCircle, 5},
      {kEntryDouble, kCross, 6},
      {kEntryDouble, kSquare, 7},
      {kEntryHold, kTriangle, 8},
      {kEntryHold, kCircle, 9},
      {kEntryHold, kCross, 10},
      {kEntryHold, kSquare, 11},
      {kEntryUndo, kCircle, -1},
      {kEntryDone, kCircle, -1},
      {kEntrySingle, 5, -1},
      {kEntrySingle, 10, -1},
      {-1, kCircle, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryNoteType(c.item, c.button), c.type) << c.item << "/" << c.button;
}

TEST_F(EditNoteEntryRulesTest, SameButtonRemovesItsNoteAnotherReplacesItInPlace) {
  Cursor(2, 3);
  EXPECT_EQ(PutEntryNote(*edit, 1, kCost), EntryResult::kPut);
  Note n;
  ASSERT_TRUE(NoteAt(19, &n));
  // A new note takes the slot's default place.
  EXPECT_EQ(n.type, 1);
  EXPECT_FLOAT_EQ(n.x, 156.0f + 24.0f * 3);
  EXPECT_FLOAT_EQ(n.y, 48.0f);
  EXPECT_FLOAT_EQ(n.angle, -170.0f);
  EXPECT_EQ(n.length, 0);
  EXPECT_EQ(PutEntryNote(*edit, 1, kCost), EntryResult::kRemoved);
  EXPECT_FALSE(NoteAt(19));

  // A moved note keeps its place when another button replaces it.
  ASSERT_NE(edit->PutNote(5, 0, 19, 300, 120, 45), 0);
  EXPECT_EQ(PutEntryNote(*edit, 2, kCost), EntryResult::kPut);
  ASSERT_TRUE(NoteAt(19, &n));
  EXPECT_EQ(n.type, 2);
  EXPECT_FLOAT_EQ(n.x, 300.0f);
  EXPECT_FLOAT_EQ(n.y, 120.0f);
  EXPECT_FLOAT_EQ(n.angle, 45.0f);
}

TEST_F(EditNoteEntryRulesTest, WithoutANotesRoomAPutOrReplacementIsRefusedButARemovalIsNot) {
  Cursor(1, 0);
  ASSERT_NE(edit->PutNote(1, 0, 8, 200, 100, 0), 0);
  FillBelow(kCost);
  ASSERT_LT(edit->GetFreeEventWords(), kCost);
  Cursor(1, 1);
  EXPECT_EQ(PutEntryNote(*edit, 1, kCost), EntryResult::kRefused);
  EXPECT_FALSE(NoteAt(9));
  Cursor(1, 0);
  EXPECT_EQ(PutEntryNote(*edit, 2, kCost), EntryResult::kRefused);
  Note n;
  ASSERT_TRUE(NoteAt(8, &n));
  EXPECT_EQ(n.type, 1);
  NoteRecord start{};
  EXPECT_EQ(BeginHoldNote(*edit, 9, kCost, &start), EntryResult::kRefused);
  EXPECT_EQ(PutEntryNote(*edit, 1, kCost), EntryResult::kRemoved);
}

TEST_F(EditNoteEntryRulesTest, AHoldBeginsOnlyBeforeAFreeSlotThatExists) {
  ASSERT_NE(edit->PutNote(1, 0, 8 * 3 + 1, 0, 0, 0), 0);
  const int32_t last = edit->MeasureStartSlot(kEditMeasures) - 1;
  const struct {
    int32_t slot;
    bool can;
  } cases[] = {
      {8 * 2 + 7, true},                  // the last slot of a measure: slot 0 of the next
      {8 * 3 + 0, false},                 // the next slot holds a note
      {8 * 3 + 1, true},                  // on a note itself
      {last - 1, true},   {last, false},  // the last slot of measure 599
  };
  for (const auto& c : cases) EXPECT_EQ(CanBeginHold(*edit, c.slot), c.can) << c.slot;
}

TEST_F(EditNoteEntryRulesTest, AHoldIsBegunAtLengthZeroAndFinishedWithSpanLessOne) {
  // Begun on the last slot of measure 2 over a moved CIRCLE note: the start
  // keeps the place, the finish takes the slot's default angle.
  ASSERT_NE(edit->PutNote(1, 0, 23, 320, 96, 30), 0);
  Cursor(2, 7);
  NoteRecord start{};
  EXPECT_EQ(BeginHoldNote(*edit, 10, kCost, &start), EntryResult::kPut);
  Note n;
  ASSERT_TRUE(NoteAt(23, &n));
  EXPECT_EQ(n.type, 10);
  EXPECT_EQ(n.length, 0);
  EXPECT_FLOAT_EQ(start.x, 320.0f);
  EXPECT_FLOAT_EQ(start.y, 96.0f);
  FinishHoldNote(*edit, 10, 23, 3, start);
  ASSERT_TRUE(NoteAt(23, &n));
  EXPECT_EQ(n.length, 2);
  EXPECT_FLOAT_EQ(n.x, 320.0f);
  EXPECT_FLOAT_EQ(n.y, 96.0f);
  EXPECT_FLOAT_EQ(n.angle, -170.0f);
  EXPECT_TRUE(edit->IsInHold(3, 1));
  EXPECT_FALSE(edit->IsInHold(3, 2));

  // The longest span: length 79.
  FinishHoldNote(*edit, 10, 23, CEditNoteMenu::kMaxHoldSpan, start);
  ASSERT_TRUE(NoteAt(23, &n));
  EXPECT_EQ(n.length, 79);

  // The same hold button on its start takes it away; a new one at the
  // default place of the slot.
  EXPECT_EQ(BeginHoldNote(*edit, 10, kCost, &start), EntryResult::kRemoved);
  EXPECT_FALSE(NoteAt(23));
  EXPECT_EQ(BeginHoldNote(*edit, 8, kCost, &start), EntryResult::kPut);
  EXPECT_FLOAT_EQ(start.x, 156.0f + 24.0f * 7);
  EXPECT_FLOAT_EQ(start.y, 48.0f);
  EXPECT_EQ(start.type, 8);
}

TEST_F(EditNoteEntryRulesTest, RAndLMoveTheEndByMeasuresWithinItsLimits) {
  // Start at slot 21 (measure 2, slot 5).
  ASSERT_NE(edit->PutNote(1, 0, 40, 0, 0, 0), 0);  // measure 5, slot 0
  const struct {
    int32_t target, end;
  } forward[] = {
      {30, 30},  // measure 3: no note in between
      {38, 38},  // measure 4, slot 6
      {44, 39},  // the note at 40 stops it just before
      {23, 23},  // start + 2 is the first slot looked at
  };
  for (const auto& c : forward) EXPECT_EQ(HoldEndForward(*edit, 21, c.target), c.end) << c.target;
  // A note on start + 2 leaves a span of 2.
  EXPECT_EQ(HoldEndForward(*edit, 38, 46), 39);
  // Never more than 80 slots: from 100 over an empty stretch.
  EXPECT_EQ(HoldEndForward(*edit, 100, 190), 179);
  EXPECT_EQ(HoldEndForward(*edit, 100, 179), 179);

  const struct {
    int32_t oldEnd, target, end;
  } back[] = {
      {35, 27, 27},  // measure 4 to 3: after the start
      {29, 21, 22},  // onto the start: start + 1 (the old end on measure 3)
      {22, 14, 22},  // the old end on start + 1's measure: stays
      {23, 15, 23},  // likewise
  };
  for (const auto& c : back) EXPECT_EQ(HoldEndBack(*edit, 21, c.oldEnd, c.target), c.end) << c.oldEnd;
  // A start on a measure's last slot: start + 1 lies on the next measure.
  EXPECT_EQ(HoldEndBack(*edit, 23, 30, 22), 30);
  EXPECT_EQ(HoldEndBack(*edit, 23, 38, 30), 30);
  EXPECT_EQ(HoldEndBack(*edit, 23, 38, 22), 24);
}

TEST(EditNoteEntryRules, TheSpanBlinksDownAndUpInStepsOf25) {
  int32_t alpha = 255;
  uint8_t rising = 0;
  const int32_t expected[] = {230, 205, 180, 155, 130, 105, 80, 55, 30, 5, 0, 25, 50};
  for (int32_t a : expected) {
    StepBlink(&alpha, &rising);
    EXPECT_EQ(alpha, a);
  }
  EXPECT_EQ(rising, 1);
  alpha = 250;
  StepBlink(&alpha, &rising);
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(rising, 0);
  StepBlink(&alpha, &rising);
  EXPECT_EQ(alpha, 230);
}

TEST_F(EditNoteEntryRulesTest, UndoWritesBackExactlyTheNotesTheMeasureHad) {
  ASSERT_NE(edit->PutNote(1, 0, 16, 200, 60, 10), 0);
  ASSERT_NE(edit->PutNote(9, 2, 19, 180, 90, -20), 0);
  ASSERT_NE(edit->PutNote(3, 0, 24, 1, 2, 3), 0);  // the next measure: untouched
  NoteRecord saved[8];
  uint8_t has[8];
  ReadMeasureNotes(*edit, 2, saved, has);
  const uint8_t expectedHas[8] = {1, 0, 0, 1, 0, 0, 0, 0};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(has[i], expectedHas[i]) << i;
  EXPECT_EQ(saved[3].holdLength, 2);

  Cursor(2, 0);
  EXPECT_EQ(PutEntryNote(*edit, 2, kCost), EntryResult::kPut);
  Cursor(2, 5);
  EXPECT_EQ(PutEntryNote(*edit, 4, kCost), EntryResult::kPut);
  ASSERT_NE(edit->PutNote(0, 0, 19, 0, 0, 0), 0);
  Cursor(2, 6);
  RestoreMeasureNotes(*edit, 2, saved, has);
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  EXPECT_EQ(edit->GetCursorSlot(), 6);
  Note n;
  ASSERT_TRUE(NoteAt(16, &n));
  EXPECT_EQ(n.type, 1);
  EXPECT_FLOAT_EQ(n.x, 200.0f);
  ASSERT_TRUE(NoteAt(19, &n));
  EXPECT_EQ(n.type, 9);
  EXPECT_EQ(n.length, 2);
  EXPECT_FLOAT_EQ(n.angle, -20.0f);
  EXPECT_FALSE(NoteAt(21));
  EXPECT_TRUE(NoteAt(24));

  // A 3/4 measure reads six slots, the cells past its end hold none.
  edit->SetTimeSignature(5, 2);
  ASSERT_NE(edit->PutNote(1, 0, 45, 0, 0, 0), 0);
  ReadMeasureNotes(*edit, 5, saved, has);
  const uint8_t short3[8] = {0, 0, 0, 0, 0, 1, 0, 0};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(has[i], short3[i]) << i;
}

}  // namespace
