/*
 * Loads the scroll list's icon sets, keeps the icon of each row and computes the wheel's geometry.
 * Load moves through loadStep one poll at a time, and Unload puts it back to the start. The
 * geometry functions keep no state: they turn an item, the row pitch and a scroll offset into a y,
 * an opacity or a wheel row, and SmoothScrollStep gives the next offset.
 */
#include "game/ui/CUiScrollList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollListSprites.h"

namespace ui {
namespace {

constexpr int32_t kRowIconSlot = 4;
constexpr int32_t kHighlightIconSlot = 5;
// The band of full opacity and the fade per pixel outside it.
constexpr float kOpaqueTop = 76.0f;
constexpr float kOpaqueBottom = 208.0f;
constexpr float kFadePerPixel = 9.0f;
constexpr float kScrollRate = 10.0f;
constexpr float kScrollLanding = 0.1f;

enum LoadStep : int32_t { kLoadRowIcons = 0, kLoadHighlightIcons = 1, kLoadSprites = 2 };

}  // namespace

// The zeros of the field's initializer would mean template 0, so the entries are set to none.
CUiScrollList::CUiScrollList() { std::fill(std::begin(rowIcons), std::end(rowIcons), -1); }

int32_t CUiScrollList::Load() {
  if (loaded) return 1;
  // A finished step still answers 0, so a full load takes at least three calls.
  switch (loadStep) {
    case kLoadRowIcons:
      if (CUiContext::LoadLayerSet(kScrollListLayer, kRowIconSlot, kRowIconSet) != 0) loadStep = kLoadHighlightIcons;
      return 0;
    case kLoadHighlightIcons:
      if (CUiContext::LoadLayerSet(kScrollListLayer, kHighlightIconSlot, kHighlightIconSet) != 0)
        loadStep = kLoadSprites;
      return 0;
    default:
      CreateWheelDecorations();
      loaded = 1;
      return 1;
  }
}

void CUiScrollList::Unload() {
  if (!loaded) return;
  RemoveWheelSprites();
  RemoveWheelDecorations();
  ClearRowIcons();
  CUiContext::FreeLayerSet(kScrollListLayer, kRowIconSlot);
  CUiContext::FreeLayerSet(kScrollListLayer, kHighlightIconSlot);
  loaded = 0;
  loadStep = kLoadRowIcons;
}

int32_t CUiScrollList::SetRowIcon(int32_t row, int32_t icon) {
  if (row < 0 || row >= kScrollListIcons) return 0;
  rowIcons[row] = icon;
  iconCount = std::max(iconCount, row + 1);
  return 1;
}

void CUiScrollList::ClearRowIcons() {
  for (int32_t item = 0; item < kScrollListIcons; ++item) {
    CUiContext::DeleteHandleSprite(kScrollListLayer, item);
    rowIcons[item] = -1;
  }
  iconCount = 0;
}

CUiScrollList& GetScrollList() {
  static CUiScrollList list;
  return list;
}

// At rest the scroll equals selected * pitch, so the selected item sits at 2 * pitch + 43, which
// is 91 for pitch 24.
float WheelItemY(int32_t item, int32_t pitch, float scroll) {
  return static_cast<float>(2 * pitch + 43 + item * pitch) - scroll;
}

// At y 66 the distance is 10 and the result 165; from about 29 pixels outside the band it is 0.
int32_t WheelAlpha(float y) {
  float distance = 0.0f;
  if (y < kOpaqueTop)
    distance = kOpaqueTop - y;
  else if (y > kOpaqueBottom)
    distance = y - kOpaqueBottom;
  return std::max(0, static_cast<int32_t>(255.0f - kFadePerPixel * distance));
}

// With pitch 24 and scroll 0, item 0 gives c = 72 and row 2, item 6 gives row 8 and item 7 gives
// -1.
int32_t WheelVisibleRow(int32_t item, int32_t pitch, float scroll) {
  const float c = static_cast<float>(pitch * (item + 3)) - scroll;
  if (c <= 0.0f) return -1;
  const int32_t row = static_cast<int32_t>(std::ceil(c / static_cast<float>(pitch))) - 1;
  return row < kWheelRows ? row : -1;
}

float SmoothScrollStep(float scroll, int32_t selected, int32_t pitch, float dt) {
  const float target = static_cast<float>(selected * pitch);
  const float d = target - scroll;
  float e = d * dt * kScrollRate;
  // Above a dt of 0.1 s the step would pass the target, so it is cut to the remaining distance.
  if (std::fabs(e) > std::fabs(d)) e = d;
  if (std::fabs(e) < kScrollLanding) return target;
  return scroll + e;
}

}  // namespace ui
