// The window rules that need no sprites: what each window type implies,
// sizing from text, showing and hiding, the opening and closing animation
// step, the scroll clamp of a list column and where the focus goes when a
// window is deleted. The UI context applies them to its slots and does the
// drawing they ask for.
#pragma once

#include <cstdint>

#include "game/ui/UiWindow.h"

namespace ui {

// How a window type opens and closes.
enum class WindowAnim : uint8_t {
  kNone,        // no step: a shown window stays opening, a hidden one closing
  kFade,        // the list frame fades over 0.2 s
  kGrow,        // the panel frame grows, then shrinks, over D(0.4)
  kScrollList,  // 0.33 s opening, 0.16 s closing; the scroll list draws itself
};

struct WindowTypeRow {
  int32_t layout;
  WindowAnim anim;
};

// Row per window type 0 to 7.
inline constexpr WindowTypeRow kWindowTypes[] = {
    {kLayoutListFrame, WindowAnim::kFade},
    {kLayoutNone, WindowAnim::kNone},
    {kLayoutNone, WindowAnim::kNone},
    {kLayoutPanel, WindowAnim::kGrow},
    {kLayoutPanelHints, WindowAnim::kGrow},
    {kLayoutPanelCursor, WindowAnim::kGrow},
    {kLayoutScrollList, WindowAnim::kScrollList},
    {kLayoutPanelSpinner, WindowAnim::kGrow},
};
static_assert(sizeof(kWindowTypes) / sizeof(kWindowTypes[0]) == kWindowTypeCount, "window types 0 to 7");

// The type's row; a type outside 0 to 7 reads as type 1 (no frame, no
// animation).
const WindowTypeRow& WindowTypeOf(int32_t type);

inline constexpr float kFadeSeconds = 0.2f;
inline constexpr float kGrowFactor = 0.4f;
inline constexpr float kScrollListOpenSeconds = 0.33f;
inline constexpr float kScrollListCloseSeconds = 0.16f;

// The two phases of a growing frame for a window of width x height: the top
// row widens over t1 = (k / 2) x width / 300, then the frame deepens over
// t2 = (k / 2) x height / 180; D(k) = t1 + t2, so 300 x 180 takes k.
struct GrowPhases {
  float t1, t2;
};
GrowPhases GrowPhasesOf(int32_t width, int32_t height, float k);

// Seconds the window's opening (or closing) animation lasts; 0 for types
// without one.
float WindowAnimDuration(const UiWindow& window, bool opening);

// Width and height for textColumns x textRows glyphs of glyphWidth x
// glyphHeight pixels, truncated; 0 x 0 for types 1, 2 and 6.
struct WindowExtent {
  int32_t width, height;
};
WindowExtent SizedWindowExtent(int32_t type, int32_t glyphWidth, int32_t glyphHeight, float textColumns,
                               float textRows);

// The visible rows of the window type for its height and the current
// glyph height: rowsA of types 0, 3, 4, 5 and 7, rowsB of type 6; types 1
// and 2 keep theirs.
void SetWindowVisibleRows(UiWindow& window, int32_t glyphHeight);

// The slot to its reset values (free).
void ResetWindow(UiWindow& window);

// Created or hidden: active, opening from its start; true. Else false and
// nothing changes.
bool BeginShowWindow(UiWindow& window);
// Open: active, closing from its start; true. Else false.
bool BeginHideWindow(UiWindow& window);

// What one animation step asks the frame code to draw.
struct WindowAnimFrame {
  bool skipped = false;   // a button press cut the animation short this step
  bool draw = false;      // a picture of the frame is due at time t
  float t = 0.0f;         // elapsed time when opening, remaining time when closing
  bool finished = false;  // the window reached open or hidden this step
};

// The type's step on the current animStep and animTime: starts, runs
// (animTime clamped to the duration, a non-positive one taken as the full
// duration; finishing once the duration is reached) or, at finishing,
// settles on the end state (open or hidden, animation idle). Types without
// an animation do nothing. Only for a window opening or closing.
WindowAnimFrame RunWindowAnimStep(UiWindow& window);
// Jumps an opening or closing window to its end now: animStep finishing,
// then the type's step. Nothing in another state.
WindowAnimFrame FinishWindowAnim(UiWindow& window);
// One frame of an opening or closing window: animTime advances by
// frameTime; a skip press after at least one frame of animation (animTime
// above 0 before the addition) finishes it at once, else the type's step
// runs.
WindowAnimFrame StepWindowAnim(UiWindow& window, float frameTime, bool skipPressed);

// The pad buttons that cut an animation short: the directions, the four
// face buttons, L and R.
uint16_t WindowSkipButtonsMask();

// The scroll clamp of a list column with `rows` visible rows: a selection
// above the first visible row becomes the first; one at or past the end of
// the visible rows becomes the first too, unless count - rows lies before it
// (then count - rows is). Answers the new first visible row.
int32_t ClampListTop(int32_t top, int32_t selected, int32_t count, int32_t rows);

// The slot focused after slot `deleted` was freed: unchanged unless it was
// the focused one; then the highest used slot (1 before 0), or -1.
int32_t FocusAfterDelete(const UiWindow (&windows)[kWindowSlotCount], int32_t focused, int32_t deleted);

}  // namespace ui
