// The per-frame picture of a window's frame: the percentage badge of its
// current column, then what its layout shows (list frame, spinner, cursor
// bar). Reads the window and its list; changes only sprites (and the
// spinner's phase).
#include <algorithm>
#include <cmath>

#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/CUiContextListMarks.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// Redraws a window's frame from the window record, its current list and the clocks kept in the
// window. DrawWindowFrame rebuilds the percentage badge, then goes by the layout that
// BuildWindowFrame stored. The list frame is drawn by hiding the parts that depend on state and
// showing those the current state calls for, with ListFrameAlpha giving the fade. The sprites of
// frame, rows and cursor bar must already exist; only the badge and the item marks are created
// here.
constexpr float kFadeSeconds = 0.2f;

void Show(int32_t handle, int32_t alpha) {
  CUiContext::SetHandleColor(kUiOwnLayer, handle, 255, 255, 255, alpha);
  CUiContext::ShowHandleSprite(kUiOwnLayer, handle, 1);
}

void Hide(int32_t handle) { CUiContext::ShowHandleSprite(kUiOwnLayer, handle, 0); }

CUiListMenu* CurrentList(const UiWindow& window) {
  if (!window.columns || window.column < 0 || window.column >= window.columnCount) return nullptr;
  return window.columns[window.column];
}

// The nearest column past the current one in direction `step` whose list
// has an item.
bool HasFilledColumn(const UiWindow& window, int32_t step) {
  // Starts beside the current column, so that one never counts. The caller must know that columns
  // is not null; DrawListFrame has made sure through CurrentList.
  for (int32_t c = window.column + step; c >= 0 && c < window.columnCount; c += step) {
    if (window.columns[c] && window.columns[c]->count > 0) return true;
  }
  return false;
}

void CreateShown(int32_t setSlot, int32_t handle, int32_t frame, float x, float y) {
  CUiContext::CreateHandleSprite(kUiOwnLayer, setSlot, handle, frame, kAnchorTopLeft, x, y, kBadgeDepth);
  Show(handle, 255);
}

void DrawPercentBadge(const UiWindow& window) {
  // Each digit has its own handle, so the old ones are deleted before the new value is made, and a
  // list without a badge is left with none.
  CUiContext::RemovePercentBadge();
  const CUiListMenu* list = CurrentList(window);
  if (!list || !list->badgeShown) return;
  const int32_t value = static_cast<int32_t>(list->badgeValue);
  if (value == 100) {
    CreateShown(kFramesSlot, kFullMarkHandle, kFullMarkFrame, kFullMarkX, kBadgeY);
  } else {
    // Two digits: a value outside 0 to 99 shows its lowest two.
    const int32_t units = ((value % 10) + 10) % 10, tens = (((value / 10) % 10) + 10) % 10;
    // For 47 this makes handle 291 with frame 19 for the 7, and the next line handle 298 with
    // frame 16 for the 4.
    CreateShown(kPartsSlot, kUnitsHandle + units, kFirstBadgeDigitFrame + units, kUnitsX, kBadgeY);
    CreateShown(kPartsSlot, kTensHandle + tens, kFirstBadgeDigitFrame + tens, kTensX, kBadgeY);
  }
  CreateShown(kFramesSlot, kBadgeLabelHandle, kBadgeLabelFrame, kBadgeLabelX, kBadgeY);
}

// Puts the six cursor-bar pieces over a row from `left` to `right`.
void PlaceCursorBar(int32_t slot, float left, float right, float top, float height) {
  const int32_t base = SlotHandle(kCursorHandle, slot);
  // The glow piece sits one handle above its base piece and on the same rectangle, so the pair
  // moves as one.
  for (int32_t glow = 0; glow < 2; ++glow) {
    PlaceFrameSprite(base + glow, left, top, kCornerPx, height);
    PlaceFrameSprite(base + 2 + glow, left + kCornerPx, top, right - left - 2 * kCornerPx, height);
    PlaceFrameSprite(base + 4 + glow, right - kCornerPx, top, kCornerPx, height);
  }
}

void ShowCursorBar(int32_t slot, int32_t baseAlpha, int32_t glowAlpha) {
  const int32_t base = SlotHandle(kCursorHandle, slot);
  for (int32_t piece = 0; piece < 3; ++piece) {
    Show(base + 2 * piece, baseAlpha);
    Show(base + 2 * piece + 1, glowAlpha);
  }
}

void HideCursorBar(int32_t slot) {
  for (int32_t k = 0; k < 6; ++k) Hide(SlotHandle(kCursorHandle + k, slot));
}

void DrawListFrame(int32_t slot, const UiWindow& window) {
  const int32_t alpha = ListFrameAlpha(window);
  // Parts that depend on the list are hidden first, so the early return below leaves no stale
  // title, row or cursor.
  for (int32_t handle : kTitleHandles) Hide(SlotHandle(handle, slot));
  for (int32_t k = 0; k < 3 * kListRows; ++k) Hide(SlotHandle(kRowHandle + k, slot));
  HideCursorBar(slot);
  for (int32_t handle : {kLeftArrowHandle, kLeftArrowOffHandle, kRightArrowHandle, kRightArrowOffHandle}) {
    Hide(SlotHandle(handle, slot));
  }
  // Marks are deleted, not hidden, because their handles and frames depend on the items now in
  // view; the row loop creates them again.
  CUiContext::RemoveItemMarks(slot);
  // The frame itself and the scroll track fade with the window.
  for (int32_t k = 0; k < kPieceCount; ++k) Show(SlotHandle(kListPieceHandle + k, slot), alpha);
  for (int32_t handle : {kTrackHandle, kTrackCapHandles[0], kTrackCapHandles[1]}) {
    Show(SlotHandle(handle, slot), alpha);
  }
  const CUiListMenu* list = CurrentList(window);
  if (!list) return;
  CUiContext::UpdateScrollBar(slot, alpha);

  if (list->title) {
    for (int32_t handle : kTitleHandles) Show(SlotHandle(handle, slot), 255);
    const bool switching = list->columnSwitchEnabled != 0;
    // An arrow is active if the list asks for it or if switching leads to a column with items;
    // empty columns are skipped.
    const bool left = list->leftArrow || (switching && HasFilledColumn(window, -1));
    const bool right = list->rightArrow || (switching && HasFilledColumn(window, +1));
    Show(SlotHandle(left ? kLeftArrowHandle : kLeftArrowOffHandle, slot), alpha);
    Show(SlotHandle(right ? kRightArrowHandle : kRightArrowOffHandle, slot), alpha);
  }

  // Sprites exist for kListRows rows only, so the count must not pass that.
  const int32_t rows = std::clamp(window.rowsA, 0, kListRows);
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t base = SlotHandle(kRowHandle + 3 * row, slot);
    for (int32_t piece = 0; piece < 3; ++piece) Show(base + piece, alpha);
    // With topRow 4, row 2 shows item 6.
    const int32_t item = list->topRow + row;
    if (item == list->selected && list->cursorVisible) {
      PlaceCursorBar(slot, static_cast<float>(window.x + kRowLeftPx),
                     static_cast<float>(window.x + window.width - kRowRightPx), ListRowTop(window, row), kListRowPx);
      if (list->cursorFull) {
        ShowCursorBar(slot, alpha, CursorGlowAlpha(window.blinkTime, alpha));
      } else {
        // A cursor that is not full stays at alpha 128 or less and has no glow.
        ShowCursorBar(slot, std::min(alpha, kCappedCursorAlpha), 0);
      }
    }
    int32_t handle = 0, frame = 0;
    // The range test comes first so that GetItemMark is not asked about an item past the end.
    if (item >= list->count || list->GetItemMark(item, row, &handle, &frame) != kBitMark) continue;
    const int32_t markHandle = SlotHandle(handle, slot);
    CUiContext::CreateHandleSprite(kUiOwnLayer, kPartsSlot, markHandle, frame, kAnchorCentre,
                                   static_cast<float>(window.x + kMarkPx), ListRowTop(window, row) + kListRowPx / 2.0f,
                                   kMarkDepth);
    Show(markHandle, 255);
  }
}

void DrawSpinner(int32_t slot, UiWindow& window, float dt) {
  if (window.state != kWindowOpen) return;
  window.spinTime += dt;
  // Keeps the phase in 0 to 1, so 0.95 + 0.1 wraps to 0.05; a phase of 0.25 is a turn of 90
  // degrees.
  window.spinTime -= std::floor(window.spinTime);
  const int32_t handle = SlotHandle(kSpinnerHandle, slot);
  const float width = CUiContext::GetHandleWidth(kUiOwnLayer, handle);
  const float height = CUiContext::GetHandleHeight(kUiOwnLayer, handle);
  const float top = static_cast<float>(window.y + window.height) - height - kSpinnerRightPx;
  PlaceFrameSprite(handle, static_cast<float>(window.x + window.width) - width - kSpinnerRightPx, top, width, height);
  CUiContext::SetHandleRotation(kUiOwnLayer, handle, window.spinTime * 360.0f);
  Show(handle, 255);
}

void DrawPanelCursor(int32_t slot, const UiWindow& window) {
  const CUiListMenu* list = CurrentList(window);
  if (window.state != kWindowOpen || !list || !list->cursorVisible) {
    HideCursorBar(slot);
    return;
  }
  // The selected index is used as the row directly, without topRow. For y = 50 and row 2 the bar's
  // top is 50 + 28 + 40 - 2 = 116.
  const int32_t row = list->selected;
  const float top = static_cast<float>(window.y + kPanelTextY + kListRowPx * row) - 2.0f;
  PlaceCursorBar(slot, static_cast<float>(window.x + kPanelTextX - 8),
                 static_cast<float>(window.x + window.width - kPanelTextX + 8), top, kListRowPx);
  ShowCursorBar(slot, 255, 255);
}

}  // namespace

int32_t ListFrameAlpha(const UiWindow& window) {
  float alpha = 0.0f;
  switch (window.state) {
    case kWindowOpen:
      alpha = 255.0f;
      break;
    case kWindowOpening:
      // An animTime of 0.1 gives 127; times past 0.2 s are caught by the clamp at the end.
      alpha = window.animTime / kFadeSeconds * 255.0f;
      break;
    case kWindowClosing:
      // Runs the other way: 0.05 s into closing gives 191.
      alpha = (kFadeSeconds - window.animTime) / kFadeSeconds * 255.0f;
      break;
    default:
      break;
  }
  return static_cast<int32_t>(std::clamp(alpha, 0.0f, 255.0f));
}

int32_t CursorGlowAlpha(float blinkTime, int32_t alpha) {
  // Falls from 255 at 0 to 0 at 0.6 and rises back to 255 at 1.2; the result stays within alpha
  // only while blinkTime is within the period.
  const float pulse = std::fabs(255.0f - 510.0f * blinkTime / kBlinkPeriod);
  return static_cast<int32_t>(pulse * static_cast<float>(alpha) / 255.0f);
}

void CUiContext::DrawWindowFrame(int32_t slot, float dt) {
  UiWindow* window = GetWindowSlot(slot);
  if (!window || !window->used) return;
  DrawPercentBadge(*window);
  switch (window->layout) {
    case kLayoutListFrame:
      DrawListFrame(slot, *window);
      break;
    case kLayoutPanelSpinner:
      DrawSpinner(slot, *window, dt);
      break;
    case kLayoutPanelCursor:
      DrawPanelCursor(slot, *window);
      break;
    default:
      // Layout 7's scroll list draws itself; the others have nothing here.
      break;
  }
}

void CUiContext::RemovePercentBadge() {
  // The value last shown is not remembered, so every digit of both places is deleted.
  for (int32_t digit = 0; digit < 10; ++digit) {
    DeleteHandleSprite(kUiOwnLayer, kUnitsHandle + digit);
    DeleteHandleSprite(kUiOwnLayer, kTensHandle + digit);
  }
  DeleteHandleSprite(kUiOwnLayer, kFullMarkHandle);
  DeleteHandleSprite(kUiOwnLayer, kBadgeLabelHandle);
}

}  // namespace ui
