// The camera menu's text-line page: the text line that starts at the
// cursor, typed on the system keyboard, in one of eight colours, shown for
// a length in slots. It works on a working copy; the line in the list
// follows while the length changes, and only the list's closing decides
// what stays (finish or yes keeps the working line, no puts back the line
// as it was or removes the new one).
#include <cstring>
#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/GameTextConversion.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CTovPspOsk.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditDialogBackdrop.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

using ui::CUiContext;

// Text page states.
enum TextPageState : int32_t {
  kTextOpen = -3,
  kTextClose = -2,
  kTextList = -1,
  // These three states share their numbers with the first three rows of TextRow, because the list
  // assigns the chosen row directly as the next state. Reordering one enum means reordering the
  // other.
  kTextKeyboard = 0,
  kTextColour = 1,
  kTextLength = 2,
};
// Rows of the text list.
enum TextRow : int32_t { kRowText = 0, kRowColour = 1, kRowLength = 2, kRowFinish = 3, kRows = 4 };
// UI rectangles of the page: behind the text preview and the span line.
constexpr int32_t kPreviewRect = 0;
constexpr int32_t kSpanRect = 1;
// UTF-8 bytes the keyboard starts from.
constexpr int32_t kUtf8Bytes = 61;

constexpr int32_t kRowTexts[kRows] = {edit::kEditTextTextRowText, edit::kEditTextTextRowColour,
                                      edit::kEditTextTextRowLength, edit::kEditTextTextRowFinish};
constexpr int32_t kRowHelp[kRows] = {edit::kEditTextTextHelpText, edit::kEditTextTextHelpColour,
                                     edit::kEditTextTextHelpLength, edit::kEditTextTextHelpFinish};
// A colour's number is its row on the colour page, so this order must match the numbers
// TextColourOf understands.
constexpr int32_t kColourNames[CEditCameraMenu::kTextColours] = {
    edit::kEditTextTextColourWhite, edit::kEditTextTextColourYellow, edit::kEditTextTextColourRed,
    edit::kEditTextTextColourGreen, edit::kEditTextTextColourBlue,   edit::kEditTextTextColourOrange,
    edit::kEditTextTextColourPink,  edit::kEditTextTextColourBlack};

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

// A row outside the list falls back to the first row's help instead of reading past the table.
const char* RowHelp(int32_t row) { return Text(kRowHelp[row >= 0 && row < kRows ? row : 0]); }

// The text in a colour at the preview's place, then white again.
void PrintPreview(const char* text, int32_t colour) {
  const CEditCameraMenu::TextColour c = CEditCameraMenu::TextColourOf(colour);
  ScreenPrintSetColor(c.r, c.g, c.b, 1.0f);
  ScreenPrintf(30, 206, "%s", text);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// No position is passed, so the edit's cursor has to stand on the line's start slot before this is
// called.
void WriteTextRecord(CKruEditData& edit, const CEditCameraMenu::TextRecord& record) {
  edit.PutTextLine(record.text, record.length, record.colour, record.flag);
}

}  // namespace

void CEditCameraMenu::ResetTextPage() {
  // Both states are set alike, so a reset does not look like a change of page to UpdateTextPage.
  textPageState = previousTextPageState = kTextOpen;
  textListPosition = 0;
  longestLength = 0;
  spanLineShown = 0;
  ClearTextRecord(&workingText);
  ClearTextRecord(&backupText);
  ClearTextRecord(&initialText);
}

// A member without arguments, so that the length page can hand it to StepLength as the writer to
// call.
void CEditCameraMenu::WriteWorkingText() { WriteTextRecord(*edit, workingText); }

// Runs the current text state, then draws the span line, then deals with a state change. A new
// state does its first work on the next update, after its predecessor's rows have been cleared
// here.
void CEditCameraMenu::UpdateTextPage() {
  switch (textPageState) {
    case kTextOpen:
      OpenTextPage();
      break;
    case kTextList:
      UpdateTextList();
      break;
    case kTextKeyboard:
      UpdateTextKeyboard();
      break;
    case kTextColour:
      UpdateTextColour();
      break;
    case kTextLength:
      UpdateTextLength();
      break;
    default:
      break;
  }
  // Drawn after the state has run, so a length changed in this update already shows.
  DrawSpanLine(workingText.length, spanLineShown != 0);
  if (textPageState == kTextClose) {
    state = kStateTop;
    // Puts the state back to kTextOpen, so the next visit loads the line at the cursor afresh.
    ResetTextPage();
    CUiContext::RemoveRect(kPreviewRect);
    CUiContext::RemoveRect(kSpanRect);
    pageStep = kStepEnter;
  } else if (textPageState != previousTextPageState) {
    previousTextPageState = textPageState;
    scrollList->Clear();
  }
}

// Loads the line at the cursor or starts a new one, and fills the three records: workingText is
// edited, backupText is what CROSS on a sub-page returns to, and initialText is what a no at
// closing restores.
void CEditCameraMenu::OpenTextPage() {
  CUiContext::FillRect(kPreviewRect, 0, 0, 0, 128, 0.0f, 204.0f, 480.0f, 16.0f, 5.0f);
  CUiContext::FillRect(kSpanRect, 0, 0, 0, 128, 0.0f, 171.0f, 320.0f, 20.0f, 5.0f);
  CUiContext::ShowRect(kPreviewRect, 0);
  CUiContext::ShowRect(kSpanRect, 0);
  ShowMenuSprites(false);
  ClearTextRecord(&workingText);
  ClearTextRecord(&initialText);
  int32_t line = -1;
  int32_t length = 1;
  int32_t colour = 0;
  uint8_t flag = 0;
  // A missing event, a failed lookup or a line number outside the table all count as a new line.
  if (HasCategoryEvent(*edit, kItemText) && edit->GetTextAtCursor(&line, &length, &colour, &flag) && line >= 0 &&
      line < kEditTextLines) {
    eventExisted = 1;
    std::memcpy(workingText.text, edit->GetEventList()->texts[line], kTextBytes);
    // The copy takes the full field, so the last byte is forced to zero in case the stored text
    // fills it.
    workingText.text[kTextBytes - 1] = '\0';
    workingText.line = line;
    workingText.length = length;
    workingText.colour = colour;
    workingText.flag = flag;
    // Taken before the length is cut below. A stored length of 12 with room for 8 is edited as 8,
    // but a no still puts back 12.
    CopyTextRecord(&initialText, workingText);
  } else {
    eventExisted = 0;
    workingText.line = FirstFreeTextLine(*edit);
    workingText.length = 1;
  }
  longestLength = SlotsToNextEvent(kEventText);
  if (workingText.length > longestLength) workingText.length = longestLength;
  // Taken after the cut, so CROSS on a sub-page cannot bring back a length that no longer fits.
  CopyTextRecord(&backupText, workingText);
  textPageState = kTextList;
  pageStep = kStepEnter;
}

void CEditCameraMenu::UpdateTextList() {
  switch (pageStep) {
    case kStepEnter:
      SetCategoryPath(edit::kEditTextTextLabel);
      session->ShowHelpPanel(RowHelp(textListPosition));
      session->ShowNoticeBanner({51, 2, 11});
      spanLineShown = 1;
      CUiContext::ShowRect(kPreviewRect, 1);
      scrollList->Clear();
      scrollList->SetEnabled(true);
      scrollList->SetCount(kRows);
      for (int32_t i = 0; i < kRows; ++i) scrollList->SetItemText(i, Text(kRowTexts[i]));
      scrollList->SetSelection(textListPosition);
      pageStep = kStepSettle;
      return;
    case kStepSettle:
      pageStep = kStepRun;
      return;
    case kStepRun:
      break;
    default:
      pageStep = kStepEnter;
      return;
  }
  // While the question runs, the list takes no input. RunConfirmDialog returns true until it is
  // answered, and either answer then closes the page.
  if (confirm.running != 0) {
    CUiContext::ShowRect(kPreviewRect, 0);
    if (RunConfirmDialog()) return;
    // The cursor must be on the start slot before writing or removing, or the change would land on
    // another slot.
    edit->SetCursorMeasure(startMeasure);
    edit->SetCursorSlot(startSlot);
    if (confirm.answer != 0) {
      WriteWorkingText();
    } else if (eventExisted != 0) {
      WriteTextRecord(*edit, initialText);
    } else {
      // The length page may already have written the new line to the edit, so a no has to take it
      // out again.
      edit->RemoveTextAtCursor();
    }
    column = startSlot;
    textPageState = kTextClose;
    textListPosition = 0;
    pageStep = kStepEnter;
    return;
  }
  const CPadState* pad = GetPadState();
  const int32_t row = scrollList->GetSelection();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    if (row == kRowFinish) {
      PlaySound(3);
      edit->SetCursorMeasure(startMeasure);
      edit->SetCursorSlot(startSlot);
      WriteWorkingText();
      column = startSlot;
      textPageState = kTextClose;
      textListPosition = 0;
      pageStep = kStepEnter;
      return;
    }
    if (row == kRowText) {
      // The keyboard's memory first: without it the keyboard does not open.
      void* block = AllocateFromGamePool(sizeof(CTovPspOsk));
      // With no memory the page stays in the list and the keyboard state is never entered.
      if (block == nullptr) {
        PlaySound(5);
        return;
      }
      // Built in pool memory and owned by the page until UpdateTextKeyboard destroys it.
      keyboard = new (block) CTovPspOsk();
    }
    PlaySound(3);
    textPageState = row;
    // Remembered so the list reopens on the row it was left from.
    textListPosition = row;
    pageStep = kStepEnter;
    return;
  }
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    PlaySound(4);
    spanLineShown = 0;
    StartConfirmDialog(kAskKeep);
    CUiContext::ShowRect(kPreviewRect, 0);
    return;
  }
  if (scrollList->HandleInput() != 0) {
    PlaySound(2);
    session->ShowHelpPanel(RowHelp(scrollList->GetSelection()));
  }
  CUiContext::ShowRect(kPreviewRect, 1);
  if (workingText.text[0] != '\0') PrintPreview(workingText.text, workingText.colour);
}

// Hides the stage, opens the system keyboard, polls it, and restores the stage. The steps that end
// the input set kStepLeave and fall out of the switch, so the restoring runs in the same update;
// the other steps return early.
void CEditCameraMenu::UpdateTextKeyboard() {
  switch (pageStep) {
    case kStepEnter:
      session->SetHelpText(nullptr, nullptr, nullptr);
      session->HideHelpPanel();
      session->HideNoticeBanner();
      spanLineShown = 0;
      CUiContext::ShowRect(kPreviewRect, 0);
      if (stageManager != nullptr) stageManager->SetVisible(false);
      for (int32_t singer = 0; singer < 2; ++singer) {
        if (edit->GetSinger(singer) != nullptr) edit->SetSingerEnabled(singer, false);
      }
      edit->StopStageEffects();
      scrollList->SetEnabled(false);
      pageStep = kStepSettle;
      return;
    case kStepSettle: {
      if (keyboard == nullptr) {
        // No keyboard was made: back to the list.
        PlaySound(5);
        textPageState = kTextList;
        pageStep = kStepLeave;
        break;
      }
      char utf8[kUtf8Bytes] = {};
      ui::GameTextToUtf8(utf8, sizeof utf8, workingText.text);
      keyboard->Open(utf8);
      SetDialogBackdrop(true);
      pageStep = kStepRun;
      return;
    }
    case kStepRun: {
      // Zero means the keyboard is still at work, so nothing is read before it has finished.
      if (keyboard->Update() == 0) return;
      SetDialogBackdrop(false);
      const auto* entered = static_cast<const char*>(keyboard->GetText(1));
      // A cancelled keyboard or a missing result leaves the working text as it was.
      if (keyboard->IsAccepted() != 0 && entered != nullptr) {
        // Zero-filled and converted with one byte held back, so the last byte stays a terminator.
        // Copying the whole buffer also clears the tail of a longer old text.
        char text[kTextBytes] = {};
        ui::Utf8ToGameText(text, kTextBytes - 1, entered);
        std::memcpy(workingText.text, text, kTextBytes);
        // The backup takes the new text too, or CROSS on the colour or length page would undo the
        // typing.
        CopyTextRecord(&backupText, workingText);
      }
      // Memory from the pool needs the destructor called by hand before it is freed. The entered
      // text has been copied out by now, and the null marks that no keyboard exists.
      keyboard->~CTovPspOsk();
      FreeToGamePool(keyboard);
      keyboard = nullptr;
      textPageState = kTextList;
      pageStep = kStepLeave;
      break;
    }
    default:
      break;
  }
  if (pageStep != kStepLeave) return;
  // The stage as it was before the keyboard hid it.
  int32_t slot = -1;
  float speed = 1.0f;
  // The effect is restarted at the current time with its own speed; slot -1 means there is none to
  // restart.
  if (edit->GetStageEffectInEffect(&slot, &speed) && slot != -1) edit->PlayStageEffect(slot, absoluteTime, speed);
  session->applied.effectSpeed = -1;
  if (stageManager != nullptr) stageManager->SetVisible(true);
  session->ApplyEventsAtCursor(true, true, false, false, false, true);
  pageStep = kStepEnter;
}

// Offers the colours as a list and previews the selected one. The working record changes only on
// CIRCLE, and the event in the edit is left for the list's closing to write.
void CEditCameraMenu::UpdateTextColour() {
  switch (pageStep) {
    case kStepEnter:
      SetRowPath(edit::kEditTextTextLabel, edit::kEditTextTextColourLabel);
      session->ShowHelpPanel(Text(edit::kEditTextTextHelpColourPage));
      session->ShowNoticeBanner({51, 2, 11});
      spanLineShown = 0;
      CUiContext::ShowRect(kPreviewRect, 1);
      scrollList->Clear();
      scrollList->SetEnabled(true);
      scrollList->SetCount(kTextColours);
      for (int32_t i = 0; i < kTextColours; ++i) scrollList->SetItemText(i, Text(kColourNames[i]));
      scrollList->SetSelection(workingText.colour);
      pageStep = kStepSettle;
      return;
    case kStepSettle:
      pageStep = kStepRun;
      return;
    case kStepRun:
      break;
    default:
      pageStep = kStepEnter;
      return;
  }
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    workingText.colour = scrollList->GetSelection();
    CopyTextRecord(&backupText, workingText);
    textPageState = kTextList;
    pageStep = kStepEnter;
    return;
  }
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    PlaySound(4);
    // Brings back the last accepted record, the same way the length page does.
    CopyTextRecord(&workingText, backupText);
    textPageState = kTextList;
    pageStep = kStepEnter;
    return;
  }
  if (scrollList->HandleInput() != 0) PlaySound(2);
  // An empty line shows a placeholder, so the colours can still be compared.
  const bool empty = workingText.text[0] == '\0';
  PrintPreview(empty ? Text(edit::kEditTextTextPlaceholder) : workingText.text, scrollList->GetSelection());
}

// Changes the length with the line already in the edit, so its effect shows at once. Leaving by
// CIRCLE or CROSS settles only the working record and returns the cursor to the start slot.
void CEditCameraMenu::UpdateTextLength() {
  switch (pageStep) {
    case kStepEnter:
      SetRowPath(edit::kEditTextTextLabel, edit::kEditTextTextLengthLabel);
      session->ShowHelpPanel(Text(edit::kEditTextTextHelpLengthPage));
      session->ShowNoticeBanner({46, 89, 28, 2, 11});
      spanLineShown = 1;
      blinkAlpha = 255;
      blinkDirection = 0;
      CUiContext::ShowRect(kPreviewRect, 0);
      ShowMenuSprites(true);
      ui::GetSpriteManager().SetVisible(CKruEditSession::kSpriteGroup, kNamePlateSprite, 0);
      // The line is written from its start slot first; only then does the cursor move to the end
      // of the span, which is where the length is stepped.
      edit->SetCursorMeasure(startMeasure);
      edit->SetCursorSlot(startSlot);
      WriteWorkingText();
      MoveCursorToSpanEnd(workingText.length);
      scrollList->SetEnabled(false);
      Refresh(kItemText, true, false, true);
      pageStep = kStepRun;
      return;
    case kStepRun:
      break;
    default:
      pageStep = kStepEnter;
      return;
  }
  const CPadState* pad = GetPadState();
  const bool circle = pad != nullptr && pad->IsPressed(kPadCircle);
  // CIRCLE wins when both buttons are pressed in one update.
  const bool cross = !circle && pad != nullptr && pad->IsPressed(kPadCross);
  if (circle || cross) {
    PlaySound(circle ? 3 : 4);
    if (circle) {
      CopyTextRecord(&backupText, workingText);
    } else {
      CopyTextRecord(&workingText, backupText);
    }
    textPageState = kTextList;
    StopMusic();
    edit->SetCursorMeasure(startMeasure);
    edit->SetCursorSlot(startSlot);
    // Puts the column marks back to opaque white, so no tint or alpha from the blinking is carried
    // to other pages.
    for (int32_t i = 0; i < kColumns; ++i) {
      ui::GetSpriteManager().SetColorNoShow(CKruEditSession::kSpriteGroup, kMarkSprites + i, 255, 255, 255, 255);
    }
    ShowMenuSprites(false);
    pageStep = kStepEnter;
    return;
  }
  // The length is stepped between 1 and the room before the next text event, with the writer
  // passed along. It comes first so that the blinking span and the refresh below use the new
  // length.
  StepLength(&workingText.length, 1, longestLength, &CEditCameraMenu::WriteWorkingText);
  BlinkSpan(workingText.length);
  Refresh(kItemText, true, false, true);
}
