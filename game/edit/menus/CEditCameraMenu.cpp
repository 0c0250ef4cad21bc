#include "game/edit/menus/CEditCameraMenu.h"

#include "game/app/CKruEditData.h"

bool CEditCameraMenu::HasEventsInMeasure(const CKruEditData& edit, int32_t measure) {
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t slot = first; slot < first + slots; ++slot) {
    if (edit.GetEventList()->HasAnyInPlane(slot, kEventCamera) != 0) return true;
  }
  return false;
}

int32_t CEditCameraMenu::ClearEventsInMeasure(CKruEditData& edit, int32_t measure) {
  const int32_t cursor = edit.GetCursorMeasure();
  const int32_t slots = edit.SlotsInMeasure(measure);
  edit.SetCursorMeasure(measure);
  for (int32_t slot = 0; slot < slots; ++slot) {
    edit.SetCursorSlot(slot);
    for (int32_t item = 0; item < 4; ++item) RemoveCategoryEvent(edit, item);
  }
  edit.SetCursorMeasure(cursor);
  return 1;
}

int32_t CEditCameraMenu::RemoveCategoryEvent(CKruEditData& edit, int32_t item) {
  if (item < 0 || item > 3) return 0;
  const int32_t kind = kCategoryKinds[item];
  const int32_t slot = edit.GetCursorAbsoluteSlot();
  CKruEditEventList* events = edit.GetEventList();
  if (events->HasEvent(slot, kind) == 0) return 0;
  if (kind == kEventText) return edit.RemoveTextAtCursor();
  if (slot == 0) {
    edit.PutDefaultEvent(kind);
    return 1;
  }
  return events->Remove(kind, slot);
}
