// The note menu: locked slots, the slot cursor, the refresh of the cursor
// measure, copy and paste of a note with its free run, and its life on the
// game pool.
#include "game/edit/menus/CEditNoteMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EngineStart.h"
#include "game/app/GamePool.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

constexpr int16_t Bit(int32_t button) { return static_cast<int16_t>(1 << button); }

// The press stays on the pad until the next Press or a reset, so a second call of the menu sees
// the same button as freshly pressed again.
void Press(int32_t button) {
  CPadState* pad = GetPadState();
  *pad = CPadState{};
  pad->held = pad->pressed = pad->repeat = Bit(button);
}

// Most tests here call the menu's static rules or single handlers directly, without Update, so the
// fixture supplies what opening the menu would: an initialised menu and a record for each notes
// pointer. The derived life fixture takes those records away again.
class CEditNoteMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetPadState() = CPadState{};
    session->edit = edit.get();
    menu.Init(session.get(), edit.get(), nullptr);
    for (int32_t i = 0; i < CEditNoteMenu::kNoteRecords; ++i) menu.notes[i] = &records[i];
    // The copied note is kept in the edit, not in the menu. That is why PasteNote can be static
    // and needs only the edit, a flag and a span.
    ClearClipboardRecord(edit->GetSubObject(), edit.get());
  }
  void TearDown() override { *GetPadState() = CPadState{}; }
  // The cursor on (measure, slot), as the menu keeps it.
  void MoveTo(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    // The menu has its own slot beside the edit's cursor slot. Both must agree, or input would
    // step from one place while copy and paste act on another.
    menu.slot = slot;
  }
  // Notes are stored by absolute slot. In 4/4, with 8 slots to a measure, measure 3 slot 2 is 24 +
  // 2 = 26.
  int32_t Hit(int32_t measure, int32_t slot) const { return edit->MeasureStartSlot(measure) + slot; }
  void PutSingle(int32_t measure, int32_t slot, int32_t type = kNoteCircle) {
    // Length 0 makes a single note, and PutNote answers 0 when it places nothing. The absolute
    // slot is passed in, so the cursor is not involved.
    ASSERT_NE(edit->PutNote(type, 0, Hit(measure, slot), 200.0f, 100.0f, 30.0f), 0);
  }
  void PutHold(int32_t measure, int32_t slot, int32_t length) {
    // The length counts the slots after the start, so a hold covers length + 1 slots.
    ASSERT_NE(edit->PutNote(kNoteCrossHeld, length, Hit(measure, slot), 200.0f, 100.0f, 30.0f), 0);
  }
  bool NoteAt(int32_t measure, int32_t slot) const {
    return edit->GetEventList()->HasEvent(Hit(measure, slot), kEventNote) != 0;
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  CEditNoteMenu menu;
  NoteRecord records[CEditNoteMenu::kNoteRecords] = {};
};

TEST_F(CEditNoteMenuTest, SlotsBeforeAbsoluteSlotEightAndPastTheMeasureAreLocked) {
  // Signature index 0..3 = 1/4..4/4.
  const struct {
    int32_t signature0, signature1;
    int32_t measure;
    // Counts only the slots before absolute slot 8, and no more than the measure has. In 1/4
    // twice, measure 1 starts at slot 2, six short of 8, but has just 2 slots, so the count is 2.
    int32_t lockedAtStart;
    // Joins both reasons for a lock. For 2/4 then 3/4, the 4 slots at the start give 0x0f and
    // cells 6 and 7 past the end give 0xc0, together 0xcf.
    uint8_t locked;  // bit s: slot s of the bar
  } cases[] = {
      {3, 3, 1, 0, 0x00},  // 4/4 then 4/4: measure 1 starts at slot 8
      {1, 3, 1, 4, 0x0f},  // 2/4 then 4/4: the first 4 of measure 1
      {2, 3, 1, 2, 0x03},  // 3/4 then 4/4: the first 2
      {0, 3, 1, 6, 0x3f},  // 1/4 then 4/4: 6 (left open by the menus' texts)
      {3, 1, 1, 0, 0xf0},  // measure 1 in 2/4: cells 4 to 7 past its end
      {1, 2, 1, 4, 0xcf},  // 2/4 then 3/4: 4 at the start, 6 and 7 past the end
      {0, 0, 1, 2, 0xff},  // 1/4 twice: measure 1 is slots 2 and 3, all locked
      {0, 0, 3, 2, 0xff},  // ... measure 3 is slots 6 and 7
      {0, 0, 4, 0, 0xfc},  // ... measure 4 starts at slot 8
      {3, 3, 0, 8, 0xff},  // measure 0 holds no note
  };
  for (const auto& c : cases) {
    auto fresh = std::make_unique<CKruEditData>();
    fresh->SetTimeSignature(0, c.signature0);
    // A signature holds until the next one set, so this one also shapes the later measures: in 1/4
    // throughout, measure 4 starts at 4 * 2 = 8.
    fresh->SetTimeSignature(1, c.signature1);
    EXPECT_EQ(CEditNoteMenu::LockedSlotCount(*fresh, c.measure), c.lockedAtStart)
        << c.signature0 << "/" << c.signature1 << " measure " << c.measure;
    for (int32_t s = 0; s < 8; ++s) {
      EXPECT_EQ(CEditNoteMenu::IsLockedSlot(*fresh, c.measure, s), ((c.locked >> s) & 1) != 0)
          << c.signature0 << "/" << c.signature1 << " measure " << c.measure << " slot " << s;
    }
  }
}

TEST_F(CEditNoteMenuTest, TheSlotCursorWrapsBetweenMeasuresWithinOneTo599) {
  edit->SetTimeSignature(5, 1);  // measure 5 in 2/4
  // Without this the 2/4 of measure 5 would run on, and slot 7 of measure 599 would not exist.
  edit->SetTimeSignature(6, 3);
  using Step = CEditNoteMenu::SlotStep;
  const struct {
    const char* what;
    int32_t direction;
    Step from;
    bool moves;
    // The third number is holdSpan: 0 for the plain cursor, otherwise the span of a hold whose end
    // the cursor moves. Slot and span then change together, 5 and 3 becoming 6 and 4, or 4 and 2.
    Step to;
  } cases[] = {
      {"right within the measure", 1, {3, 2, 0}, true, {3, 3, 0}},
      {"right from the last slot", 1, {3, 7, 0}, true, {4, 0, 0}},
      {"right from the last slot of a 2/4 measure", 1, {5, 3, 0}, true, {6, 0, 0}},
      {"right on the last slot of measure 599", 1, {599, 7, 0}, false, {599, 7, 0}},
      {"left within the measure", -1, {3, 2, 0}, true, {3, 1, 0}},
      {"left from slot 0 to the previous measure's last", -1, {6, 0, 0}, true, {5, 3, 0}},
      {"never left from measure 1", -1, {1, 0, 0}, false, {1, 0, 0}},
      {"a hold grows with RIGHT", 1, {3, 5, 3}, true, {3, 6, 4}},
      {"a hold stops at 80 slots", 1, {3, 5, 80}, false, {3, 5, 80}},
      {"a hold shrinks with LEFT", -1, {3, 5, 3}, true, {3, 4, 2}},
      {"a hold stays at 2 slots", -1, {3, 5, 2}, false, {3, 5, 2}},
  };
  for (const auto& c : cases) {
    Step step = c.from;
    EXPECT_EQ(CEditNoteMenu::StepSlot(*edit, c.direction, &step), c.moves) << c.what;
    // A refused step must leave all three values as they were, which the rows with moves false
    // check by giving the same from and to.
    EXPECT_EQ(step.measure, c.to.measure) << c.what;
    EXPECT_EQ(step.slot, c.to.slot) << c.what;
    EXPECT_EQ(step.holdSpan, c.to.holdSpan) << c.what;
  }
  PutSingle(3, 7);
  // RIGHT would bring the end of the hold to slot 7, where the note now lies.
  Step hold{3, 6, 4};
  EXPECT_FALSE(CEditNoteMenu::StepSlot(*edit, 1, &hold)) << "a hold never runs onto a note";
  Step plain{3, 6, 0};
  EXPECT_TRUE(CEditNoteMenu::StepSlot(*edit, 1, &plain)) << "the plain cursor does";
}

TEST_F(CEditNoteMenuTest, ARefreshReadsTheMeasuresNotesAndKeepsTheCursorSlot) {
  edit->SetTimeSignature(4, 1);  // 2/4: cells 4 to 7 past the end
  PutSingle(4, 1, kNoteTriangle);
  PutHold(4, 2, 5);
  // Measure 4 has only 4 slots, so this note lies exactly where its cell 4 would be. hasNote[4]
  // staying 0 shows that the refresh stops at the measure's end.
  PutSingle(5, 0);  // the next measure's
  MoveTo(4, 3);
  menu.hasNote[6] = 1;  // stale: past the end
  menu.RefreshMeasure();
  // Slot 3 is covered by the hold from slot 2 but stays 0: the flag marks where a note starts, not
  // what it spans.
  const uint8_t expected[8] = {0, 1, 1, 0, 0, 0, 0, 0};
  for (int32_t j = 0; j < 8; ++j) EXPECT_EQ(menu.hasNote[j], expected[j]) << j;
  EXPECT_EQ(menu.SetB(1)->type, kNoteTriangle);
  EXPECT_EQ(menu.SetB(2)->type, kNoteCrossHeld);
  EXPECT_EQ(menu.SetB(2)->holdLength, 5);
  EXPECT_FLOAT_EQ(menu.SetB(2)->x, 200.0f);
  EXPECT_FLOAT_EQ(menu.SetB(2)->angle, 30.0f);
  // The slot cursor belongs to the user, so reading the measure must not leave it moved.
  EXPECT_EQ(edit->GetCursorSlot(), 3);
  EXPECT_EQ(edit->GetCursorMeasure(), 4);
}

TEST_F(CEditNoteMenuTest, ANoteIsPastedOnlyWhereItsSpanIsFree) {
  // A hold of length 3 covers 4 slots.
  PutHold(2, 0, 3);
  const struct {
    const char* what;
    int32_t nextNote;  // slot of measure 3 already holding a note, -1 none
    // The span of 4 counts from the cursor's own slot. From slot 1 it takes 1 to 4, so a note on 4
    // refuses the paste and one on 5 allows it.
    int32_t cursor;    // slot of measure 3
    bool pasted;
  } cases[] = {
      {"the next note 3 slots away", 4, 1, false},
      {"the next note 4 slots away", 5, 1, true},
      {"no note after the cursor", -1, 6, true},
      {"onto a note, the next 4 slots on", 6, 2, true},
  };
  for (const auto& c : cases) {
    // Clears what the case before pasted or placed in measure 3. Empty slots are visited too, so
    // the removal's answer is not checked.
    for (int32_t s = 0; s < 8; ++s) {
      MoveTo(3, s);
      edit->RemoveNoteAtCursor();
    }
    if (c.nextNote >= 0) PutSingle(3, c.nextNote);
    // The case is picked by its text, so rewording it in the table would drop this note without an
    // error. The std::string makes this a comparison of characters and not of pointers.
    if (c.what == std::string("onto a note, the next 4 slots on")) PutSingle(3, c.cursor, kNoteSquare);
    MoveTo(2, 0);
    // The answer 3 is not the hold's length: copying a single note in the next test answers 3 as
    // well.
    ASSERT_EQ(menu.CopyNoteAtCursor(), 3);
    EXPECT_EQ(menu.pickedSpan, 4);
    MoveTo(3, c.cursor);
    EXPECT_EQ(CEditNoteMenu::PasteNote(*edit, menu.picked != 0, menu.pickedSpan), c.pasted) << c.what;
    int32_t type = -1, length = -1;
    float x = 0, y = 0, angle = 0;
    const bool there = edit->GetNoteAtCursor(&type, &x, &y, &angle, &length);
    if (c.pasted) { EXPECT_TRUE(there && type == kNoteCrossHeld && length == 3) << c.what; }
    // The paste tries the slots ahead, yet the cursor must still be on the slot it was called for.
    EXPECT_EQ(edit->GetCursorSlot(), c.cursor) << c.what;
    EXPECT_TRUE(NoteAt(2, 0)) << "paste copies: " << c.what;
  }
}

TEST_F(CEditNoteMenuTest, PasteIntoAHoldIsRefusedButOntoItsStartReplacesIt) {
  PutSingle(6, 1, kNoteTriangle);
  MoveTo(6, 1);
  ASSERT_EQ(menu.CopyNoteAtCursor(), 3);
  EXPECT_EQ(menu.pickedSpan, 0) << "a single note covers no span";
  PutHold(7, 2, 4);
  // The hold covers slots 2 to 6, so slot 4 has no note start of its own and is still taken.
  MoveTo(7, 4);
  EXPECT_FALSE(CEditNoteMenu::PasteNote(*edit, true, menu.pickedSpan)) << "inside the hold";
  MoveTo(7, 2);
  EXPECT_TRUE(CEditNoteMenu::PasteNote(*edit, true, menu.pickedSpan)) << "on its start";
  int32_t type = -1, length = -1;
  float x, y, angle;
  ASSERT_TRUE(edit->GetNoteAtCursor(&type, &x, &y, &angle, &length));
  EXPECT_EQ(type, kNoteTriangle);
  EXPECT_FALSE(CEditNoteMenu::PasteNote(*edit, false, 0)) << "nothing copied";
  MoveTo(0, 5);
  EXPECT_FALSE(CEditNoteMenu::PasteNote(*edit, true, 0)) << "before absolute slot 8";
  // Measure 0 now has 4 slots and measure 1 starts at absolute slot 4. Its slot 3 is 7, still
  // below 8, and its slot 4 is 8, the first that takes a note.
  edit->SetTimeSignature(0, 1);
  MoveTo(1, 3);
  EXPECT_FALSE(CEditNoteMenu::PasteNote(*edit, true, 0)) << "a locked slot of measure 1 in 2/4";
  MoveTo(1, 4);
  EXPECT_TRUE(CEditNoteMenu::PasteNote(*edit, true, 0)) << "its first open slot";
}

TEST_F(CEditNoteMenuTest, CopyModeCopiesPastesAndDeletesWithTheFaceButtons) {
  // State and mode are set by hand because HandleCopyInput is called without Update, which would
  // otherwise open the menu first.
  menu.state = kNoteMenuTop;
  menu.copyMode = 1;
  PutSingle(2, 3, kNoteSquare);
  MoveTo(2, 3);
  struct Step {
    const char* what;
    int32_t button;
    int32_t measure, slot;  // where the cursor is put first
    uint8_t picked;
    bool noteAtCursor;
  };
  // The steps share one edit and one menu, so their order matters: the paste in row 2 is the note
  // row 3 deletes, and the copy from row 1 serves row 4 until SQUARE on an empty slot drops it.
  const Step steps[] = {
      {"SQUARE copies", kPadSquare, 2, 3, 1, true},
      {"CIRCLE pastes in another measure", kPadCircle, 9, 5, 1, true},
      {"TRIANGLE deletes the pasted note", kPadTriangle, 9, 5, 1, false},
      {"the copy is kept: CIRCLE pastes again", kPadCircle, 9, 5, 1, true},
      {"SQUARE on an empty slot forgets the copy", kPadSquare, 9, 6, 0, false},
      {"CIRCLE then pastes nothing", kPadCircle, 9, 6, 0, false},
  };
  for (const Step& s : steps) {
    MoveTo(s.measure, s.slot);
    Press(s.button);
    menu.HandleCopyInput();
    EXPECT_EQ(menu.picked, s.picked) << s.what;
    EXPECT_EQ(NoteAt(s.measure, s.slot), s.noteAtCursor) << s.what;
    EXPECT_EQ(menu.copyMode, 1) << s.what;
  }
  MoveTo(9, 4);
  // Emptied first, so the value checked below can only come from the step to slot 5, where the
  // pasted note still lies.
  session->ClearCapacityPreview();
  Press(kPadRight);
  menu.HandleCopyInput();
  EXPECT_EQ(menu.slot, 5);
  EXPECT_EQ(session->pendingCost[0], menu.noteCost) << "the note under the cursor would be freed";
  Press(kPadCross);
  menu.HandleCopyInput();
  EXPECT_EQ(menu.copyMode, 0);
  EXPECT_TRUE(NoteAt(2, 3)) << "the copied note never moved";
}

TEST_F(CEditNoteMenuTest, TheBonusItemDeletesOnlyOnTheBonusStartAndAsks) {
  menu.state = kNoteMenuTop;
  menu.copyMode = 1;
  // The top page has five items, so 4 is the last one, the bonus.
  menu.topChoice = 4;
  edit->SetBonusRange(Hit(3, 2), Hit(4, 1));
  // The range was set on the edit directly, and the menu keeps its own copy as measure and slot.
  // In 4/4 the absolute slots 26 and 33 come back as 3/2 and 4/1.
  menu.ReadBonusRange();
  EXPECT_EQ(menu.bonus.startMeasure, 3);
  EXPECT_EQ(menu.bonus.startSlot, 2);
  EXPECT_EQ(menu.bonus.endMeasure, 4);
  EXPECT_EQ(menu.bonus.endSlot, 1);
  MoveTo(3, 1);
  Press(kPadTriangle);
  menu.HandleCopyInput();
  EXPECT_EQ(menu.state, kNoteMenuTop);
  MoveTo(3, 2);
  // TRIANGLE is still on the pad from the call before; only the cursor has moved, now onto the
  // start of the range. The state changes to the question and the range is not deleted at once.
  menu.HandleCopyInput();
  EXPECT_EQ(menu.state, kNoteMenuBonusClear);
  PutSingle(3, 2);
  Press(kPadSquare);
  menu.HandleCopyInput();
  EXPECT_EQ(menu.picked, 0) << "copy works on the note items only";
}

// The menu's life on the game pool: opened by the first Update, closed by
// CROSS with its storage given back, refused when the pool is full.
class CEditNoteMenuLifeTest : public CEditNoteMenuTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    CEditNoteMenuTest::SetUp();
    // The fixture's records are plain members and not pool blocks, so they must not be there when
    // the menu fills and later gives back its pointers. The reference is needed to change the
    // array itself.
    for (NoteRecord*& record : menu.notes) record = nullptr;
  }
  void ExpectNothingHeld() {
    EXPECT_EQ(menu.scrollList, nullptr);
    for (const NoteRecord* record : menu.notes) EXPECT_EQ(record, nullptr);
  }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(CEditNoteMenuLifeTest, OpensOnTheTopPageAndClosesWithCross) {
  MoveTo(0, 0);
  PutSingle(1, 2, kNoteSquare);
  EXPECT_EQ(menu.Update(kFrame), 0);
  EXPECT_EQ(edit->GetCursorMeasure(), 1) << "the menu never shows measure 0";
  // Opening takes two frames: the first gets the storage, the second sets up the top page and
  // reaches kNoteMenuTop.
  EXPECT_EQ(menu.Update(kFrame), 0);
  ASSERT_EQ(menu.state, kNoteMenuTop);
  ASSERT_NE(menu.scrollList, nullptr);
  EXPECT_EQ(menu.scrollList->GetCount(), 5);
  EXPECT_EQ(menu.noteCost, 8);
  EXPECT_EQ(session->pendingCost[1], 8) << "a note's cost previewed";
  EXPECT_EQ(menu.hasNote[2], 1) << "the measure read on opening";
  for (const NoteRecord* record : menu.notes) EXPECT_NE(record, nullptr);
  Press(kPadRight);
  EXPECT_EQ(menu.Update(kFrame), 0);
  EXPECT_EQ(menu.slot, 1);
  EXPECT_EQ(session->pendingCost[0], -1) << "no refund preview outside copy mode";
  Press(kPadCross);
  EXPECT_EQ(menu.Update(kFrame), 0);
  EXPECT_EQ(menu.state, kNoteMenuClose);
  *GetPadState() = CPadState{};
  // The answer 1 tells the caller that the menu is done. It comes with the state back at
  // kNoteMenuOpen, so the next Update would open the menu anew.
  EXPECT_EQ(menu.Update(kFrame), 1);
  EXPECT_EQ(menu.state, kNoteMenuOpen);
  ExpectNothingHeld();
}

TEST_F(CEditNoteMenuLifeTest, AFullGamePoolRefusesTheMenuWithAMessage) {
  MoveTo(3, 0);
  std::vector<void*> blocks;
  // Each size is taken until the pool refuses it, then a smaller one fills the gaps left, from 1
  // MiB down to 16 bytes. One large block alone would leave room for the small records.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4})
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  const int32_t answer = menu.Update(kFrame);
  // Given back before the first check, so the pool has room again whatever the checks find.
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(menu.state, kNoteMenuWait);
  ExpectNothingHeld();
  // The message window opens in the next frame; the menu stays shut.
  EXPECT_EQ(menu.Update(kFrame), 0);
  EXPECT_NE(session->messageStep, 0);
  ExpectNothingHeld();
  // Once answered, the grid comes back; with room again the menu opens.
  session->messageStep = 4;  // closed
  EXPECT_EQ(menu.Update(kFrame), 1);
  EXPECT_EQ(menu.state, kNoteMenuOpen);
  menu.Update(kFrame);
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  EXPECT_NE(menu.scrollList, nullptr);
  // TearDown only resets the pad, so the storage of this second opening is given back here.
  menu.CloseStorage();
}

}  // namespace
