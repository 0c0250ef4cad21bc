// The note menu's entry, preset and position pages driven frame by frame
// with the pad: what each press writes into the chart, where the cursor
// goes, and which presses are refused (the chart unchanged).
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditNoteEntryRules.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

constexpr int16_t Bit(int32_t button) { return static_cast<int16_t>(1 << button); }

class EditNotePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetPadState() = CPadState{};
    edit->GetEventList()->Reset();
    edit->SetTimeSignature(0, 3);
    session->edit = edit.get();
    menu.Init(session.get(), edit.get(), nullptr);
    for (int32_t i = 0; i < CEditNoteMenu::kNoteRecords; ++i) menu.notes[i] = &records[i];
    menu.scrollList = list.get();
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    menu.scrollList = nullptr;
  }
  // One frame of the menu's current page with `button` freshly pressed
  // (-1: none).
  void Frame(int32_t button) {
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    if (button >= 0) pad->held = pad->pressed = pad->repeat = Bit(button);
    switch (menu.state) {
      case kNoteMenuEntry:
        menu.UpdateEntryPage();
        break;
      case kNoteMenuPreset:
        menu.UpdatePresetPage();
        break;
      case kNoteMenuPosition:
        menu.UpdatePositionList();
        break;
      case kNoteMenuPositionEdit:
        menu.UpdatePositionEdit();
        break;
      case kNoteMenuAngleEdit:
        menu.UpdateAngleEdit();
        break;
      case kNoteMenuArrangement:
        menu.UpdateArrangement();
        break;
      default:
        break;
    }
  }
  void MoveTo(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    menu.slot = slot;
  }
  int32_t Hit(int32_t measure, int32_t slot) const { return edit->MeasureStartSlot(measure) + slot; }
  void Put(int32_t measure, int32_t slot, int32_t type, int32_t length = 0, float x = 200, float y = 100,
           float angle = 30) {
    ASSERT_NE(edit->PutNote(type, length, Hit(measure, slot), x, y, angle), 0);
  }
  bool NoteAt(int32_t measure, int32_t slot, NoteRecord* note = nullptr) const {
    NoteRecord dummy{};
    NoteRecord& n = note != nullptr ? *note : dummy;
    const int32_t at = Hit(measure, slot);
    return edit->GetEventList()->HasEvent(at, kEventNote) != 0 &&
           edit->GetEventList()->GetNote(&n.type, &n.x, &n.y, &n.angle, &n.holdLength, at) != 0;
  }
  int32_t NotesIn(int32_t measure) const {
    int32_t n = 0;
    for (int32_t s = 0; s < edit->SlotsInMeasure(measure); ++s) n += NoteAt(measure, s) ? 1 : 0;
    return n;
  }
  void OpenEntry(int32_t measure, int32_t slot, int32_t item) {
    MoveTo(measure, slot);
    menu.OpenEntryPage();
    list->SetSelection(item);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  std::unique_ptr<CEditScrollList> list = std::make_unique<CEditScrollList>();
  CEditNoteMenu menu;
  NoteRecord records[CEditNoteMenu::kNoteRecords] = {};
};

TEST_F(EditNotePagesTest, AHoldBegunOnALastSlotRunsOverTheBarLineAndItsEndFollowsRAndL) {
  Put(6, 1, kNoteCross);
  OpenEntry(3, 7, 2);
  ASSERT_EQ(menu.state, kNoteMenuEntry);
  Frame(kPadCircle);
  ASSERT_EQ(menu.holdActive, 1);
  EXPECT_EQ(edit->GetCursorMeasure(), 4);
  EXPECT_EQ(menu.slot, 0);
  EXPECT_EQ(menu.holdSpan, 2);
  NoteRecord start{};
  ASSERT_TRUE(NoteAt(3, 7, &start));
  EXPECT_EQ(start.type, kNoteCircleHeld);
  EXPECT_EQ(start.holdLength, 0);
  const struct {
    const char* what;
    int32_t button;
    int32_t measure, slot, span;
  } steps[] = {
      {"RIGHT", kPadRight, 4, 1, 3},
      {"R: a measure on", kPadR, 5, 1, 11},
      {"R: stops before the note on measure 6, slot 1", kPadR, 6, 0, 18},
      {"L: a measure back", kPadL, 5, 0, 10},
      {"LEFT", kPadLeft, 4, 7, 9},
      {"L onto the start's measure: the end stays on start + 1's measure", kPadL, 4, 7, 9},
      {"another face button is ignored", kPadCross, 4, 7, 9},
  };
  for (const auto& s : steps) {
    Frame(s.button);
    EXPECT_EQ(edit->GetCursorMeasure(), s.measure) << s.what;
    EXPECT_EQ(menu.slot, s.slot) << s.what;
    EXPECT_EQ(menu.holdSpan, s.span) << s.what;
    EXPECT_EQ(menu.holdActive, 1) << s.what;
  }
  EXPECT_FALSE(NoteAt(4, 7)) << "CROSS wrote nothing while the hold was entered";
  Frame(kPadRight);
  Frame(kPadRight);
  Frame(kPadCircle);
  EXPECT_EQ(menu.holdActive, 0);
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(menu.slot, 7);
  ASSERT_TRUE(NoteAt(3, 7, &start));
  EXPECT_EQ(start.holdLength, 10) << "span 11";
  EXPECT_FLOAT_EQ(start.angle, -170.0f);
  EXPECT_TRUE(edit->IsInHold(5, 1));
  EXPECT_FALSE(edit->IsInHold(5, 2));
  // The same hold button on its start takes it away again.
  Frame(kPadCircle);
  EXPECT_FALSE(NoteAt(3, 7));
  EXPECT_EQ(menu.holdActive, 0);
}

TEST_F(EditNotePagesTest, FaceButtonsDoNothingOnLockedSlotsInsideHoldsOrWhereNoHoldCanBegin) {
  // Measure 0 in 2/4: slots 0 to 3 of measure 1 are locked.
  edit->SetTimeSignature(0, 1);
  edit->SetTimeSignature(1, 3);
  Put(2, 1, kNoteCrossHeld, 3);
  Put(3, 5, kNoteSquare);
  const struct {
    const char* what;
    int32_t measure, slot, item;
    int32_t checkMeasure, checkSlot;
  } cases[] = {
      {"a locked slot", 1, 2, 0, 1, 2},
      {"a locked slot, hold item", 1, 3, 2, 1, 3},
      {"inside a hold note", 2, 3, 0, 2, 3},
      {"the hold item before a note", 3, 4, 2, 3, 4},
      {"the hold item on the last slot of measure 599", 599, 7, 2, 599, 7},
  };
  for (const auto& c : cases) {
    OpenEntry(c.measure, c.slot, c.item);
    Frame(kPadCircle);
    EXPECT_FALSE(NoteAt(c.checkMeasure, c.checkSlot)) << c.what;
    EXPECT_EQ(menu.holdActive, 0) << c.what;
    EXPECT_EQ(edit->GetCursorMeasure(), c.measure) << c.what;
  }
  // On the hold's own start the single item replaces it.
  OpenEntry(2, 1, 0);
  Frame(kPadTriangle);
  NoteRecord note{};
  ASSERT_TRUE(NoteAt(2, 1, &note));
  EXPECT_EQ(note.type, kNoteTriangle);
  EXPECT_EQ(note.holdLength, 0);
  EXPECT_FALSE(edit->IsInHold(2, 2));
}

TEST_F(EditNotePagesTest, UndoPutsBackTheMeasureAsTheCursorEnteredIt) {
  Put(2, 0, kNoteCircle);
  Put(3, 4, kNoteSquare, 0, 300, 60, 10);
  OpenEntry(2, 0, 0);
  Frame(kPadCircle);  // measure 2's note removed
  EXPECT_FALSE(NoteAt(2, 0));
  Frame(kPadR);  // measure 3: its backup
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  Frame(kPadCross);  // a CROSS on slot 0
  for (int32_t k = 0; k < 4; ++k) Frame(kPadRight);
  Frame(kPadCircle);  // the SQUARE on slot 4 becomes a CIRCLE
  list->SetSelection(kEntryUndo);
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  EXPECT_FALSE(NoteAt(3, 0));
  NoteRecord note{};
  ASSERT_TRUE(NoteAt(3, 4, &note));
  EXPECT_EQ(note.type, kNoteSquare);
  EXPECT_FLOAT_EQ(note.x, 300.0f);
  EXPECT_FALSE(NoteAt(2, 0)) << "measure 2's change stays";
}

TEST_F(EditNotePagesTest, APresetIsWrittenPaintedWithRAndRefusedOverHoldsOrWithoutRoom) {
  // Measure 0 in 2/4: on measure 1 the preset fills slots 4 to 7 and costs
  // four notes.
  edit->SetTimeSignature(0, 1);
  edit->SetTimeSignature(1, 3);
  MoveTo(1, 0);
  menu.OpenPresetPage();
  ASSERT_EQ(menu.state, kNoteMenuPreset);
  list->SetSelection(1);
  Frame(-1);
  EXPECT_EQ(session->pendingCost[1], 4 * menu.noteCost);
  EXPECT_EQ(session->pendingCost[0], 0);
  EXPECT_EQ(NotesIn(1), 0) << "a preview writes nothing";
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  for (int32_t s = 0; s < 8; ++s) EXPECT_EQ(NoteAt(1, s), s >= 4) << s;

  // Preset 9 painted over measures 5 to 7 with R; CROSS leaves measure 8
  // as it was.
  MoveTo(5, 0);
  menu.OpenPresetPage();
  list->SetSelection(9);
  for (int32_t k = 0; k < 3; ++k) Frame(kPadR);
  EXPECT_EQ(edit->GetCursorMeasure(), 8);
  for (int32_t m = 5; m <= 7; ++m) EXPECT_EQ(NotesIn(m), 8) << m;
  NoteRecord note{};
  ASSERT_TRUE(NoteAt(6, 2, &note));
  EXPECT_EQ(note.type, kNoteSquare);
  Frame(kPadCross);
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  EXPECT_EQ(NotesIn(8), 0);

  // A hold from measure 9 into measure 10: neither is painted, nor left.
  Put(9, 6, kNoteCrossHeld, 3);
  MoveTo(10, 0);
  menu.OpenPresetPage();
  list->SetSelection(1);
  Frame(kPadR);
  EXPECT_EQ(edit->GetCursorMeasure(), 10);
  Frame(kPadL);
  EXPECT_EQ(edit->GetCursorMeasure(), 10);
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuPreset);
  EXPECT_EQ(NotesIn(10), 0);
  // "No preset" steps over it and writes nothing.
  list->SetSelection(0);
  Frame(kPadR);
  EXPECT_EQ(edit->GetCursorMeasure(), 11);
  EXPECT_EQ(NotesIn(10), 0);

  // Without room for a measure's notes R is refused.
  for (int32_t slot = 800; edit->GetFreeEventWords() >= 8 * menu.noteCost; ++slot) {
    ASSERT_NE(edit->PutNote(kNoteCircle, 0, slot, 0, 0, 0), 0);
  }
  list->SetSelection(2);
  Frame(kPadR);
  EXPECT_EQ(edit->GetCursorMeasure(), 11);
  EXPECT_EQ(NotesIn(11), 0);
}

TEST_F(EditNotePagesTest, PositionAndAngleAreWrittenOnlyForANoteWhoseFlightStartsOffTheScreen) {
  Put(2, 0, kNoteCircle, 0, 100, 136, 90);
  Put(2, 1, kNoteCross, 0, 450, 136, 0);
  MoveTo(2, 2);
  menu.topChoice = 0;
  menu.OpenPositionList();
  ASSERT_EQ(menu.state, kNoteMenuPosition);
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuPosition) << "no note at the cursor";

  // The angle item on the note at (100, 136) from the right: its flight
  // would start on the screen, CIRCLE does nothing; from above it does.
  Frame(kPadLeft);
  Frame(kPadLeft);
  ASSERT_EQ(menu.slot, 0);
  list->SetSelection(1);
  Frame(kPadCircle);
  ASSERT_EQ(menu.state, kNoteMenuAngleEdit);
  Frame(-1);
  EXPECT_EQ(menu.startOffScreen, 0);
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuAngleEdit);
  menu.editedAngle = 0.0f;
  Frame(-1);
  EXPECT_EQ(menu.startOffScreen, 1);
  Frame(kPadCircle);
  EXPECT_EQ(menu.state, kNoteMenuPositionOpen);
  NoteRecord note{};
  ASSERT_TRUE(NoteAt(2, 0, &note));
  EXPECT_FLOAT_EQ(note.angle, 0.0f);
  EXPECT_EQ(note.type, kNoteCircle);

  // The position item on the note at (450, 136): RIGHT aligns to 456,
  // then wraps; CROSS twice writes nothing.
  menu.OpenPositionList();
  Frame(kPadRight);
  ASSERT_EQ(menu.slot, 1);
  list->SetSelection(0);
  Frame(kPadCircle);
  ASSERT_EQ(menu.state, kNoteMenuPositionEdit);
  Frame(kPadRight);
  EXPECT_FLOAT_EQ(menu.editedX, 456.0f);
  Frame(kPadRight);
  EXPECT_FLOAT_EQ(menu.editedX, 24.0f);
  Frame(kPadCross);
  EXPECT_EQ(menu.state, kNoteMenuPositionOpen);
  ASSERT_TRUE(NoteAt(2, 1, &note));
  EXPECT_FLOAT_EQ(note.x, 450.0f);

  // Moved up one grid step and confirmed with its angle.
  menu.OpenPositionList();
  Frame(kPadCircle);
  Frame(kPadUp);
  EXPECT_FLOAT_EQ(menu.editedY, 132.0f);
  Frame(kPadCircle);
  EXPECT_EQ(menu.positionStep, 3);
  Frame(-1);
  Frame(kPadCircle);
  ASSERT_TRUE(NoteAt(2, 1, &note));
  EXPECT_FLOAT_EQ(note.x, 450.0f);
  EXPECT_FLOAT_EQ(note.y, 132.0f);
  EXPECT_EQ(note.type, kNoteCross);
}

TEST_F(EditNotePagesTest, ArrangementsMoveTheMeasuresNotesAndCrossPutsThemBack) {
  Put(3, 0, kNoteCircle, 0, 10, 20, 30);
  Put(3, 3, kNoteCircleHeld, 2, 40, 50, 60);
  MoveTo(3, 0);
  menu.topChoice = 2;
  menu.OpenPositionList();
  Frame(kPadCircle);
  ASSERT_EQ(menu.state, kNoteMenuArrangement);
  // Group 1 with both mirrors is entry 7: slot 0 of (300, 36, -100)
  // becomes (180, 204, 80).
  for (int32_t button : {kPadRight, kPadRight, kPadSquare, kPadTriangle}) Frame(button);
  EXPECT_EQ(menu.arrangement, 7);
  NoteRecord note{};
  ASSERT_TRUE(NoteAt(3, 0, &note));
  EXPECT_FLOAT_EQ(note.x, 180.0f);
  EXPECT_FLOAT_EQ(note.y, 204.0f);
  EXPECT_FLOAT_EQ(note.angle, 80.0f);
  EXPECT_EQ(note.type, kNoteCircle);
  ASSERT_TRUE(NoteAt(3, 3, &note));
  EXPECT_EQ(note.holdLength, 2);
  EXPECT_FALSE(NoteAt(3, 1)) << "empty slots stay empty";
  // Another measure: no arrangement.
  Frame(kPadR);
  EXPECT_EQ(menu.arrangement, -1);
  Frame(kPadL);
  // CROSS after trying some puts back what the page found on this measure.
  Frame(kPadLeft);
  EXPECT_EQ(menu.arrangement, 28);
  Frame(kPadCross);
  EXPECT_EQ(menu.state, kNoteMenuPositionOpen);
  ASSERT_TRUE(NoteAt(3, 0, &note));
  EXPECT_FLOAT_EQ(note.x, 180.0f);
  EXPECT_FLOAT_EQ(note.y, 204.0f);
}

}  // namespace
