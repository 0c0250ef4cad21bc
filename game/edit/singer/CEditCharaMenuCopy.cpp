// Copy and paste of one singer event through the edit's clipboard, from
// the top page's edit mode.
#include "game/app/CKruEditData.h"
#include "game/app/EditClipboard.h"
#include "game/edit/singer/CEditCharaMenu.h"

// Copies one event of the current singer at the cursor into the edit's clipboard record and pastes
// it at another cursor position. Copying also notes the event's kind, item, span and place in the
// clip fields. Pasting reads those fields to decide whether the event fits and which paste call to
// use. Since clipFilled gates pasting, a copy must have succeeded first.
void CEditCharaMenu::ClearMenuClipboard() {
  ClearClipboard(edit->GetSubObject(), edit);
  clipFilled = 0;
  clipSpan = clipKind = clipItem = clipMeasure = clipSlot = 0;
}

bool CEditCharaMenu::CopyItemEvent(int32_t item) {
  if (!HasItemEvent(*edit, currentSinger, item)) return false;
  EditClipboardRecord* record = edit->GetSubObject();
  ClearClipboardRecord(record, edit);
  const int32_t kind = GetItemKind(currentSinger, item);
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slot = edit->GetCursorSlot();
  // The span stays 0 for items other than the eye preset and the move, and pasting checks the span
  // for those two alone.
  int32_t span = 0;
  if (item == kItemEyePreset) {
    int32_t preset = 0;
    edit->GetSingerSettingAtCursor(currentSinger, &preset, &span);
  } else if (item == kItemMove) {
    Gap::Math::igVec3f from;
    Gap::Math::igVec3f to;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    int32_t target = 0;
    edit->GetSingerMoveAtCursor(currentSinger, &span, &from, &to, &startAngle, &endAngle, &target);
  }
  CopyEventToClipboard(record, kind, measure, slot);
  clipFilled = 1;
  clipSpan = span;
  clipKind = kind;
  clipItem = item;
  clipMeasure = measure;
  clipSlot = slot;
  return true;
}

bool CEditCharaMenu::PasteItemEvent(int32_t item) {
  if (clipFilled == 0 || item != clipItem) return false;
  if (!HasRoomForItem(*edit, currentSinger, item)) return false;
  const int32_t kind = GetItemKind(currentSinger, item);
  // An event with a span may not start inside another span or run past the next event of its kind.
  // With 8 slots to the next event, a copied span of 8 fits and one of 12 is refused.
  if (item == kItemMove || item == kItemEyePreset) {
    if (IsInsideOtherSpan(*edit, currentSinger, item)) return false;
    if (edit->SlotsToNextEvent(kind) < clipSpan) return false;
  }
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slot = edit->GetCursorSlot();
  EditClipboardRecord* record = edit->GetSubObject();
  // A copy of the other singer's event becomes the current singer's.
  const bool pasted = kind == clipKind ? PasteEventFromClipboard(record, kind, measure, slot)
                                       : PasteSingerEventAs(record, clipKind, measure, slot, currentSinger);
  // The cursor slot is put back before the result is tested, so a failed paste restores it too.
  edit->SetCursorSlot(slot);
  if (!pasted) return false;
  if (item == kItemMotion && measure == 0 && slot == 0) {
    // The song's first motion never blends in.
    int32_t motion = 0;
    float speed = 1.0f;
    uint8_t blend = 0;
    float start = 0.0f;
    if (edit->GetMotionAtCursor(currentSinger, &motion, &speed, &blend, &start)) {
      edit->PutSingerMotion(currentSinger, motion, 0, -1, speed, start);
    }
  }
  return true;
}
