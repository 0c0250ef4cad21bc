#include "game/edit/menus/CEditNoteMenu.h"

#include "game/app/CKruEditData.h"

bool CEditNoteMenu::HasNotesInMeasure(const CKruEditData& edit, int32_t measure) {
  if (measure <= 0) return false;
  int32_t bonusStart = -1;
  int32_t bonusEnd = -1;
  edit.GetBonusRange(&bonusStart, &bonusEnd);
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t slot = first; slot < first + slots; ++slot) {
    if (edit.GetEventList()->HasAnyInPlane(slot, kEventNote) != 0 || slot == bonusStart) return true;
  }
  return false;
}
