// Building and removing window frames. A frame's sprites are created once,
// hidden, when its window is created; drawing then only moves, shows,
// hides and recolours them.
#include <algorithm>

#include "game/ui/CFontRenderer.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/CUiContextListMarks.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// Creates the sprites of a window's frame, lays them out and deletes them again. BuildWindowFrame
// creates the sprites from the templates first, then fixes the window's size and place, derives
// its row count and only then positions the pieces, because placing reads the sprites' frame sizes
// and the final rectangle. The layout it stores in the window selects what DrawWindowFrame draws
// later. RemoveWindowFrame takes the layout from its caller and deletes the matching handles,
// which are shifted per slot so that two windows can have frames at once.
constexpr int32_t kScreenWidth = 480;
constexpr int32_t kScreenHeight = 272;
// Corner + edge + corner in each direction.
constexpr int32_t kMinFramePx = 3 * kCornerPx;
constexpr int32_t kPanelTopPx = 33;
constexpr int32_t kScrollRowPx = 24;
constexpr int32_t kMaxScrollRows = 10;

UiWindow* UsedWindow(int32_t slot) {
  UiWindow* window = CUiContext::GetWindowSlot(slot);
  return window && window->used ? window : nullptr;
}

// The nine pieces of a w x h frame: each piece's place relative to the
// window's corner and its stretch over the 16-pixel piece.
void NinePieces(int32_t w, int32_t h, FramePieceOffset* offsets, FramePieceScale* scales) {
  // For w = 100 the columns start at 0, 16 and 84, and the middle one is stretched by (100 - 32) /
  // 16 = 4.25 to fill 68 px.
  const int32_t lefts[3] = {0, kCornerPx, w - kCornerPx};
  const int32_t tops[3] = {0, kCornerPx, h - kCornerPx};
  const float sx[3] = {1.0f, static_cast<float>(w - 2 * kCornerPx) / kCornerPx, 1.0f};
  const float sy[3] = {1.0f, static_cast<float>(h - 2 * kCornerPx) / kCornerPx, 1.0f};
  // k % 3 is the column and k / 3 the row, so piece 5 is the right end of the middle row.
  for (int32_t k = 0; k < kPieceCount; ++k) {
    offsets[k] = {lefts[k % 3], tops[k / 3]};
    scales[k] = {sx[k % 3], sy[k / 3]};
  }
}

void CreateGroup(const UiSpriteTemplate* group, int32_t count, int32_t slot) {
  for (int32_t i = 0; i < count; ++i) CreateHiddenTemplate(group[i], slot);
}

void RemoveGroup(const UiSpriteTemplate* group, int32_t count, int32_t slot) {
  for (int32_t i = 0; i < count; ++i) {
    // Templates hold handles as floats, hence the cast before the slot's offset is added: handle
    // 58 becomes 537 in slot 1.
    CUiContext::DeleteHandleSprite(kUiOwnLayer, SlotHandle(static_cast<int32_t>(group[i].handle), slot));
  }
}

void CreateArrows(int32_t slot) {
  for (const UiArrowTemplate& arrow : kArrowTemplates) {
    const int32_t handle = SlotHandle(static_cast<int32_t>(arrow.sprite.handle), slot);
    // An arrow that already exists keeps its rotation; the angle is set only once, right after
    // creation.
    if (CUiContext::IsHandleMapped(handle, kUiOwnLayer)) continue;
    CreateHiddenTemplate(arrow.sprite, slot);
    CUiContext::SetHandleRotation(kUiOwnLayer, handle, arrow.degrees);
  }
}

void RemoveArrows(int32_t slot) {
  for (const UiArrowTemplate& arrow : kArrowTemplates) {
    CUiContext::DeleteHandleSprite(kUiOwnLayer, SlotHandle(static_cast<int32_t>(arrow.sprite.handle), slot));
  }
}

// Grows the window to its frame's minimum and centres a negative x or y.
void SizeAndCentre(UiWindow& window) {
  // Growing comes first because centring uses the final size: a width of 200 gives x = (480 - 200)
  // / 2 = 140.
  window.width = std::max(window.width, kMinFramePx);
  window.height = std::max(window.height, kMinFramePx);
  if (window.x < 0) window.x = (kScreenWidth - window.width) / 2;
  if (window.y < 0) window.y = (kScreenHeight - window.height) / 2;
}

// Needs rowsA and the final window rectangle to be set, and the sprites to exist. It shows nothing
// itself; DrawListFrame decides later what is visible.
void PlaceListFrame(const UiWindow& window, int32_t slot) {
  const float x = static_cast<float>(window.x), y = static_cast<float>(window.y);
  const float w = static_cast<float>(window.width);
  FramePieceOffset offsets[kPieceCount];
  FramePieceScale scales[kPieceCount];
  NinePieces(window.width, window.height, offsets, scales);
  for (int32_t k = 0; k < kPieceCount; ++k) {
    PlaceFrameSprite(SlotHandle(kListPieceHandle + k, slot), x + offsets[k].x, y + offsets[k].y,
                     kCornerPx * scales[k].sx, kCornerPx * scales[k].sy);
  }
  // The title bar above the frame: 24-pixel ends and a stretched middle.
  const float barTop = y - kTitleBarPx;
  PlaceFrameSprite(SlotHandle(kTitleHandles[0], slot), x, barTop, kTitleBarPx, kTitleBarPx);
  PlaceFrameSprite(SlotHandle(kTitleHandles[1], slot), x + kTitleBarPx, barTop, w - 2 * kTitleBarPx, kTitleBarPx);
  PlaceFrameSprite(SlotHandle(kTitleHandles[2], slot), x + w - kTitleBarPx, barTop, kTitleBarPx, kTitleBarPx);
  // Row backgrounds: 16-pixel ends and a stretched middle.
  const float rowLeft = x + kRowLeftPx, rowRight = x + w - kRowRightPx;
  // All seven rows are placed even if rowsA is smaller; DrawListFrame shows only the first rowsA
  // of them.
  for (int32_t row = 0; row < kListRows; ++row) {
    const float top = ListRowTop(window, row);
    const int32_t base = SlotHandle(kRowHandle + 3 * row, slot);
    PlaceFrameSprite(base, rowLeft, top, kCornerPx, kListRowPx);
    // In a 200 px window the row spans 12 to 174, leaving 162 - 32 = 130 px for the middle.
    PlaceFrameSprite(base + 1, rowLeft + kCornerPx, top, rowRight - rowLeft - 2 * kCornerPx, kListRowPx);
    PlaceFrameSprite(base + 2, rowRight - kCornerPx, top, kCornerPx, kListRowPx);
  }
  // The scroll track beside the rows, its caps at both ends, and the arrows.
  const float trackX = x + w - kRowRightPx + 4.0f, trackTop = y + kListTopPx;
  const float trackLength = static_cast<float>(std::min(window.rowsA, kListRows) * kListRowPx);
  PlaceFrameSprite(SlotHandle(kTrackHandle, slot), trackX, trackTop, 8.0f, trackLength);
  PlaceFrameSprite(SlotHandle(kTrackCapHandles[0], slot), trackX, trackTop - 2.0f, 8.0f, 2.0f);
  PlaceFrameSprite(SlotHandle(kTrackCapHandles[1], slot), trackX, trackTop + trackLength, 8.0f, 2.0f);
  // Only a starting place; UpdateScrollBar moves and sizes the knob at drawing time.
  PlaceFrameSprite(SlotHandle(kKnobHandle, slot), trackX, trackTop + 3.0f, 8.0f, 16.0f);
  // The active and inactive arrows share one place, so showing one instead of the other swaps them
  // without moving anything.
  PlaceFrameSprite(SlotHandle(kLeftArrowHandle, slot), x + 4.0f, barTop + 4.0f, 16.0f, 16.0f);
  PlaceFrameSprite(SlotHandle(kLeftArrowOffHandle, slot), x + 4.0f, barTop + 4.0f, 16.0f, 16.0f);
  PlaceFrameSprite(SlotHandle(kRightArrowHandle, slot), x + w - 20.0f, barTop + 4.0f, 16.0f, 16.0f);
  PlaceFrameSprite(SlotHandle(kRightArrowOffHandle, slot), x + w - 20.0f, barTop + 4.0f, 16.0f, 16.0f);
  PlaceFrameSprite(SlotHandle(kScrollUpHandle, slot), trackX - 4.0f, trackTop - 16.0f, 16.0f, 16.0f);
  PlaceFrameSprite(SlotHandle(kScrollDownHandle, slot), trackX - 4.0f, trackTop + trackLength, 16.0f, 16.0f);
}

// The final places of the nine panel pieces, kept in the window for the
// opening animation, and the sprites put there.
void PlacePanelFrame(UiWindow& window, int32_t slot) {
  NinePieces(window.width, window.height, window.pieceOffsets, window.pieceScales);
  for (int32_t k = 0; k < kPieceCount; ++k) {
    window.pieceSizes[k] = {kCornerPx, kCornerPx};
    const FramePieceOffset& at = window.pieceOffsets[k];
    PlaceFrameSprite(SlotHandle(kPanelPieceHandle + k, slot), static_cast<float>(window.x + at.x),
                     static_cast<float>(window.y + at.y), kCornerPx * window.pieceScales[k].sx,
                     kCornerPx * window.pieceScales[k].sy);
  }
}

}  // namespace

float ListRowTop(const UiWindow& window, int32_t row) {
  return static_cast<float>(window.y + kListTopPx + kListRowPx * row);
}

void PlaceFrameSprite(int32_t handle, float left, float top, float width, float height) {
  const float frameW = CUiContext::GetHandleWidth(kUiOwnLayer, handle);
  const float frameH = CUiContext::GetHandleHeight(kUiOwnLayer, handle);
  // Passes the rectangle's centre, so the sprite must be anchored at its centre.
  CUiContext::SetHandlePosition(kUiOwnLayer, handle, left + width / 2, top + height / 2);
  // A frame size of zero gives scale 1 instead of a division by zero; a 16 px frame over 64 px
  // gives 4.
  CUiContext::SetHandleScale(kUiOwnLayer, handle, frameW > 0 ? width / frameW : 1.0f,
                             frameH > 0 ? height / frameH : 1.0f);
}

void CUiContext::BuildWindowFrame(int32_t slot, int32_t layout) {
  UiWindow* window = UsedWindow(slot);
  if (!window) return;
  const int32_t glyphHeight = GetFontRenderer().GetGlyphHeight();
  switch (layout) {
    case kLayoutListFrame:
      CreateGroup(kListFrameTemplates, static_cast<int32_t>(std::size(kListFrameTemplates)), slot);
      CreateGroup(kCursorBarTemplates, static_cast<int32_t>(std::size(kCursorBarTemplates)), slot);
      CreateArrows(slot);
      SizeAndCentre(*window);
      // A height of 130 gives (130 - 30) / 20 = 5 rows, and the smallest frame of 48 px gives
      // none.
      window->rowsA = std::min((window->height - 2 * kListTopPx) / kListRowPx, kListRows);
      PlaceListFrame(*window, slot);
      break;
    case kLayoutPanel:
    case kLayoutPanelSpinner:
    case kLayoutPanelHints:
    case kLayoutPanelCursor: {
      CreateGroup(kPanelFrameTemplates, static_cast<int32_t>(std::size(kPanelFrameTemplates)), slot);
      if (layout == kLayoutPanelCursor) {
        CreateGroup(kCursorBarTemplates, static_cast<int32_t>(std::size(kCursorBarTemplates)), slot);
      }
      SizeAndCentre(*window);
      // Hints and the spinner take the last row.
      const bool lastRowTaken = layout == kLayoutPanelHints || layout == kLayoutPanelSpinner;
      // With a height of 200 and 16 px glyphs this is (200 - 33 - 16) / 20 = 7 rows, or 6 when the
      // last row is taken.
      window->rowsA = (window->height - kPanelTopPx - glyphHeight) / kListRowPx - (lastRowTaken ? 1 : 0);
      PlacePanelFrame(*window, slot);
      break;
    }
    case kLayoutScrollList:
      // The scroll list is this window's frame.
      window->rowsB = std::min(window->height / kScrollRowPx, kMaxScrollRows);
      break;
    default:
      // An unknown layout leaves window->layout as it was.
      return;
  }
  window->layout = layout;
}

// Checks only the slot's range, not whether the window is in use, so it also works for a record
// that is no longer used.
void CUiContext::RemoveWindowFrame(int32_t slot, int32_t layout) {
  if (slot < 0 || slot >= kWindowSlotCount) return;
  // The badge's handles carry no slot offset, so removing any slot's frame removes it;
  // DrawWindowFrame makes it again for a window that still shows one.
  RemovePercentBadge();
  switch (layout) {
    case kLayoutListFrame:
      RemoveGroup(kListFrameTemplates, static_cast<int32_t>(std::size(kListFrameTemplates)), slot);
      RemoveGroup(kCursorBarTemplates, static_cast<int32_t>(std::size(kCursorBarTemplates)), slot);
      RemoveArrows(slot);
      break;
    case kLayoutPanel:
    case kLayoutPanelSpinner:
    case kLayoutPanelHints:
    case kLayoutPanelCursor:
      RemoveGroup(kPanelFrameTemplates, static_cast<int32_t>(std::size(kPanelFrameTemplates)), slot);
      // Only kLayoutPanelCursor creates the cursor bar, so for the other three these handles may
      // have no sprite.
      RemoveGroup(kCursorBarTemplates, static_cast<int32_t>(std::size(kCursorBarTemplates)), slot);
      break;
    default:
      break;
  }
  // Marks are created while drawing and not from the templates, so the groups above do not cover
  // them.
  RemoveItemMarks(slot);
}

void CUiContext::RemoveItemMarks(int32_t slot) {
  if (slot < 0 || slot >= kWindowSlotCount) return;
  for (int32_t handle = kFirstMarkHandle; handle <= kLastMarkHandle; ++handle) {
    DeleteHandleSprite(kUiOwnLayer, SlotHandle(handle, slot));
  }
}

}  // namespace ui
