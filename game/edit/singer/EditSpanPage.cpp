// The span pages' shared steps and the eye preset group's span page: the
// event is written at its start with every change of the span and the
// cursor follows the span's end, so the grid and the measure bar show how
// far it reaches; the covered marks blink. The move group's span editor
// (EditMovePathEditorsSpan.cpp) takes the same steps for a move event.
#include "game/edit/singer/EditSpanPage.h"

#include <cstdint>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditNoteEntryRules.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kValueLineRect = 0;
// Size of the line buffer, its closing zero included; longer text is cut by FormatValueLine.
constexpr int32_t kValueLineBytes = 64;
constexpr int32_t kSlots = 8;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

}  // namespace

// --- Shared steps -------------------------------------------------------------------

int32_t CEditCharaMenu::SavedStartSlot() const { return edit->MeasureStartSlot(savedMeasure) + savedSlot; }

// SlotToMeasure splits the absolute slot into a measure and a slot within it. The menu's own
// column must be set along with the edit's cursor, or the two would point at different slots.
void CEditCharaMenu::PutCursorAt(int32_t absoluteSlot) {
  int32_t slot = 0;
  const int32_t measure = edit->SlotToMeasure(absoluteSlot, &slot);
  edit->SetCursorMeasure(measure);
  edit->SetCursorSlot(slot);
  column = slot;
}

// Only works out the new span from this frame's key and stores nothing; the caller compares it
// with the old one to see whether anything changed.
int32_t CEditCharaMenu::StepSpanByPad(int32_t span, int32_t maxSpan) const {
  return StepSpan(*edit, SavedStartSlot(), span, maxSpan, ReadSpanKey());
}

// Music starts at the cursor, which on a span page stands on the span's end, not its start.
// previewPlaying must follow each start and stop, because StopPreviewMusicIfPlaying relies on it.
void CEditCharaMenu::TogglePreviewMusic() {
  if (previewPlaying != 0) {
    session->StopPreviewMusic();
    previewPlaying = 0;
  } else {
    session->PlayPreviewMusic(edit->GetCursorAbsoluteSlot(), 0, -1);
    previewPlaying = 1;
  }
}

void CEditCharaMenu::StopPreviewMusicIfPlaying() {
  if (previewPlaying == 0) return;
  session->StopPreviewMusic();
  previewPlaying = 0;
}

// Undoes what the page changed on screen. It needs currentSinger still to be the singer whose
// marks blinked, and it sets pageStep to 0 so that the next visit runs the setup again.
void CEditCharaMenu::LeaveSpanPage(int32_t start) {
  StopPreviewMusicIfPlaying();
  PutCursorAt(start);
  ResetSpanMarks();
  ShowMenuSprites(false);
  pageStep = 0;
}

// Each singer has eight marks in a row of ids: for singer 2, the mark of slot 3 is
// kEventMarkSprites + 8 * 2 + 3, the base plus 19.
void CEditCharaMenu::ResetSpanMarks() {
  for (int32_t i = 0; i < kSlots; ++i) {
    Sprites().SetColorNoShow(kGroup, kEventMarkSprites + kSlots * currentSinger + i, 255, 255, 255, 255);
  }
}

void CEditCharaMenu::BlinkSpanMarks(int32_t span) {
  StepBlink(&blinkAlpha, &blinkDirection);
  const int32_t start = SavedStartSlot();
  const int32_t measure = edit->GetCursorMeasure();
  int32_t endSlot = 0;
  const int32_t endMeasure = edit->SlotToMeasure(SpanEndSlot(start, span), &endSlot);
  // With the end in another measure than the cursor's, -1 makes the range empty and no mark
  // blinks.
  if (endMeasure != measure) endSlot = -1;
  // In a measure after the start the span comes in from the left edge. With the start on slot 6 of
  // one measure and the end on slot 2 of the next, the marks 0 to 2 blink there.
  const int32_t from = savedMeasure < measure ? 0 : savedSlot;
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t id = kEventMarkSprites + kSlots * currentSinger + i;
    const int32_t alpha = i >= from && i <= endSlot ? blinkAlpha : 255;
    Sprites().SetColorNoShow(kGroup, id, 255, 255, 255, alpha);
  }
}

void CEditCharaMenu::DrawValueLine(int32_t span, bool shown) {
  if (!shown) {
    ui::CUiContext::ShowRect(kValueLineRect, 0);
    return;
  }
  ui::CUiContext::ShowRect(kValueLineRect, 1);
  char line[kValueLineBytes] = {};
  FormatValueLine(*edit, savedMeasure, savedSlot, span, line, kValueLineBytes);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(5, 175, "%s", line);
}

// --- The eye preset group's span page (sub-state 1) -----------------------------------

void CEditCharaMenu::UpdateSettingSpanPage() {
  // A reference, so each change goes straight into the singer's working pair; settingSaved keeps
  // the confirmed pair until CIRCLE.
  SettingPair& working = settingWorking[currentSinger];
  const int32_t start = SavedStartSlot();
  if (pageStep == 0) {
    SetRowPath(kItemEyePreset, edit::kEditTextSettingLabelSpan);
    session->ShowHelpPanel(edit::GetEditText(edit::kEditTextSettingSpanHelp));
    session->ShowNoticeBanner({46, 89, 28, 2, 11});
    valueLineShown = 1;
    // The blink starts from full opacity, whatever phase an earlier visit ended in.
    blinkAlpha = 255;
    blinkDirection = 0;
    ShowMenuSprites(true);
    for (int32_t id : {kSingerFrameSprite, kSingerMarkerSprite, kValueSprite}) Sprites().SetVisible(kGroup, id, 0);
    edit->PutSingerSetting(currentSinger, working.preset, working.span, start);
    PutCursorAt(SpanEndSlot(start, working.span));
    scrollList->SetEnabled(false);
    Refresh(kItemEyePreset, true, false, false, true);
    pageStep = 2;
  }
  // Not an else: the setup sets pageStep to 2, so the first frame already reads the pad and draws.
  if (pageStep == 2) {
    const CPadState* pad = GetPadState();
    const int32_t span = StepSpanByPad(working.span, settingMaxSpan[currentSinger]);
    // A changed span wins over the buttons pressed in the same frame. A key held at a limit gives
    // back the same span, so no sound plays, nothing is written and the buttons are still read.
    if (span != working.span) {
      PlaySound(2);
      working.span = span;
      edit->PutSingerSetting(currentSinger, working.preset, working.span, start);
      PutCursorAt(SpanEndSlot(start, working.span));
    } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
      TogglePreviewMusic();
    } else if (pad != nullptr && pad->IsPressed(kPadCircle)) {
      PlaySound(3);
      // The edit already holds the event from the last change, so confirming only has to copy the
      // pair.
      settingSaved[currentSinger] = working;
      settingSubState = -1;
      pageStep = 4;
    } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
      PlaySound(4);
      working = settingSaved[currentSinger];
      settingSubState = -1;
      pageStep = 4;
    }
    // Left out in the frame that ends the page, whose sprites LeaveSpanPage is about to hide.
    if (pageStep == 2) {
      Refresh(kItemEyePreset, true, false, false, true);
      BlinkSpanMarks(working.span);
    }
  }
  // Runs in the same frame as the button press, so step 4 never lasts into another frame.
  if (pageStep == 4) LeaveSpanPage(start);
}
