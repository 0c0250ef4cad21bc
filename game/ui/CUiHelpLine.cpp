#include "game/ui/CUiHelpLine.h"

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
constexpr int32_t kTextX = 90;

}  // namespace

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
  ScreenPrintf(kTextX, HelpTextY(barY, barHeight, GetFontRenderer().GetGlyphHeight()), "%s", text);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

CUiHelpLine& GetHelpLine() {
  static CUiHelpLine line;
  return line;
}

}  // namespace ui
