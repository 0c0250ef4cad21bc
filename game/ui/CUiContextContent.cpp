/*
 * Works out cursor moves, input answers, clock steps, scroll knob sizes and frame poses from the
 * values passed in, and keeps no state between calls. Cursor steps and poses are new values for
 * the caller to apply, while StepListEffect changes the caller's flag and time in place.
 * PanelFrameSpan measures what PanelFramePoses produces, so both follow the same animation.
 */
#include "game/ui/CUiContextContent.h"

#include <algorithm>

namespace ui {
namespace {

constexpr int32_t kMaxRowPage = 3;
constexpr float kStripHeight = 6.0f;
constexpr float kStripCrop = 0.25f;
constexpr float kEdgeStretchLead = 0.05f;
constexpr float kMiddleStretchLead = 0.03f;

bool UsesRowsB(const UiWindow& window) { return window.type == kWindowBarList || window.type == kWindowScrollList; }

}  // namespace

// Needs rows no greater than count, as CursorRows ensures, or count - rows gives a negative top
// row.
CursorStep StepListCursor(int32_t count, int32_t selected, int32_t topRow, int32_t rows, int32_t page, bool paging,
                          const CursorKeys& keys) {
  CursorStep step{selected, topRow, 0};
  if (count <= 0) return step;
  int32_t& sel = step.selected;
  int32_t& top = step.topRow;
  if (keys.verticalHeld) {
    // A held UP or DOWN ends the step here even between repeats, so LEFT and RIGHT do not page
    // meanwhile.
    if (keys.vertical == 0) return step;
    ++step.moves;
    sel += keys.vertical;
    if (sel < 0) {
      sel = count - 1;
      top = count - rows;
    } else if (sel < top) {
      top = sel;
    } else if (sel < count) {
      if (sel >= top + rows) top = sel - rows + 1;
    } else {
      sel = 0;
      top = 0;
    }
    return step;
  }
  if (!paging) return step;
  // Selection and top row move by the same page but clamp separately: with 10 items, 4 rows and
  // page 3, selection 5 and top 2 become 8 and 5, then 9 and 6.
  if (keys.right && sel < count - 1) {
    ++step.moves;
    sel = std::min(sel + page, count - 1);
    top = std::min(top + page, count - rows);
  }
  if (keys.left && sel > 0) {
    ++step.moves;
    sel = std::max(sel - page, 0);
    top = std::max(top - page, 0);
  }
  return step;
}

int32_t CursorRows(const UiWindow& window, int32_t count) {
  return std::min(count, UsesRowsB(window) ? window.rowsB : window.rowsA);
}

int32_t CursorPage(const UiWindow& window, int32_t count) {
  return UsesRowsB(window) ? std::min(kMaxRowPage, window.rowsB) : CursorRows(window, count);
}

PanelInput DecidePanelInput(int32_t result, bool circle, bool cross, uint8_t displayParam, bool hintPanel) {
  PanelInput input{result, {-1, -1}};
  if (circle) {
    input.result = kWindowDecide;
    if (displayParam) input.sounds[0] = kPanelPressSound;
  }
  // Replaces CIRCLE's result but leaves its sound, so both presses can sound in one frame.
  if (cross) {
    input.result = kWindowCancel;
    if (displayParam) input.sounds[1] = hintPanel ? kHintCancelSound : kPanelPressSound;
  }
  return input;
}

// Subtracting whole periods keeps the remainder: 1.1 plus 0.3 gives 0.2, not 0.
float AdvanceBlink(float blinkTime, float dt) {
  blinkTime += dt;
  while (blinkTime >= kCursorBlinkPeriod) blinkTime -= kCursorBlinkPeriod;
  return blinkTime;
}

bool StepListEffect(uint8_t& flag, float& time, bool timed, float length, float dt) {
  if (!flag) return false;
  if (timed) {
    time += dt;
    if (time < length) return false;
  }
  flag = 0;
  time = 0.0f;
  return true;
}

float PhaseFraction(float t, float start, float length) {
  // The fraction is not capped at 1: with start 0.2 and length 0.4, t 0.3 gives 0.25 but t 0.8
  // gives 1.5.
  if (t > 0.0f && start > 0.0f && length > 0.0f && start <= t) return 1.0f - ((start + length) - t) / length;
  return 0.0f;
}

ScrollKnob ScrollKnobOf(float track, int32_t rows, int32_t count, int32_t topRow) {
  if (count <= rows || count <= 0) return {track, 0.0f};
  const float length = std::max(kMinKnobLength, track * static_cast<float>(rows) / static_cast<float>(count));
  // Uses the length after its minimum is applied, so the last top row puts the knob at the track's
  // end: track 100 with 2 of 100 rows visible gives length 8, and top row 98 gives offset 92.
  const float offset = (track - length) * static_cast<float>(topRow) / static_cast<float>(count - rows);
  return {length, offset};
}

void PanelFramePoses(const UiWindow& window, float t, float t1, float t2, PiecePose out[kFramePieceCount]) {
  // Final centres and drawn sizes of the pieces.
  float cx[kFramePieceCount], cy[kFramePieceCount], w[kFramePieceCount], h[kFramePieceCount];
  for (int32_t k = 0; k < kFramePieceCount; ++k) {
    w[k] = static_cast<float>(window.pieceSizes[k].w) * window.pieceScales[k].sx;
    h[k] = static_cast<float>(window.pieceSizes[k].h) * window.pieceScales[k].sy;
    cx[k] = static_cast<float>(window.x + window.pieceOffsets[k].x) + w[k] / 2.0f;
    cy[k] = static_cast<float>(window.y + window.pieceOffsets[k].y) + h[k] / 2.0f;
  }
  const float centreX = cx[4];
  const float centreY = static_cast<float>(window.y) + static_cast<float>(window.height) / 2.0f;
  for (int32_t k = 0; k < kFramePieceCount; ++k) {
    PiecePose& pose = out[k];
    pose = PiecePose{false, cx[k], cy[k], window.pieceScales[k].sx, window.pieceScales[k].sy, {0.0f, 0.0f, 1.0f, 1.0f}};
    const int32_t row = k / 3;
    if (t <= 0.0f) continue;
    if (t < t1) {
      if (row != 0) continue;
      const float f = t / t1;
      const float pieceHeight = static_cast<float>(window.pieceSizes[k].h);
      pose.visible = true;
      pose.x = centreX + f * (cx[k] - centreX);
      pose.y = centreY;
      // Brings any piece to the strip's height: a 24-pixel piece gets scale 0.25.
      pose.scaleY = pieceHeight > 0.0f ? kStripHeight / pieceHeight : 0.0f;
      pose.crop[3] = kStripCrop;
      if (k == 1) pose.scaleX = window.pieceScales[k].sx * (f + kEdgeStretchLead);
      continue;
    }
    // The clamp holds the final pose for any later t, and a t2 of 0 or less goes straight to it.
    const float p = t2 > 0.0f ? std::clamp(1.0f - ((t1 + t2) - t) / t2, 0.0f, 1.0f) : 1.0f;
    // The floor of a quarter carries on from the first phase's crop. Crop and vertical scale share
    // q, so the top and bottom rows are uncovered gradually without being squashed.
    const float q = std::max(p, kStripCrop);
    pose.visible = true;
    pose.y = centreY + p * (cy[k] - centreY);
    if (row == 0) {
      pose.crop[3] = q;
      pose.scaleY = window.pieceScales[k].sy * q;
    } else if (row == 2) {
      pose.crop[1] = 1.0f - q;
      pose.scaleY = window.pieceScales[k].sy * q;
    } else if (p < 1.0f) {
      pose.scaleY = window.pieceScales[k].sy * (p + kMiddleStretchLead);
    }
  }
}

FrameSpan PanelFrameSpan(const UiWindow& window, float t, float t1, float t2) {
  PiecePose poses[kFramePieceCount];
  PanelFramePoses(window, t, t1, t2, poses);
  bool any = false;
  FrameSpan span{0.0f, 0.0f};
  for (int32_t k = 0; k < kFramePieceCount; ++k) {
    if (!poses[k].visible) continue;
    const float half = static_cast<float>(window.pieceSizes[k].h) * poses[k].scaleY / 2.0f;
    // The first shown piece sets the span outright, since comparing it with the initial 0 could
    // stretch the span to row 0.
    span.top = any ? std::min(span.top, poses[k].y - half) : poses[k].y - half;
    span.bottom = any ? std::max(span.bottom, poses[k].y + half) : poses[k].y + half;
    any = true;
  }
  return span;
}

}  // namespace ui
