// The window record: one of the UI context's two window slots, and the list
// item record its list columns hold. A window is a framed panel with one or
// more list columns; scenes address it by an id of their own choosing.
#pragma once

#include <cstdint>

namespace ui {

class CUiListMenu;

// Window states; a slot is free (-1) until a window is created in it.
enum WindowState : int32_t {
  kWindowFree = -1,
  kWindowCreated = 1,
  kWindowOpening = 2,
  kWindowOpen = 3,
  kWindowClosing = 4,
  kWindowHidden = 5,
};

// Window types 0 to 7 (what each implies is in the window type table).
enum WindowType : int32_t {
  kWindowList = 0,
  kWindowPlain = 1,
  kWindowBarList = 2,
  kWindowPanel = 3,
  kWindowPanelHints = 4,
  kWindowPanelCursor = 5,
  kWindowScrollList = 6,
  kWindowPanelSpinner = 7,
};
inline constexpr int32_t kWindowTypeCount = 8;

// Frame layouts, chosen from the type at creation.
enum WindowLayout : int32_t {
  kLayoutNone = 0,
  kLayoutListFrame = 2,
  kLayoutPanel = 3,
  kLayoutPanelSpinner = 4,
  kLayoutPanelHints = 5,
  kLayoutPanelCursor = 6,
  kLayoutScrollList = 7,
};

// The result of one frame's window input, valid for the frame it was set.
enum WindowResult : int32_t {
  kWindowNoResult = 0,
  kWindowDecide = 1,
  kWindowCancel = 2,
  kWindowPreviousColumn = 3,
  kWindowNextColumn = 4,
  kWindowButton5 = 5,    // SQUARE
  kWindowButton6 = 6,    // TRIANGLE
  kWindowButton7 = 7,    // START
  kWindowButton8 = 8,    // SELECT
  kWindowButton9 = 9,    // L, single-column windows
  kWindowButton10 = 10,  // R, single-column windows
};

// Animation steps of an opening or closing window.
enum WindowAnimStep : int32_t {
  kAnimIdle = -1,
  kAnimStarted = 0,
  kAnimRunning = 1,
  kAnimFinishing = 255,
};

inline constexpr int32_t kWindowSlotCount = 2;
inline constexpr int32_t kFramePieceCount = 9;
// Items given to each list column of a window.
inline constexpr int32_t kWindowColumnItems = 192;

// One row of a list column. Texts are the caller's: the list never copies
// or frees them. The reacts/allowed pairs are the per-button permissions
// window input applies (reacts: the button is looked at; allowed: the press
// is accepted rather than refused).
struct UiListItem {
  const char* text;
  uint32_t flags;                       // mark bits
  int32_t extra;                        // non-zero: the plain mark when no mark bit is set
  int32_t value;                        // the caller's value
  uint8_t state;                        // two-part indicator of scroll-list rows
  uint8_t decideReacts, decideAllowed;  // CIRCLE
  uint8_t cancelReacts, cancelAllowed;  // CROSS
  uint8_t b5Reacts, b5Allowed;          // SQUARE
  uint8_t b6Reacts, b6Allowed;          // TRIANGLE
  uint8_t b7Reacts, b7Allowed;          // START
  uint8_t b8Reacts, b8Allowed;          // SELECT
  uint8_t b9Reacts, b9Allowed;          // L, single-column windows
  uint8_t b10Reacts, b10Allowed;        // R, single-column windows
};
static_assert(sizeof(UiListItem) == 36, "list items are 36 bytes in the item array");

struct FramePieceSize {
  int32_t w, h;
};
struct FramePieceOffset {
  int32_t x, y;
};
struct FramePieceScale {
  float sx, sy;
};

// One window slot, in field order. Reset values: free (id -1, state -1),
// idle animation, frame scales 1.0, displayParam 1, everything else 0.
struct UiWindow {
  uint8_t used = 0;
  int32_t id = -1;
  // Top-left corner; a negative value centres the window on that axis when
  // its frame is built.
  int32_t x = 0, y = 0;
  // Enlarged to the frame's minimum when the frame is built.
  int32_t width = 0, height = 0;
  // Only active windows are updated and drawn.
  uint8_t active = 0;
  FramePieceSize pieceSizes[kFramePieceCount] = {};
  FramePieceOffset pieceOffsets[kFramePieceCount] = {};
  FramePieceScale pieceScales[kFramePieceCount] = {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                                   {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
  int32_t result = kWindowNoResult;
  int32_t rowsB = 0;  // visible rows of types 2 and 6
  int32_t rowsA = 0;  // visible rows of types 0, 3, 4, 5, 7
  int32_t animStep = kAnimIdle;
  float animTime = 0.0f;
  // columnCount pointers, allocated at creation; null without columns.
  CUiListMenu** columns = nullptr;
  int32_t columnCount = 0;
  int32_t column = 0;
  float blinkTime = 0.0f;  // cursor-bar blink phase, 0 to 1.2 s
  int32_t param = 0;
  int32_t hintSet = 0;  // button hints of type 4; 0 none
  int32_t state = kWindowFree;
  int32_t type = 0;
  int32_t layout = kLayoutNone;
  float spinTime = 0.0f;  // type-7 spinner phase in turns
  uint8_t displayParam = 1;
};

}  // namespace ui
