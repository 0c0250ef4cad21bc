// The program-wide UI context. So far it holds the UI sprite layers and
// handles: UI code addresses a sprite by a UI layer (a sprite group, 0 to
// 19) and a handle of its own choosing; layers 7 to 12 map every handle in
// use to a small sprite id (its position in the layer's map), so handles
// may be any non-negative number while ids stay below a group's 230. On
// top: the dim overlay and up to three filled rectangles on layer 7. It
// also owns the two window slots, the focus between them, the opening and
// closing animation of windows, the UI's own frame clock and the input of
// the focused window (one result code a frame).
//
// Every operation is a static entry point on the single context and the
// single sprite manager. A layer outside 0 to 19, a layer without a map, a
// handle not mapped or one whose sprite does not exist changes nothing;
// getters then answer 0 and finders -1. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igLongTimer.h"
#include "game/ui/UiWindow.h"

namespace ui {

inline constexpr int32_t kUiLayerCount = 20;
// Layers 7 to 12 keep a handle map each.
inline constexpr int32_t kFirstMappedLayer = 7;
inline constexpr int32_t kHandleMapCount = 6;
inline constexpr int32_t kHandleMapSize = 210;
// The UI's own layer: its set slot 0 holds the plain frame the overlay and
// the rectangles stretch (one white pixel, so scale equals size in pixels).
inline constexpr int32_t kUiOwnLayer = 7;
inline constexpr int32_t kPlainFrame = 44;
inline constexpr int32_t kDimHandle = 119;
inline constexpr int32_t kFirstRectHandle = 120;
inline constexpr int32_t kRectCount = 3;
// The scroll list's marker on the UI's own layer.
inline constexpr int32_t kScrollListMarkerHandle = 325;

// The handles of one layer: entry i holds the handle of sprite id i, -1
// when free; count is the highest used position + 1 (0 when empty).
struct HandleMap {
  int32_t entries[kHandleMapSize];
  int32_t count;
};

class CUiContext {
 public:
  // Not dimmed, every map empty.
  CUiContext();
  // Gives the single context the defaults above: both window slots free,
  // no focus, not initialised, not dimmed, every map empty, frame time 0.
  static void Reset();

  // --- Sets of a layer --------------------------------------------------------
  // The sprite manager's polled set load in the layer's group: 0 while
  // busy, 1 when finished; 0 for a bad layer.
  static int32_t LoadLayerSet(int32_t layer, int32_t slot, int32_t setNumber);
  static void FreeLayerSet(int32_t layer, int32_t slot);

  // --- Handle sprites ---------------------------------------------------------
  // Maps the handle (adding it when new) and creates the sprite of its id:
  // the record index, or -1 when the sprite exists already (left unchanged),
  // the handle cannot be mapped or no record is free.
  static int32_t CreateHandleSprite(int32_t layer, int32_t slot, int32_t handle, int32_t frame, int32_t anchor, float x,
                                    float y, float depth);
  // Deletes the sprite of a mapped handle (when there is one) and unmaps it.
  static void DeleteHandleSprite(int32_t layer, int32_t handle);
  static void ShowHandleSprite(int32_t layer, int32_t handle, uint8_t visible);
  // The sprite record index, -1 when not mapped or no sprite.
  static int32_t FindHandleSprite(int32_t layer, int32_t handle);
  static float GetHandleX(int32_t layer, int32_t handle);
  static float GetHandleY(int32_t layer, int32_t handle);
  // The current frame's size.
  static float GetHandleWidth(int32_t layer, int32_t handle);
  static float GetHandleHeight(int32_t layer, int32_t handle);
  static void SetHandlePosition(int32_t layer, int32_t handle, float x, float y);
  static void SetHandleScale(int32_t layer, int32_t handle, float scaleX, float scaleY);
  static void SetHandleDepth(int32_t layer, int32_t handle, float depth);
  static void SetHandleColor(int32_t layer, int32_t handle, int32_t r, int32_t g, int32_t b, int32_t a);
  static void SetHandleRotation(int32_t layer, int32_t handle, float degrees);
  static void SetHandleCrop(int32_t layer, int32_t handle, float uStart, float vStart, float uEnd, float vEnd);

  // --- Handle maps ------------------------------------------------------------
  // 0 to 5 for layers 7 to 12, else -1.
  static int32_t LayerMapIndex(int32_t layer);
  // The handle's sprite id, adding it first when new: at the handle's
  // entry, else the first free one, else at the end. -1, nothing added,
  // for a negative handle, a layer without a map or a full map.
  static int32_t MapHandle(int32_t handle, int32_t layer);
  // Frees the handle's entry; the count then drops over the free entries
  // at its end, so it always ends on a used entry or at 0.
  static void UnmapHandle(int32_t handle, int32_t layer);
  static int32_t IsHandleMapped(int32_t handle, int32_t layer);
  // The map of index 0 to 5.
  static const HandleMap& GetHandleMap(int32_t mapIndex);

  // --- Dim overlay and rectangles ---------------------------------------------
  // Not 0: a black, partly transparent sprite a little larger than the
  // screen behind the window frames (created once); 0 removes it. Records
  // the flag either way.
  static void SetDimmed(uint8_t flag);
  static uint8_t IsDimmed();
  // Rectangle n (0 to 2) covering (x, y, width, height) in the colour; its
  // depth is taken only when it is created. Another n does nothing.
  static void FillRect(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, float x, float y, float width,
                       float height, float depth);
  static void RemoveRect(int32_t n);
  static void RemoveAllRects();
  static void ShowRect(int32_t n, uint8_t visible);
  // While the scroll list is loaded, shows or hides the sprite of its marker
  // (handle kScrollListMarkerHandle on layer 7) when it exists.
  static void ShowScrollListMarker(uint8_t visible);

  // --- Window slots and states -----------------------------------------------
  // Blocking: loads UI sprite sets 21 and 23 into layer 7 set slots 0 and 1,
  // pumping the file system and the loader, then starts the UI clock. 1, or
  // 0 at once when already initialised.
  static int32_t Init();
  static uint8_t IsInitialised();
  // Once a frame with the application frame time: takes the UI clock, then
  // (only while a window is focused) animates and draws both windows.
  static void Update(float dt);
  // Update on a given UI frame time (Update passes the UI clock's).
  static void Step(float dt, float frameTime);
  // Seconds between the last two Updates on the UI clock.
  static float GetFrameTime();

  // A window of the type in the first free slot (state created, not yet
  // shown): 1, or 0 when no slot is free or the id is in use. x and y are
  // truncated; a negative one centres the window on that axis.
  static int32_t CreateWindow(int32_t id, int32_t width, int32_t height, int32_t columnCount, int32_t type,
                              int32_t param, float x, float y);
  static int32_t CreateWindowAtOrigin(int32_t id, int32_t width, int32_t height, int32_t columnCount, int32_t type,
                                      int32_t param, float x, float y);
  // Sized for textColumns x textRows glyphs of the current print size.
  static int32_t CreateSizedWindow(int32_t id, int32_t columnCount, int32_t type, int32_t param, float x, float y,
                                   float textColumns, float textRows);
  // A scroll-list window, 144 pixels high.
  static int32_t CreateBarWindow(int32_t id, int32_t columnCount, int32_t param);
  // Removes the window's sprites and columns and frees its slot; the focus
  // moves to the highest used slot when it was focused.
  static void DeleteWindow(int32_t id);
  // 1 when the window was created or hidden and now opens (and is focused).
  static int32_t ShowWindow(int32_t id);
  // 1 when the window was open and now closes.
  static int32_t HideWindow(int32_t id);
  // An opening or closing window reaches its end state now.
  static void FinishWindowAnimation(int32_t id);
  static void SetWindowParam(int32_t id, uint8_t value);
  static void FocusWindow(int32_t id);
  // Button hints of a type-4 window, set 0 to 3.
  static void SetWindowButtonHints(int32_t id, int32_t set);
  // A column outside the window's columns changes nothing.
  static void SetWindowColumn(int32_t id, int32_t column);

  // Getters of a window by id: 0 (null for lists, -1 for states) when no
  // slot holds the id or the column does not exist.
  static int32_t GetWindowResult(int32_t id);
  static bool IsWindowAnimating(int32_t id);
  static int32_t GetWindowState(int32_t id);
  static int32_t GetFocusedWindowState();
  static int32_t GetFocusedWindowResult();
  static CUiListMenu* GetWindowList(int32_t id, int32_t column);
  static int32_t GetWindowColumn(int32_t id);
  static int32_t GetWindowColumnCount(int32_t id);
  static bool WindowExists(int32_t id);
  // Slot 1 is searched first, then slot 0; -1 when absent.
  static int32_t FindWindowSlot(int32_t id);
  // The first unused slot (0 before 1), -1 when both are used.
  static int32_t FindFreeWindowSlot();
  static int32_t GetFocusedSlot();
  static CUiListMenu* GetFocusedWindowList(int32_t column);
  static int32_t GetFocusedWindowColumn();
  // -1 when no window is focused.
  static int32_t GetFocusedWindowType();
  // The record of slot 0 or 1, null for another slot.
  static UiWindow* GetWindowSlot(int32_t slot);
  // The record of the window with that id, null when absent.
  static UiWindow* FindWindow(int32_t id);

  // The focused window's show and hide (ShowWindow and HideWindow of its
  // id; nothing without a focused window), and whether it opens or closes.
  static void ShowFocusedWindow();
  static void HideFocusedWindow();
  static bool IsFocusedWindowAnimating();

  // --- Window input -----------------------------------------------------------
  // Once a frame by the scene owning the focused window, after the pad
  // update: this frame's presses become the window's result code (read by
  // GetWindowResult) with the matching sound. Nothing unless the focused
  // window is open.
  static void HandleWindowInput();

  // --- Frames and window content, called by the window code ------------------
  // Declared here for the window lifecycle, update and input; the bodies
  // belong to the window frame code and the window content handling, whose
  // own declarations replace these when both are present.
  // Content of the focused window while it is open, or of the given slot.
  static void UpdateListCursor();
  static void UpdateRowListCursor();
  static void UpdateScrollListCursor();
  static void HandlePanelInput();
  static void HandleHintPanelInput();
  static void AdvanceCursorBlink(int32_t slot);
  static void UpdateListEffects(int32_t slot);
  // The panel frame of the slot at time t of its two phases t1 and t2.
  static void AnimatePanelFrame(int32_t slot, float t, float t1, float t2);
  static void AnimateHintPanel(int32_t slot, float t, float t1, float t2);

 private:
  // The animation picture of an opening or closing window at time t.
  static void DrawWindowAnimation(int32_t slot, float t);
  // Allocates (frees) the list columns of a slot from the game pool.
  static void AllocateWindowColumns(UiWindow& window, int32_t columnCount);
  static void FreeWindowColumns(UiWindow& window);

  // The sprite id of a mapped handle, -1 when the layer is bad or the
  // handle not mapped.
  static int32_t MappedId(int32_t layer, int32_t handle);

  UiWindow windows_[kWindowSlotCount];
  int32_t focusedSlot_ = -1;
  uint8_t initialised_ = 0;
  int32_t initStep_ = 0;
  uint8_t dimmed_ = 0;
  HandleMap handleMaps_[kHandleMapCount];
  float frameTime_ = 0.0f;
  Gap::Core::igSmartPointer<Gap::Core::igLongTimer> timer_;

 public:
  // --- Window frames, list text and badges -----------------------------------
  // The sprites of a window slot are layer-7 handle sprites at template
  // handle + 479 x slot. A slot other than 0 or 1, or one not in use,
  // changes nothing.
  // At creation: the frame sprites of the layout (2 to 7), created hidden;
  // the window grows to its frame's minimum, a negative x or y is centred,
  // the visible rows are counted and the pieces placed. Records the layout.
  static void BuildWindowFrame(int32_t slot, int32_t layout);
  // Each frame for an active window: the percentage badge of its current
  // column, then the frame state of its layout.
  static void DrawWindowFrame(int32_t slot, float dt);
  // Each frame for an active window: its list text on the print queue.
  static void DrawWindowText(int32_t slot);
  // At deletion: the frame sprites of the layout and the slot's item marks.
  static void RemoveWindowFrame(int32_t slot, int32_t layout);
  // The item-mark sprites of a slot.
  static void RemoveItemMarks(int32_t slot);
  // Every sprite of the percentage badge.
  static void RemovePercentBadge();
  // The marker at the top right corner (created once), opaque and shown;
  // Hide removes it.
  static void ShowCornerMarker();
  static void HideCornerMarker();
  // --- Window content and frame effects --------------------------------------
  // (The cursor, panel input, clock and panel-frame entries are declared
  // with the window code above; their contracts are in CUiContextContent.h.)
  // The scroll bar of a type-0 window at the window's alpha: the knob's
  // length and place and the two arrows.
  static void UpdateScrollBar(int32_t slot, int32_t alpha);
  // Layout 7 (the scroll list) is loaded before its window is created:
  // polled, 1 once ready (at once for other layouts). Released after the
  // window is deleted: the points digits go and the scroll list unloads.
  static int32_t PrepareLayout(int32_t layout);
  static void ReleaseLayout(int32_t layout);
};

// The program-wide UI context.
CUiContext& GetUiContext();

}  // namespace ui
