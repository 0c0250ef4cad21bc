// The main edit screen: a polled state machine on the session's screenStep
// (steps in EditMainScreen.h). The grid's drawing is EditGridDisplay.cpp's,
// its input EditMainScreenInput.cpp's.
#include "game/edit/screens/EditMainScreen.h"

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditMeasureMenu.h"
#include "game/edit/screens/EditGridLayout.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr int32_t kBackgroundSprite = 0;
constexpr int32_t kClearWindow = 0;
constexpr float kWhiteFadeTime = 0.5f;
constexpr int32_t kLastMeasure = 599;
constexpr int32_t kNoteMenuRow = 1;
constexpr int32_t kSingerMenuRow = 2;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// SQUARE: the song from the cursor measure's first slot to its end, or
// silence when it plays.
void TogglePreviewMusic(CKruEditSession& session) {
  if (session.previewPlaying != 0) {
    session.StopPreviewMusic();
    return;
  }
  const CKruEditData& edit = *session.GetEdit();
  session.PlayPreviewMusic(edit.MeasureStartSlot(edit.GetCursorMeasure()), 1, -1);
}

// A fade back from white over the stage.
void FadeFromWhite() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The opaque white has to be in place before the fade starts, as StartFade is only given the end
  // colour, alpha 0.
  sprites.SetFadeColor(255, 255, 255, 255);
  sprites.StartFade(255, 255, 255, 0, kWhiteFadeTime);
}

void ShowBackground(bool on) {
  ui::GetSpriteManager().SetVisible(CKruEditSession::kSpriteGroup, kBackgroundSprite, on ? 1 : 0);
}

// The translucent black over the whole screen in copy mode.
void DimForCopy() { CUiContext::FillRect(0, 0, 0, 0, 128, 0.0f, 0.0f, 480.0f, 272.0f, 10.0f); }

// The title path: the one label of the screen or its copy mode.
void SetTitle(CKruEditSession& session, int32_t label) {
  session.SetHelpText(edit::GetEditText(label), nullptr, nullptr);
}

// The help line of the cursor row, in copy mode of what the clipboard
// holds.
constexpr int32_t kRowHelp[5] = {edit::kEditTextHelpRowTempo, edit::kEditTextHelpRowNotes,
                                 edit::kEditTextHelpRowSingers, edit::kEditTextHelpRowCamera,
                                 edit::kEditTextHelpRowEndLine};
// Indexed by clipboardRow, which is the cell row less 1: notes copied from row 1 use entry 0.
constexpr int32_t kCopiedHelp[3] = {edit::kEditTextHelpCopiedNotes, edit::kEditTextHelpCopiedSingers,
                                    edit::kEditTextHelpCopiedCamera};

// Everything in effect at the cursor onto the stage.
void ApplyStage(CKruEditSession& session) { session.ApplyEventsAtCursor(true, true, true, true, true, true); }

void ShowGridBanner(CKruEditSession& session) { session.ShowNoticeBanner({41, 89, 33, 23, 2, 12, 62, 56}); }
void ShowCopyBanner(CKruEditSession& session) { session.ShowNoticeBanner({41, 89, 20, 29, 8, 11}); }

}  // namespace

// The number returned is both the sound to play and the answer: 5 means the row has nothing to
// clear and no window was made, 3 that the question is up. RunCopyStep enters kMainClearOpening
// only on 3, and the three clear steps then see the window through to its deletion.
int32_t CKruEditSession::AskClearGridRow() {
  if (!CanClearMeasureRow(gridRow)) return 5;
  CUiContext::CreateWindow(kClearWindow, 300, 150, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kClearWindow, 0)) {
    list->SetStyleFlag(1);
    list->AddItem(edit::GetEditText(edit::kEditTextClearQuestion), 0);
    list->AddItem(edit->GetCursorMeasure() == 0 ? edit::GetEditText(edit::kEditTextClearLineMeasureOne)
                                                : edit::GetEditText(edit::kEditTextClearLine),
                  1);
  }
  CUiContext::SetWindowButtonHints(kClearWindow, 1);
  CUiContext::ShowWindow(kClearWindow);
  ShowNoticeBanner({3, 13});
  return 3;
}

// Runs one step per call; a new screenStep takes effect on the next call. Steps that wait for an
// animation, window or menu leave screenStep alone until it has finished. Ways out of the grid
// that need its sprites gone set screenTarget first and then go through kMainClose, which hands
// over to that target.
void CKruEditSession::EditMainScreen() {
  switch (screenStep) {
    case kMainEnter:
      if (File::CKruFile* file = File::CKruFile::GetInstance()) file->SetLoaderExtraArchive(false);
      edit->SetNotesEnabled(true);
      edit->RemoveBonusMarkers();
      ResetPlayback();
      HideNoticeBanner();
      if (resumeMenu != kResumeGrid) {
        // Indexed by resumeMenu, so the order must follow the kResume values. The range test below
        // keeps the index inside the table and sends other values to kMainSetUp.
        static constexpr int32_t kMenuSteps[] = {kMainSetUp, kMainMeasureMenu, kMainNoteMenu, kMainCameraMenu,
                                                 kMainSingerMenu};
        // A resumed menu skips kMainSetUp, which otherwise hides the loading indicator and starts
        // the fade, so both are done here.
        ui::GetLoadingIndicator().Hide();
        FadeFromWhite();
        screenStep = resumeMenu > 0 && resumeMenu <= kResumeSinger ? kMenuSteps[resumeMenu] : kMainSetUp;
      } else {
        screenStep = kMainSetUp;
      }
      for (int32_t singer = 0; singer < 2; ++singer) {
        edit->RemoveSingerHandItems(singer);
        edit->SetSingerAttachment(singer, false);
      }
      edit->StopStageEffects();
      break;

    case kMainSetUp: {
      gridShownOnce = 1;
      HideHelpPanel();
      edit->SetNotesEnabled(true);
      ShowBackground(false);
      helpCounterMode = kCounterEvents;
      ui::GetLoadingIndicator().Hide();
      // The view follows a cursor that left it (a submenu, a load): it
      // starts at the cursor, or ends at measure 599.
      const int32_t cursor = edit->GetCursorMeasure();
      if (cursor != gridFirstMeasure + gridColumn) {
        if (cursor < gridFirstMeasure || cursor >= gridFirstMeasure + kGridColumns) {
          // With the view at 10, cursor 42 gives first measure 42 and column 0, while cursor 595
          // gives 590 and column 5. A cursor of 15 is still in view and only changes the column to
          // 5.
          gridFirstMeasure = cursor < kGridLastFirstMeasure ? cursor : kGridLastFirstMeasure;
          gridColumn = cursor - gridFirstMeasure;
        } else {
          gridColumn = cursor - gridFirstMeasure;
        }
      }
      // The shown fields start equal to the real ones, so that setting up does not count as a move
      // when the two are compared later.
      shownColumn = gridColumn;
      shownFirstMeasure = gridFirstMeasure;
      shownRow = gridRow;
      clipboardFull = 0;
      pageStep = 0;
      screenTarget = 0;
      gridAnimStep = 0;
      CreateGridSprites();
      ResetPlayback();
      ClearCapacityPreview();
      SetTitle(*this, edit::kEditTextMainLabel);
      // The cursor has to be set before ApplyStage, which works from the cursor measure.
      edit->SetCursorMeasure(gridFirstMeasure + gridColumn);
      ApplyStage(*this);
      FadeFromWhite();
      ApplyStage(*this);
      screenStep = kMainOpen;
      break;
    }

    case kMainOpen:
      // The proximity test sits in the loop condition, so with proximityCheck at 0 neither singer
      // is touched.
      for (int32_t singer = 0; singer < 2 && proximityCheck != 0; ++singer) {
        if (stage::CKruPvChara* chara = edit->GetSinger(singer)) {
          chara->UpdateProximityVisibility(edit->GetSingerState(singer).shown != 0);
        }
      }
      // OpenGrid is called again on each pass until it answers nonzero; only then do the banner
      // and the input of kMainGrid come in.
      if (OpenGrid(true) != 0) {
        ShowGridBanner(*this);
        screenStep = kMainGrid;
      }
      break;

    case kMainGrid:
      RunGridStep();
      break;

    case kMainCopy:
      RunCopyStep();
      break;

    case kMainClose:
      // The sprites are needed until CloseGrid has finished, so they are freed only after it stops
      // answering 0.
      if (CloseGrid(true) == 0) break;
      FreeGridSprites();
      HideNoticeBanner();
      // Both test play targets clear the stage first: the help goes, both singers are hidden and
      // the loading indicator comes up. It is hidden again when this screen is next entered or set
      // up.
      if (screenTarget == kMainPlayFromBefore || screenTarget == kMainPlayFromStart) {
        HideHelpPanel();
        SetHelpText(nullptr, nullptr, nullptr);
        edit->PlayStageEffect(-1, absoluteTime, 1.0f);
        for (int32_t singer = 0; singer < 2; ++singer) {
          if (stage::CKruPvChara* chara = edit->GetSinger(singer)) chara->SetVisible(false, true);
        }
        ShowBackground(false);
        ui::GetLoadingIndicator().Show(1);
      }
      screenStep = screenTarget;
      break;

    case kMainNoteMenu:
      // The menu runs until it answers 1; a test play from it comes back
      // here through resumeMenu.
      if (noteMenu != nullptr && noteMenu->Update(frameTime) == 0) break;
      // Cleared only when it names this menu. Left set, it would make the next kMainEnter open the
      // menu again instead of the grid.
      if (resumeMenu == kResumeNotes) resumeMenu = kResumeGrid;
      screenStep = kMainSetUp;
      break;

    case kMainMeasureMenu:
      // Likewise the tempo and measure settings menu, which a mark
      // recording reopens.
      if (CEditMeasureMenu::RunInSession(*this, frameTime) == 0) break;
      if (resumeMenu == kResumeMeasure) resumeMenu = kResumeGrid;
      screenStep = kMainSetUp;
      break;

    case kMainSingerMenu:
      // Likewise the singer action menu.
      if (CEditCharaMenu::RunInSession(*this, frameTime, absoluteTime) == 0) break;
      if (resumeMenu == kResumeSinger) resumeMenu = kResumeGrid;
      screenStep = kMainSetUp;
      break;

    case kMainCameraMenu:
      // The submenus come with their own screens; until then the grid is
      // set up again at once.
      screenStep = kMainSetUp;
      break;

    case kMainPlayMenu: {
      DrawTimeDisplay(this, edit->GetCursorMeasure(), 0, 1, 0, 9, 198);
      // Choices 0 and 1 start a test play by way of kMainClose, 2 goes back to the grid, and any
      // other answer keeps the menu running for another call.
      const int32_t choice = ShowPlayMenu();
      if (choice == 0 || choice == 1) {
        screenTarget = choice == 0 ? kMainPlayFromStart : kMainPlayFromBefore;
        screenStep = kMainClose;
      } else if (choice == 2) {
        ShowGridBanner(*this);
        screenStep = kMainGrid;
      }
      break;
    }

    case kMainPlayFromBefore:
    case kMainPlayFromStart:
      // The two steps differ only in the last argument, 1 for kMainPlayFromBefore and 0 for
      // kMainPlayFromStart. kResumeGrid is the value that leads kMainEnter to the plain grid.
      StartTestPlay(kResumeGrid, screenStep == kMainPlayFromBefore ? 1 : 0);
      break;

    case kMainClearOpening:
      // The result is not read until the window is fully open.
      if (CUiContext::GetWindowState(kClearWindow) == ui::kWindowOpen) screenStep = kMainClearAsk;
      break;

    case kMainClearAsk: {
      const int32_t result = CUiContext::GetWindowResult(kClearWindow);
      if (result == ui::kWindowDecide) {
        ClearMeasureRow(gridRow);
        // Rows 2 and 3 hold singer and camera events, which show on the stage, so clearing them
        // means applying the stage again. Rows 0 and 1 need only the cells redrawn.
        if (gridRow >= 2) ApplyStage(*this);
        DrawGridCells();
      }
      // Decide and cancel both close the window; any other result means the question is still
      // unanswered.
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) {
        CUiContext::HideWindow(kClearWindow);
        screenStep = kMainClearClosing;
      }
      break;
    }

    case kMainClearClosing:
      // The list and window are taken down only once hidden. The copy banner then replaces the one
      // AskClearGridRow put up, and copy mode goes on with its clipboard intact.
      if (CUiContext::GetWindowState(kClearWindow) != ui::kWindowHidden) break;
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kClearWindow, 0)) list->Reset();
      CUiContext::DeleteWindow(kClearWindow);
      ShowCopyBanner(*this);
      screenStep = kMainCopy;
      break;

    case kMainOverviewClose:
      // Unlike kMainClose, this keeps the grid sprites, because kMainOverviewOpen brings the grid
      // back without passing through kMainSetUp.
      if (CloseGrid(false) == 0) break;
      ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpOverview));
      ShowNoticeBanner({41, 89, 33, 11});
      screenStep = kMainOverview;
      break;

    case kMainOverview:
      RunOverviewStep();
      break;

    case kMainOverviewOpen:
      if (OpenGrid(false) == 0) break;
      ShowGridBanner(*this);
      screenStep = kMainGrid;
      ApplyStage(*this);
      break;

    default:
      break;
  }
}

void CKruEditSession::RunGridStep() {
  // Kept from before the input, so that the end of the step can tell whether the cursor measure
  // changed and the stage must follow.
  const int32_t measure = edit->GetCursorMeasure();
  if (IsGridIdle()) {
    const int32_t key = ReadGridInput(false);
    // Every face button but SQUARE ends the preview first.
    if (key > kGridMoved && key != kGridSquare) StopPreviewMusic();
    switch (key) {
      case kGridStart:
        // The edit tool menu comes with its own screen.
        PlaySound(5);
        break;
      case kGridSelect:
        PlaySound(3);
        ShowNoticeBanner({41, 2, 11});
        screenStep = kMainPlayMenu;
        break;
      case kGridCircle:
        // Row 1 opens the note menu (never on measure 0), row 0 the tempo
        // and measure settings menu; rows 2 and 3 open the other submenus,
        // which come with their own screens.
        if (gridRow == kNoteMenuRow) {
          // The notes cell of measure 0 is blocked, so the press is refused with sound 5 and the
          // step stays.
          const bool opens = edit->GetCursorMeasure() != 0;
          PlaySound(opens ? 3 : 5);
          if (opens) {
            screenTarget = kMainNoteMenu;
            screenStep = kMainClose;
          }
          break;
        }
        if (gridRow == 0) {
          PlaySound(3);
          screenTarget = kMainMeasureMenu;
          screenStep = kMainClose;
          break;
        }
        if (gridRow == kSingerMenuRow) {
          PlaySound(3);
          screenTarget = kMainSingerMenu;
          screenStep = kMainClose;
          break;
        }
        // SetEndMeasureAtCursor answers with the sound itself, 3 when the end was set and 5 when
        // it was refused.
        PlaySound(gridRow == kGridEndLineRow ? SetEndMeasureAtCursor() : 5);
        break;
      case kGridTriangle:
        PlaySound(3);
        SetTitle(*this, edit::kEditTextCopyLabel);
        DimForCopy();
        ShowCopyBanner(*this);
        // Copy mode has only rows 0 to 3, so a cursor on the end line, row 4, moves to the top
        // row.
        if (gridRow == kGridEndLineRow) gridRow = 0;
        screenStep = kMainCopy;
        break;
      case kGridSquare:
        TogglePreviewMusic(*this);
        break;
      case kGridCross:
        PlaySound(3);
        screenStep = kMainOverviewClose;
        break;
      default:
        break;
    }
    UpdateGrid();
  }
  // Once a key has led to another step, the grid's texts are no longer drawn. Copy mode is let
  // through because it shows the same grid and texts.
  if (screenStep != kMainGrid && screenStep != kMainCopy) return;
  PrintMeasureNumbers();
  DrawTimeDisplay(this, edit->GetCursorMeasure(), 0, 1, 0, 9, 198);
  // A row outside 0 to 4 falls back to the help of row 0, which keeps the index inside kRowHelp.
  ShowHelpPanel(edit::GetEditText(kRowHelp[gridRow >= 0 && gridRow <= kGridEndLineRow ? gridRow : 0]));
  if (edit->GetCursorMeasure() != measure) ApplyStage(*this);
}

void CKruEditSession::RunCopyStep() {
  const int32_t measure = edit->GetCursorMeasure();
  if (IsGridIdle()) {
    switch (ReadGridInput(true)) {
      case kGridCross:
        PlaySound(4);
        SetTitle(*this, edit::kEditTextMainLabel);
        // Takes away the rectangle DimForCopy drew when copy mode began.
        CUiContext::RemoveRect(0);
        // Emptied before the redraw, since GridCellFrame shows the copied frame only while the
        // clipboard is full.
        clipboardFull = 0;
        DrawGridCells();
        ShowGridBanner(*this);
        screenStep = kMainGrid;
        break;
      case kGridTriangle: {
        const int32_t sound = AskClearGridRow();
        PlaySound(sound);
        if (sound == 3) screenStep = kMainClearOpening;
        break;
      }
      case kGridSquare:
        PlaySound(CopyGridRow());
        break;
      case kGridCircle: {
        const int32_t sound = PasteGridRow();
        PlaySound(sound);
        // Sound 3 means the paste was made; as with clearing, only rows 2 and 3 change what the
        // stage shows.
        if (sound == 3 && gridRow >= 2) ApplyStage(*this);
        break;
      }
      default:
        break;
    }
    UpdateGrid();
  }
  PrintMeasureNumbers();
  DrawTimeDisplay(this, edit->GetCursorMeasure(), 0, 1, 0, 9, 198);
  // The row is checked as well as the full flag because it indexes the three entries of
  // kCopiedHelp.
  const bool copied = clipboardFull != 0 && clipboardRow >= 0 && clipboardRow < 3;
  ShowHelpPanel(edit::GetEditText(copied ? kCopiedHelp[clipboardRow] : edit::kEditTextHelpCopyEmpty));
  if (edit->GetCursorMeasure() != measure) ApplyStage(*this);
}

// Moves the same cursor fields as the grid, but clamps them itself instead of calling UpdateGrid.
// CROSS is handled first and returns, so a closing call neither moves the cursor nor draws the
// panel again after removing it.
void CKruEditSession::RunOverviewStep() {
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    PlaySound(4);
    StopPreviewMusic();
    CUiContext::RemoveRect(0);
    screenStep = kMainOverviewOpen;
    return;
  }
  if (pad != nullptr && pad->IsPressed(kPadSquare)) TogglePreviewMusic(*this);
  // Moves are made on a copy, so the session's fields only receive clamped values.
  EditGridCursor cursor{gridColumn, gridFirstMeasure, gridRow};
  if (pad != nullptr) {
    // One direction counts per call, in this order: LEFT held together with R moves one column and
    // does not page.
    if (pad->IsRepeated(kPadLeft)) {
      --cursor.column;
    } else if (pad->IsRepeated(kPadRight)) {
      ++cursor.column;
    } else if (pad->IsRepeated(kPadL)) {
      cursor.firstMeasure -= kGridColumns;
    } else if (pad->IsRepeated(kPadR)) {
      cursor.firstMeasure += kGridColumns;
    }
  }
  ClampOverviewView(&cursor);
  gridColumn = cursor.column;
  gridFirstMeasure = cursor.firstMeasure;
  // Compared after the clamp, so a push against an edge is silent: LEFT on measure 0 gives column
  // -1, which comes back as 0.
  if (gridColumn != shownColumn || gridFirstMeasure != shownFirstMeasure) PlaySound(2);
  shownColumn = gridColumn;
  shownFirstMeasure = gridFirstMeasure;
  const int32_t before = edit->GetCursorMeasure();
  const int32_t measure = gridFirstMeasure + gridColumn;
  edit->SetCursorMeasure(measure < kLastMeasure ? measure : kLastMeasure);
  CUiContext::FillRect(0, 0, 0, 0, 128, 0.0f, 50.0f, 100.0f, 42.0f, 0.5f);
  DrawSongOverview();
  DrawTimeDisplay(this, edit->GetCursorMeasure(), 0, 1, 0, 12, 55);
  // Measures count from 0 but are printed from 1, so measure 599 reads 600.
  ScreenPrintf(12, 75, "%3d%s", edit->GetCursorMeasure() + 1, edit::GetEditText(edit::kEditTextMeasureUnit));
  if (edit->GetCursorMeasure() != before) ApplyStage(*this);
}
