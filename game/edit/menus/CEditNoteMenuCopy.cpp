// The top page's copy/paste mode: SQUARE copies the note at the cursor,
// CIRCLE pastes it, TRIANGLE deletes (on the bonus item: asks to clear the
// bonus section), CROSS leaves and forgets the copy.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditClipboard.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kBonusItem = 4;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

// Rectangle 1 and the notice banner put up here last for the whole mode; LeaveCopyMode removes the
// rectangle and lets ShowTopHelp put the top page's texts back.
void CEditNoteMenu::EnterCopyMode() {
  copyMode = 1;
  session->SetHelpText(edit::GetEditText(edit::kEditTextNoteCopyLine), nullptr, nullptr);
  ui::CUiContext::FillRect(1, 0, 0, 0, 128, 0.0f, 0.0f, 480.0f, 274.0f, 10.0f);
  ui::CUiContext::ShowRect(1, 1);
  session->ShowNoticeBanner({51, 46, 89, 29, 20, 8, 11});
  session->SetPendingCostUsed(noteCost);
  StopMusic();
}

void CEditNoteMenu::LeaveCopyMode() {
  copyMode = 0;
  ShowTopHelp();
  PlaySound(4);
  ForgetCopy();
  ui::CUiContext::RemoveRect(1);
}

// Clears both halves of a copy: the picked fields that UpdateTopPage and PasteNote go by, and the
// clipboard record in the edit data. In bonus mode the span marks are left alone, because there
// they show the stored bonus range.
void CEditNoteMenu::ForgetCopy() {
  picked = 0;
  pickedMeasure = 0;
  pickedSlot = 0;
  pickedSpan = 0;
  ClearClipboardRecord(edit->GetSubObject(), edit);
  if (bonusMode == 0) {
    SetSpanFrames(kSpanFrame);
    RefreshMeasure();
  }
}

// Answers the id of the sound to play. With no note at the cursor, an earlier copy is dropped too.
int32_t CEditNoteMenu::CopyNoteAtCursor() {
  NoteRecord note{};
  if (!edit->GetNoteAtCursor(&note.type, &note.x, &note.y, &note.angle, &note.holdLength)) {
    ForgetCopy();
    return 5;
  }
  // The mark of an earlier copy goes.
  SetSpanFrames(kSpanFrame);
  // The span counts slots, the first one included: a hold with holdLength 3 gives 4. Zero stands
  // for a note that is not held.
  pickedSpan = IsHoldNoteType(note.type) ? note.holdLength + 1 : 0;
  pickedMeasure = edit->GetCursorMeasure();
  pickedSlot = slot;
  ClearClipboardRecord(edit->GetSubObject(), edit);
  CopyEventToClipboard(edit->GetSubObject(), kEventNote, pickedMeasure, pickedSlot);
  edit->SetCursorSlot(slot);
  picked = 1;
  RefreshMeasure();
  return 3;
}

// One button is handled a frame, CIRCLE first, and the slot cursor moves only when none of the
// four is pressed. Copy, paste and delete of notes need topChoice 0.
void CEditNoteMenu::HandleCopyInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    const bool pasted = topChoice == 0 && PasteNote(*edit, picked != 0, pickedSpan);
    PlaySound(pasted ? 3 : 5);
    if (pasted) {
      RefreshMeasure();
      PreviewRefund();
    }
  } else if (pad->IsPressed(kPadSquare)) {
    PlaySound(topChoice == 0 ? CopyNoteAtCursor() : 5);
  } else if (pad->IsPressed(kPadTriangle)) {
    if (topChoice == kBonusItem) {
      // An unset range has start -1, so the first test keeps it from matching. Clearing is offered
      // only with the cursor exactly on the start slot, not elsewhere in the range.
      const bool onStart = bonus.start >= 0 && edit->GetCursorAbsoluteSlot() == bonus.start;
      PlaySound(onStart ? 3 : 5);
      if (onStart) {
        windowStep = 0;
        state = kNoteMenuBonusClear;
      }
      return;
    }
    const bool removed = topChoice == 0 && edit->RemoveNoteAtCursor();
    PlaySound(removed ? 3 : 5);
    if (removed) {
      RefreshMeasure();
      PreviewRefund();
    }
  } else if (pad->IsPressed(kPadCross)) {
    LeaveCopyMode();
  } else {
    HandleSlotCursor();
  }
}
