// The title path: up to three labels on tabs at the top left of every edit
// screen, the last one marked and at full brightness.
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
// The middle piece's frame width: the middle is scaled to the label's
// width by it, about its centre.
constexpr int32_t kMiddleWidth = 10;
constexpr int32_t kLeftEndWidth = 20;
constexpr int32_t kTextY = 3;
constexpr int32_t kMarkerOffset = 6;
constexpr int32_t kMarkerGrey = 200;
constexpr int32_t kMarkerAlpha = 250;
constexpr float kFaintAlpha = 0.5f;

}  // namespace

edit::TitlePathLayout CKruEditSession::LayOutTitlePath() const {
  const char* const labels[kHelpLines] = {helpLines[0], helpLines[1], helpLines[2]};
  return edit::LayOutTitlePath(labels, kHelpLineBytes);
}

void CKruEditSession::DrawTitlePath(bool on) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kFirstTabSprite; id <= kLastTabSprite; ++id) sprites.SetVisible(kSpriteGroup, id, 0);
  sprites.SetVisible(kSpriteGroup, kMarkerSprite, 0);
  sprites.SetVisible(kSpriteGroup, kCounterPlateSprite, 0);
  ScreenPrintSetFontSize(kGlyphSize);
  if (!on) return;

  const edit::TitlePathLayout path = LayOutTitlePath();
  sprites.SetPosition(kSpriteGroup, kFirstTabSprite, path.leftX[0], 0.0f);
  sprites.SetColor(kSpriteGroup, kMarkerSprite, kMarkerGrey, kMarkerGrey, kMarkerGrey, kMarkerAlpha);
  if (helpCounterMode != kCounterNone) sprites.SetVisible(kSpriteGroup, kCounterPlateSprite, 1);

  for (int32_t k = 0; k < kHelpLines; ++k) {
    if (helpLines[k][0] == '\0') continue;
    const int32_t left = kFirstTabSprite + kTabPieces * k;
    const float width = static_cast<float>(path.width[k]);
    const float middleX = path.leftX[k] + kLeftEndWidth + width / 2.0f - static_cast<float>(kMiddleWidth) / 2.0f;
    if (k > 0) sprites.SetPosition(kSpriteGroup, left, path.leftX[k], 0.0f);
    sprites.SetPosition(kSpriteGroup, left + 1, middleX, 0.0f);
    sprites.SetPosition(kSpriteGroup, left + 2, path.rightX[k], 0.0f);
    sprites.SetScaleXY(kSpriteGroup, left + 1, width / kMiddleWidth, 1.0f);
    for (int32_t piece = 0; piece < kTabPieces; ++piece) sprites.SetVisible(kSpriteGroup, left + piece, 1);
  }

  // Printed from the last label back; the first printed is the bright one.
  bool first = true;
  for (int32_t k = kHelpLines - 1; k >= 0; --k) {
    if (helpLines[k][0] == '\0') continue;
    const float alpha = first && ui::CUiContext::IsDimmed() == 0 ? 1.0f : kFaintAlpha;
    first = false;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
    ScreenPrintf(path.textX[k], kTextY, "%.*s", kHelpLineBytes, helpLines[k]);
  }
  if (path.last >= 0) { sprites.SetPosition(kSpriteGroup, kMarkerSprite, path.leftX[path.last] + kMarkerOffset, 0.0f); }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
