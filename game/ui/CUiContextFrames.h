// The sprite templates and geometry of UI window frames. A template is the
// layer, handle, frame, set slot, position and depth of one frame sprite;
// in window slot s its sprite uses handle + kSlotHandleOffset x s, so the
// two slots never share a handle. Positions of frame pieces are placed
// relative to the window when the frame is built; the fixed ones (badge,
// corner marker) are screen pixels.
#pragma once

#include <cstdint>
#include <iterator>

namespace ui {

struct UiSpriteTemplate {
  float layer, handle, frame, setSlot, x, y, depth;
};

inline constexpr int32_t kSlotHandleOffset = 479;

// Frames of the two UI sets (set slot 0: set 21, set slot 1: set 23).
inline constexpr int32_t kFramesSlot = 0;
inline constexpr int32_t kPartsSlot = 1;

// Nine-slice pieces in reading order: top row 0-2, middle 3-5, bottom 6-8.
inline constexpr int32_t kPieceCount = 9;
inline constexpr int32_t kCornerPx = 16;

// --- List frame (type 0): handles 53 to 89 ---------------------------------
// Title bar (three pieces above the frame), the scroll bar's knob and
// track (with its two end caps), the nine frame pieces and three pieces for
// each of the seven row backgrounds.
inline constexpr int32_t kTitleHandles[3] = {53, 54, 55};
inline constexpr int32_t kKnobHandle = 56;
inline constexpr int32_t kTrackHandle = 57;
inline constexpr int32_t kTrackCapHandles[2] = {88, 89};
inline constexpr int32_t kListPieceHandle = 58;  // 58 to 66
inline constexpr int32_t kRowHandle = 67;        // 67 to 87, three a row
inline constexpr int32_t kListRows = 7;
inline constexpr float kListDepth = 0.52f;
inline constexpr float kRowDepth = 0.51f;
inline constexpr float kCursorDepth = 0.505f;
inline constexpr float kMarkDepth = 0.498f;

// Type-0 geometry: rows of 20 px from 15 px below the top; the row text
// and the title start 24 px in; the title bar's 24 px above the frame, its
// text 7 px below the bar's top; rows end 26 px before the right edge,
// where the scroll bar runs.
inline constexpr int32_t kListRowPx = 20;
inline constexpr int32_t kListTopPx = 15;
inline constexpr int32_t kListTextPx = 24;
inline constexpr int32_t kRowLeftPx = 12;
inline constexpr int32_t kRowRightPx = 26;
inline constexpr int32_t kTitleBarPx = 24;
inline constexpr int32_t kTitleTextPx = 7;
inline constexpr int32_t kMarkPx = 10;

extern const UiSpriteTemplate kListFrameTemplates[37];

// --- Panel frame (types 3, 4, 5, 7): handles 97 to 105, 114 to 118, 283 ----
inline constexpr int32_t kPanelPieceHandle = 97;  // 97 to 105
inline constexpr int32_t kHintHandle = 114;       // 114 to 118, frames 30 to 34
inline constexpr int32_t kSpinnerHandle = 283;
inline constexpr float kPanelDepth = 0.52f;
// Panel text: 16 px in, rows of 20 px from 28 px below the top.
inline constexpr int32_t kPanelTextX = 16;
inline constexpr int32_t kPanelTextY = 28;
inline constexpr int32_t kSpinnerRightPx = 20;
inline constexpr int32_t kHintGapPx = 16;

extern const UiSpriteTemplate kPanelFrameTemplates[15];

// --- Cursor bar: handles 90 to 95 --------------------------------------------
// Left, middle and right pieces: the base at 90, 92, 94, the glow over each
// at 91, 93, 95.
inline constexpr int32_t kCursorHandle = 90;
inline constexpr float kBlinkPeriod = 1.2f;
inline constexpr int32_t kCappedCursorAlpha = 128;

extern const UiSpriteTemplate kCursorBarTemplates[6];

// --- Arrows: handles 326 to 341 ----------------------------------------------
// Column arrows of list windows (active and inactive forms), end arrows of
// the scroll list and the scroll bar's up and down arrows.
inline constexpr int32_t kLeftArrowHandle = 326;
inline constexpr int32_t kLeftArrowOffHandle = 327;
inline constexpr int32_t kRightArrowHandle = 328;
inline constexpr int32_t kRightArrowOffHandle = 329;
inline constexpr int32_t kScrollUpHandle = 334;
inline constexpr int32_t kScrollDownHandle = 335;

struct UiArrowTemplate {
  UiSpriteTemplate sprite;
  float degrees;
};
extern const UiArrowTemplate kArrowTemplates[16];

// --- Percentage badge: handles 284 to 303, 305, 306 --------------------------
// Units digit d at handle 284 + d, tens digit at 294 + d; the full mark
// (100) and the label.
inline constexpr int32_t kUnitsHandle = 284;
inline constexpr int32_t kTensHandle = 294;
inline constexpr int32_t kFullMarkHandle = 305;
inline constexpr int32_t kBadgeLabelHandle = 306;
inline constexpr int32_t kFirstBadgeDigitFrame = 12;  // of set slot 1
inline constexpr int32_t kFullMarkFrame = 21;
inline constexpr int32_t kBadgeLabelFrame = 22;
inline constexpr float kUnitsX = 454.0f, kTensX = 446.0f, kFullMarkX = 442.0f, kBadgeLabelX = 394.0f;
inline constexpr float kBadgeY = 18.0f;
inline constexpr float kBadgeDepth = 1.995f;

// --- Corner marker: handle 154 -----------------------------------------------
inline constexpr int32_t kCornerMarkerHandle = 154;
inline constexpr int32_t kCornerMarkerFrame = 11;  // of set slot 1
inline constexpr float kCornerMarkerDepth = 0.51f;
inline constexpr float kCornerMarkerRightPx = 8.0f;

// Creates the template's sprite hidden (in window slot `slot`) unless its
// handle is mapped already.
void CreateHiddenTemplate(const UiSpriteTemplate& sprite, int32_t slot);
// The handle of a template handle in window slot `slot`.
constexpr int32_t SlotHandle(int32_t handle, int32_t slot) { return handle + kSlotHandleOffset * slot; }

}  // namespace ui

namespace ui {

struct UiWindow;

// Puts a frame sprite's picture over (left, top, width, height), stretched
// from its frame's size.
void PlaceFrameSprite(int32_t handle, float left, float top, float width, float height);
// The top of row `row` of a list window.
float ListRowTop(const UiWindow& window, int32_t row);

}  // namespace ui

namespace ui {

// A list window's alpha: 255 open, fading in over 0.2 s while opening and
// out while closing, 0 otherwise.
int32_t ListFrameAlpha(const UiWindow& window);
// The cursor glow's pulse over the blink period, at most `alpha`.
int32_t CursorGlowAlpha(float blinkTime, int32_t alpha);

}  // namespace ui

namespace ui {

// The x of a text of `mode` (0 left, 1 centred, 2 right) between left and
// right, counting half a glyph a byte; 0 for another mode.
int32_t AlignTextX(const char* text, int32_t mode, int32_t left, int32_t right);
// The alpha (0 to 1) of a panel window's text: it fades in over the second
// phase of the frame's opening (and out over it when closing), full when
// open, none otherwise.
float PanelTextFade(const UiWindow& window);

}  // namespace ui
