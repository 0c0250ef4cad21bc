// Real-time recording on a session without a play scene, driven frame by
// frame on the edit's own slot time: where notes and marks may be
// recorded, holds (released at once, cut at 80 slots), refusals when the
// event list or the flying marks are full, what a recording clears first,
// and the start of a recording play with its recorder hook.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

using Session = CKruEditSession;

constexpr int16_t Bit(int32_t button) { return static_cast<int16_t>(1 << button); }
constexpr float kFrame = 1.0f / 30.0f;

class EditRecordTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    LoadFrames(Session::kSpriteGroup, 1, 32);
    *GetPadState() = CPadState{};
    Renew();
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    Session::FreeRecordSprites();
    UiWidgetFixture::TearDown();
  }
  // A fresh edit (120 BPM, 4/4) and session; the recording's sprites gone.
  void Renew() {
    Session::FreeRecordSprites();
    edit = std::make_unique<CKruEditData>();
    session = std::make_unique<Session>();
    session->edit = edit.get();
    time = 0.0f;
  }
  // The recording of `kind` prepared, from the cursor or the start.
  void Prepare(int32_t kind, bool fromCursor) {
    session->SetRecordingKind(kind);
    session->recordFromCursor = fromCursor ? 1 : 0;
    if (kind == Session::kRecordMarks) {
      session->PrepareMarkRecording();
    } else {
      session->PrepareNoteRecording();
    }
  }
  // One frame at the running time with `held` down and `pressed` new; the
  // time moves on by a frame after it.
  int32_t Step(int16_t held, int16_t pressed = 0) {
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->current = held;
    pad->pressed = pressed;
    int32_t measure = -1;
    if (session->recordKind == Session::kRecordMarks) {
      session->RecordMarksFrame(&measure, time, kFrame);
    } else {
      session->RecordNotesFrame(&measure, time, kFrame);
    }
    time += kFrame;
    return measure;
  }
  // Frames without input until absolute slot `slot` plays.
  void RunTo(int32_t slot) {
    while (Slot() < slot) Step(0);
  }
  // Frames with `held` down through the rest of the present slot and the
  // first frame of the next.
  void HoldIntoNextSlot(int16_t held) {
    const int32_t slot = Slot();
    while (Slot() == slot) Step(held);
    Step(held);
  }
  int32_t Slot() const {
    int32_t measure = 0, within = 0, slot = 0;
    edit->SecondsToSlot(time, &measure, &within, &slot);
    return slot;
  }
  bool NoteAt(int32_t hitSlot, int32_t* type = nullptr, int32_t* length = nullptr) const {
    int32_t t = 12, l = -1;
    const bool found = edit->GetEventList()->GetNote(&t, nullptr, nullptr, nullptr, &l, hitSlot) != 0;
    if (type != nullptr) *type = t;
    if (length != nullptr) *length = l;
    return found;
  }
  static int32_t Used(const Session::RecordMark (&records)[Session::kRecordLanes]) {
    int32_t used = 0;
    for (const Session::RecordMark& record : records) used += record.lane != -1 ? 1 : 0;
    return used;
  }

  std::unique_ptr<CKruEditData> edit;
  std::unique_ptr<Session> session;
  float time = 0.0f;
};

TEST_F(EditRecordTest, NothingIsRecordedInMeasureZeroNorOnTheLockedSlotsOfMeasureOne) {
  // Signatures: 0 = 1/4 (2 slots), 1 = 2/4, 2 = 3/4, 3 = 4/4. A note needs
  // eight slots before it.
  const struct {
    const char* what;
    int32_t firstSignature;
    int32_t cursor;
    bool fromCursor;
    int32_t measure, slot;
    bool recorded;
  } cases[] = {
      {"measure 0", 3, 0, false, 0, 5, false},
      {"measure 1 after 4/4: slot 0", 3, 0, false, 1, 0, true},
      {"measure 1 after 3/4: slot 1", 2, 0, false, 1, 1, false},
      {"measure 1 after 3/4: slot 2", 2, 0, false, 1, 2, true},
      {"measure 1 after 2/4: slot 3", 1, 0, false, 1, 3, false},
      {"measure 1 after 2/4: slot 4", 1, 0, false, 1, 4, true},
      {"measure 1 after 1/4: slot 5", 0, 0, false, 1, 5, false},
      {"measure 1 after 1/4: slot 6", 0, 0, false, 1, 6, true},
      {"before the cursor measure", 3, 5, true, 4, 3, false},
      {"on the cursor measure", 3, 5, true, 5, 0, true},
      {"the cursor ignored from the start", 3, 5, false, 4, 3, true},
  };
  for (const auto& c : cases) {
    Renew();
    edit->SetTimeSignature(0, c.firstSignature);
    edit->SetTimeSignature(1, 3);
    edit->SetCursorMeasure(c.cursor);
    Prepare(Session::kRecordNotes, c.fromCursor);
    const int32_t slot = edit->MeasureStartSlot(c.measure) + c.slot;
    RunTo(slot);
    Step(Bit(kPadCircle), Bit(kPadCircle));
    int32_t type = -1;
    EXPECT_EQ(NoteAt(slot, &type), c.recorded) << c.what;
    EXPECT_EQ(type, c.recorded ? 1 : 12) << c.what;
    EXPECT_EQ(Used(session->noteRecords), c.recorded ? 1 : 0) << c.what;
  }
}

TEST_F(EditRecordTest, EachButtonRecordsItsTypeOnceASlotAndLWithAFaceButtonStartsAHold) {
  const struct {
    int16_t held, pressed;
    int32_t type;
    bool hold;
  } cases[] = {
      {Bit(kPadTriangle), Bit(kPadTriangle), 0, false},
      {Bit(kPadCircle), Bit(kPadCircle), 1, false},
      {Bit(kPadCross), Bit(kPadCross), 2, false},
      {Bit(kPadSquare), Bit(kPadSquare), 3, false},
      {Bit(kPadUp), Bit(kPadUp), 4, false},
      {Bit(kPadRight), Bit(kPadRight), 5, false},
      {Bit(kPadDown), Bit(kPadDown), 6, false},
      {Bit(kPadLeft), Bit(kPadLeft), 7, false},
      {Bit(kPadL) | Bit(kPadTriangle), Bit(kPadTriangle), 8, true},
      {Bit(kPadL) | Bit(kPadCircle), Bit(kPadCircle), 9, true},
      {Bit(kPadL) | Bit(kPadCross), Bit(kPadCross), 10, true},
      {Bit(kPadL) | Bit(kPadSquare), Bit(kPadSquare), 11, true},
      // L with a direction is a plain note; CIRCLE wins over RIGHT.
      {Bit(kPadL) | Bit(kPadUp), Bit(kPadUp), 4, false},
      {Bit(kPadCircle) | Bit(kPadRight), Bit(kPadCircle) | Bit(kPadRight), 1, false},
  };
  for (const auto& c : cases) {
    Renew();
    Prepare(Session::kRecordNotes, false);
    const int32_t slot = 20;
    RunTo(slot);
    Step(c.held, c.pressed);
    // A second press in the same slot records nothing more.
    Step(c.held, c.pressed);
    int32_t type = -1, length = -1;
    ASSERT_TRUE(NoteAt(slot, &type, &length)) << c.type;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(length, 0) << c.type;
    EXPECT_EQ(session->heldButton != Session::kNoRecordButton, c.hold) << c.type;
    EXPECT_EQ(Used(session->noteRecords), 1) << c.type;
    EXPECT_NE(ui::GetSpriteManager().IsVisible(Session::kSpriteGroup, session->noteRecords[0].sprite), 0) << c.type;
  }
}

TEST_F(EditRecordTest, AHoldReleasedAtOnceIsStoredWithLengthOneAndShowsTwoMarks) {
  Prepare(Session::kRecordNotes, false);
  RunTo(17);
  const int32_t start = Slot();
  const int16_t hold = Bit(kPadL) | Bit(kPadCircle);
  Step(hold, Bit(kPadCircle));
  Step(0);
  int32_t type = -1, length = -1;
  ASSERT_TRUE(NoteAt(start, &type, &length));
  EXPECT_EQ(type, 9);
  EXPECT_EQ(length, 0) << "still the hold's first slot";
  HoldIntoNextSlot(0);
  ASSERT_TRUE(NoteAt(start, &type, &length));
  EXPECT_EQ(length, 1);
  EXPECT_EQ(session->heldButton, Session::kNoRecordButton);
  EXPECT_EQ(session->owesRecord, 1);
  EXPECT_EQ(Used(session->noteRecords), 1);
  Step(0);
  EXPECT_EQ(session->owesRecord, 0);
  EXPECT_EQ(Used(session->noteRecords), 2) << "the second mark follows in the next frame";
  EXPECT_FALSE(NoteAt(start + 1)) << "the owed mark is no note";
}

TEST_F(EditRecordTest, AHoldCountsItsSlotsAndIsCutAtEightySlots) {
  Prepare(Session::kRecordNotes, false);
  RunTo(24);
  const int32_t start = Slot();
  const int16_t hold = Bit(kPadL) | Bit(kPadCross);
  Step(hold, Bit(kPadCross));
  // Released five slots on: length 5, no owed mark.
  for (int32_t i = 0; i < 5; ++i) HoldIntoNextSlot(hold);
  HoldIntoNextSlot(0);
  int32_t type = -1, length = -1;
  ASSERT_TRUE(NoteAt(start, &type, &length));
  EXPECT_EQ(type, 10);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(session->owesRecord, 0);

  RunTo(start + 16);
  const int32_t second = Slot();
  Step(hold, Bit(kPadCross));
  while (Slot() < second + 90) Step(hold);
  ASSERT_TRUE(NoteAt(second, &type, &length));
  EXPECT_EQ(length, 79) << "80 slots from its start to its end";
  EXPECT_EQ(session->heldButton, Session::kNoRecordButton);
  EXPECT_FALSE(NoteAt(second + 80)) << "still held after the cut: no new note without a press";
}

TEST_F(EditRecordTest, AFullEventListRefusesANoteWithSoundFive) {
  Prepare(Session::kRecordNotes, false);
  // Notes on every slot from 40 on until the list takes no more.
  for (int32_t slot = 40; slot < kEditPlaneSlots; ++slot) {
    if (edit->PutNote(1, 0, slot, 0.0f, 0.0f, 0.0f) == 0) break;
  }
  ASSERT_LT(edit->GetFreeEventWords(), session->noteWords);
  const int32_t free = edit->GetFreeEventWords();
  RunTo(20);
  CPadState* pad = GetPadState();
  *pad = CPadState{};
  pad->pressed = Bit(kPadCircle);
  EXPECT_EQ(session->RecordNoteSounds(), 5);
  Step(Bit(kPadCircle), Bit(kPadCircle));
  EXPECT_FALSE(NoteAt(Slot()));
  EXPECT_EQ(edit->GetFreeEventWords(), free);
  EXPECT_EQ(Used(session->noteRecords), 0);
  // With room the press sounds the play's hit sound (none without a scene).
  Renew();
  Prepare(Session::kRecordNotes, false);
  *pad = CPadState{};
  pad->pressed = Bit(kPadCircle);
  EXPECT_EQ(session->RecordNoteSounds(), -1);
}

TEST_F(EditRecordTest, NoNoteOnANoteOrInsideAHoldAndNoneWhileEveryMarkFlies) {
  const struct {
    const char* what;
    int32_t noteAt, holdLength;  // a note put before (-1 none), its hold length (0 plain)
    bool allRecordsUsed;
    bool recorded;
  } cases[] = {
      {"a free slot", -1, 0, false, true},
      {"a note stands there", 20, 0, false, false},
      {"inside a hold's span", 18, 3, false, false},
      {"just after a hold's span", 17, 2, false, true},
      {"every flying mark in use", -1, 0, true, false},
  };
  for (const auto& c : cases) {
    Renew();
    Prepare(Session::kRecordNotes, false);
    RunTo(20);
    if (c.noteAt >= 0) edit->PutNote(c.holdLength > 0 ? 9 : 2, c.holdLength, c.noteAt, 0.0f, 0.0f, 0.0f);
    if (c.allRecordsUsed) {
      for (int32_t i = 0; i < Session::kRecordLanes; ++i) { session->noteRecords[i] = {i, 32 + i, 0, 100.0f, 1}; }
    }
    Step(Bit(kPadSquare), Bit(kPadSquare));
    int32_t type = -1;
    NoteAt(20, &type);
    EXPECT_EQ(type == 3, c.recorded) << c.what;
  }
}

TEST_F(EditRecordTest, NoteRecordingClearsTheNotesFromItsFirstMeasureOn) {
  const struct {
    const char* what;
    bool fromCursor;
    bool kept[3];  // notes in measures 1, 3 and 6
  } cases[] = {
      {"from the start: from measure 1 on", false, {false, false, false}},
      {"from the cursor (measure 3)", true, {true, false, false}},
  };
  for (const auto& c : cases) {
    Renew();
    const int32_t measures[3] = {1, 3, 6};
    for (int32_t m : measures) edit->PutNote(1, 0, edit->MeasureStartSlot(m) + 2, 0.0f, 0.0f, 0.0f);
    edit->SetCursorMeasure(3);
    Prepare(Session::kRecordNotes, c.fromCursor);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(NoteAt(edit->MeasureStartSlot(measures[i]) + 2), c.kept[i]) << c.what;
    EXPECT_EQ(session->firstRecordMeasure, c.fromCursor ? 3 : 0) << c.what;
  }
}

TEST_F(EditRecordTest, MarkRecordingClearsTheMarksFromItsStartAndColoursTheSlotsOfAHeldButton) {
  const struct {
    const char* what;
    bool fromCursor;
    bool kept[3];  // marks in measures 0, 3 and 599
  } clears[] = {
      {"from the start: all 600 measures", false, {false, false, false}},
      {"from the cursor (measure 3) on", true, {true, false, false}},
  };
  for (const auto& c : clears) {
    Renew();
    const int32_t measures[3] = {0, 3, 599};
    for (int32_t m : measures) edit->SetMeasureSlotFlag(m, 7, 4);
    edit->SetCursorMeasure(3);
    Prepare(Session::kRecordMarks, c.fromCursor);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(edit->MeasureSlotFlag(measures[i], 7) != 0, c.kept[i]) << c.what;
  }

  const struct {
    int32_t button;
    uint8_t colour;
  } colours[] = {{kPadCircle, 1}, {kPadCross, 2}, {kPadSquare, 5}, {kPadTriangle, 6}};
  for (const auto& c : colours) {
    Renew();
    Prepare(Session::kRecordMarks, false);
    RunTo(9);
    // Held through slots 9 to 12 of measure 1, released in slot 13.
    while (Slot() < 13) Step(Bit(c.button));
    HoldIntoNextSlot(0);
    for (int32_t slot = 0; slot < 8; ++slot) {
      const bool coloured = slot >= 1 && slot <= 4;
      EXPECT_EQ(edit->MeasureSlotFlag(1, slot), coloured ? c.colour : 0) << c.button << " slot " << slot;
    }
    EXPECT_EQ(session->heldButton, Session::kNoRecordButton);
  }

  // Measure 0 takes no marks; a slot already marked starts no run.
  Renew();
  Prepare(Session::kRecordMarks, false);
  RunTo(3);
  Step(Bit(kPadCircle));
  EXPECT_EQ(edit->MeasureSlotFlag(0, 3), 0);
  EXPECT_EQ(Used(session->markRecords), 0);
  edit->SetMeasureSlotFlag(1, 2, 4);
  RunTo(10);
  Step(Bit(kPadCross));
  EXPECT_EQ(edit->MeasureSlotFlag(1, 2), 4);
  EXPECT_EQ(session->heldButton, Session::kNoRecordButton);
}

TEST_F(EditRecordTest, TheLaneScrollsOneSlotOfFortyEightPixelsASlotAndMarksFlyOutAtTheLeft) {
  Prepare(Session::kRecordNotes, false);
  RunTo(20);
  Step(Bit(kPadCircle), Bit(kPadCircle));
  const float placed = session->noteRecords[0].x;
  EXPECT_GE(placed, 200.0f);
  EXPECT_LT(placed, 264.0f);
  // One slot on: 48 pixels left, within a frame's move.
  RunTo(21);
  Step(0);
  EXPECT_NEAR(session->noteRecords[0].x, placed - 48.0f, 120.0f * 1.6f * kFrame + 1.0f);
  // Gone once past the lane's left end.
  RunTo(28);
  EXPECT_EQ(Used(session->noteRecords), 0);
  int32_t shown = 0;
  for (int32_t lane = 0; lane < Session::kRecordLanes; ++lane) {
    if (session->laneActive[lane] == 0) continue;
    ++shown;
    EXPECT_GT(session->laneX[lane], 20.0f);
    EXPECT_LE(session->laneX[lane], 460.0f + 48.0f);
  }
  EXPECT_GE(shown, 9) << "the lane is filled from 20 to 460";
}

TEST_F(EditRecordTest, ARecordingPlayRunsTheRecorderThroughTheEditUntilTheEndMeasure) {
  const struct {
    const char* what;
    int32_t kind, cursor, fromCursor;
    int32_t startSlot;
  } cases[] = {
      {"notes from the start", Session::kRecordNotes, 4, 0, 0},
      {"notes from the cursor: a measure before it", Session::kRecordNotes, 4, 1, 24},
      {"marks from the cursor on measure 0", Session::kRecordMarks, 0, 1, 0},
  };
  for (const auto& c : cases) {
    Renew();
    edit->SetCursorMeasure(c.cursor);
    session->SetRecordingKind(c.kind);
    session->StartRecordPlay(Session::kResumeNotes, c.fromCursor);
    EXPECT_EQ(session->exitCode, Session::kExitRecording) << c.what;
    EXPECT_EQ(session->resumeMenu, Session::kResumeNotes) << c.what;
    EXPECT_EQ(session->recordFromCursor, c.fromCursor) << c.what;
    EXPECT_EQ(edit->GetPlayStartSlot(), c.startSlot) << c.what;
    // The play scene's view: the recorder answers the measure played and
    // moves the lane in.
    EXPECT_EQ(edit->RunRecorder(edit->SlotToSeconds(17) + 0.01f, kFrame), 2) << c.what;
    EXPECT_NE(session->laneActive[0], 0) << c.what;
    EXPECT_GE(ui::GetSpriteManager().GetSpriteIndex(Session::kSpriteGroup, 70), 0) << c.what;
    edit->FreeRecorderSprites();
    EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(Session::kSpriteGroup, 70), 0) << c.what;
  }
  // Without a recorder the measure still comes from the music time.
  CKruEditData plain;
  EXPECT_EQ(plain.RunRecorder(plain.SlotToSeconds(40) + 0.01f, kFrame), 5);

  const struct {
    int32_t songLength, measure;
    bool over;
  } ends[] = {{30, 29, false}, {30, 30, true}, {599, 598, false}, {599, 599, true}, {600, 599, true}};
  for (const auto& e : ends) {
    edit->SetSongLength(e.songLength);
    EXPECT_EQ(edit->IsRecordingOver(e.measure), e.over) << e.songLength << " " << e.measure;
  }
}

}  // namespace
