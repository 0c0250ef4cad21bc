// Per-slot content effects: the blink and list-effect clocks, the scroll
// bar of list windows, the panel frame's opening picture and the layouts
// that need loading before their window exists.
#include <algorithm>

#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextContent.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// The track runs 22 px in from the list window's right edge, 8 px wide.
constexpr float kTrackInsetPx = 22.0f;
constexpr float kTrackWidthPx = 8.0f;
constexpr float kTrackMarginPx = 3.0f;

// The two hint sprites of each hint set 1 to 3.
constexpr int32_t kHintHandles[3][2] = {{116, 117}, {114, 115}, {118, 115}};

// Gives null both for a slot without a window record and for a record that is not in use, so the
// slot methods below do nothing for a slot that holds no window.
UiWindow* UsedSlot(int32_t slot) {
  UiWindow* window = CUiContext::GetWindowSlot(slot);
  return window != nullptr && window->used ? window : nullptr;
}

// Checks the column against columnCount before indexing. The entry it returns may itself be null,
// so callers must test the result.
CUiListMenu* CurrentList(const UiWindow& window) {
  if (window.columns == nullptr || window.column < 0 || window.column >= window.columnCount) return nullptr;
  return window.columns[window.column];
}

}  // namespace

void CUiContext::AdvanceCursorBlink(int32_t slot) {
  UiWindow* window = UsedSlot(slot);
  // The time is stored back in the window, where DrawListFrame reads it for the cursor glow's
  // pulse.
  if (window != nullptr) window->blinkTime = AdvanceBlink(window->blinkTime, GetFrameTime());
}

void CUiContext::UpdateListEffects(int32_t slot) {
  UiWindow* window = UsedSlot(slot);
  if (window == nullptr) return;
  CUiListMenu* list = CurrentList(*window);
  if (list != nullptr) StepListEffects(*list, window->layout, GetFrameTime());
}

void CUiContext::UpdateScrollBar(int32_t slot, int32_t alpha) {
  UiWindow* window = UsedSlot(slot);
  if (window == nullptr || window->type != kWindowList) return;
  const CUiListMenu* list = CurrentList(*window);
  if (list == nullptr) return;
  // Seven rows give a track of 7 x 20 - 2 x 3 = 134 px for the knob to move in.
  const int32_t rows = std::min(window->rowsA, kListRows);
  const float track = static_cast<float>(rows * kListRowPx) - 2.0f * kTrackMarginPx;
  const ScrollKnob knob = ScrollKnobOf(track, rows, list->count, list->topRow);
  // Equals PlaceListFrame's trackX, which is x + width - 26 + 4, so the knob stays on the track;
  // change both together.
  const float trackLeft = static_cast<float>(window->x + window->width) - kTrackInsetPx;
  const float trackTop = static_cast<float>(window->y + kListTopPx);
  PlaceFrameSprite(SlotHandle(kKnobHandle, slot), trackLeft, trackTop + kTrackMarginPx + knob.offset, kTrackWidthPx,
                   knob.length);
  SetHandleColor(kUiOwnLayer, SlotHandle(kKnobHandle, slot), 255, 255, 255, std::clamp(alpha, 0, 255));
  ShowHandleSprite(kUiOwnLayer, SlotHandle(kKnobHandle, slot), 1);
  // Each arrow shows only while rows lie hidden on its side: with 10 items and 7 rows the down
  // arrow shows for topRow 0 to 2.
  ShowHandleSprite(kUiOwnLayer, SlotHandle(kScrollUpHandle, slot), list->topRow > 0 ? 1 : 0);
  ShowHandleSprite(kUiOwnLayer, SlotHandle(kScrollDownHandle, slot), list->topRow < list->count - rows ? 1 : 0);
}

void CUiContext::AnimatePanelFrame(int32_t slot, float t, float t1, float t2) {
  const UiWindow* window = UsedSlot(slot);
  if (window == nullptr) return;
  PiecePose poses[kFramePieceCount];
  PanelFramePoses(*window, t, t1, t2, poses);
  for (int32_t k = 0; k < kFramePieceCount; ++k) {
    const int32_t handle = SlotHandle(kPanelPieceHandle + k, slot);
    const PiecePose& pose = poses[k];
    ShowHandleSprite(kUiOwnLayer, handle, pose.visible ? 1 : 0);
    // A hidden piece keeps its last position, scale and crop, since its pose is not applied.
    if (!pose.visible) continue;
    SetHandlePosition(kUiOwnLayer, handle, pose.x, pose.y);
    SetHandleScale(kUiOwnLayer, handle, pose.scaleX, pose.scaleY);
    SetHandleCrop(kUiOwnLayer, handle, pose.crop[0], pose.crop[1], pose.crop[2], pose.crop[3]);
  }
}

void CUiContext::AnimateHintPanel(int32_t slot, float t, float t1, float t2) {
  const UiWindow* window = UsedSlot(slot);
  if (window == nullptr) return;
  AnimatePanelFrame(slot, t, t1, t2);
  // The range test keeps hintSet - 1 inside kHintHandles, and before t1 the hints' colour is left
  // untouched.
  if (window->hintSet < 1 || window->hintSet > 3 || t < t1) return;
  // A t2 of zero or less counts the fade as done; otherwise p = 0.5 gives alpha 127.
  const float p = t2 > 0.0f ? std::clamp(PhaseFraction(t, t1, t2), 0.0f, 1.0f) : 1.0f;
  for (int32_t handle : kHintHandles[window->hintSet - 1])
    SetHandleColor(kUiOwnLayer, SlotHandle(handle, slot), 255, 255, 255, static_cast<int32_t>(255.0f * p));
}

// Only the scroll list has something to load, and its Load result is passed on; other layouts
// report 1 at once.
int32_t CUiContext::PrepareLayout(int32_t layout) { return layout == kLayoutScrollList ? GetScrollList().Load() : 1; }

void CUiContext::ReleaseLayout(int32_t layout) {
  if (layout != kLayoutScrollList) return;
  GetWidgetPanels().RemovePoints();
  GetScrollList().Unload();
}

}  // namespace ui
