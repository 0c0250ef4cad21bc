// The main edit screen's grid on a session: cursor moves, slides and
// pages, the end measure, copy, paste and clear of a measure's row, and
// the play menu's choices.
#include "game/edit/screens/EditMainScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GameSongTable.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"

namespace {

using Session = CKruEditSession;

// Calls the session's methods directly and checks its fields, so no sprite frames are loaded and
// no grid sprites are created. GoogleTest builds a new fixture for each test, which gives every
// test its own edit data and session.
class EditMainScreenTest : public ::testing::Test {
 protected:
  // The pad state lives outside the fixture and outlasts it, so it is zeroed here and again in
  // TearDown; otherwise a button left down by one test would be read by the next.
  void SetUp() override {
    // The session gets a bare pointer, and the fixture keeps ownership of the edit data.
    session->edit = edit.get();
    *GetPadState() = CPadState{};
  }
  void TearDown() override { *GetPadState() = CPadState{}; }

  // One frame with `button` repeating (movement) and pressed (face).
  static void Press(int32_t button) {
    // The whole state is replaced first, so a button from an earlier call does not stay down
    // beside the new one.
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    // The pad constants are bit numbers, not masks, hence the shift. Setting both masks lets one
    // helper serve movement and face buttons alike.
    pad->repeat = static_cast<int16_t>(1 << button);
    pad->pressed = static_cast<int16_t>(1 << button);
  }
  // The view at (column, first measure, row), drawn as such.
  void SetView(int32_t column, int32_t first, int32_t row) {
    // Current and shown values are set together so that the next UpdateGrid sees only the change
    // made by the key under test, not a leftover from the previous case. The cursor measure is the
    // sum of both parts: first measure 20 and column 4 give measure 24.
    session->gridColumn = session->shownColumn = column;
    session->gridFirstMeasure = session->shownFirstMeasure = first;
    session->gridRow = session->shownRow = row;
    edit->SetCursorMeasure(first + column);
  }

  // Declared before the session that points to it: members are destroyed in reverse order, so the
  // edit data outlives the session.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<Session> session = std::make_unique<Session>();
};

TEST_F(EditMainScreenTest, MovesSlidesAndPagesTheCursorWithinTheSong) {
  // Each case gives a starting view, a button, the key ReadGridInput should return and the view
  // expected after UpdateGrid. A move at the edge still returns kGridMoved although the view stays
  // put: the key tells what was pressed, not whether anything changed. The last view starts at
  // 590, because 590 + column 9 is measure 599.
  const struct {
    const char* what;
    int32_t column, first, row;
    int32_t button;
    bool copyMode;
    int32_t key;
    int32_t outColumn, outFirst, outRow;
  } cases[] = {
      {"right within the view", 4, 20, 1, kPadRight, false, Session::kGridMoved, 5, 20, 1},
      {"right from column 9 slides", 9, 20, 1, kPadRight, false, Session::kGridMoved, 9, 21, 1},
      {"right at the last view", 9, 590, 1, kPadRight, false, Session::kGridMoved, 9, 590, 1},
      {"left from column 0 slides back", 0, 20, 2, kPadLeft, false, Session::kGridMoved, 0, 19, 2},
      {"left at measure 0", 0, 0, 2, kPadLeft, false, Session::kGridMoved, 0, 0, 2},
      {"up from row 0 reaches the end line", 3, 0, 0, kPadUp, false, Session::kGridMoved, 3, 0, 4},
      {"down from the end line to row 0", 3, 0, 4, kPadDown, false, Session::kGridMoved, 3, 0, 0},
      {"copy mode: up from row 0 wraps to 3", 3, 0, 0, kPadUp, true, Session::kGridMoved, 3, 0, 3},
      {"copy mode: down from row 3 wraps to 0", 3, 0, 3, kPadDown, true, Session::kGridMoved, 3, 0, 0},
      {"R pages ten on", 2, 30, 1, kPadR, false, Session::kGridMoved, 2, 40, 1},
      {"R near the end stops at 590", 2, 585, 1, kPadR, false, Session::kGridMoved, 2, 590, 1},
      {"L near the start stops at 0", 3, 5, 1, kPadL, false, Session::kGridMoved, 3, 0, 1},
      {"START", 3, 5, 1, kPadStart, false, Session::kGridStart, 3, 5, 1},
      {"SELECT", 3, 5, 1, kPadSelect, false, Session::kGridSelect, 3, 5, 1},
      {"CIRCLE", 3, 5, 1, kPadCircle, false, Session::kGridCircle, 3, 5, 1},
      {"TRIANGLE", 3, 5, 1, kPadTriangle, false, Session::kGridTriangle, 3, 5, 1},
      {"SQUARE", 3, 5, 1, kPadSquare, false, Session::kGridSquare, 3, 5, 1},
      {"CROSS", 3, 5, 1, kPadCross, false, Session::kGridCross, 3, 5, 1},
  };
  for (const auto& c : cases) {
    SetView(c.column, c.first, c.row);
    Press(c.button);
    // Reading comes before UpdateGrid, which does the clamping: a column of 10 at first measure 20
    // becomes column 9 at 21. The view is therefore compared only after both calls.
    EXPECT_EQ(session->ReadGridInput(c.copyMode), c.key) << c.what;
    session->UpdateGrid();
    EXPECT_EQ(session->gridColumn, c.outColumn) << c.what;
    EXPECT_EQ(session->gridFirstMeasure, c.outFirst) << c.what;
    EXPECT_EQ(session->gridRow, c.outRow) << c.what;
    // The cursor measure and the shown values follow.
    EXPECT_EQ(edit->GetCursorMeasure(), c.outFirst + c.outColumn) << c.what;
    // The shown value must catch up here, or the next update would take the same step for a new
    // scroll.
    EXPECT_EQ(session->shownFirstMeasure, c.outFirst) << c.what;
  }
}

TEST_F(EditMainScreenTest, TheFirstMovementKeyOfAFrameWins) {
  SetView(4, 20, 1);
  CPadState* pad = GetPadState();
  // Three movement keys and a face button compete in one frame. Only LEFT acts: the column goes
  // from 4 to 3, the first measure stays 20 although R is down, the row stays 1 although UP is
  // down, and CIRCLE is not reported.
  pad->repeat = static_cast<int16_t>((1 << kPadLeft) | (1 << kPadR) | (1 << kPadUp));
  pad->pressed = static_cast<int16_t>(1 << kPadCircle);
  EXPECT_EQ(session->ReadGridInput(false), Session::kGridMoved);
  session->UpdateGrid();
  EXPECT_EQ(session->gridColumn, 3);
  EXPECT_EQ(session->gridFirstMeasure, 20);
  EXPECT_EQ(session->gridRow, 1);
  *pad = CPadState{};
  EXPECT_EQ(session->ReadGridInput(false), Session::kGridNoKey);
}

TEST_F(EditMainScreenTest, TheEndMeasureIsSetAtTheCursorWithinTheSong) {
  edit->GetChart().extraSong.lengthMeasures = 30;
  const stage::GameSongRow* game = GetGameSongEntry(3);
  ASSERT_NE(game, nullptr);
  // Keeps the case at last + 1 inside the grid's views and makes sure that the request for 599 at
  // the end of the test really is above the song's own limit.
  ASSERT_LT(game->measures, 590);
  const int32_t last = game->measures;
  // The result is 3 when the end measure is accepted and 5 when it is refused.
  const struct {
    const char* what;
    int32_t song, cursor, sound, length;
  } cases[] = {
      {"measure 0 is refused", CKruEditData::kUserSong, 0, 5, 600},
      {"an MP3 song has no limit", CKruEditData::kUserSong, 599, 3, 599},
      {"within an extra song", CKruEditData::kExtraSong, 30, 3, 30},
      {"after an extra song's last measure", CKruEditData::kExtraSong, 31, 5, 600},
      {"a game song's last measure", 3, last, 3, last},
      {"after a game song's last measure", 3, last + 1, 5, 600},
  };
  for (const auto& c : cases) {
    edit->SetSong(c.song);
    // 600 is a marker that no accepted case produces, so finding it afterwards shows that a
    // refusal left the length alone. It is written after SetSong so that every case starts from
    // it.
    edit->GetChart().songLength = 600;
    // Splits the cursor into a column and a first measure on a multiple of ten: 31 becomes column
    // 1 of the view at 30, and 599 becomes column 9 of the view at 590.
    SetView(c.cursor % 10, c.cursor - c.cursor % 10, 4);
    EXPECT_EQ(session->SetEndMeasureAtCursor(), c.sound) << c.what;
    EXPECT_EQ(edit->GetSongLengthMeasures(), c.length) << c.what;
  }
  // The end measure is capped by the song and by measure 599.
  edit->SetSong(CKruEditData::kExtraSong);
  // Unlike SetEndMeasureAtCursor, which refuses a measure past the song, SetEndMeasure lowers it
  // to the limit: 50 becomes the extra song's 30.
  session->SetEndMeasure(50);
  EXPECT_EQ(session->GetSongLength(), 30);
  edit->SetSong(CKruEditData::kUserSong);
  session->SetEndMeasure(700);
  EXPECT_EQ(session->GetSongLength(), 599);
  edit->SetSong(3);
  session->SetEndMeasure(599);
  EXPECT_EQ(session->GetSongLength(), last);
}

TEST_F(EditMainScreenTest, CopiesAndPastesTheSingerRowWithoutMovesOrEyePresets) {
  const Gap::Math::igVec3f from{0, 0, 0}, to{1, 0, 1};
  SetView(3, 0, 2);
  const int32_t first = edit->MeasureStartSlot(3);
  // The four events stand at different offsets in the measure (2, 5, 0 and 6), so each check after
  // the paste can be traced to one of them.
  ASSERT_EQ(edit->PutSingerMotion(0, 4, 1, first + 2, 1.0f, 0.0f), 1);
  ASSERT_EQ(edit->PutExpression(0, 9, first + 5), 1);
  ASSERT_EQ(edit->PutSingerMove(0, 4, from, to, 0, first, 0.0f, 90.0f), 1);
  ASSERT_EQ(edit->PutSingerSetting(0, 3, 2, first + 6), 1);

  EXPECT_EQ(session->CopyGridRow(), 3);
  EXPECT_EQ(session->clipboardFull, 1);
  EXPECT_EQ(session->clipboardRow, Session::kCopiedSinger);
  EXPECT_EQ(session->clipboardMeasure, 3);

  // Only into the row that was copied.
  SetView(7, 0, 3);
  // The clipboard holds the singer row, so pasting on row 3 is refused with 5. The refusal keeps
  // the contents, as the paste on row 2 right after it shows.
  EXPECT_EQ(session->PasteGridRow(), 5);
  SetView(7, 0, 2);
  EXPECT_EQ(session->PasteGridRow(), 3);
  // A paste does not use up the clipboard, so the same measure can be pasted again elsewhere.
  EXPECT_EQ(session->clipboardFull, 1);
  const CKruEditEventList& events = *edit->GetEventList();
  const int32_t target = edit->MeasureStartSlot(7);
  EXPECT_TRUE(events.HasEvent(target + 2, 2));
  EXPECT_TRUE(events.HasEvent(target + 5, 4));
  EXPECT_FALSE(events.HasEvent(target, 12));
  EXPECT_FALSE(events.HasEvent(target + 6, 18));
  EXPECT_TRUE(CEditCharaMenu::HasSingerEventsInMeasure(*edit, 7));

  // An empty measure or row 0 copies nothing and empties the clipboard.
  SetView(9, 0, 2);
  // The clipboard was still full from measure 3. A copy that finds nothing empties it instead of
  // leaving the older contents, so the paste that follows fails too.
  EXPECT_EQ(session->CopyGridRow(), 5);
  EXPECT_EQ(session->clipboardFull, 0);
  EXPECT_EQ(session->PasteGridRow(), 5);
  SetView(3, 0, 0);
  EXPECT_EQ(session->CopyGridRow(), 5);
}

TEST_F(EditMainScreenTest, CopiesNotesButNotHoldNotesAndPastesNoneIntoMeasureZero) {
  SetView(2, 0, 1);
  const int32_t first = edit->MeasureStartSlot(2);
  ASSERT_EQ(edit->PutNote(1, 0, first, 100.0f, 50.0f, 10.0f), 1);
  ASSERT_EQ(edit->PutNote(8, 2, first + 4, 0.0f, 0.0f, 0.0f), 1);
  EXPECT_EQ(session->CopyGridRow(), 3);

  SetView(0, 0, 1);
  // Measure 0 takes no notes even with a full clipboard. The clipboard survives this, since the
  // paste into measure 5 below succeeds without a new copy.
  EXPECT_EQ(session->PasteGridRow(), 5);
  EXPECT_FALSE(CEditNoteMenu::HasNotesInMeasure(*edit, 0));

  SetView(5, 0, 1);
  EXPECT_EQ(session->PasteGridRow(), 3);
  const CKruEditEventList& events = *edit->GetEventList();
  const int32_t target = edit->MeasureStartSlot(5);
  EXPECT_TRUE(events.HasEvent(target, kEventNote));
  // The note of type 8 at offset 4 is the hold note. It was left out while the copy as a whole
  // still counted as a success.
  EXPECT_FALSE(events.HasEvent(target + 4, kEventNote));
  int32_t type = 0;
  float x = 0.0f;
  EXPECT_NE(events.GetNote(&type, &x, nullptr, nullptr, nullptr, target), 0);
  EXPECT_EQ(type, 1);
  EXPECT_NEAR(x, 100.0f, 1e-3f);

  // A slot a hold note covers takes no note; one where a note stands does.
  SetView(6, 0, 1);
  const int32_t hold = edit->MeasureStartSlot(6);
  // The hold note starts two slots before measure 6 with a length of 3, so it reaches hold - 2 + 3
  // = hold + 1. The copied note has offset 0 and would land on the covered slot; with nothing
  // placed, the paste returns 5.
  ASSERT_EQ(edit->PutNote(9, 3, hold - 2, 0.0f, 0.0f, 0.0f), 1);  // covers slots 0 and 1
  EXPECT_EQ(session->PasteGridRow(), 5);
  EXPECT_FALSE(events.HasEvent(hold, kEventNote));
}

TEST_F(EditMainScreenTest, ClearsARowOfAMeasureAndPutsTheStartBackInMeasureZero) {
  edit->GetEventList()->ResetWithDefaults(false);
  // Row 0 is never cleared; an empty notes row only when the bonus
  // section begins there.
  SetView(4, 0, 0);
  EXPECT_FALSE(session->CanClearMeasureRow(0));
  SetView(4, 0, 1);
  EXPECT_FALSE(session->CanClearMeasureRow(1));
  // The section starts inside measure 4, at slot 2, and ends in measure 9. The row holds no notes,
  // so the start alone makes it clearable.
  edit->SetBonusRange(edit->MeasureStartSlot(4) + 2, edit->MeasureStartSlot(9));
  EXPECT_TRUE(session->CanClearMeasureRow(1));
  // CanClearMeasureRow is more than a query: it also records in clearsBonusStart whether the
  // section starts in this measure. The call for measure 5 further down sets it back to 0.
  EXPECT_EQ(session->clearsBonusStart, 1);
  session->ClearMeasureRow(1);
  int32_t start = 0, end = 0;
  edit->GetBonusRange(&start, &end);
  // Removing the start drops the whole section: the end becomes -1 as well, although it lay in
  // another measure.
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
  EXPECT_FALSE(session->CanClearMeasureRow(1));

  // Notes go, and only those of the measure.
  const int32_t m5 = edit->MeasureStartSlot(5);
  // Measure 5 has eight slots here, so m5 + 7 is its last slot and m5 + 8 is already slot 0 of
  // measure 6. The last note must survive the clear, which checks the upper bound.
  ASSERT_EQ(edit->PutNote(1, 0, m5 + 1, 0, 0, 0), 1);
  ASSERT_EQ(edit->PutNote(2, 0, m5 + 7, 0, 0, 0), 1);
  ASSERT_EQ(edit->PutNote(2, 0, m5 + 8, 0, 0, 0), 1);
  SetView(5, 0, 1);
  EXPECT_TRUE(session->CanClearMeasureRow(1));
  EXPECT_EQ(session->clearsBonusStart, 0);
  session->ClearMeasureRow(1);
  EXPECT_FALSE(CEditNoteMenu::HasNotesInMeasure(*edit, 5));
  EXPECT_TRUE(CEditNoteMenu::HasNotesInMeasure(*edit, 6));

  // The singer row of measure 0 keeps its starting events.
  SetView(0, 0, 2);
  ASSERT_EQ(edit->PutExpression(0, 9, 3), 1);
  EXPECT_TRUE(session->CanClearMeasureRow(2));
  session->ClearMeasureRow(2);
  const CKruEditEventList& events = *edit->GetEventList();
  EXPECT_FALSE(events.HasEvent(3, 4));
  // Slot 0 must still hold one event of each of these kinds after the clear, while the expression
  // added at slot 3 is gone.
  for (int32_t kind : {1, 2, 4, 7, 12, 14, 16, 18, 20, 24}) EXPECT_TRUE(events.HasEvent(0, kind)) << kind;
  int32_t preset = -1;
  EXPECT_NE(events.GetExpression(0, &preset, 0), 0);
  EXPECT_EQ(edit->GetCursorMeasure(), 0);

  // The camera row: camera, stage set, effect and text line, the line freed.
  SetView(3, 0, 3);
  const int32_t m3 = edit->MeasureStartSlot(3);
  ASSERT_EQ(edit->PutStageSet(2, m3), 1);
  ASSERT_EQ(edit->PutStageEffect(1, m3 + 3, 1.0f), 1);
  // PutTextLine takes its place from the cursor, not from a slot argument, so the cursor moves to
  // slot 4 for the call and back to 0 afterwards. The checks after the clear then show that
  // clearing leaves the cursor where it was.
  edit->SetCursorSlot(4);
  ASSERT_NE(edit->PutTextLine("Hello", 2, 0, 0), 0);
  edit->SetCursorSlot(0);
  EXPECT_TRUE(CEditCameraMenu::HasEventsInMeasure(*edit, 3));
  EXPECT_TRUE(session->CanClearMeasureRow(3));
  session->ClearMeasureRow(3);
  EXPECT_FALSE(CEditCameraMenu::HasEventsInMeasure(*edit, 3));
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(edit->GetCursorSlot(), 0);
  // The line is free again: a new one takes the same entry.
  edit->SetCursorMeasure(8);
  ASSERT_NE(edit->PutTextLine("Again", 2, 0, 0), 0);
  int32_t line = -1;
  EXPECT_EQ(edit->GetTextAtCursor(&line, nullptr, nullptr, nullptr), 1);
  // Entry 0 can be handed out again only if clearing the row released the line as well as its
  // event.
  EXPECT_EQ(line, 0);
  EXPECT_FALSE(session->CanClearMeasureRow(0));
}

TEST_F(EditMainScreenTest, ThePlayMenuRemembersItsChoiceApartForMeasureZero) {
  // Measure 0 offers three items and the other measures five, since nothing lies before measure 0
  // to start from. The choice is 0 for this measure, 1 for the one before and 2 for cancel;
  // watching differs from playing only in that it turns the notes off. The order of the cases
  // matters, because the memory checks below depend on what was decided before each cancel.
  const struct {
    const char* what;
    int32_t cursor, item, row;
    int32_t choice;
    bool notes;
  } cases[] = {
      {"play at measure 0", 0, 0, 0, 0, true},   {"watch at measure 0", 0, 1, 1, 0, false},
      {"cancel at measure 0", 0, 2, 2, 2, true}, {"play", 5, 0, 0, 0, true},
      {"play from before", 5, 1, 1, 1, true},    {"watch", 5, 2, 2, 0, false},
      {"watch from before", 5, 3, 3, 1, false},  {"cancel", 5, 4, 4, 2, true},
  };
  for (const auto& c : cases) {
    // A watch case leaves the notes off, so they are turned on again to keep each result
    // independent of the case before it.
    edit->SetNotesEnabled(true);
    edit->SetCursorMeasure(c.cursor);
    EXPECT_EQ(session->DecidePlayMenu(c.item, c.row), c.choice) << c.what;
    EXPECT_EQ(edit->GetNotesEnabled(), c.notes) << c.what;
  }
  // Cancel at measure 0 kept the watch item; cancel elsewhere cleared it.
  EXPECT_EQ(session->playMenuMemory[0][0], 1);
  EXPECT_EQ(session->playMenuMemory[0][1], 1);
  EXPECT_EQ(session->playMenuMemory[1][0], 0);
  edit->SetCursorMeasure(7);
  // Item and row differ on purpose, so that storing one in place of the other would show.
  session->DecidePlayMenu(3, 2);
  EXPECT_EQ(session->playMenuMemory[1][0], 3);
  EXPECT_EQ(session->playMenuMemory[1][1], 2);
  EXPECT_EQ(session->playMenuMemory[0][0], 1);
}

TEST_F(EditMainScreenTest, AnMp3TitleIsCutBeforeByte34WithAnEllipsis) {
  const std::string a34(34, 'a');
  const std::string a33(33, 'a');
  const std::string kanji = "\x88\x9f";
  // Up to 34 bytes of the title are kept before the two-byte ellipsis. In the third case the
  // two-byte character fills bytes 34 and 35, so the cut moves back to 33 bytes rather than
  // splitting it. In the last case the character ends exactly at byte 34 and stays whole.
  const struct {
    std::string title, result;
  } cases[] = {
      {std::string(37, 'a'), std::string(37, 'a')},  // fits
      {a34 + "bcdef", a34 + "\x81\x63"},             // cut after byte 34
      {a33 + kanji + "cdefg", a33 + "\x81\x63"},     // a character across byte 34
      {std::string(32, 'a') + kanji + "cdefg", std::string(32, 'a') + kanji + "\x81\x63"},
  };
  for (const auto& c : cases) {
    // The buffer is zeroed so that the copied bytes end in a terminator, and FitMp3Title changes
    // it in place. The copy is not bounds-checked: a new case must not be longer than
    // kEditNameBytes.
    char title[kEditNameBytes + 1] = {};
    std::memcpy(title, c.title.data(), c.title.size());
    Session::FitMp3Title(title);
    EXPECT_EQ(std::string(title), c.result) << c.title;
  }
}

TEST_F(EditMainScreenTest, TheMeasureBarStepsWithinItsFloorAndTheLastMeasure) {
  // With a floor of 1, L stops at measure 1 but still steps there from 2; at the top, R stops at
  // 599. A button other than L and R moves nothing.
  const struct {
    uint8_t floor;
    int32_t cursor, button, moved, out;
  } cases[] = {{0, 0, kPadL, 0, 0},     {1, 1, kPadL, 0, 1},     {1, 2, kPadL, 1, 1},
               {0, 599, kPadR, 0, 599}, {0, 598, kPadR, 1, 599}, {0, 10, kPadCircle, 0, 10}};
  for (const auto& c : cases) {
    session->measureFloor = c.floor;
    edit->SetCursorMeasure(c.cursor);
    edit->SetCursorSlot(3);
    Press(c.button);
    EXPECT_EQ(session->StepCursorMeasure(1, 1), c.moved) << c.cursor;
    EXPECT_EQ(edit->GetCursorMeasure(), c.out) << c.cursor;
    // The slot starts at 3 so that the reset to 0 is visible. It happens only on a real move; a
    // blocked step keeps the slot.
    EXPECT_EQ(edit->GetCursorSlot(), c.moved != 0 ? 0 : 3) << c.cursor;
  }
}

TEST_F(EditMainScreenTest, ChangePointsAreTheStartsOfTempoAndSignatureChanges) {
  edit->SetTempo(0, 120);
  edit->SetTempo(8, 90);
  edit->SetTimeSignature(0, 3);
  edit->SetTimeSignature(12, 2);
  for (int32_t m : {0, 8, 12}) EXPECT_TRUE(session->IsChangePointMeasure(m)) << m;
  // Measures 9 and 13 still run under the changed tempo or signature but do not start it, so they
  // do not count. -1 checks that a measure outside the song gives false.
  for (int32_t m : {1, 7, 9, 13, 599, -1}) EXPECT_FALSE(session->IsChangePointMeasure(m)) << m;
}

TEST_F(EditMainScreenTest, TheNotesRowMarksNotesAndTheBonusStartButNeverMeasureZero) {
  ASSERT_EQ(edit->PutNote(1, 0, 8, 0, 0, 0), 1);  // measure 1, slot 0
  EXPECT_TRUE(CEditNoteMenu::HasNotesInMeasure(*edit, 1));
  EXPECT_FALSE(CEditNoteMenu::HasNotesInMeasure(*edit, 2));
  edit->SetBonusRange(edit->MeasureStartSlot(2) + 3, edit->MeasureStartSlot(4));
  EXPECT_TRUE(CEditNoteMenu::HasNotesInMeasure(*edit, 2));
  // Measure 3 lies inside the section, which runs from measure 2 to measure 4, yet it is not
  // marked: only the measure with the start counts.
  EXPECT_FALSE(CEditNoteMenu::HasNotesInMeasure(*edit, 3));
  // Now the section starts at slot 2 of measure 0, which would mark any other measure; measure 0
  // stays unmarked.
  edit->SetBonusRange(2, 40);
  EXPECT_FALSE(CEditNoteMenu::HasNotesInMeasure(*edit, 0));
}

}  // namespace
