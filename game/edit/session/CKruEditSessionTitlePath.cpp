// The title path: up to three labels on tabs at the top left of every edit
// screen, the last one marked and at full brightness.
#include <algorithm>
#include <cstring>

#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

// Sprites of the session's group: three tab pieces a label from 2 on, the
// marker of the last label and the counter's plate.
constexpr int32_t kFirstTabSprite = 2;
constexpr int32_t kLastTabSprite = 10;
constexpr int32_t kMarkerSprite = 11;
constexpr int32_t kCounterPlateSprite = 1;
constexpr int32_t kTabPieces = 3;

constexpr int32_t kGlyphSize = 1;
constexpr int32_t kBytePixels = 6;
// A label followed by another shows under its tab and the next one's left
// end, so its tab is this much narrower than its text.
constexpr int32_t kFollowedNarrowing = 20;
constexpr float kFirstLeftX = -4.0f;
// The middle piece's frame width: the middle is scaled to the label's
// width by it, about its centre.
constexpr int32_t kMiddleWidth = 10;
constexpr int32_t kLeftEndWidth = 20;
constexpr int32_t kLabelGap = 14;
constexpr int32_t kTextOffset = 24 + 2;
// A label followed by another starts on its left end.
constexpr int32_t kFollowedTextShift = 16;
constexpr int32_t kTextY = 3;
constexpr int32_t kMarkerOffset = 6;
constexpr int32_t kMarkerGrey = 200;
constexpr int32_t kMarkerAlpha = 250;
constexpr float kFaintAlpha = 0.5f;

}  // namespace

void CKruEditSession::DrawTitlePath(bool on) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kFirstTabSprite; id <= kLastTabSprite; ++id) sprites.SetVisible(kSpriteGroup, id, 0);
  sprites.SetVisible(kSpriteGroup, kMarkerSprite, 0);
  sprites.SetVisible(kSpriteGroup, kCounterPlateSprite, 0);
  ScreenPrintSetFontSize(kGlyphSize);

  int32_t width[kHelpLines] = {};
  int32_t count = 0;
  for (int32_t k = 0; k < kHelpLines; ++k) {
    width[k] = static_cast<int32_t>(strnlen(helpLines[k], kHelpLineBytes)) * kBytePixels;
    if (width[k] > 0) ++count;
  }
  const int32_t last = count - 1;
  for (int32_t k = 0; k < kHelpLines; ++k) {
    if (k != last) width[k] = std::max(0, width[k] - kFollowedNarrowing);
  }
  if (!on) return;

  sprites.SetPosition(kSpriteGroup, kFirstTabSprite, kFirstLeftX, 0.0f);
  sprites.SetColor(kSpriteGroup, kMarkerSprite, kMarkerGrey, kMarkerGrey, kMarkerGrey, kMarkerAlpha);
  if (helpCounterMode != kCounterNone) sprites.SetVisible(kSpriteGroup, kCounterPlateSprite, 1);

  float leftX[kHelpLines] = {kFirstLeftX, 0.0f, 0.0f};
  float runningX = 0.0f;
  for (int32_t k = 0; k < kHelpLines; ++k) {
    if (helpLines[k][0] == '\0') continue;
    const int32_t left = kFirstTabSprite + kTabPieces * k;
    const float half = static_cast<float>(width[k]) / 2.0f;
    const float middleShift = static_cast<float>(kMiddleWidth) / 2.0f;
    // Label 0's left end keeps its own place; the others follow the
    // previous label.
    const float start = k == 0 ? kFirstLeftX : runningX;
    const float middleX = start + kLeftEndWidth + half - middleShift;
    const float rightX = start + kLeftEndWidth + static_cast<float>(width[k]);
    if (k > 0) sprites.SetPosition(kSpriteGroup, left, start, 0.0f);
    sprites.SetPosition(kSpriteGroup, left + 1, middleX, 0.0f);
    sprites.SetPosition(kSpriteGroup, left + 2, rightX, 0.0f);
    sprites.SetScaleXY(kSpriteGroup, left + 1, static_cast<float>(width[k]) / kMiddleWidth, 1.0f);
    for (int32_t piece = 0; piece < kTabPieces; ++piece) sprites.SetVisible(kSpriteGroup, left + piece, 1);
    leftX[k] = start;
    runningX = rightX + kLabelGap;
  }

  // Printed from the last label back; the first printed is the bright one.
  bool first = true;
  for (int32_t k = kHelpLines - 1; k >= 0; --k) {
    if (helpLines[k][0] == '\0') continue;
    const float alpha = first && ui::CUiContext::IsDimmed() == 0 ? 1.0f : kFaintAlpha;
    first = false;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
    const int32_t x = static_cast<int32_t>(leftX[k]) + kTextOffset - (k == last ? 0 : kFollowedTextShift);
    ScreenPrintf(x, kTextY, "%.*s", kHelpLineBytes, helpLines[k]);
  }
  if (last >= 0) { sprites.SetPosition(kSpriteGroup, kMarkerSprite, leftX[last] + kMarkerOffset, 0.0f); }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
