// The note menu's recording list and its question: where the recording
// starts, a no that comes back with the choice kept, a yes that closes the
// menu and starts the recording play.
#include <gtest/gtest.h>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/menus/NoteMenuPageFixture.h"

namespace {

using Session = CKruEditSession;
constexpr int32_t kQuestionWindow = 1;

// An empty subclass gives these tests their own suite name; the base opens the menu and steps its
// frames.
class EditNoteRecordPagesTest : public edit_test::NoteMenuPageFixture {};

TEST_F(EditNoteRecordPagesTest, ANoKeepsTheChoiceAndAYesStartsTheRecordingFromIt) {
  // One note before the cursor's measure, one in it and one after it, to tell at the end which of
  // them the recording clears.
  for (int32_t m : {2, 5, 8}) ASSERT_NE(edit->PutNote(1, 0, edit->MeasureStartSlot(m) + 1, 0.0f, 0.0f, 0.0f), 0);
  OpenIn(5, kNoteMenuRecordOpen);
  ASSERT_EQ(menu.state, kNoteMenuRecord);
  ASSERT_EQ(menu.scrollList->GetCount(), 2);
  EXPECT_EQ(menu.scrollList->GetSelection(), 0);
  EXPECT_FALSE(Shown(CEditNoteMenu::kSlotCursorSprite));

  // Two frames, so that the selection has moved to the second item before CIRCLE reads it.
  Frame({kPadDown});
  Frame({kPadCircle});
  ASSERT_EQ(menu.state, kNoteMenuRecordConfirm);
  EXPECT_EQ(menu.recordFromCursor, 1);
  // The question takes a moment to open, so the answer is pressed only once its window takes
  // input.
  RunUntilOpen(kQuestionWindow);
  EXPECT_NE(ui::CUiContext::IsDimmed(), 0);
  EXPECT_FALSE(menu.scrollList->IsEnabled());
  Frame({kPadCross});
  RunUntil(kNoteMenuRecord);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  EXPECT_TRUE(menu.scrollList->IsEnabled());
  EXPECT_EQ(menu.scrollList->GetSelection(), 1) << "the choice is kept";
  EXPECT_EQ(session->exitCode, Session::kExitNone);

  // No DOWN this time: the recording starts from the cursor only because the refused question left
  // the second item selected.
  Frame({kPadCircle});
  RunUntilOpen(kQuestionWindow);
  Frame({kPadCircle});
  RunUntil(kNoteMenuReopen);
  EXPECT_EQ(menu.scrollList, nullptr) << "the menu is closed until the recording has ended";
  EXPECT_EQ(ui::CUiContext::FindWindow(kQuestionWindow), nullptr);
  EXPECT_EQ(session->exitCode, Session::kExitRecording);
  EXPECT_EQ(session->recordKind, Session::kRecordNotes);
  EXPECT_EQ(session->resumeMenu, Session::kResumeNotes);
  EXPECT_EQ(session->recordFromCursor, 1);
  // The play starts at measure 4 for a cursor on 5, but the notes are cleared from measure 5 on:
  // the one in measure 2 survives, those in 5 and 8 are gone.
  EXPECT_EQ(edit->GetPlayStartSlot(), edit->MeasureStartSlot(4)) << "a measure before the cursor";
  EXPECT_TRUE(edit->GetEventList()->HasEvent(edit->MeasureStartSlot(2) + 1, kEventNote));
  EXPECT_FALSE(edit->GetEventList()->HasEvent(edit->MeasureStartSlot(5) + 1, kEventNote));
  EXPECT_FALSE(edit->GetEventList()->HasEvent(edit->MeasureStartSlot(8) + 1, kEventNote));
}

TEST_F(EditNoteRecordPagesTest, CrossOnTheListGoesBackToTheTopPage) {
  OpenIn(3, kNoteMenuRecordOpen);
  Frame({kPadCross});
  // Checked straight after the press, with no frames run in between: leaving the list needs no
  // question and must not ask the session to exit.
  EXPECT_EQ(menu.state, kNoteMenuTopOpen);
  EXPECT_EQ(session->exitCode, Session::kExitNone);
}

}  // namespace
