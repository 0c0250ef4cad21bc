// The button hints of hint-panel windows and the corner marker.
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// The two hint handles of sets 1 to 3 (OK/BACK, YES/NO, START/BACK
// pictures: frames 30 + handle - 114).
constexpr int32_t kHintPairs[3][2] = {{116, 117}, {114, 115}, {118, 115}};
// Covers handles 114 to 118, the span the pairs above draw from.
constexpr int32_t kHintCount = 5;

}  // namespace

// Does nothing unless the slot holds a used hint-panel window and set is 1 to 3, so a set of 0
// leaves the present hints as they are.
void CUiContext::SetWindowButtonHints(int32_t id, int32_t set) {
  const int32_t slot = FindWindowSlot(id);
  UiWindow* window = GetWindowSlot(slot);
  if (!window || !window->used || window->type != kWindowPanelHints || set < 1 || set > 3) return;
  // All five go dark first because sets share handles: going from set 2 (114, 115) to set 3 (118,
  // 115) must not leave 114 showing.
  for (int32_t k = 0; k < kHintCount; ++k) ShowHandleSprite(kUiOwnLayer, SlotHandle(kHintHandle + k, slot), 0);
  const int32_t first = SlotHandle(kHintPairs[set - 1][0], slot);
  const int32_t second = SlotHandle(kHintPairs[set - 1][1], slot);
  const float w1 = GetHandleWidth(kUiOwnLayer, first), w2 = GetHandleWidth(kUiOwnLayer, second);
  const float h1 = GetHandleHeight(kUiOwnLayer, first), h2 = GetHandleHeight(kUiOwnLayer, second);
  // The pair centred across the window, in the last row.
  const float x1 = static_cast<float>(window->x) + (static_cast<float>(window->width) - (w1 + w2 + kHintGapPx)) / 2;
  const float x2 = x1 + w1 + kHintGapPx;
  const float top = static_cast<float>(window->y + window->height) - kPanelTextY;
  PlaceFrameSprite(first, x1, top, w1, h1);
  PlaceFrameSprite(second, x2, top, w2, h2);
  // In other states the pair is placed but stays hidden.
  if (window->state == kWindowOpen) {
    for (int32_t handle : {first, second}) {
      SetHandleColor(kUiOwnLayer, handle, 255, 255, 255, 255);
      ShowHandleSprite(kUiOwnLayer, handle, 1);
    }
  }
  window->hintSet = set;
}

void CUiContext::ShowCornerMarker() {
  if (!IsHandleMapped(kCornerMarkerHandle, kUiOwnLayer)) {
    CreateHandleSprite(kUiOwnLayer, kPartsSlot, kCornerMarkerHandle, kCornerMarkerFrame, kAnchorTopLeft, 0.0f,
                       kCornerMarkerRightPx, kCornerMarkerDepth);
  }
  // The width can be read only once the sprite exists, so the real position is set here and not at
  // creation. With the top-left anchor, a marker 40 wide starts at 440 less the margin.
  const float width = GetHandleWidth(kUiOwnLayer, kCornerMarkerHandle);
  SetHandlePosition(kUiOwnLayer, kCornerMarkerHandle, 480.0f - width - kCornerMarkerRightPx, kCornerMarkerRightPx);
  SetHandleColor(kUiOwnLayer, kCornerMarkerHandle, 255, 255, 255, 255);
  ShowHandleSprite(kUiOwnLayer, kCornerMarkerHandle, 1);
}

// Deletes the sprite and frees its handle; the next ShowCornerMarker creates it again.
void CUiContext::HideCornerMarker() { DeleteHandleSprite(kUiOwnLayer, kCornerMarkerHandle); }

}  // namespace ui
