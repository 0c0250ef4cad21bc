/*
 * Shows a caption text over a bar of three sprites. SetText compares the old and new pointers to
 * decide whether the bar is built or removed, and the fade methods set up a fade for later steps.
 * Update advances that fade, which recomputes alpha and colours the bar, then prints the text with
 * the same alpha.
 */
#include "game/ui/CUiCaption.h"

#include <algorithm>
#include <cstring>

#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/SpriteRecord.h"
#include "game/ui/UiTextShade.h"

namespace ui {
namespace {

// Left cap, stretched middle, right cap: handles, frames and places on
// the UI's own layer, set slot 0.
constexpr int32_t kBarHandles[3] = {312, 313, 314};
constexpr int32_t kBarFrames[3] = {52, 53, 54};
constexpr float kBarX[3] = {0.0f, 30.0f, 44.0f};
constexpr float kBarY = 25.0f;
constexpr float kBarDepth = 0.53f;
constexpr float kTextStart = 30.0f;
constexpr int32_t kTextX = 36;
constexpr int32_t kTextY = 23;

}  // namespace

int32_t CaptionTextWidth(const char* text, int32_t glyphWidth) {
  if (text == nullptr) return 0;
  // Multiplying before halving keeps the half pixels of an odd glyph width: 3 bytes at width 15
  // give 45 / 2 = 22, not 3 x 7 = 21.
  return static_cast<int32_t>(std::strlen(text)) * glyphWidth / 2;
}

void CUiCaption::SetText(const char* newText) {
  if (text == nullptr && newText != nullptr) {
    BuildBar(newText);
    visible = 1;
    FadeIn();
  } else if (text != nullptr && newText == nullptr) {
    RemoveBar();
    visible = 0;
  }
  text = newText;
}

void CUiCaption::Clear() {
  text = nullptr;
  RemoveBar();
  param = 0;
}

void CUiCaption::FadeIn() {
  fadeState = kCaptionFadingIn;
  fadeStep = 0;
  fadeTime = 0.0f;
}

// The text and the bar sprites stay in place at alpha 0 afterwards; SetText with null or Clear
// takes them away.
void CUiCaption::FadeOut() {
  fadeState = kCaptionFadingOut;
  fadeStep = 0;
  fadeTime = 0.0f;
}

void CUiCaption::FinishFade() {
  if (!IsFading()) return;
  fadeStep = 255;
  // Step 255 selects the end branch, so alpha and the bar's colour are final before this returns.
  StepFade(0.0f);
}

void CUiCaption::Update(float dt) {
  if (visible) StepFade(dt);
  if (text == nullptr) return;
  const bool dimmed = CUiContext::IsDimmed() != 0;
  const float a = alpha / 255.0f;
  ScreenPrintSetScale(textScaleX, textScaleY);
  const float shadow = ShadowGrey(dimmed);
  ScreenPrintSetColor(shadow, shadow, shadow, a);
  ScreenPrintf(kTextX + 1, kTextY + 1, "%s", text);
  ScreenPrintSetScale(textScaleX, textScaleY);
  const float grey = TextGrey(dimmed);
  ScreenPrintSetColor(grey, grey, grey, a);
  ScreenPrintf(kTextX, kTextY, "%s", text);
  // Scale and colour outlast a print, so they go back to plain for whatever prints next.
  ScreenPrintSetScale(1.0f, 1.0f);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// The fade's steps: 0 starts, 1 runs until the time reaches its length,
// 255 draws the end and goes idle in the end state.
void CUiCaption::StepFade(float dt) {
  if (!IsFading()) return;
  const bool in = fadeState == kCaptionFadingIn;
  if (fadeStep == 255) {
    alpha = in ? 255.0f : 0.0f;
    fadeStep = -1;
    fadeTime = 0.0f;
    fadeState = in ? kCaptionShown : kCaptionGone;
  } else {
    if (fadeStep == 0) fadeStep = 1;
    fadeTime = std::min(fadeTime + dt, kCaptionFadeTime);
    const float fraction = fadeTime / kCaptionFadeTime;
    alpha = 255.0f * (in ? fraction : 1.0f - fraction);
    // Alpha is already final here, but the state goes idle only on the next call: fading in with
    // dt 0.2, alpha is about 154.5, then 255, and the third call sets kCaptionShown.
    if (fadeTime >= kCaptionFadeTime) fadeStep = 255;
  }
  ColourBar();
}

void CUiCaption::BuildBar(const char* forText) {
  const float width = static_cast<float>(CaptionTextWidth(forText, GetFontRenderer().GetGlyphWidth()));
  for (int32_t piece = 0; piece < 3; ++piece) {
    CUiContext::CreateHandleSprite(kUiOwnLayer, 0, kBarHandles[piece], kBarFrames[piece], kAnchorTopLeft, kBarX[piece],
                                   kBarY, kBarDepth);
    CUiContext::ShowHandleSprite(kUiOwnLayer, kBarHandles[piece], 1);
  }
  const float middleWidth = CUiContext::GetHandleWidth(kUiOwnLayer, kBarHandles[1]);
  // A missing sprite answers width 0, which must not become a divisor.
  if (middleWidth > 0.0f) {
    CUiContext::SetHandleScale(kUiOwnLayer, kBarHandles[1], width / middleWidth, 1.0f);
    // Shifting by half the growth keeps the left edge at 30 as the piece stretches about its
    // centre: text width 80 over a 16-pixel piece gives scale 5 and x 62, and the right cap goes
    // to 110.
    CUiContext::SetHandlePosition(kUiOwnLayer, kBarHandles[1], kTextStart + (width - middleWidth) / 2.0f, kBarY);
  }
  CUiContext::SetHandlePosition(kUiOwnLayer, kBarHandles[2], kTextStart + width, kBarY);
}

void CUiCaption::RemoveBar() {
  for (int32_t handle : kBarHandles) CUiContext::DeleteHandleSprite(kUiOwnLayer, handle);
}

void CUiCaption::ColourBar() const {
  const int32_t a = static_cast<int32_t>(alpha);
  for (int32_t handle : kBarHandles) CUiContext::SetHandleColor(kUiOwnLayer, handle, 255, 255, 255, a);
}

CUiCaption& GetCaptionText() {
  static CUiCaption caption;
  return caption;
}

}  // namespace ui
