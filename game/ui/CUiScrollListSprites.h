// The sprites of the scroll list's wheel. Row icons (handle = item) and
// highlight icons live on layer 11; the selection bar, name plates, end
// arrows, item marks and state indicators on the UI's own layer 7.
#pragma once

#include <cstdint>

namespace ui {

// The selection bar's two halves and the selected item's plate (left cap,
// middle, right cap).
inline constexpr int32_t kSelectionBarHandles[2] = {307, 308};
inline constexpr int32_t kSelectedPlateHandles[3] = {309, 310, 311};
// The plates of the other rows: left pieces 315-319, right pieces 320-324,
// one pair per row around the selection.
inline constexpr int32_t kPlateLeftHandle = 315;
inline constexpr int32_t kPlateRightHandle = 320;
inline constexpr int32_t kPlateRows = 5;
// The wheel's end arrows and their forms.
inline constexpr int32_t kTopArrowHandle = 340;
inline constexpr int32_t kBottomArrowHandle = 341;
inline constexpr int32_t kArrowUpFrame = 40;
inline constexpr int32_t kArrowDownFrame = 41;
inline constexpr int32_t kArrowEndFrame = 42;
// The item marks of the wheel's rows: handle base + row.
inline constexpr int32_t kWheelMarkBase = 155;
// Indicator banks of nine handles each, one per wheel row.
inline constexpr int32_t kIndicatorBankA = 342;
inline constexpr int32_t kIndicatorBankB = 351;
inline constexpr int32_t kIndicatorBankC = 360;
inline constexpr int32_t kIndicatorBankD = 369;
inline constexpr int32_t kFirstHighlightHandle = 303;
inline constexpr int32_t kHighlightIcons = 25;

// The highlight icon (0 to 24) the selected row shows for its icon.
int32_t HighlightOfIcon(int32_t icon);
// The frame of set 85 that row-icon template t shows.
int32_t RowIconFrame(int32_t iconTemplate);

// The indicator banks (left part, right part) for an item's state byte.
struct IndicatorBanks {
  int32_t left, right;
};
IndicatorBanks IndicatorBanksOf(int32_t stateByte, bool selectedItem);

// Created by the load: the selection bar, the plates and the arrows,
// hidden.
void CreateWheelDecorations();
void RemoveWheelDecorations();
// The sprites rebuilt each frame: row icons, highlight icons, item marks
// and indicators are removed; plates and arrows hidden.
void RemoveWheelSprites();

}  // namespace ui
