/*
 * Holds a fixed table of moves, hands out its rows by index and starts one as a preview on a
 * singer. The preview uses the same bounds-checked lookup as other callers, so an index outside
 * the table changes nothing. A row's length is kept in slots and turned into seconds only for the
 * preview.
 */
#include "game/edit/singer/EditMovePagesRules.h"

#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/edit/EditTexts.h"

namespace {

using edit::kEditTextMovePreset0;

// The order matters: a record keeps its row index as target, and kFirstWalkPreset splits the table
// at 9. Angle 0 faces +z and 90 faces +x, so row 12, from x -10 to 10, walks at 90.
constexpr MovePreset kPresets[] = {
    {kEditTextMovePreset0 + 0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0},
    {kEditTextMovePreset0 + 1, 0, {0, 0, -10}, {0, 0, -10}, 0, 0},
    {kEditTextMovePreset0 + 2, 0, {0, 0, 10}, {0, 0, 10}, 0, 0},
    {kEditTextMovePreset0 + 3, 0, {10, 0, 0}, {10, 0, 0}, 0, 0},
    {kEditTextMovePreset0 + 4, 0, {-10, 0, 0}, {-10, 0, 0}, 0, 0},
    {kEditTextMovePreset0 + 5, 0, {10, 0, 10}, {10, 0, 10}, 45, 45},
    {kEditTextMovePreset0 + 6, 0, {-10, 0, 10}, {-10, 0, 10}, 315, 315},
    {kEditTextMovePreset0 + 7, 0, {10, 0, -10}, {10, 0, -10}, 315, 315},
    {kEditTextMovePreset0 + 8, 0, {-10, 0, -10}, {-10, 0, -10}, 45, 45},
    {kEditTextMovePreset0 + 9, 8, {0, 0, -10}, {0, 0, 10}, 0, 0},
    {kEditTextMovePreset0 + 10, 8, {0, 0, 10}, {0, 0, -10}, 180, 180},
    {kEditTextMovePreset0 + 11, 8, {10, 0, 0}, {-10, 0, 0}, 270, 270},
    {kEditTextMovePreset0 + 12, 8, {-10, 0, 0}, {10, 0, 0}, 90, 90},
    {kEditTextMovePreset0 + 13, 8, {10, 0, 10}, {-10, 0, -10}, 225, 225},
    {kEditTextMovePreset0 + 14, 8, {-10, 0, -10}, {10, 0, 10}, 45, 45},
    {kEditTextMovePreset0 + 15, 8, {-10, 0, 10}, {10, 0, -10}, 135, 135},
    {kEditTextMovePreset0 + 16, 8, {10, 0, -10}, {-10, 0, 10}, 315, 315},
    {kEditTextMovePreset0 + 17, 8, {0, 0, 0}, {0, 0, 0}, 0, 180},
    {kEditTextMovePreset0 + 18, 8, {3, 0, 0}, {3, 0, 0}, 0, -90},
    {kEditTextMovePreset0 + 19, 8, {-3, 0, 0}, {-3, 0, 0}, 0, 90},
};
// GetMovePreset checks against kMovePresets, not the array's size, so the two must agree.
static_assert(std::size(kPresets) == kMovePresets, "rows 0 to 19");

}  // namespace

const MovePreset* GetMovePreset(int32_t row) { return row >= 0 && row < kMovePresets ? &kPresets[row] : nullptr; }

void PreviewMovePreset(CKruEditData& edit, int32_t singer, int32_t row) {
  const MovePreset* preset = GetMovePreset(row);
  // kNoMovePreset (0xffff) ends here too, and the singer's earlier preview stays set.
  if (preset == nullptr) return;
  const float duration = edit.SlotSpanSeconds(edit.GetCursorAbsoluteSlot(), preset->span);
  edit.SetWalkPreview(singer, preset->start, preset->end, duration, preset->startAngle, preset->endAngle);
}
