#include "game/edit/screens/EditSlotColours.h"

#include "game/app/CKruEditData.h"

const EditSlotColour& SlotColour(int32_t mark) {
  return kEditSlotColours[mark >= 0 && mark < kEditSlotColourCount ? mark : 0];
}

int32_t FirstSlotColourMark(const CKruEditData& edit, int32_t measure) {
  for (int32_t slot = 0; slot < 8; ++slot) {
    const uint8_t mark = edit.MeasureSlotFlag(measure, slot);
    if (mark != 0) return mark;
  }
  return 0;
}
