// The scroll list's wheel, rebuilt each frame for the focused type-6
// window's current column: row icons fading out of the band, the plates
// and selection bar, the end arrows, item marks, state indicators and the
// row texts; and the smooth scroll of that column towards its selection.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextContent.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/CUiScrollListSprites.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/UiTextShade.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// These two slots must match the ones Load fills in CUiScrollList.cpp.
constexpr int32_t kRowIconSlot = 4;
constexpr int32_t kHighlightIconSlot = 5;
constexpr int32_t kMarkSlot = 0;
constexpr int32_t kIndicatorSlot = 1;
constexpr int32_t kIndicatorFrame = 12;
constexpr float kIconX = 10.0f;
constexpr float kHighlightX = 2.0f;
constexpr float kIconDepth = 0.53f;
constexpr float kHighlightDepth = 0.529f;
constexpr float kMarkX = 45.0f;
constexpr float kMarkDepth = 0.5f;
constexpr float kIndicatorLeftX = 149.0f;
constexpr float kIndicatorRightX = 183.0f;
constexpr float kIndicatorDepth = 0.53f;
constexpr float kPlateX = 34.0f;
constexpr float kSelectedPlateX = 37.0f;
constexpr float kSelectionBarX = 2.0f;
constexpr int32_t kTextX = 46;
constexpr int32_t kTextTop = 43;

// A top-left anchored sprite with its picture's vertical centre on y.
void CentreOnRow(int32_t layer, int32_t handle, float x, float y) {
  // The height is read from the sprite, so it must already exist. A picture 20 high for y 91 gets
  // its top at 81.
  CUiContext::SetHandlePosition(layer, handle, x, y - CUiContext::GetHandleHeight(layer, handle) / 2.0f);
}

void ShowOpaque(int32_t layer, int32_t handle, int32_t alpha = 255) {
  CUiContext::SetHandleColor(layer, handle, 255, 255, 255, alpha);
  CUiContext::ShowHandleSprite(layer, handle, 1);
}

// Created at y first and moved afterwards, because the height is known only once the sprite is
// there.
void CreateOnRow(int32_t layer, int32_t slot, int32_t handle, int32_t frame, float x, float y, float depth) {
  CUiContext::CreateHandleSprite(layer, slot, handle, frame, kAnchorTopLeft, x, y, depth);
  CentreOnRow(layer, handle, x, y);
}

// Stretches a piece to `width` pixels, keeping its left edge at x.
void StretchFrom(int32_t handle, float x, float y, float width) {
  const float frameW = CUiContext::GetHandleWidth(kUiOwnLayer, handle);
  // Avoids a division by zero; the piece then stays hidden.
  if (frameW <= 0.0f) return;
  CUiContext::SetHandleScale(kUiOwnLayer, handle, width / frameW, 1.0f);
  // The widening spreads to both sides, so x moves by half of it: a 84 pixel frame stretched to
  // 100 shifts by 8.
  CentreOnRow(kUiOwnLayer, handle, x + (width - frameW) / 2.0f, y);
  ShowOpaque(kUiOwnLayer, handle);
}

void SetArrowFrame(int32_t handle, int32_t frame) {
  // A negative id means there is no sprite whose frame could be set.
  const int32_t id = CUiContext::MapHandle(handle, kUiOwnLayer);
  if (id >= 0) GetSpriteManager().SetFrame(kUiOwnLayer, id, 0, frame);
  ShowOpaque(kUiOwnLayer, handle);
}

// Counts bytes, not characters, so multi-byte text gets a wider plate. Null counts as empty.
int32_t TextBytes(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

// Gives null unless the focused window is in use, is a scroll list and has a valid current column;
// outWindow is written only on success.
CUiListMenu* FocusedScrollList(UiWindow** outWindow) {
  UiWindow* window = CUiContext::GetWindowSlot(CUiContext::GetFocusedSlot());
  if (window == nullptr || !window->used || window->type != kWindowScrollList) return nullptr;
  if (window->columns == nullptr || window->column < 0 || window->column >= window->columnCount) return nullptr;
  *outWindow = window;
  return window->columns[window->column];
}

}  // namespace

void CUiScrollList::Update(float dt) {
  // Every state's own step is empty.
  const UiWindow* focused = CUiContext::GetWindowSlot(CUiContext::GetFocusedSlot());
  if (focused == nullptr || focused->state == kWindowOpen) Draw(dt);
}

void CUiScrollList::Draw(float dt) {
  if (!loaded) return;
  UiWindow* window = nullptr;
  CUiListMenu* list = FocusedScrollList(&window);
  if (list == nullptr) return;
  // Clears the last frame's wheel, so rows that scrolled off vanish; whatever is still needed is
  // created or shown again below.
  RemoveWheelSprites();

  const int32_t pitch = RowPitch(rowGap);
  // The offset moves only while the window is open; in other states the wheel is drawn where it
  // stood.
  if (window->state == kWindowOpen) list->scrollPx = SmoothScrollStep(list->scrollPx, list->selected, pitch, dt);
  const float scroll = list->scrollPx;
  const int32_t count = list->count;
  const int32_t sel = list->selected;
  selected = sel;

  // Row icons, and the selected row's highlight icon.
  for (int32_t item = 0; item < std::min(count, kScrollListIcons); ++item) {
    const int32_t icon = rowIcons[item];
    // Skips rows without an icon and keeps the index within the templates RowIconFrame maps.
    if (icon < 0 || icon >= kRowIconTemplates) continue;
    const float y = WheelItemY(item, pitch, scroll);
    const int32_t alpha = WheelAlpha(y);
    if (alpha <= 0) continue;
    CreateOnRow(kScrollListLayer, kRowIconSlot, item, RowIconFrame(icon), kIconX, y, kIconDepth);
    ShowOpaque(kScrollListLayer, item, alpha);
    // A selected row without an icon has been skipped above, so it gets no highlight either.
    if (item != sel) continue;
    const int32_t highlight = HighlightOfIcon(icon);
    // Icon 30 gives highlight 5 and handle 308. These handles start above the row icons' 0 to 191,
    // and the selection bar's 308 is no clash because it is on another layer.
    const int32_t handle = kFirstHighlightHandle + highlight;
    CreateOnRow(kScrollListLayer, kHighlightIconSlot, handle, highlight, kHighlightX, y, kHighlightDepth);
    ShowOpaque(kScrollListLayer, handle);
  }

  // Plates of the rows around the selection, the selected one's own plate.
  for (int32_t item = sel - 1, plate = 0; item <= sel + 3 && plate < kPlateRows; ++item) {
    // The plate index grows only for rows drawn, so pieces are used without gaps. With selection 5
    // of 20, items 4, 6, 7 and 8 take plates 0 to 3.
    if (item == sel || item < 0 || item >= count) continue;
    const UiListItem* entry = list->GetItem(item);
    // That is 5.25 pixels a byte: up to 16 bytes keep the minimum of 84, and 20 bytes give 105.
    const float width = std::max(84.0f, static_cast<float>(TextBytes(entry ? entry->text : nullptr) * 84) / 16.0f);
    const float y = WheelItemY(item, pitch, scroll);
    StretchFrom(kPlateLeftHandle + plate, kPlateX, y, width);
    CentreOnRow(kUiOwnLayer, kPlateRightHandle + plate, kPlateX + width, y);
    ShowOpaque(kUiOwnLayer, kPlateRightHandle + plate);
    ++plate;
  }
  if (sel >= 0 && sel < count) {
    const UiListItem* entry = list->GetItem(sel);
    // The selected plate allows 6.25 pixels a byte: 16 bytes fit the minimum of 100, and 20 bytes
    // give 125.
    const float width = std::max(100.0f, static_cast<float>(TextBytes(entry ? entry->text : nullptr) * 25) / 4.0f);
    const float y = WheelItemY(sel, pitch, scroll);
    const float capW = CUiContext::GetHandleWidth(kUiOwnLayer, kSelectedPlateHandles[0]);
    CentreOnRow(kUiOwnLayer, kSelectedPlateHandles[0], kSelectedPlateX, y);
    ShowOpaque(kUiOwnLayer, kSelectedPlateHandles[0]);
    // The middle fills what the caps leave. With width 100 and caps of 10 it runs 80 pixels from x
    // 47, and the right cap starts at 127. The lower bound keeps the stretch from turning
    // negative.
    StretchFrom(kSelectedPlateHandles[1], kSelectedPlateX + capW, y, std::max(0.0f, width - 2.0f * capW));
    CentreOnRow(kUiOwnLayer, kSelectedPlateHandles[2], kSelectedPlateX + width - capW, y);
    ShowOpaque(kUiOwnLayer, kSelectedPlateHandles[2]);
  }

  // The selection bar blinks on its own clock.
  blinkTime = AdvanceBlink(blinkTime, dt);
  for (int32_t handle : kSelectionBarHandles) {
    if (CUiContext::FindHandleSprite(kUiOwnLayer, handle) < 0) continue;
    // Only x is set; the y from the creation is read back and kept.
    CUiContext::SetHandlePosition(kUiOwnLayer, handle, kSelectionBarX, CUiContext::GetHandleY(kUiOwnLayer, handle));
    ShowOpaque(kUiOwnLayer, handle);
  }

  // With one item or none, both arrows take the end form.
  SetArrowFrame(kTopArrowHandle, sel <= 0 ? kArrowEndFrame : kArrowUpFrame);
  SetArrowFrame(kBottomArrowHandle, sel >= count - 1 ? kArrowEndFrame : kArrowDownFrame);

  // Marks, indicators and texts of the items on visible rows.
  const bool dimmed = CUiContext::IsDimmed() != 0;
  // Relies on the order of the window states: whatever lies between opening and closing counts as
  // showing text.
  const bool withText = window->state >= kWindowOpening && window->state <= kWindowClosing;
  const int32_t glyphHeight = GetFontRenderer().GetGlyphHeight();
  // The pixels scrolled into the current row, which the text position below needs because it
  // starts from the row rather than the item.
  const float within = std::fmod(scroll, static_cast<float>(pitch));
  for (int32_t item = 0; item < count; ++item) {
    // Items are one pitch apart, so no two share a row, and the row can pick the mark and
    // indicator handles.
    const int32_t row = WheelVisibleRow(item, pitch, scroll);
    if (row < 0) continue;
    const float rowY = WheelItemY(item, pitch, scroll);
    int32_t markHandle = 0, markFrame = 0;
    // The handle has to be one of the nine from kWheelMarkBase on, as RemoveWheelSprites deletes
    // no other marks.
    if (list->GetItemMark(item, row, &markHandle, &markFrame) == 1) {
      CreateOnRow(kUiOwnLayer, kMarkSlot, markHandle, markFrame, kMarkX, rowY, kMarkDepth);
      ShowOpaque(kUiOwnLayer, markHandle);
    }
    const uint8_t state = list->GetItemState(item);
    if (state != 0) {
      const IndicatorBanks banks = IndicatorBanksOf(state, item == sel);
      CreateOnRow(kUiOwnLayer, kIndicatorSlot, banks.left + row, kIndicatorFrame, kIndicatorLeftX, rowY,
                  kIndicatorDepth);
      // Both parts use the same frame; the left one is turned by 180 to face the other way.
      CUiContext::SetHandleRotation(kUiOwnLayer, banks.left + row, 180.0f);
      ShowOpaque(kUiOwnLayer, banks.left + row);
      CreateOnRow(kUiOwnLayer, kIndicatorSlot, banks.right + row, kIndicatorFrame, kIndicatorRightX, rowY,
                  kIndicatorDepth);
      ShowOpaque(kUiOwnLayer, banks.right + row);
    }
    const UiListItem* entry = list->GetItem(item);
    if (!withText || entry == nullptr || entry->text == nullptr) continue;
    // Agrees with the sprites' WheelItemY: for item 0 at pitch 24 and scroll 30 the row is 1 and
    // within is 6, so 24 + 43 - 6 = 61, the same as 91 - 30. Half the glyph height then centres
    // the text.
    const int32_t y = row * pitch + kTextTop - static_cast<int32_t>(within) - glyphHeight / 2;
    if (item == sel) {
      // The shadow is printed first, so the text, one pixel up and left, lies over it.
      const float shadow = ShadowGrey(dimmed);
      ScreenPrintSetColor(shadow, shadow, shadow, 1.0f);
      ScreenPrintf(kTextX, y, "%s", entry->text);
      const float grey = TextGrey(dimmed);
      ScreenPrintSetColor(grey, grey, grey, 1.0f);
      ScreenPrintf(kTextX - 1, y - 1, "%s", entry->text);
    } else {
      const float grey = TextGrey(dimmed);
      ScreenPrintSetColor(grey, grey, grey, 1.0f);
      ScreenPrintf(kTextX, y, "%s", entry->text);
    }
  }
  // The print colour outlasts this call, so it is put back to white for later text.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace ui
