// The singer action menu's opening and its top page: the list of the ten
// groups over a one-measure grid of event marks for both singers, the
// column and measure cursors, the singer switch, the preview music, the
// play menu, and edit mode with its copy, paste and delete.
#include <cstdio>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

using ui::CUiContext;

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Measures count from 0. RIGHT moves on to the next measure while the current one is below this,
// so 599 is the last it can reach.
constexpr int32_t kLastMeasure = 599;
// The grid is drawn this wide whatever the measure holds. How far the cursor may go comes from
// SlotsInMeasure instead.
constexpr int32_t kColumns = 8;
// Rectangle 0 dims the screen in edit mode; rectangle 1 backs the text
// line.
constexpr int32_t kDimRect = 0;
constexpr int32_t kTextRect = 1;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Columns stand 26 pixels apart, so column 3 with a left edge of 134 lies at x 212. Callers pass
// slightly different left edges for the cursor, the heads and the marks.
float ColumnX(int32_t column, float left) { return left + 26.0f * static_cast<float>(column); }

// This and ItemHelp need the text ids of the ten groups to run on without gaps in the list's own
// order.
int32_t ItemText(int32_t item) { return edit::kEditTextSingerItemMove + item; }
int32_t ItemHelp(int32_t item) { return edit::kEditTextSingerHelpMove + item; }

// The text line's colours by index (red, green, blue).
constexpr float kTextColours[7][3] = {{1.0f, 1.0f, 1.0f},     {1.0f, 0.847f, 0.114f}, {1.0f, 0.114f, 0.29f},
                                      {0.0f, 0.773f, 0.165f}, {0.114f, 0.482f, 1.0f}, {1.0f, 0.396f, 0.098f},
                                      {1.0f, 0.184f, 0.78f}};

}  // namespace

// --- Opening ------------------------------------------------------------------------

void CEditCharaMenu::CreateTopSprites() {
  struct Fixed {
    int32_t id, setSlot, frame;
    float x, y, depth;
  };
  // The marker's frame and the column cursor's y both depend on the current singer: singer 1 gets
  // frame 17 and y 240, singer 0 frame 16 and y 230.
  const Fixed fixed[] = {
      {kPanelSprite, 3, 0, 0.0f, 194.0f, 3.1f},
      {kSingerFrameSprite, 3, 18, 393.0f, 241.0f, 3.0f},
      {kSingerMarkerSprite, 3, 16 + currentSinger, 412.0f, 196.0f, 3.0f},
      {kRowLabelSprites, 3, 14, 55.0f, 230.0f, 3.0f},
      {kRowLabelSprites + 1, 3, 15, 55.0f, 240.0f, 3.0f},
      {kValueSprite, 3, 39, 298.0f, 55.0f, 1.0f},
      {kColumnCursorSprite, 0, 45, ColumnX(column, 134.0f), 230.0f + 10.0f * static_cast<float>(currentSinger), 2.8f},
      {kGridSprite, 0, 33, 135.0f, 231.0f, 3.0f},
  };
  for (const Fixed& s : fixed) Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 1, s.x, s.y, s.depth);
  for (int32_t i = 0; i < kColumns; ++i) {
    Sprites().CreateSprite(kGroup, 0, kColumnHeadSprites + i, 24, 1, ColumnX(i, 136.0f), 221.0f, 3.0f);
    Sprites().CreateSprite(kGroup, 0, kSlotNumberSprites + i, 25 + i, 1, ColumnX(i, 136.0f), 221.0f, 2.9f);
  }
  // Mark ids run row by row, eight to a singer. Column 2 of singer 1 is kEventMarkSprites + 10, at
  // y 241. The marks start on the blank frame.
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t i = 0; i < kColumns; ++i) {
      Sprites().CreateSprite(kGroup, 0, kEventMarkSprites + 8 * row + i, kMarkBlankFrame, 1, ColumnX(i, 135.0f),
                             231.0f + 10.0f * static_cast<float>(row), 2.9f);
    }
  }
  // The second singer's sprites are created in either case and then hidden, so their ids exist
  // whatever the number of singers.
  if (!HasSecondSinger()) {
    Sprites().SetVisible(kGroup, kSingerFrameSprite, 0);
    Sprites().SetVisible(kGroup, kSingerMarkerSprite, 0);
    Sprites().SetVisible(kGroup, kRowLabelSprites + 1, 0);
  }
}

// Prepares what the menu's pages share and hands over to the top page. The menu sprites stay
// hidden here, and UpdateTop shows them in its set-up step.
void CEditCharaMenu::OpenTop() {
  // The index may still be 1 from earlier use. With one singer it has to be 0 before the sprites
  // are placed by it.
  if (!HasSecondSinger()) currentSinger = 0;
  // The list first: without it the menu does not open.
  scrollList = CEditScrollList::Create();
  // Leaving here keeps the state as it was, and no sprite has been created yet.
  if (scrollList == nullptr) {
    PlaySound(5);
    return;
  }
  session->SetHelpCounterMode(CKruEditSession::kCounterEvents);
  CreateTopSprites();
  ShowMenuSprites(false);
  DrawMeasureBar(session, 0);
  int32_t stageSlot = -1;
  if (edit->GetStageSetInEffect(&stageSlot)) edit->SetStage(stageSlot);
  if (playScene != nullptr) playScene->GetStageManager().SetVisible(true);
  // Packs the occupied slots of the motion list into a dense array. If slots 0, 2 and 5 are
  // filled, the count is 3 and motionSlots begins 0, 2, 5. The hand items below are packed the
  // same way.
  motionSlotCount = 0;
  for (int32_t slot = 0; slot < kMotionListSize; ++slot) {
    if (edit->GetMotionEntry(slot) != nullptr) motionSlots[motionSlotCount++] = slot;
  }
  handItemCount = 0;
  for (int32_t slot = 0; slot < kHandItemListSize; ++slot) {
    if (edit->GetHandItemEntry(slot) != nullptr) handItemSlots[handItemCount++] = slot;
  }
  // The menu's own update does the proximity work while it is open.
  session->SetSingerProximityCheck(false);
  // Step 0 makes the first UpdateTop call run the page's set-up.
  pageStep = 0;
  state = kStateTop;
}

// --- Help -------------------------------------------------------------------------------

void CEditCharaMenu::ShowItemHelp(int32_t item) {
  // An item outside the list gets the help of item 0 instead of reading past the group texts.
  session->ShowHelpPanel(edit::GetEditText(ItemHelp(item >= 0 && item < kItems ? item : 0)));
}

void CEditCharaMenu::ShowTopHelp() {
  // The banner entry 58 belongs to the singer switch on START. With one singer, -1 takes its
  // place.
  const int32_t second = HasSecondSinger() ? 58 : -1;
  if (editMode != 0) {
    session->SetHelpText(edit::GetEditText(edit::kEditTextSingerEditMode), nullptr, nullptr);
    session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSingerHelpEditMode));
    session->ShowNoticeBanner({51, 46, 89, 29, 20, 8, 11, second});
    return;
  }
  session->SetHelpText(edit::GetEditText(edit::kEditTextSingerCaption), edit::GetEditText(edit::kEditTextSingerHeading),
                       nullptr);
  // With no list to ask, the remembered row decides which help is shown.
  ShowItemHelp(scrollList != nullptr ? scrollList->GetSelection() : topPosition);
  session->ShowNoticeBanner({51, 46, 89, 28, 23, 2, 11, 62, second});
}

void CEditCharaMenu::SetGroupPath(int32_t item) {
  session->SetHelpText(edit::GetEditText(edit::kEditTextSingerCaption), edit::GetEditText(edit::kEditTextSingerHeading),
                       edit::GetEditText(edit::kEditTextSingerLabelMove + item));
}

void CEditCharaMenu::SetRowPath(int32_t item, int32_t rowLabel) {
  // One level deeper than SetGroupPath, the caption drops out and the other parts move up:
  // heading, group label, row label.
  session->SetHelpText(edit::GetEditText(edit::kEditTextSingerHeading),
                       edit::GetEditText(edit::kEditTextSingerLabelMove + item), edit::GetEditText(rowLabel));
}

void CEditCharaMenu::LeaveEditMode() {
  // The flag has to fall first, because ShowTopHelp chooses its texts and banner by it.
  editMode = 0;
  // A copy does not outlive edit mode, so entering the mode again starts with nothing to paste.
  ClearMenuClipboard();
  ShowTopHelp();
  CUiContext::ShowRect(kDimRect, 0);
}

// --- The top page ------------------------------------------------------------------------

void CEditCharaMenu::UpdateTop() {
  // Step 0 sets the page up, step 2 takes input and step 4 closes it. The set-up runs again
  // whenever a group returns with state kStateTop and pageStep 0.
  switch (pageStep) {
    case 0: {
      editMode = 0;
      ApplySingersAtCursor();
      FrameSinger();
      ClearMenuClipboard();
      ShowMenuSprites(true);
      CUiContext::FillRect(kDimRect, 0, 0, 0, 128, 0.0f, 0.0f, 480.0f, 272.0f, 10.0f);
      CUiContext::FillRect(kTextRect, 0, 0, 0, 128, 0.0f, 168.0f, 480.0f, 16.0f, 5.0f);
      // Both rectangles are made once here and then only shown or hidden: the first by edit mode,
      // the second by DrawTextLine.
      CUiContext::ShowRect(kDimRect, 0);
      CUiContext::ShowRect(kTextRect, 0);
      scrollList->Clear();
      scrollList->SetEnabled(true);
      scrollList->SetCount(kItems);
      for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, edit::GetEditText(ItemText(i)));
      // topPosition holds the row of the group last opened, so coming back lands on it. It has to
      // be selected before ShowTopHelp, which reads the selection.
      scrollList->SetSelection(topPosition);
      scrollList->ShowSprites(true);
      ShowTopHelp();
      Refresh(scrollList->GetSelection(), true, true, true, true);
      pageStep = 2;
      break;
    }
    case 1:
      pageStep = 2;
      break;
    case 2:
      HandleTopInput();
      break;
    default:
      break;
  }
  // Closing happens in the same call that asked for it. Resetting the step to 0 lets the group
  // named by state begin with its own set-up.
  if (pageStep == 4) {
    if (previewPlaying != 0) {
      session->StopPreviewMusic();
      previewPlaying = 0;
    }
    CUiContext::RemoveRect(kDimRect);
    CUiContext::RemoveRect(kTextRect);
    pageStep = 0;
  }
}

void CEditCharaMenu::HandleTopInput() {
  const int32_t item = scrollList->GetSelection();
  bool cursorMoved = false;
  bool deleted = false;
  // A running dialog takes all input. RunConfirmDialog returns false once it has been answered,
  // and a nonzero answer to question 1 or 2 deletes the event.
  if (confirmRunning != 0) {
    if (!RunConfirmDialog()) {
      if ((confirmQuestion == 1 || confirmQuestion == 2) && confirmAnswer != 0) {
        deleted = RemoveItemEvent(*edit, currentSinger, item) != 0;
      }
      ShowTopHelp();
    }
  } else if (playMenuOpen == 0) {
    cursorMoved = HandleTopButtons(item);
  }
  // A button has just closed the page, so there is nothing left to refresh. UpdateTop does the
  // closing after this return.
  if (pageStep != 2) return;
  // A deletion is passed on like a cursor move: the cursor stands still, but what lies under it
  // has changed.
  Refresh(scrollList->GetSelection(), true, cursorMoved || deleted, true, true);
  DrawTextLine();
}

// Carries out at most one action per call, the first match in the chain. Returns true when the
// singers must be brought up to date: after a cursor step, a singer switch or a paste attempt,
// even a refused one.
bool CEditCharaMenu::HandleTopButtons(int32_t item) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  if (pad->IsPressed(kPadCircle)) {
    if (editMode != 0) {
      PlaySound(PasteItemEvent(item) ? 3 : 5);
      return true;
    }
    // An event already at the cursor can be opened without room for another; a new one needs room.
    // Either is refused inside another event's span.
    const bool here = HasItemEvent(*edit, currentSinger, item);
    const bool accepted =
        (here || HasRoomForItem(*edit, currentSinger, item)) && !IsInsideOtherSpan(*edit, currentSinger, item);
    if (!accepted) {
      PlaySound(5);
      return false;
    }
    PlaySound(3);
    // The group pages may move the cursor, so its place is kept here for them to write their
    // events at and return to.
    savedMeasure = measure;
    savedSlot = edit->GetCursorSlot();
    // The row number serves directly as the state, so the groups' state values must equal their
    // list positions.
    state = item;
    topPosition = item;
    pageStep = 4;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    // In edit mode CROSS only ends the mode. It takes a second press to close the menu.
    if (editMode != 0) {
      LeaveEditMode();
    } else {
      state = kStateClose;
      pageStep = 4;
    }
  } else if (pad->IsPressed(kPadTriangle)) {
    if (editMode == 0) {
      PlaySound(3);
      editMode = 1;
      ShowTopHelp();
      CUiContext::ShowRect(kDimRect, 1);
      // SQUARE means copy in edit mode and could no longer stop the music, so it is stopped on
      // entry.
      if (previewPlaying != 0) {
        session->StopPreviewMusic();
        previewPlaying = 0;
      }
    } else if (HasItemEvent(*edit, currentSinger, item)) {
      PlaySound(3);
      // The very first slot of the song gets its own question, number 2. Yes deletes the event for
      // either one.
      StartConfirmDialog(edit->GetCursorAbsoluteSlot() == 0 ? 2 : 1);
    } else {
      PlaySound(5);
    }
  } else if (pad->IsPressed(kPadSquare)) {
    if (editMode != 0) {
      if (CopyItemEvent(item)) {
        PlaySound(3);
        std::snprintf(helpText, sizeof(helpText), "%s%s", edit::GetEditText(ItemText(item)),
                      edit::GetEditText(edit::kEditTextSingerCopied));
        session->ShowHelpPanel(helpText);
      } else {
        PlaySound(5);
        session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSingerHelpEditMode));
        // A failed copy also drops the earlier one, so CIRCLE cannot then paste an event copied
        // before it.
        ClearMenuClipboard();
      }
    } else if (previewPlaying != 0 && session->previewPlaying != 0) {
      // Stopping needs both flags. If the menu's is set but the session's is not, SQUARE starts
      // the music again from the cursor.
      session->StopPreviewMusic();
      previewPlaying = 0;
    } else {
      session->PlayPreviewMusic(edit->GetCursorAbsoluteSlot(), 1, -1);
      previewPlaying = 1;
    }
  } else if (pad->IsPressed(kPadStart)) {
    if (HasSecondSinger()) {
      PlaySound(3);
      SwitchSinger();
      FrameSinger();
      return true;
    }
  } else if (pad->IsPressed(kPadSelect)) {
    if (editMode == 0) {
      PlaySound(3);
      playMenuOpen = 1;
    }
  } else if (pad->IsRepeated(kPadRight)) {
    // The cursor runs through the measure's own slots and then enters the next one: with 4 slots,
    // RIGHT on column 3 goes to column 0 of the following measure.
    if (column + 1 < slots) {
      ++column;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    if (measure < kLastMeasure) {
      column = 0;
      PlaySound(2);
      edit->SetCursorMeasure(measure + 1);
      return true;
    }
    // At the end of the last measure the column stays on its final slot, without a sound or a
    // refresh.
    column = slots - 1;
  } else if (pad->IsRepeated(kPadLeft)) {
    if (column - 1 >= 0) {
      --column;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    if (measure > 0) {
      edit->SetCursorMeasure(measure - 1);
      // Measures can differ in slot count, so the column comes from the one just entered: 6 slots
      // there give column 5.
      column = edit->SlotsInMeasure(measure - 1) - 1;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    column = 0;
  } else if (pad->IsRepeated(kPadUp) || pad->IsRepeated(kPadDown)) {
    if (scrollList->HandleInput() != 0) {
      PlaySound(2);
      // In edit mode the panel keeps its text, such as the notice of what was copied.
      if (editMode == 0) ShowItemHelp(scrollList->GetSelection());
    }
  } else if (session->StepCursorMeasure(1, 1) != 0) {
    // The count is read again because the measure has changed since slots was taken. Coming from
    // column 7 into a measure of 6 slots puts the cursor on column 5.
    const int32_t last = edit->SlotsInMeasure(edit->GetCursorMeasure()) - 1;
    if (column > last) column = last;
    edit->SetCursorSlot(column);
    return true;
  }
  return false;
}

void CEditCharaMenu::DrawTextLine() {
  // The line belongs to the mouth shape row alone and gives way to the confirm dialog and the play
  // menu.
  const bool shown =
      scrollList->GetSelection() == kItemMouthShape && confirmRunning == 0 && playMenuOpen == 0 && text[0] != '\0';
  CUiContext::ShowRect(kTextRect, shown ? 1 : 0);
  if (!shown) return;
  // A colour index outside the table falls back to entry 0, white.
  const float* c = kTextColours[textColour >= 0 && textColour < 7 ? textColour : 0];
  ScreenPrintSetColor(c[0], c[1], c[2], 1.0f);
  ScreenPrintf(30, 170, "%s", text);
  // The print colour is shared, so white is put back for whatever prints next.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
