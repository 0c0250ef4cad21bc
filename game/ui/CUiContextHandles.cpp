// The UI sprite layers: handle maps, handle sprites, the dim overlay and
// the filled rectangles, all on the single sprite manager.
#include <cstdint>

#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollList.h"

namespace ui {
namespace {

bool ValidLayer(int32_t layer) { return layer >= 0 && layer < kUiLayerCount; }

bool ValidRect(int32_t n) { return n >= 0 && n < kRectCount; }

// The dim overlay: centred a little larger than the 480 x 272 screen.
constexpr float kDimX = 240.0f;
// With a height of 278 the overlay runs from y -1 to 277, past both screen edges.
constexpr float kDimY = 138.0f;
constexpr float kDimWidth = 480.0f;
constexpr float kDimHeight = 278.0f;
// Behind the window frames (about 0.52), in front of deeper sprites.
constexpr float kDimDepth = 0.53f;
// About 70 per cent of 255, so the picture beneath still shows through.
constexpr int32_t kDimAlpha = 178;
constexpr int32_t kCentreAnchor = 0;

// The sprite manager's setters and getters ignore ids without a sprite, so
// a mapped id (not -1) is all they need.
template <class... Parameters, class... Arguments>
void Change(void (CSpriteManager::*change)(int32_t, int32_t, Parameters...), int32_t layer, int32_t id,
            Arguments... arguments) {
  // Setter parameters and passed arguments are deduced as separate packs, so an argument may
  // convert to the setter's type instead of having to match it exactly.
  if (id >= 0) (GetSpriteManager().*change)(layer, id, arguments...);
}

// An unmapped handle reads as 0, so a caller that measures a missing sprite lays it out with no
// size.
float Value(float (CSpriteManager::*get)(int32_t, int32_t) const, int32_t layer, int32_t id) {
  return id < 0 ? 0.0f : (GetSpriteManager().*get)(layer, id);
}

}  // namespace

// Gives -1 for a layer without a handle map; callers must test for that before they index
// handleMaps_.
int32_t CUiContext::LayerMapIndex(int32_t layer) {
  const int32_t index = layer - kFirstMappedLayer;
  return index >= 0 && index < kHandleMapCount ? index : -1;
}

// The index is not checked: it must be a LayerMapIndex result other than -1.
const HandleMap& CUiContext::GetHandleMap(int32_t mapIndex) { return GetUiContext().handleMaps_[mapIndex]; }

uint8_t CUiContext::IsDimmed() { return GetUiContext().dimmed_; }

// Gives the handle's position in the layer's map, which serves as its sprite id. A handle already
// mapped keeps its position; a new one takes the lowest free entry, or else the end.
int32_t CUiContext::MapHandle(int32_t handle, int32_t layer) {
  const int32_t m = LayerMapIndex(layer);
  // -1 marks a free entry, so no negative handle can be told from one.
  if (m < 0 || handle < 0) return -1;
  HandleMap& map = GetUiContext().handleMaps_[m];
  int32_t firstFree = -1;
  for (int32_t position = 0; position < map.count; ++position) {
    // The scan goes on past a free entry, since the handle may stand further on. With entries 50,
    // -1, 70, handle 70 gives 2, while a new handle 80 takes 1.
    if (map.entries[position] == handle) return position;
    if (firstFree < 0 && map.entries[position] == -1) firstFree = position;
  }
  if (firstFree < 0) {
    // A full map refuses the handle rather than write past its entries.
    if (map.count == kHandleMapSize) return -1;
    firstFree = map.count++;
  }
  map.entries[firstFree] = handle;
  return firstFree;
}

void CUiContext::UnmapHandle(int32_t handle, int32_t layer) {
  const int32_t m = LayerMapIndex(layer);
  if (m < 0 || handle < 0) return;
  HandleMap& map = GetUiContext().handleMaps_[m];
  for (int32_t position = 0; position < map.count; ++position) {
    if (map.entries[position] == handle) {
      // The entry is marked free and the later ones are not moved up, because their positions are
      // the ids of live sprites. Only free entries at the end are trimmed: removing 70 from 50,
      // -1, 70 brings count from 3 to 1.
      map.entries[position] = -1;
      break;
    }
  }
  while (map.count > 0 && map.entries[map.count - 1] == -1) --map.count;
}

// Tells only that the handle has an id; FindHandleSprite tells whether a sprite stands behind it.
int32_t CUiContext::IsHandleMapped(int32_t handle, int32_t layer) { return MappedId(layer, handle) >= 0 ? 1 : 0; }

// The lookup behind the handle functions below. Unlike MapHandle it adds nothing, so asking about
// an unknown handle leaves the map unchanged.
int32_t CUiContext::MappedId(int32_t layer, int32_t handle) {
  const int32_t m = LayerMapIndex(layer);
  if (m < 0 || handle < 0) return -1;
  const HandleMap& map = GetUiContext().handleMaps_[m];
  for (int32_t position = 0; position < map.count; ++position) {
    if (map.entries[position] == handle) return position;
  }
  return -1;
}

// Checks against the range of all UI layers, not just those with a handle map, and answers 0 for a
// layer outside it.
int32_t CUiContext::LoadLayerSet(int32_t layer, int32_t slot, int32_t setNumber) {
  if (!ValidLayer(layer)) return 0;
  return GetSpriteManager().LoadSpriteSet(layer, slot, setNumber);
}

void CUiContext::FreeLayerSet(int32_t layer, int32_t slot) {
  if (ValidLayer(layer)) GetSpriteManager().FreeSpriteSet(layer, slot);
}

int32_t CUiContext::CreateHandleSprite(int32_t layer, int32_t slot, int32_t handle, int32_t frame, int32_t anchor,
                                       float x, float y, float depth) {
  const int32_t id = MapHandle(handle, layer);
  if (id < 0) return -1;
  CSpriteManager& sprites = GetSpriteManager();
  // MapHandle also returns the id of a handle mapped earlier, so a second create for the same
  // handle ends here with -1 and leaves the first sprite unchanged.
  if (sprites.GetSpriteIndex(layer, id) >= 0) return -1;
  return sprites.CreateSprite(layer, slot, id, frame, anchor, x, y, depth);
}

// Harmless to repeat, as an unmapped handle returns early. The sprite goes before its map entry,
// because a freed entry's id is open to the next handle that is mapped.
void CUiContext::DeleteHandleSprite(int32_t layer, int32_t handle) {
  const int32_t id = MappedId(layer, handle);
  if (id < 0) return;
  GetSpriteManager().DeleteSprite(layer, id);
  UnmapHandle(handle, layer);
}

// The result is the sprite manager's index, not the id from the map; -1 covers both an unmapped
// handle and an id without a sprite.
int32_t CUiContext::FindHandleSprite(int32_t layer, int32_t handle) {
  const int32_t id = MappedId(layer, handle);
  return id < 0 ? -1 : GetSpriteManager().GetSpriteIndex(layer, id);
}

void CUiContext::ShowHandleSprite(int32_t layer, int32_t handle, uint8_t visible) {
  Change(&CSpriteManager::SetVisible, layer, MappedId(layer, handle), visible);
}

float CUiContext::GetHandleX(int32_t layer, int32_t handle) {
  return Value(&CSpriteManager::GetPositionX, layer, MappedId(layer, handle));
}

float CUiContext::GetHandleY(int32_t layer, int32_t handle) {
  return Value(&CSpriteManager::GetPositionY, layer, MappedId(layer, handle));
}

float CUiContext::GetHandleWidth(int32_t layer, int32_t handle) {
  return Value(&CSpriteManager::GetFrameWidth, layer, MappedId(layer, handle));
}

float CUiContext::GetHandleHeight(int32_t layer, int32_t handle) {
  return Value(&CSpriteManager::GetFrameHeight, layer, MappedId(layer, handle));
}

void CUiContext::SetHandlePosition(int32_t layer, int32_t handle, float x, float y) {
  Change(&CSpriteManager::SetPosition, layer, MappedId(layer, handle), x, y);
}

void CUiContext::SetHandleScale(int32_t layer, int32_t handle, float scaleX, float scaleY) {
  Change(&CSpriteManager::SetScaleXY, layer, MappedId(layer, handle), scaleX, scaleY);
}

void CUiContext::SetHandleDepth(int32_t layer, int32_t handle, float depth) {
  Change(&CSpriteManager::SetDepth, layer, MappedId(layer, handle), depth);
}

void CUiContext::SetHandleColor(int32_t layer, int32_t handle, int32_t r, int32_t g, int32_t b, int32_t a) {
  Change(&CSpriteManager::SetColor, layer, MappedId(layer, handle), r, g, b, a);
}

void CUiContext::SetHandleRotation(int32_t layer, int32_t handle, float degrees) {
  Change(&CSpriteManager::SetRotation, layer, MappedId(layer, handle), degrees);
}

void CUiContext::SetHandleCrop(int32_t layer, int32_t handle, float uStart, float vStart, float uEnd, float vEnd) {
  Change(&CSpriteManager::SetCrop, layer, MappedId(layer, handle), uStart, vStart, uEnd, vEnd);
}

// Any non-zero flag dims. A repeated call finds the overlay and skips creation, and scale and
// colour are set only after a successful create. The flag is stored either way, and the list text
// reads it through IsDimmed to choose its greys.
void CUiContext::SetDimmed(uint8_t flag) {
  if (flag == 0) {
    DeleteHandleSprite(kUiOwnLayer, kDimHandle);
  } else if (FindHandleSprite(kUiOwnLayer, kDimHandle) < 0 &&
             CreateHandleSprite(kUiOwnLayer, 0, kDimHandle, kPlainFrame, kCentreAnchor, kDimX, kDimY, kDimDepth) >= 0) {
    SetHandleScale(kUiOwnLayer, kDimHandle, kDimWidth, kDimHeight);
    SetHandleColor(kUiOwnLayer, kDimHandle, 0, 0, 0, kDimAlpha);
  }
  GetUiContext().dimmed_ = flag;
}

// Creates rectangle n on first use; later calls move, resize and recolour the same sprite. The
// depth counts only at creation, so a new depth needs RemoveRect first.
void CUiContext::FillRect(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, float x, float y, float width,
                          float height, float depth) {
  if (!ValidRect(n)) return;
  const int32_t handle = kFirstRectHandle + n;
  if (FindHandleSprite(kUiOwnLayer, handle) < 0) {
    CreateHandleSprite(kUiOwnLayer, 0, handle, kPlainFrame, kCentreAnchor, 0.0f, 0.0f, depth);
  }
  // Callers give the top left corner but the sprite is anchored at its centre: x 10 with width 100
  // becomes 60.
  SetHandlePosition(kUiOwnLayer, handle, x + width / 2.0f, y + height / 2.0f);
  // The extra pixel of height spreads evenly about the centre: y 20 with height 10 covers 19.5 to
  // 30.5.
  SetHandleScale(kUiOwnLayer, handle, width, height + 1.0f);
  SetHandleColor(kUiOwnLayer, handle, r, g, b, a);
}

void CUiContext::RemoveRect(int32_t n) {
  if (ValidRect(n)) DeleteHandleSprite(kUiOwnLayer, kFirstRectHandle + n);
}

// Needs no record of which rectangles exist, since deleting an unmapped handle does nothing.
void CUiContext::RemoveAllRects() {
  for (int32_t n = 0; n < kRectCount; ++n) RemoveRect(n);
}

void CUiContext::ShowRect(int32_t n, uint8_t visible) {
  if (ValidRect(n)) ShowHandleSprite(kUiOwnLayer, kFirstRectHandle + n, visible);
}

// Has no effect until the scroll list is loaded.
void CUiContext::ShowScrollListMarker(uint8_t visible) {
  if (GetScrollList().loaded) ShowHandleSprite(kUiOwnLayer, kScrollListMarkerHandle, visible);
}

}  // namespace ui
