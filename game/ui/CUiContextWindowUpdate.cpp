// The per-frame step of the UI context: the UI clock, the opening and
// closing animations, and the drawing of every active window.
#include "game/app/AppClock.h"
#include "game/app/CPadState.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "game/ui/UiWindowStates.h"

namespace ui {

namespace {

// Keeps the selected item of the current column on a visible row, for the
// types that scroll.
void ClampWindowScroll(const UiWindow& window) {
  int32_t rows = 0;
  if (window.type == kWindowList) {
    rows = window.rowsA;
  } else if (window.type == kWindowBarList || window.type == kWindowScrollList) {
    rows = window.rowsB;
  } else {
    return;
  }
  if (window.columns == nullptr || window.column < 0 || window.column >= window.columnCount) return;
  CUiListMenu* list = window.columns[window.column];
  if (list == nullptr) return;
  list->topRow = ClampListTop(list->topRow, list->selected, list->count, rows);
}

// The caption follows a skipped animation of the captioned types: an
// opening shows it at full strength, a bar list's closing removes it.
void SkipCaptionFade(const UiWindow& window, bool opening) {
  if (opening && (window.type == kWindowBarList || window.type == kWindowScrollList)) {
    GetCaptionText().FinishFade();
  } else if (!opening && window.type == kWindowBarList) {
    GetCaptionText().Clear();
  }
}

}  // namespace

void CUiContext::Update(float dt) {
  CUiContext& context = GetUiContext();
  Step(dt, context.timer_ ? TakeFrameTime(*context.timer_) : 0.0f);
}

void CUiContext::Step(float dt, float frameTime) {
  CUiContext& context = GetUiContext();
  context.frameTime_ = frameTime;
  if (context.focusedSlot_ < 0) return;
  const bool skip = (static_cast<uint16_t>(GetPadState()->GetPressedMask()) & WindowSkipButtonsMask()) != 0;
  for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
    UiWindow& window = context.windows_[slot];
    if (!window.used || !window.active) continue;
    const bool opening = window.state == kWindowOpening;
    const WindowAnimFrame frame = StepWindowAnim(window, frameTime, skip);
    if (frame.skipped) SkipCaptionFade(window, opening);
    if (frame.draw) DrawWindowAnimation(slot, frame.t);
  }
  for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
    const UiWindow& window = context.windows_[slot];
    if (!window.used || !window.active) continue;
    AdvanceCursorBlink(slot);
    UpdateListEffects(slot);
    ClampWindowScroll(window);
    DrawWindowFrame(slot, dt);
    DrawWindowText(slot);
  }
}

}  // namespace ui
