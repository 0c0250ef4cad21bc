/*
 * Works out window sizes and visible rows, and moves a window through its states while it opens or
 * closes. BeginShowWindow and BeginHideWindow set the state and rewind the animation;
 * StepWindowAnim then adds each frame's time and hands over to RunWindowAnimStep, which reports
 * the picture due and finally settles the state. state, animStep and animTime in the window carry
 * the progress between calls. A type without an animation is never settled here and stays opening
 * or closing.
 */
#include "game/ui/UiWindowStates.h"

#include <algorithm>

#include "game/app/CPadState.h"

namespace ui {

const WindowTypeRow& WindowTypeOf(int32_t type) {
  return kWindowTypes[type >= 0 && type < kWindowTypeCount ? type : kWindowPlain];
}

// A 150 x 180 window with k 0.4 gives t1 = 0.2 x 0.5 = 0.1 and t2 = 0.2 x 1 = 0.2, so 0.3 s in
// all.
GrowPhases GrowPhasesOf(int32_t width, int32_t height, float k) {
  return {k / 2.0f * (static_cast<float>(width) / 300.0f), k / 2.0f * (static_cast<float>(height) / 180.0f)};
}

float WindowAnimDuration(const UiWindow& window, bool opening) {
  switch (WindowTypeOf(window.type).anim) {
    case WindowAnim::kFade:
      return kFadeSeconds;
    case WindowAnim::kGrow: {
      const GrowPhases phases = GrowPhasesOf(window.width, window.height, kGrowFactor);
      return phases.t1 + phases.t2;
    }
    case WindowAnim::kScrollList:
      return opening ? kScrollListOpenSeconds : kScrollListCloseSeconds;
    case WindowAnim::kNone:
      break;
  }
  return 0.0f;
}

WindowExtent SizedWindowExtent(int32_t type, int32_t glyphWidth, int32_t glyphHeight, float textColumns,
                               float textRows) {
  const float gw = static_cast<float>(glyphWidth);
  const float gh = static_cast<float>(glyphHeight);
  // The text area of the panel types, inside their frame borders.
  const float panelWidth = textColumns * gw + 16.0f + 16.0f;
  // Rows are 20 pixels apart, but the last needs only its glyph height: 3 rows of 14-pixel glyphs
  // take 60 - 6 = 54, plus 53 of border, 107.
  const float panelHeight = (20.0f * textRows - (20.0f - gh)) + 28.0f + 25.0f;
  switch (type) {
    case kWindowList:
      return {static_cast<int32_t>(gw * textColumns + 24.0f + 38.0f),
              static_cast<int32_t>(20.0f * textRows + 15.0f + 15.0f)};
    case kWindowPanel:
    case kWindowPanelCursor:
      return {static_cast<int32_t>(panelWidth), static_cast<int32_t>(panelHeight)};
    case kWindowPanelHints:
      return {static_cast<int32_t>(std::max(panelWidth, 158.0f)), static_cast<int32_t>(panelHeight + 20.0f)};
    case kWindowPanelSpinner:
      return {static_cast<int32_t>(panelWidth), static_cast<int32_t>(panelHeight + 20.0f)};
    default:
      return {0, 0};
  }
}

void SetWindowVisibleRows(UiWindow& window, int32_t glyphHeight) {
  // Undoes the panel height of SizedWindowExtent: (107 - 33 - 14) / 20 = 3 rows. The two must
  // change together; a partial row is dropped.
  const int32_t panelRows = (window.height - 33 - glyphHeight) / 20;
  switch (window.type) {
    case kWindowList:
      window.rowsA = std::min((window.height - 30) / 20, 7);
      break;
    case kWindowPanel:
    case kWindowPanelCursor:
      window.rowsA = panelRows;
      break;
    case kWindowPanelHints:
    case kWindowPanelSpinner:
      // One row fewer, matching the extra 20 pixels SizedWindowExtent adds for these two types.
      window.rowsA = panelRows - 1;
      break;
    case kWindowScrollList:
      window.rowsB = std::min(window.height / 24, 10);
      break;
    default:
      break;
  }
}

void ResetWindow(UiWindow& window) { window = UiWindow{}; }

namespace {

// Both directions of the animation start from the beginning.
void StartAnim(UiWindow& window, int32_t state) {
  window.active = 1;
  window.state = state;
  window.animStep = kAnimStarted;
  window.animTime = 0.0f;
}

bool IsAnimating(const UiWindow& window) { return window.state == kWindowOpening || window.state == kWindowClosing; }

}  // namespace

bool BeginShowWindow(UiWindow& window) {
  // Opening and closing windows are turned away too, so a repeated call cannot restart a running
  // animation.
  if (window.state != kWindowCreated && window.state != kWindowHidden) return false;
  StartAnim(window, kWindowOpening);
  return true;
}

bool BeginHideWindow(UiWindow& window) {
  if (window.state != kWindowOpen) return false;
  StartAnim(window, kWindowClosing);
  return true;
}

WindowAnimFrame RunWindowAnimStep(UiWindow& window) {
  WindowAnimFrame frame;
  if (!IsAnimating(window) || WindowTypeOf(window.type).anim == WindowAnim::kNone) return frame;
  const bool opening = window.state == kWindowOpening;
  const float duration = WindowAnimDuration(window, opening);
  // The step before reached the duration and left this mark, so the state settles one step later
  // and the end picture is asked for again. A 0.2 s fade at 0.125 s a frame runs at 0.125, is held
  // at 0.2, and opens on the third step.
  if (window.animStep == kAnimFinishing) {
    frame.draw = true;
    frame.t = opening ? duration : 0.0f;
    frame.finished = true;
    window.animStep = kAnimIdle;
    window.animTime = 0.0f;
    window.state = opening ? kWindowOpen : kWindowHidden;
    return frame;
  }
  // The upper clamp keeps the remaining time of a closing window from going below 0.
  if (window.animTime <= 0.0f || window.animTime > duration) window.animTime = duration;
  if (window.animStep == kAnimStarted) window.animStep = kAnimRunning;
  frame.draw = true;
  frame.t = opening ? window.animTime : duration - window.animTime;
  if (window.animTime >= duration) window.animStep = kAnimFinishing;
  return frame;
}

WindowAnimFrame FinishWindowAnim(UiWindow& window) {
  if (!IsAnimating(window)) return {};
  window.animStep = kAnimFinishing;
  return RunWindowAnimStep(window);
}

WindowAnimFrame StepWindowAnim(UiWindow& window, float frameTime, bool skipPressed) {
  if (!IsAnimating(window)) return {};
  const float before = window.animTime;
  window.animTime += frameTime;
  // Tests the time before this frame was added, so a press during the first step after the start
  // does not skip the animation.
  if (before > 0.0f && skipPressed) {
    window.animTime = 0.0f;
    WindowAnimFrame frame = FinishWindowAnim(window);
    frame.skipped = true;
    return frame;
  }
  return RunWindowAnimStep(window);
}

uint16_t WindowSkipButtonsMask() {
  constexpr int32_t kSkipButtons[] = {kPadUp,     kPadRight, kPadDown,   kPadLeft, kPadTriangle,
                                      kPadCircle, kPadCross, kPadSquare, kPadL,    kPadR};
  uint16_t mask = 0;
  for (int32_t bit : kSkipButtons) mask = static_cast<uint16_t>(mask | (1u << bit));
  return mask;
}

int32_t ClampListTop(int32_t top, int32_t selected, int32_t count, int32_t rows) {
  if (selected < top) return std::max(selected, 0);
  // With top 0, 5 rows and 20 items, selecting 5 gives top 5, while selecting 18 gives 15, which
  // keeps the last page full. The lower bound of 0 covers lists shorter than the page.
  if (selected >= top + rows) return std::max(count - rows < selected ? count - rows : selected, 0);
  return top;
}

int32_t FocusAfterDelete(const UiWindow (&windows)[kWindowSlotCount], int32_t focused, int32_t deleted) {
  if (focused != deleted) return focused;
  // The deleted slot must already be reset, or its used byte could bring the focus back to it.
  for (int32_t slot = kWindowSlotCount - 1; slot >= 0; --slot) {
    if (windows[slot].used) return slot;
  }
  return -1;
}

}  // namespace ui
