/*
 * Shows a hub panel through the shared hub sprites of group 2 and one picture sprite of group 3,
 * and prints text lines with it. Load fetches the picture sets over repeated calls, SetImage makes
 * the picture sprite from them, and Show and Select choose what is visible. StartFade sets the
 * timer that UpdateFade advances; the resulting fadeFraction is the alpha of the sprites there and
 * of the lines in DrawTexts.
 */
#include "game/hub/core/CThumbnail.h"

#include <cstring>

#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {

namespace {

constexpr int32_t kAnchorCentre = 1;
constexpr float kPictureDepth = 0.003f;
// The picture's place by frame style.
constexpr float kPictureX[2] = {312.0f, 344.0f};
constexpr float kPictureY = 59.0f;
// The selection's grow.
constexpr float kSelectScale = 0.7f;
constexpr float kSelectTime = 0.2f;
// The flash of the badge and of the selected selector mark.
constexpr int32_t kFlashAlpha = 64;
constexpr float kFlashTime = 0.6f;
// The text block: centred on this x, below this y, in this height.
constexpr int32_t kTextCentreX = 375;
constexpr int32_t kTextTop = 148;
constexpr int32_t kTextBlock = 60;
// The selector: mark x by count, one row.
constexpr int32_t kSelectorMarks = 4;
constexpr int32_t kSelectorX[kSelectorMarks][kSelectorMarks] = {
    {351, -1, -1, -1}, {330, 373, -1, -1}, {308, 351, 394, -1}, {287, 330, 373, 416}};
constexpr float kSelectorY = 215.0f;
// The four sprites of a mark.
constexpr int32_t kMarkBase = 0;
constexpr int32_t kMarkHighlight = 1;
constexpr int32_t kMarkFlash = 2;
constexpr int32_t kMarkTop = 3;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

int32_t HighlightSprite(uint8_t style) { return style == 1 ? kSpriteHighlight1 : kSpriteHighlight0; }
int32_t FrameSprite(uint8_t style) { return style == 1 ? kSpriteFrame1 : kSpriteFrame0; }

}  // namespace

// Spreads `spacing` lines with equal gaps above, between and below; the step is (60 + height) /
// (spacing + 1), so spacing must not be -1. With spacing 2 and an 18 by 18 glyph the step is 78 /
// 3 = 26: the lines start at y 156 and 182 with gaps of 8, and a 10-byte line starts at x 375 - 45
// = 330.
TextLinePlace PlaceTextLine(int32_t index, int32_t length, int32_t spacing, int32_t glyphWidth, int32_t glyphHeight) {
  const float h = static_cast<float>(glyphHeight);
  const float parts = static_cast<float>(spacing + 1);
  const float step = static_cast<float>(kTextBlock) / parts + h / parts;
  // Half a glyph a byte: a double-byte character takes a whole glyph.
  return {
      kTextCentreX - static_cast<int32_t>(static_cast<float>(length) * (static_cast<float>(glyphWidth) * 0.5f) / 2.0f),
      static_cast<int32_t>(step * static_cast<float>(index)) +
          static_cast<int32_t>(step + static_cast<float>(kTextTop) - h)};
}

void LayoutTextLines(ThumbnailText* lines, int32_t lineCount, int32_t spacing, int32_t glyphWidth,
                     int32_t glyphHeight) {
  const int32_t count = lineCount < CThumbnail::kTextLines ? lineCount : CThumbnail::kTextLines;
  for (int32_t i = 0; i < count; ++i) {
    ThumbnailText& line = lines[i];
    // An empty slot still uses up its index, so the lines after it do not move up.
    if (line.text == nullptr) continue;
    const TextLinePlace place =
        PlaceTextLine(i, static_cast<int32_t>(std::strlen(line.text)), spacing, glyphWidth, glyphHeight);
    line.x = place.x;
    line.y = place.y;
  }
}

int32_t SelectorMarkX(int32_t index, int32_t count) {
  if (count < 1 || count > kSelectorMarks || index < 0 || index >= count) return -1;
  // Row count - 1 holds the places for that many marks: index 1 of 3 gives 351.
  return kSelectorX[count - 1][index];
}

CThumbnail::CThumbnail(int32_t pictures, uint8_t style) : pictureCount(pictures), frameStyle(style) { Clear(); }

// A derived part is already destroyed here, so a virtual call could not reach its Unload; the base
// one is named outright. The sprite manager must still exist.
CThumbnail::~CThumbnail() { CThumbnail::Unload(); }

bool CThumbnail::Load() {
  while (loadIndex < pictureCount) {
    // A 0 ends this call with loadIndex kept, so the next call resumes at the same picture instead
    // of starting over.
    if (Sprites().LoadSpriteSet(kPictureGroup, loadIndex, GetSetNumber(loadIndex)) == 0) return false;
    ++loadIndex;
  }
  loadIndex = 0;
  return true;
}

void CThumbnail::Unload() {
  Sprites().DeleteSprite(kPictureGroup, kPictureSprite);
  for (int32_t slot = 0; slot < pictureCount; ++slot) Sprites().FreeSpriteSet(kPictureGroup, slot);
  Clear();
}

void CThumbnail::Show(bool on) {
  ui::CSpriteManager& sprites = Sprites();
  sprites.SetVisible(kHubSpriteGroup, kSpritePicturePanel, on);
  // Both frames go off first, as a panel of the other style may have left its own on.
  sprites.SetVisible(kHubSpriteGroup, kSpriteFrame0, 0);
  sprites.SetVisible(kHubSpriteGroup, kSpriteFrame1, 0);
  sprites.SetVisible(kHubSpriteGroup, FrameSprite(frameStyle), on);
  Select(on, false);
}

void CThumbnail::Select(bool on, bool animate) {
  ui::CSpriteManager& sprites = Sprites();
  sprites.SetVisible(kHubSpriteGroup, kSpriteHighlight0, 0);
  sprites.SetVisible(kHubSpriteGroup, kSpriteHighlight1, 0);
  sprites.SetVisible(kPictureGroup, kPictureSprite, 0);
  if (!on) {
    sprites.SetScale(kHubSpriteGroup, kSpriteHighlight0, 1.0f);
    sprites.SetScale(kHubSpriteGroup, kSpriteHighlight1, 1.0f);
    sprites.SetScale(kPictureGroup, kPictureSprite, 1.0f);
    return;
  }
  const int32_t group = imageShown ? kPictureGroup : kHubSpriteGroup;
  const int32_t id = imageShown ? kPictureSprite : HighlightSprite(frameStyle);
  sprites.SetVisible(group, id, 1);
  if (!animate) {
    sprites.SetScale(group, id, 1.0f);
    return;
  }
  // The scale is set first so that the tween has 0.7 to start from.
  sprites.SetScale(group, id, kSelectScale);
  sprites.SetScaleTween(group, id, kSelectTime, 1.0f);
}

void CThumbnail::ShowBadge(bool on) {
  ui::CSpriteManager& sprites = Sprites();
  for (int32_t part = kMarkBase; part <= kMarkTop; ++part) sprites.SetVisible(kHubSpriteGroup, kSpriteBadge + part, on);
  const int32_t flash = kSpriteBadge + kMarkFlash;
  if (!on) {
    sprites.SetColorPingPong(kHubSpriteGroup, flash, 0);
    return;
  }
  // Full alpha first, so that the tween down to 64 has a fixed start for the ping-pong to return
  // to.
  sprites.SetColor(kHubSpriteGroup, flash, 255, 255, 255, 255);
  sprites.StartColorTween(kHubSpriteGroup, flash, 255, 255, 255, kFlashAlpha, kFlashTime);
  sprites.SetColorPingPong(kHubSpriteGroup, flash, 1);
}

// Resets this object's state only: no sprite is touched, and the text pointers are dropped, not
// freed. pictureCount and frameStyle stay for another Load.
void CThumbnail::Clear() {
  onDraw = &CThumbnail::DrawTexts;
  fadeIn = 0;
  imageShown = 0;
  imageA = 0;
  imageB = 0;
  for (ThumbnailText& line : texts) line = {nullptr, 0, 0, 1.0f};
  fadeTimer = 0.0f;
  fadeTime = 0.0f;
  fadeFraction = 0.0f;
  loadIndex = 0;
}

void CThumbnail::HideAll() {
  ui::CSpriteManager& sprites = Sprites();
  for (const HubSpriteRow& row : kHubSprites) sprites.SetVisible(kHubSpriteGroup, row.id, 0);
  sprites.SetVisible(kPictureGroup, kPictureSprite, 0);
}

// Restarts from the end of the range whatever fade was running: in from alpha 0, out from 255. Out
// over 0 s hides and returns; in over 0 s goes on, and UpdateFade gives it full alpha at once.
void CThumbnail::StartFade(bool in, float seconds) {
  if (seconds < 0.0f) seconds = kDefaultFade;
  fadeIn = in ? 1 : 0;
  fadeTime = seconds;
  fadeTimer = in ? 0.0f : seconds;
  if (fadeTimer == 0.0f) {
    Show(false);
    if (!in) {
      fadeFraction = 0.0f;
      return;
    }
  }
  Show(true);
  UpdateFade(0.0f);
}

bool CThumbnail::UpdateFade(float frameTime) {
  bool done = false;
  if (fadeIn) {
    fadeTimer += frameTime;
    if (fadeTimer >= fadeTime) {
      fadeTimer = fadeTime;
      done = true;
    }
  } else {
    fadeTimer -= frameTime;
    if (fadeTimer <= 0.0f) {
      fadeTimer = 0.0f;
      done = true;
    }
  }
  // A fade of no length would divide 0 by 0, so the direction alone gives the fraction.
  if (fadeTime != 0.0f)
    fadeFraction = fadeTimer / fadeTime;
  else
    fadeFraction = fadeIn ? 1.0f : 0.0f;
  // Truncated: 0.05 s into a 0.2 s fade in gives 0.25 and alpha 63.
  const int32_t alpha = static_cast<int32_t>(255.0f * fadeFraction);
  ui::CSpriteManager& sprites = Sprites();
  for (const HubSpriteRow& row : kHubSprites) sprites.SetColorNoShow(kHubSpriteGroup, row.id, 255, 255, 255, alpha);
  sprites.SetColorNoShow(kPictureGroup, kPictureSprite, 255, 255, 255, alpha);
  return done;
}

void CThumbnail::SetImage(bool show, int32_t a, int32_t b) {
  imageShown = show ? 1 : 0;
  imageA = a;
  imageB = b;
  ui::CSpriteManager& sprites = Sprites();
  // Each picture uses the same sprite id, so the old sprite goes before a new one is made.
  sprites.DeleteSprite(kPictureGroup, kPictureSprite);
  if (!show) return;
  sprites.CreateSprite(kPictureGroup, GetImageSet(a, b), kPictureSprite, GetImageFrame(a, b), kAnchorCentre,
                       kPictureX[frameStyle == 1 ? 1 : 0], kPictureY, kPictureDepth);
}

bool CThumbnail::DrawTexts() {
  for (const ThumbnailText& line : texts) {
    if (line.text == nullptr) continue;
    // The black copy, one pixel right and down, is printed first so that the white one lies over
    // it. The %s keeps a percent sign in the text from being read as a format.
    ScreenPrintSetColor(0.0f, 0.0f, 0.0f, fadeFraction);
    ScreenPrintf(line.x + 1, line.y + 1, "%s", line.text);
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, fadeFraction);
    ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // Back to opaque white, so that later prints do not inherit the fade's alpha.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

void CThumbnail::ShowSelector(int32_t selected, bool show, int32_t count) {
  ui::CSpriteManager& sprites = Sprites();
  // All marks are hidden and their pulses stopped before `show` is looked at, which clears the
  // previous selection and also serves to hide the selector. Marks beyond `count` keep their
  // position.
  for (int32_t mark = 0; mark < kSelectorMarks; ++mark) {
    const int32_t first = kSpriteSelectorMarks + 4 * mark;
    for (int32_t part = kMarkBase; part <= kMarkTop; ++part) {
      sprites.SetVisible(kHubSpriteGroup, first + part, 0);
      const int32_t x = SelectorMarkX(mark, count);
      if (x >= 0) sprites.SetPosition(kHubSpriteGroup, first + part, static_cast<float>(x), kSelectorY);
    }
    sprites.SetColorPingPong(kHubSpriteGroup, first + kMarkFlash, 0);
  }
  if (!show) return;
  if (selected >= 0 && selected < kSelectorMarks) {
    const int32_t first = kSpriteSelectorMarks + 4 * selected;
    for (int32_t part : {kMarkHighlight, kMarkFlash, kMarkTop}) sprites.SetVisible(kHubSpriteGroup, first + part, 1);
    sprites.SetColor(kHubSpriteGroup, first + kMarkFlash, 255, 255, 255, 255);
    sprites.StartColorTween(kHubSpriteGroup, first + kMarkFlash, 255, 255, 255, kFlashAlpha, kFlashTime);
    sprites.SetColorPingPong(kHubSpriteGroup, first + kMarkFlash, 1);
  }
  for (int32_t mark = 0; mark < count && mark < kSelectorMarks; ++mark)
    sprites.SetVisible(kHubSpriteGroup, kSpriteSelectorMarks + 4 * mark, 1);
}

// The texts must be set beforehand, because centring measures each string; a changed text or font
// size needs another call.
void CThumbnail::LayoutTexts(int32_t lineCount, int32_t spacing) {
  const ui::CFontRenderer& font = ui::GetFontRenderer();
  LayoutTextLines(texts, lineCount, spacing, font.GetGlyphWidth(), font.GetGlyphHeight());
}

}  // namespace MyRoom
