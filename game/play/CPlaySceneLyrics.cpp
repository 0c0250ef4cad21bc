// The play scene's text overlay: the song title near the top left and the
// current lyric line near the bottom, queued on the screen print each frame.
#include <cstring>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeTable.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"

namespace play {

namespace {

struct Rgb {
  float r, g, b;
};
// The lyric colour by colour index.
constexpr Rgb kLyricColours[] = {
    {1.0f, 1.0f, 1.0f},     {1.0f, 0.847f, 0.114f}, {1.0f, 0.114f, 0.29f}, {0.0f, 0.773f, 0.165f},
    {0.114f, 0.482f, 1.0f}, {1.0f, 0.396f, 0.098f}, {1.0f, 0.184f, 0.78f},
};
static_assert(std::size(kLyricColours) == 7, "colour rows 0 to 6");

// Text drawn while a window dims the screen.
constexpr float kDimmedGrey = 0.3f;
// The scene's intro state once the HUD is in.
constexpr int32_t kHudShown = 3;
constexpr int32_t kSmallFont = 0;
constexpr int32_t kNormalFont = 1;
// The small font's advance per byte.
constexpr int32_t kSmallAdvance = 8;

// The line centred in the small font at y.
void PrintCentredSmall(const char* text, int32_t y) {
  const int32_t length = static_cast<int32_t>(strnlen(text, kLyricBytes));
  ScreenPrintSetFontSize(kSmallFont);
  ScreenPrintf((480 - kSmallAdvance * length) / 2, y, "%s", text);
  ScreenPrintSetFontSize(kNormalFont);
}

}  // namespace

void CPlayScene::DrawSongTitle() {
  ScreenPrintSetScale(1.0f, 1.0f);
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 0.5f * titleAlpha_);
  ScreenPrintf(22, 3, "%s", songText_);
  const float level = ui::CUiContext::IsDimmed() ? kDimmedGrey : 1.0f;
  ScreenPrintSetColor(level, level, level, titleAlpha_);
  ScreenPrintf(21, 2, "%s", songText_);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CPlayScene::UpdateLyrics(float /*frameTime*/) {
  if (hudIntroState_ == kHudShown) DrawSongTitle();
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  if (playType == kPlayDemo) return;
  if (playType <= kPlayDemo && game.GetColoredBackground() && game.GetBackgroundOption() == 0) return;
  ScreenPrintSetScale(1.0f, 1.0f);
  if (!lyricShown_) return;
  // A colour index outside the table (the player's start value 7 before an
  // edit line chose one) shows white.
  Rgb colour = {kDimmedGrey, kDimmedGrey, kDimmedGrey};
  if (!ui::CUiContext::IsDimmed()) {
    const bool known = lyricColour_ >= 0 && lyricColour_ < static_cast<int32_t>(std::size(kLyricColours));
    colour = kLyricColours[known ? lyricColour_ : 0];
  }
  if (!IsViewingPlay(playType) && GetEditCornerMarkerFlag() != 0) {
    if (playType != kPlayEditToEnd) {
      ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 0.75f);
      ScreenPrintf(83, 254, "%s", lyric_);
    }
    ScreenPrintSetColor(colour.r, colour.g, colour.b, 1.0f);
    if (playType == kPlayEditToEnd) {
      PrintCentredSmall(lyric_, 236);
    } else {
      ScreenPrintf(82, 253, "%s", lyric_);
    }
  } else {
    ScreenPrintSetColor(colour.r, colour.g, colour.b, 1.0f);
    PrintCentredSmall(lyric_, 240);
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace play
