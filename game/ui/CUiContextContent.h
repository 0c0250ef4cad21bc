// What happens inside a window, as plain functions of the window and list
// records: the list cursor, the decide and cancel answer of panels, the
// cursor-bar blink, the list effects, the scroll bar's knob and the poses
// of the panel frame's nine pieces while it opens or closes. The UI
// context's entry points apply them to the focused window or a slot:
// - UpdateListCursor (types 0 and 5), UpdateRowListCursor (type 2) and
//   UpdateScrollListCursor (type 6) move the focused, open window's
//   current column by the pad, with the cursor sound per move; nothing
//   while the list's cursor is hidden. Types 2 and 6 restart effect A on
//   a move.
// - HandlePanelInput and HandleHintPanelInput set the focused, open
//   panel's result from CIRCLE (1) and CROSS (2).
// - AdvanceCursorBlink and UpdateListEffects run a slot's clocks on the UI
//   frame time.
// - AnimatePanelFrame places the slot's nine panel pieces for time t of
//   the phases t1 and t2; AnimateHintPanel also fades the hints of the
//   window's hint set in over the second phase.
#pragma once

#include <cstdint>

#include "game/ui/UiWindow.h"

namespace ui {

// --- List cursor ----------------------------------------------------------------
// The keys of one frame: vertical -1 (UP), +1 (DOWN) or 0 after the pad's
// repeat; verticalHeld when UP or DOWN is down at all; right and left when
// pressed or repeated.
struct CursorKeys {
  int32_t vertical;
  bool verticalHeld;
  bool right, left;
};
struct CursorStep {
  int32_t selected, topRow;
  // Moves made (each one plays the cursor sound).
  int32_t moves;
};
// One frame of a list cursor over `count` items with `rows` visible rows
// and a page of `page` rows. UP and DOWN wrap at the ends; otherwise, with
// paging, RIGHT then LEFT move a page, clamped. An empty list stays.
CursorStep StepListCursor(int32_t count, int32_t selected, int32_t topRow, int32_t rows, int32_t page, bool paging,
                          const CursorKeys& keys);
// Visible rows and page step of a list window of `count` items: rowsA for
// types 0 and 5 (page = rows), rowsB for types 2 and 6 (page at most 3).
int32_t CursorRows(const UiWindow& window, int32_t count);
int32_t CursorPage(const UiWindow& window, int32_t count);

// --- Panel input ----------------------------------------------------------------
inline constexpr int32_t kCursorSound = 2;
inline constexpr int32_t kPanelPressSound = 3;
inline constexpr int32_t kHintCancelSound = 4;
struct PanelInput {
  // Unchanged (the caller's) when nothing was pressed.
  int32_t result;
  // Up to two sounds, -1 none: CIRCLE's, then CROSS's.
  int32_t sounds[2];
};
// CIRCLE decides (1), CROSS cancels (2) and wins when both are pressed;
// with displayParam set each press sounds (CROSS of a hint panel with its
// own sound).
PanelInput DecidePanelInput(int32_t result, bool circle, bool cross, uint8_t displayParam, bool hintPanel);

// --- Clocks -------------------------------------------------------------------------
inline constexpr float kCursorBlinkPeriod = 1.2f;
// The blink phase after dt, kept below 1.2 s.
float AdvanceBlink(float blinkTime, float dt);
// One timed list effect after dt: ends (flag and time 0) at `length` when
// timed, at once otherwise. Answers whether it ended now.
bool StepListEffect(uint8_t& flag, float& time, bool timed, float length, float dt);
// The list's effects after dt: in layout 1 effect A lasts 0.4 s and B
// 0.2 s; elsewhere both end at once. When B ends on a hiding list its
// cursor becomes invisible. (Any record with the list's effect fields.)
template <class List>
void StepListEffects(List& list, int32_t layout, float dt) {
  constexpr int32_t kTimedLayout = 1;
  const bool timed = layout == kTimedLayout;
  StepListEffect(list.effectA, list.effectATime, timed, 0.4f, dt);
  if (StepListEffect(list.effectB, list.effectBTime, timed, 0.2f, dt) && list.hiding) list.cursorVisible = 0;
}
// 1 - ((start + length) - t) / length once t reaches a positive start with
// a positive length and t > 0; else 0.
float PhaseFraction(float t, float start, float length);

// --- Scroll bar ---------------------------------------------------------------------
struct ScrollKnob {
  float length, offset;
};
inline constexpr float kMinKnobLength = 8.0f;
// The knob on a track of `track` pixels for `count` items, `rows` of them
// visible from `topRow`: the whole track when everything is visible.
ScrollKnob ScrollKnobOf(float track, int32_t rows, int32_t count, int32_t topRow);

// --- Panel frame animation -------------------------------------------------------------
// One frame piece: its centre, stretch and crop (u, v start, u, v end).
struct PiecePose {
  bool visible;
  float x, y;
  float scaleX, scaleY;
  float crop[4];
};
// The nine pieces (top row 0-2, middle 3-5, bottom 6-8) of a panel frame at
// time t of its opening: nothing at t <= 0; until t1 the top row alone,
// a 6-pixel strip spreading out from the centre; then every piece growing
// from the frame's vertical centre to its final place over t2. Final places
// are the window's frame pieces relative to its corner.
void PanelFramePoses(const UiWindow& window, float t, float t1, float t2, PiecePose out[kFramePieceCount]);
// The screen rows the shown pieces cover at time t of that opening, top to
// bottom; top equals bottom when no piece is shown.
struct FrameSpan {
  float top, bottom;
};
FrameSpan PanelFrameSpan(const UiWindow& window, float t, float t1, float t2);

}  // namespace ui
