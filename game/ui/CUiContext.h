// The program-wide UI context. So far it holds the UI sprite layers and
// handles: UI code addresses a sprite by a UI layer (a sprite group, 0 to
// 19) and a handle of its own choosing; layers 7 to 12 map every handle in
// use to a small sprite id (its position in the layer's map), so handles
// may be any non-negative number while ids stay below a group's 230. On
// top: the dim overlay and up to three filled rectangles on layer 7. The
// window slots, focus and UI clock of the context are still to come.
//
// Every operation is a static entry point on the single context and the
// single sprite manager. A layer outside 0 to 19, a layer without a map, a
// handle not mapped or one whose sprite does not exist changes nothing;
// getters then answer 0 and finders -1. Main thread only.
#pragma once

#include <cstdint>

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
  // Gives the single context the defaults above.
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

 private:
  // The sprite id of a mapped handle, -1 when the layer is bad or the
  // handle not mapped.
  static int32_t MappedId(int32_t layer, int32_t handle);

  uint8_t dimmed_ = 0;
  HandleMap handleMaps_[kHandleMapCount];
};

// The program-wide UI context.
CUiContext& GetUiContext();

}  // namespace ui
