#include "game/ui/CUiHelpLine.h"

#include <cstring>

#include "game/app/GameTextChars.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/UiTextShade.h"

namespace ui {
namespace {

// One piece of set slot 0 stretched across the screen.
constexpr int32_t kBarHandle = 96;
constexpr int32_t kBarFrame = 23;
constexpr float kBarDepth = 2.05f;
constexpr float kScreenWidth = 480.0f;
// The small glyphs: a one-byte character is half a cell wide.
constexpr int32_t kHalfGlyphWidth = 6;

bool IsIconEscape(const char* p) {
  return p[0] == '\\' && ((p[1] >= '0' && p[1] <= '9') || (p[1] >= 'a' && p[1] <= 'j'));
}

}  // namespace

int32_t TextBytesWithin(const char* text, int32_t width) {
  if (text == nullptr) return 0;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  int32_t bytes = 0;
  int32_t used = 0;
  while (bytes < length) {
    // As the font lays text out: an icon escape, a one-byte character, or
    // a double-byte one (a lead byte right before the end ends the text).
    const bool single = !IsIconEscape(text + bytes) && IsSingleByteChar(static_cast<uint8_t>(text[bytes]));
    const int32_t glyphBytes = single ? 1 : 2;
    if (bytes + glyphBytes > length) break;
    used += glyphBytes * kHalfGlyphWidth;
    if (used > width) break;
    bytes += glyphBytes;
  }
  return bytes;
}

int32_t HelpTextY(int32_t barY, int32_t barHeight, int32_t glyphHeight) { return barY + (barHeight - glyphHeight) / 2; }

void CUiHelpLine::SetText(const char* newText) {
  if (text == nullptr && newText != nullptr) {
    CUiContext::CreateHandleSprite(kUiOwnLayer, 0, kBarHandle, kBarFrame, kAnchorTopLeft, 0.0f,
                                   static_cast<float>(barY), kBarDepth);
    PlaceBar();
    CUiContext::ShowHandleSprite(kUiOwnLayer, kBarHandle, 1);
  } else if (text != nullptr && newText == nullptr) {
    CUiContext::DeleteHandleSprite(kUiOwnLayer, kBarHandle);
  }
  text = newText;
}

void CUiHelpLine::Clear() {
  text = nullptr;
  CUiContext::DeleteHandleSprite(kUiOwnLayer, kBarHandle);
  barY = 0;
  SetTextSpan(kDefaultTextX, 0);
}

// The sprite scales about its centre: stretched to the screen's width, its
// left edge lands at 0 when it sits at (480 - width) / 2.
void CUiHelpLine::PlaceBar() const {
  const float width = CUiContext::GetHandleWidth(kUiOwnLayer, kBarHandle);
  if (width <= 0.0f) return;
  CUiContext::SetHandleScale(kUiOwnLayer, kBarHandle, kScreenWidth / width, 1.0f);
  CUiContext::SetHandlePosition(kUiOwnLayer, kBarHandle, (kScreenWidth - width) / 2.0f, static_cast<float>(barY));
}

void CUiHelpLine::Update(float /*dt*/) {
  if (text == nullptr) return;
  const int32_t barHeight = static_cast<int32_t>(CUiContext::GetHandleHeight(kUiOwnLayer, kBarHandle));
  const float grey = TextGrey(CUiContext::IsDimmed() != 0);
  ScreenPrintSetColor(grey, grey, grey, 1.0f);
  const int32_t y = HelpTextY(barY, barHeight, GetFontRenderer().GetGlyphHeight());
  if (textRight > 0) {
    ScreenPrintf(textX, y, "%.*s", static_cast<int>(TextBytesWithin(text, textRight - textX)), text);
  } else {
    ScreenPrintf(textX, y, "%s", text);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

CUiHelpLine& GetHelpLine() {
  static CUiHelpLine line;
  return line;
}

}  // namespace ui
