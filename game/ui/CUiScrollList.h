// The scroll list: the vertically scrolling item wheel that is the body of
// type-6 windows. This is its program-wide record, which the UI context
// reads to know whether the list is set up; loading, the row icons and the
// wheel's geometry live here, its drawing in CUiScrollListDraw.cpp.
//
// Rows follow a pitch of 24 + rowGap pixels; the wheel scrolls by the
// list's scroll offset in pixels and shows nine rows. Main thread only.
#pragma once

#include <cstdint>

namespace ui {

// One icon entry per list item.
inline constexpr int32_t kScrollListIcons = 192;
// The icon templates; an icon at or above this draws nothing.
inline constexpr int32_t kRowIconTemplates = 48;
inline constexpr int32_t kScrollListLayer = 11;
inline constexpr int32_t kWheelRows = 9;
inline constexpr int32_t kBaseRowPitch = 24;
// The load's set numbers, into layer 11 set slots 4 and 5.
inline constexpr int32_t kRowIconSet = 85;
inline constexpr int32_t kHighlightIconSet = 87;

struct CUiScrollList {
  // Polled: loads both sets, then creates the decoration sprites and the
  // arrows hidden. 1 once loaded.
  int32_t Load();
  // When loaded: removes every sprite of the wheel and frees both sets.
  void Unload();
  // The item's icon (-1 none); the icon count covers the row. A row
  // outside the icon array is refused: 0, nothing changes. 1 otherwise.
  int32_t SetRowIcon(int32_t row, int32_t icon);
  // Deletes every row-icon sprite; every icon -1, icon count 0.
  void ClearRowIcons();
  // Per frame: the state's step (empty in every state), then the wheel
  // when no window is focused or the focused window is open.
  void Update(float dt);
  // The wheel of the focused type-6 window's current column.
  void Draw(float dt);

  int32_t loadStep = 0;
  // No operation changes it.
  int32_t rowGap = 0;
  // Highest row icon index set + 1.
  int32_t iconCount = 0;
  // 0 to 5.
  int32_t state = 0;
  // 1 from a finished load to the unload.
  uint8_t loaded = 0;
  // Copied from the list each frame.
  int32_t selected = 0;
  // Wraps at 1.2 s.
  float blinkTime = 0.0f;
  // Per item: an index into the icon templates, -1 none.
  int32_t rowIcons[kScrollListIcons] = {};

  CUiScrollList();
};

CUiScrollList& GetScrollList();

// --- Wheel geometry -----------------------------------------------------------
// The row pitch for a row gap.
constexpr int32_t RowPitch(int32_t rowGap) { return kBaseRowPitch + rowGap; }
// The y of item i at scroll offset s.
float WheelItemY(int32_t item, int32_t pitch, float scroll);
// Opaque in the band 76 to 208, fading by 9 a pixel outside it, at least 0.
int32_t WheelAlpha(float y);
// The wheel row (0 to 8) item i sits on, -1 when it is on none.
int32_t WheelVisibleRow(int32_t item, int32_t pitch, float scroll);
// One frame of the smooth scroll towards the selected item: the new scroll
// offset. A step below 0.1 px lands on the target.
float SmoothScrollStep(float scroll, int32_t selected, int32_t pitch, float dt);

}  // namespace ui
