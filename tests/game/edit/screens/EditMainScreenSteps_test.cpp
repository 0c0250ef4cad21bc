// The main edit screen's steps on a session over the sprite manager: the
// entry and the view it takes, the open grid, copy mode, the overview and
// the play menu's entry.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

class EditMainScreenStepsTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    for (int32_t slot = 0; slot < 4; ++slot) LoadFrames(kGroup, slot, 64);
    session->edit = edit.get();
    *GetPadState() = CPadState{};
  }
  void TearDown() override {
    CKruEditSession::FreeGridSprites();
    *GetPadState() = CPadState{};
    UiWidgetFixture::TearDown();
  }
  // One frame of the screen with `button` pressed and repeating (-1: none).
  void Frame(int32_t button = -1) {
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    if (button >= 0) pad->repeat = pad->pressed = static_cast<int16_t>(1 << button);
    session->EditMainScreen();
    *pad = CPadState{};
  }
  // Frames until the grid's fades have ended and the step moved on.
  void Settle() {
    for (int32_t i = 0; i < 3; ++i) {
      ui::GetSpriteManager().Update(1.0f);
      Frame();
    }
  }
  void OpenToGrid() {
    Frame();  // enter
    Frame();  // set up
    Settle();
    ASSERT_EQ(session->screenStep, kMainGrid);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditMainScreenStepsTest, ReenteringNearTheEndShowsTheLastViewWithTheCursorInItsColumn) {
  edit->SetCursorMeasure(595);
  session->gridRow = 2;
  Frame();
  EXPECT_EQ(session->screenStep, kMainSetUp);
  Frame();
  EXPECT_EQ(session->screenStep, kMainOpen);
  EXPECT_EQ(session->gridFirstMeasure, 590);
  EXPECT_EQ(session->gridColumn, 5);
  EXPECT_EQ(session->shownFirstMeasure, 590);
  EXPECT_EQ(session->gridShownOnce, 1);
  EXPECT_EQ(session->helpCounterMode, CKruEditSession::kCounterEvents);
  EXPECT_EQ(edit->GetCursorMeasure(), 595);
  Settle();
  EXPECT_EQ(session->screenStep, kMainGrid);
  // The cursor frame stands on column 5 of row 2.
  ui::SpriteRecord cursor{};
  ui::GetSpriteManager().GetSpriteRecord(kGroup, 76, cursor);
  EXPECT_EQ(cursor.x, 101.0f + 30.0f * 5);
  EXPECT_EQ(cursor.y, 92.0f + 25.0f * 2);
}

TEST_F(EditMainScreenStepsTest, AViewThatHoldsTheCursorOnlyMovesTheColumn) {
  session->gridFirstMeasure = 40;
  session->gridColumn = 2;
  edit->SetCursorMeasure(47);
  Frame();
  Frame();
  EXPECT_EQ(session->gridFirstMeasure, 40);
  EXPECT_EQ(session->gridColumn, 7);
  edit->SetCursorMeasure(12);
  session->screenStep = kMainSetUp;
  Frame();
  EXPECT_EQ(session->gridFirstMeasure, 12);
  EXPECT_EQ(session->gridColumn, 0);
}

TEST_F(EditMainScreenStepsTest, TheGridEntersCopyModeTheOverviewAndThePlayMenuAndComesBack) {
  OpenToGrid();
  // CIRCLE on rows 1 and 3 changes nothing here: the note menu never opens
  // on measure 1 and the camera menu comes later; nor does START. Row 2's
  // singer menu has its own tests.
  for (int32_t row : {1, 3}) {
    session->gridRow = session->shownRow = row;
    Frame(kPadCircle);
    EXPECT_EQ(session->screenStep, kMainGrid) << row;
  }
  Frame(kPadStart);
  EXPECT_EQ(session->screenStep, kMainGrid);

  // TRIANGLE on the end line: copy mode with the cursor on row 0.
  session->gridRow = session->shownRow = 4;
  Frame(kPadTriangle);
  EXPECT_EQ(session->screenStep, kMainCopy);
  EXPECT_EQ(session->gridRow, 0);
  Frame(kPadUp);
  EXPECT_EQ(session->gridRow, 3);
  session->clipboardFull = 1;
  Frame(kPadCross);
  EXPECT_EQ(session->screenStep, kMainGrid);
  EXPECT_EQ(session->clipboardFull, 0);

  // CROSS: the overview; the cursor pages and moves there, CROSS returns.
  Frame(kPadCross);
  EXPECT_EQ(session->screenStep, kMainOverviewClose);
  Settle();
  EXPECT_EQ(session->screenStep, kMainOverview);
  Frame(kPadR);
  Frame(kPadR);
  Frame(kPadRight);
  EXPECT_EQ(edit->GetCursorMeasure(), 21);
  Frame(kPadL);
  Frame(kPadL);
  Frame(kPadL);
  EXPECT_EQ(session->gridFirstMeasure, 0);
  EXPECT_EQ(session->gridColumn, 0);
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  Frame(kPadCross);
  EXPECT_EQ(session->screenStep, kMainOverviewOpen);
  Settle();
  EXPECT_EQ(session->screenStep, kMainGrid);

  // SELECT: the play menu.
  Frame(kPadSelect);
  EXPECT_EQ(session->screenStep, kMainPlayMenu);
}

TEST_F(EditMainScreenStepsTest, ATestPlayReturnsToTheSubmenuThatStartedIt) {
  const struct {
    int32_t resume, step;
  } cases[] = {{CKruEditSession::kResumeMeasure, kMainMeasureMenu},
               {CKruEditSession::kResumeNotes, kMainNoteMenu},
               {CKruEditSession::kResumeCamera, kMainCameraMenu},
               {CKruEditSession::kResumeSinger, kMainSingerMenu},
               {CKruEditSession::kResumeGrid, kMainSetUp}};
  for (const auto& c : cases) {
    session->screenStep = kMainEnter;
    session->resumeMenu = c.resume;
    edit->SetNotesEnabled(false);
    Frame();
    EXPECT_EQ(session->screenStep, c.step) << c.resume;
    EXPECT_TRUE(edit->GetNotesEnabled());
  }
}

TEST_F(EditMainScreenStepsTest, StartingATestPlayEndsTheScreenLoopWithItsExitCode) {
  edit->SetCursorMeasure(4);
  session->screenStep = kMainPlayFromBefore;
  session->songSource = CKruEditSession::kSongGame;
  edit->SetTitle("A title");
  Frame();
  EXPECT_EQ(session->exitCode, CKruEditSession::kExitTestPlay);
  EXPECT_EQ(session->screenStep, 0);
  EXPECT_EQ(session->resumeMenu, CKruEditSession::kResumeGrid);
  EXPECT_EQ(edit->GetPlayStartSlot(), edit->MeasureStartSlot(3));
  EXPECT_STREQ(session->playTitle, "A title");
  EXPECT_EQ(session->helpLines[0][0], '\0');
}

}  // namespace

TEST_F(EditMainScreenStepsTest, SquareTogglesThePreviewAndTheOtherKeysEndIt) {
  // A player's MP3 song with a preroll that makes every start wait, so the
  // preview's state shows without music.
  session->songSource = CKruEditSession::kSongUserMp3;
  edit->SetSong(CKruEditData::kUserSong);
  edit->SetPreroll(-1000.0f);
  OpenToGrid();
  Frame(kPadSquare);
  EXPECT_EQ(session->previewPlaying, 1);
  EXPECT_EQ(session->deferredStart.pending, 1);
  Frame(kPadSquare);
  EXPECT_EQ(session->previewPlaying, 0);
  EXPECT_EQ(session->deferredStart.pending, 0);
  const int32_t stoppers[] = {kPadStart, kPadCircle, kPadTriangle, kPadCross};
  for (int32_t button : stoppers) {
    session->screenStep = kMainGrid;
    session->gridRow = session->shownRow = 0;
    Frame(kPadSquare);
    ASSERT_EQ(session->previewPlaying, 1) << button;
    Frame(button);
    EXPECT_EQ(session->previewPlaying, 0) << button;
    EXPECT_EQ(session->deferredStart.pending, 0) << button;
  }
  // The overview toggles it the same way, and CROSS leaving it ends it.
  Settle();
  ASSERT_EQ(session->screenStep, kMainOverview);
  Frame(kPadSquare);
  EXPECT_EQ(session->previewPlaying, 1);
  Frame(kPadSquare);
  EXPECT_EQ(session->previewPlaying, 0);
  Frame(kPadSquare);
  Frame(kPadCross);
  EXPECT_EQ(session->previewPlaying, 0);
  GetSoundManager().DisableBgmKinds(kBgmKindMp3);
}
