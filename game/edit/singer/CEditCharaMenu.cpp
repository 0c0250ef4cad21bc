#include "game/edit/singer/CEditCharaMenu.h"

#include "game/app/CKruEditData.h"

bool CEditCharaMenu::HasSingerEventsInMeasure(const CKruEditData& edit, int32_t measure) {
  const int32_t singers = edit.GetSingerModule(1) != -1 ? 2 : 1;
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t slot = first; slot < first + slots; ++slot) {
    for (int32_t singer = 0; singer < singers; ++singer) {
      for (int32_t kind : kItemKinds[singer]) {
        if (edit.GetEventList()->HasEvent(slot, kind) != 0) return true;
      }
    }
  }
  return false;
}

int32_t CEditCharaMenu::ClearSingerEventsInMeasure(CKruEditData& edit, int32_t measure) {
  // The menu's order of removal.
  static constexpr int32_t kOrder[kItems] = {8, 1, 2, 3, 4, 5, 6, 7, 0, 9};
  const int32_t cursor = edit.GetCursorMeasure();
  const int32_t slots = edit.SlotsInMeasure(measure);
  edit.SetCursorMeasure(measure);
  for (int32_t singer = 0; singer < 2; ++singer) {
    for (int32_t slot = 0; slot < slots; ++slot) {
      edit.SetCursorSlot(slot);
      for (int32_t item : kOrder) RemoveItemEvent(edit, singer, item);
    }
  }
  edit.SetCursorMeasure(cursor);
  return 1;
}

int32_t CEditCharaMenu::RemoveItemEvent(CKruEditData& edit, int32_t singer, int32_t item) {
  if (singer < 0 || singer > 1 || item < 0 || item >= kItems) return 0;
  const int32_t kind = kItemKinds[singer][item];
  const int32_t slot = edit.GetCursorAbsoluteSlot();
  CKruEditEventList* events = edit.GetEventList();
  if (events->HasEvent(slot, kind) == 0) return 0;
  if (slot == 0) {
    edit.PutDefaultEvent(kind);
    return 1;
  }
  return events->Remove(kind, slot);
}
