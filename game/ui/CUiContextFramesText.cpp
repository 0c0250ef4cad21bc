// The list text of a window, queued on the screen print queue each frame:
// the title and visible rows of a list window, the rows of a panel window
// (faded in and out with its frame, and only where the frame is while it
// grows or shrinks). Colours are back at 1.0 afterwards.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextContent.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiTextShade.h"
#include "game/ui/UiWindowListMenu.h"
#include "game/ui/UiWindowStates.h"

namespace ui {
namespace {

// Panel frames grow over D(0.4): half across, half down.
constexpr float kPanelSeconds = 0.4f;

void Print(int32_t x, int32_t y, const char* text, float grey, float alpha) {
  ScreenPrintSetColor(grey, grey, grey, alpha);
  ScreenPrintf(x, y, "%s", text);
}

// The text, with its shadow at (+1, +1) first when asked.
void PrintShaded(int32_t x, int32_t y, const char* text, bool shadow, float alpha) {
  const bool dimmed = CUiContext::IsDimmed() != 0;
  if (shadow) Print(x + 1, y + 1, text, ShadowGrey(dimmed), alpha);
  Print(x, y, text, TextGrey(dimmed), alpha);
}

void DrawListText(const UiWindow& window, const CUiListMenu& list) {
  const int32_t glyphHeight = GetFontRenderer().GetGlyphHeight();
  const int32_t left = window.x + kListTextPx;
  if (list.title) {
    const int32_t x = AlignTextX(list.title, 1, left, window.x + window.width - kListTextPx);
    PrintShaded(x, window.y - kTitleBarPx + kTitleTextPx, list.title, true, 1.0f);
  }
  const int32_t right = window.x + window.width - kRowRightPx - kRowLeftPx;
  const int32_t rows = std::clamp(window.rowsA, 0, kListRows);
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t item = list.topRow + row;
    const UiListItem* entry = item < list.count ? list.GetItem(item) : nullptr;
    if (!entry || !entry->text) continue;
    const int32_t y = static_cast<int32_t>(ListRowTop(window, row)) + (kListRowPx - glyphHeight) / 2;
    const bool shadow = item == list.selected && list.cursorVisible;
    PrintShaded(AlignTextX(entry->text, list.textAlign, left, right), y, entry->text, shadow, 1.0f);
  }
}

// The screen rows a panel's text may use: while the frame grows or shrinks,
// the rows it covers at that moment, so that no line shows outside it.
FrameSpan PanelTextSpan(const UiWindow& window) {
  if (window.state != kWindowOpening && window.state != kWindowClosing) {
    return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  }
  const GrowPhases phases = GrowPhasesOf(window.width, window.height, kGrowFactor);
  const float t = window.state == kWindowOpening ? window.animTime : phases.t1 + phases.t2 - window.animTime;
  return PanelFrameSpan(window, t, phases.t1, phases.t2);
}

void DrawPanelText(const UiWindow& window, const CUiListMenu& list) {
  const float fade = PanelTextFade(window);
  if (fade <= 0.0f) return;
  const int32_t left = window.x + kPanelTextX, right = window.x + window.width - kPanelTextX;
  const FrameSpan span = PanelTextSpan(window);
  const int32_t glyphHeight = GetFontRenderer().GetGlyphHeight();
  // A row wider than the text area is cut to it, half a glyph a byte as the
  // rows are aligned.
  const int32_t byteWidth = GetFontRenderer().GetGlyphWidth() / 2;
  const int32_t fit = byteWidth > 0 ? std::max(right - left, 0) / byteWidth : 0;
  for (int32_t row = 0; row < window.rowsA && row < list.count; ++row) {
    const UiListItem* entry = list.GetItem(row);
    if (!entry || !entry->text) continue;
    const int32_t y = window.y + kPanelTextY + kListRowPx * row;
    if (static_cast<float>(y) < span.top || static_cast<float>(y + glyphHeight) > span.bottom) continue;
    char text[kScreenPrintTextSize];
    std::snprintf(text, sizeof text, "%s", entry->text);
    CutGameText(text, fit);
    const int32_t x = AlignTextX(text, list.textAlign, left, right);
    if (window.type == kWindowPanelCursor && row == list.selected && list.cursorVisible) {
      Print(x + 1, y + 1, text, ShadowGrey(false), fade);
    }
    Print(x, y, text, TextGrey(false), fade);
  }
}

}  // namespace

int32_t AlignTextX(const char* text, int32_t mode, int32_t left, int32_t right) {
  const int32_t length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
  const int32_t free = right - left - length * GetFontRenderer().GetGlyphWidth() / 2;
  switch (mode) {
    case 0:
      return left;
    case 1:
      return left + free / 2;
    case 2:
      return left + free;
    default:
      return 0;
  }
}

float PanelTextFade(const UiWindow& window) {
  const float across = kPanelSeconds / 2 * static_cast<float>(window.width) / 300.0f;
  const float down = kPanelSeconds / 2 * static_cast<float>(window.height) / 180.0f;
  float t = 0.0f;
  switch (window.state) {
    case kWindowOpen:
      return 1.0f;
    case kWindowOpening:
      t = window.animTime;
      break;
    case kWindowClosing:
      t = across + down - window.animTime;
      break;
    default:
      return 0.0f;
  }
  return std::min(PhaseFraction(t, across, down), 1.0f);
}

void CUiContext::DrawWindowText(int32_t slot) {
  const UiWindow* window = GetWindowSlot(slot);
  if (!window || !window->used || !window->columns || window->column < 0 || window->column >= window->columnCount) {
    return;
  }
  const CUiListMenu* list = window->columns[window->column];
  if (!list) return;
  switch (window->type) {
    case kWindowList:
      DrawListText(*window, *list);
      break;
    case kWindowPanel:
    case kWindowPanelHints:
    case kWindowPanelCursor:
    case kWindowPanelSpinner:
      DrawPanelText(*window, *list);
      break;
    default:
      // The scroll list queues its own rows.
      return;
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace ui
