// The bonus-section banner of the play HUD: its text and bands slide in when
// a section starts, the section's reward shows when it ends, and both fade
// out by themselves.
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

constexpr int32_t kG = CPlayHud::kHudGroup;
constexpr int32_t kText = 53;
constexpr int32_t kUpperBand = 54;
constexpr int32_t kLowerBand = 55;
constexpr int32_t kMark = 56;
constexpr int32_t kFirstResultDigit = 62;
constexpr int32_t kResultDigits = 8;
constexpr float kFadeTime = 0.5f;
constexpr float kSlideTime = 1.0f;
constexpr float kHoldTime = 2.0f;

// States 0 to 2 follow one another from StartBonusBanner and end in 3, where RunBanner waits.
// ShowBonusResult jumps to 4 from whichever state is current, and 4 to 6 then run back to 0 with
// bannerActive_ cleared.
enum BannerState : int32_t {
  kBannerFadeIn = 0,
  kBannerHold = 1,
  kBannerFadeOut = 2,
  kBannerWaitResult = 3,
  kResultFadeIn = 4,
  kResultHold = 5,
  kResultFadeOut = 6,
};

// The alpha is put to 0 before the tween to 255, so a sprite left opaque by an earlier use still
// fades in.
void FadeIn(ui::CSpriteManager& sprites, int32_t id) {
  sprites.SetVisible(kG, id, 1);
  sprites.SetColor(kG, id, 255, 255, 255, 0);
  sprites.StartColorTween(kG, id, 255, 255, 255, 255, kFadeTime);
}

}  // namespace

void CPlayHud::StartBonusBanner() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  SetShown(false, false, false, kSlideTime);
  // Set after SetShown, so live_ is 1 whatever the slide-out leaves in it; UpdateBanners steps the
  // banner only while live.
  live_ = 1;
  bannerActive_ = 1;
  bannerTimer_ = 0.0f;
  bannerState_ = kBannerFadeIn;
  sprites.SetFrame(kG, kText, 1, 41);
  FadeIn(sprites, kText);
  // The bands and the mark each start beyond the edge and travel 52 pixels inwards, for example
  // the lower band from 328 to 276.
  sprites.SetPosition(kG, kUpperBand, 240.0f, -56.0f);
  sprites.StartMoveTween(kG, kUpperBand, kSlideTime, 240.0f, -4.0f);
  sprites.SetPosition(kG, kLowerBand, 240.0f, 328.0f);
  sprites.StartMoveTween(kG, kLowerBand, kSlideTime, 240.0f, 276.0f);
  sprites.SetPosition(kG, kMark, 40.5f, 313.0f);
  sprites.StartMoveTween(kG, kMark, kSlideTime, 40.5f, 261.0f);
  // The hold state's pulse may have left the mark at a lower alpha in an earlier section.
  sprites.SetColor(kG, kMark, 255, 255, 255, 255);
}

void CPlayHud::ShowBonusResult(int32_t points) {
  if (!bannerActive_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  SetShown(true, false, true, kSlideTime);
  bannerTimer_ = 0.0f;
  bannerState_ = kResultFadeIn;
  sprites.SetFrame(kG, kText, 1, 42);
  FadeIn(sprites, kText);
  sprites.StartMoveTween(kG, kUpperBand, kSlideTime, 240.0f, -56.0f);
  sprites.StartMoveTween(kG, kLowerBand, kSlideTime, 240.0f, 328.0f);
  sprites.StartMoveTween(kG, kMark, kSlideTime, 40.5f, 313.0f);
  // A second result can arrive while the first still shows, so digits a shorter number does not
  // use must be hidden.
  for (int32_t i = 0; i < kResultDigits; ++i) sprites.SetVisible(kG, kFirstResultDigit + i, 0);
  // Drops leading zeros. For 1500, n is 4 and right is 258, so the digits stand at 258, 246, 234
  // and 222, centred on 240. For 0 points n ends at 0 and no digit is shown.
  int32_t n = kResultDigits;
  while (n > 0 && DecimalDigit(points, n) == 0) --n;
  // Centred on x = 240, the units rightmost.
  const float right = 240.0f + 12.0f * (0.5f * static_cast<float>(n) - 0.5f);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t id = kFirstResultDigit + k - 1;
    sprites.SetFrame(kG, id, 1, 20 + DecimalDigit(points, k));
    sprites.SetPosition(kG, id, right - 12.0f * static_cast<float>(k - 1), 215.0f);
    FadeIn(sprites, id);
  }
}

void CPlayHud::RunBanner(float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (bannerState_) {
    case kBannerFadeIn:
      if (!sprites.IsColorTweening(kG, kText)) {
        bannerTimer_ = 0.0f;
        bannerState_ = kBannerHold;
      }
      break;
    case kBannerHold:
      // The timer was zeroed when the text's fade ended, so the hold lasts 2 s from there.
      if (bannerTimer_ >= kHoldTime) {
        sprites.StartColorTween(kG, kText, 255, 255, 255, 0, kFadeTime);
        bannerState_ = kBannerFadeOut;
      } else if (!sprites.IsMoveTweening(kG, kMark) && !sprites.IsColorTweening(kG, kMark)) {
        // Starts once the mark's slide is over. The colour-tween test in the condition keeps the
        // pulse from being restarted every frame.
        sprites.StartColorTween(kG, kMark, 255, 255, 255, 128, 1.0f);
        sprites.SetColorPingPong(kG, kMark, 1);
      }
      break;
    case kBannerFadeOut:
      if (!sprites.IsColorTweening(kG, kText)) {
        sprites.SetVisible(kG, kText, 0);
        // Only the text goes; the bands and the mark stay until the result arrives.
        bannerState_ = kBannerWaitResult;
      }
      break;
    case kResultFadeIn:
      if (!sprites.IsColorTweening(kG, kText)) {
        bannerTimer_ = 0.0f;
        bannerState_ = kResultHold;
      }
      break;
    case kResultHold:
      if (bannerTimer_ >= kHoldTime) {
        sprites.StartColorTween(kG, kText, 255, 255, 255, 0, kFadeTime);
        // All eight get the text's fade time, so the next state need only watch the text.
        for (int32_t i = 0; i < kResultDigits; ++i) {
          sprites.StartColorTween(kG, kFirstResultDigit + i, 255, 255, 255, 0, kFadeTime);
        }
        bannerState_ = kResultFadeOut;
      }
      break;
    case kResultFadeOut:
      if (!sprites.IsColorTweening(kG, kText)) {
        // Ids 53 to 56 are the text, both bands and the mark.
        for (int32_t id = kText; id <= kMark; ++id) sprites.SetVisible(kG, id, 0);
        for (int32_t i = 0; i < kResultDigits; ++i) sprites.SetVisible(kG, kFirstResultDigit + i, 0);
        bannerState_ = kBannerFadeIn;
        bannerActive_ = 0;
      }
      break;
    default:  // waiting for the section's result
      break;
  }
  // Added after the switch, so a state that zeroes the timer already counts the current frame.
  bannerTimer_ += frameTime;
}

}  // namespace play
