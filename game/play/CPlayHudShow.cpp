// The play HUD sliding in and out, the counting score and the gauge with
// its danger overlays, full glow and level-change arrow.
#include "game/app/CGameData.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// Moves the HUD sprites between their places on screen and just outside it, and keeps the score
// digits and the gauge up to date. SetShown opens and closes the live_ gate: while it is 0,
// UpdateScore and ShowGaugeLevel return without touching a sprite. ShowGaugeLevel changes the
// gauge only when the level differs from lastGaugeLevel_, but it must be called each frame, as it
// also advances the arrow through RunArrow. HideGaugeEffects closes the same gate and removes the
// overlays.
constexpr int32_t kG = CPlayHud::kHudGroup;
constexpr int32_t kScoreDigits = 7;
constexpr float kBlinkPeriod = 0.5f;
constexpr float kArrowStepTime = 0.1f;
// The arrow's frames, one a step, shown twice before it fades out.
constexpr int32_t kArrowFrames[5] = {20, 21, 22, 23, 19};

// The arrow animation is one for the whole program: a level change while it
// runs only turns the arrow, the frames go on.
struct ArrowAnimation {
  uint8_t running;
  int32_t step;  // 0 to 4 a frame, 5 the fade-out
  float timer;
  uint8_t repeated;
};
// Lives outside the class, so neither SetShown nor a new CPlayHud resets it; RunArrow clears it
// when the animation ends.
ArrowAnimation gArrow = {};

// Sets the start position at once and moves to the end over `duration`.
void Slide(ui::CSpriteManager& sprites, int32_t id, float fromX, float fromY, float toX, float toY, float duration) {
  sprites.SetPosition(kG, id, fromX, fromY);
  sprites.StartMoveTween(kG, id, duration, toX, toY);
}

// Digit 0 is the units at x 461; digit 6, the leftmost, stands at 380.
float ScoreDigitX(int32_t i) { return 461.0f - 13.5f * static_cast<float>(i); }

}  // namespace

// Sprites at the top wait 28 pixels higher and those at the bottom 54 pixels lower than their
// shown places. Showing starts them from there in each case, while hiding moves them from wherever
// they are.
void CPlayHud::SetShown(bool show, bool withLabel, bool onlyVisibleMarkers, float duration) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const bool songPlay = GetGameData().GetPlayType() == kPlaySong;
  const bool rankExists = sprites.GetSpriteIndex(kG, 42) >= 0;
  if (show) {
    live_ = 1;
    displayedScore_ = 0;
    // -1 matches no real level, so the next ShowGaugeLevel draws the gauge afresh; it also tells
    // that call not to start an arrow, as there is no earlier level to compare with.
    lastGaugeLevel_ = -1;
    for (int32_t i = 0; i < kScoreDigits; ++i) {
      sprites.SetVisible(kG, 28 + i, 1);
      Slide(sprites, 28 + i, ScoreDigitX(i), -20.0f, ScoreDigitX(i), 8.0f, duration);
    }
    for (int32_t id : {25, 35, 27, 39, 37}) sprites.SetVisible(kG, id, 1);
    if (songPlay) {
      sprites.SetVisible(kG, 41, 1);
      Slide(sprites, 41, 277.0f, -27.0f, 277.0f, 1.0f, duration);
    }
    if (rankExists) {
      sprites.SetVisible(kG, 42, 1);
      Slide(sprites, 42, 5.0f, 272.0f, 5.0f, 218.0f, duration);
    }
    Slide(sprites, 25, 0.0f, -28.0f, 0.0f, 0.0f, duration);
    Slide(sprites, 35, 0.0f, 266.0f, 0.0f, 212.0f, duration);
    if (withLabel) Slide(sprites, 27, 5.0f, -25.0f, 5.0f, 3.0f, duration);
    // The glow 38 and the overlays 26 and 36 slide along but are not made visible here;
    // ShowGaugeLevel turns them on when the level calls for it.
    for (int32_t id : {37, 39, 38}) Slide(sprites, id, 13.0f, 282.0f, 13.0f, 228.0f, duration);
    Slide(sprites, 26, 0.0f, -28.0f, 0.0f, 0.0f, duration);
    Slide(sprites, 36, 0.0f, 266.0f, 0.0f, 212.0f, duration);
  } else {
    // Closes the gate before the slide, so the score and gauge stay frozen on their way out.
    live_ = 0;
    for (int32_t i = 0; i < kScoreDigits; ++i) sprites.StartMoveTween(kG, 28 + i, duration, ScoreDigitX(i), -20.0f);
    sprites.StartMoveTween(kG, 25, duration, 0.0f, -28.0f);
    sprites.StartMoveTween(kG, 35, duration, 0.0f, 266.0f);
    if (songPlay) sprites.StartMoveTween(kG, 41, duration, 277.0f, -27.0f);
    if (withLabel) sprites.StartMoveTween(kG, 27, duration, 5.0f, -25.0f);
    // A hidden gauge has nothing to show on its way out.
    const float gaugeTime = sprites.IsVisible(kG, 37) ? duration : 0.0f;
    sprites.StartMoveTween(kG, 37, gaugeTime, 13.0f, 282.0f);
    sprites.StartMoveTween(kG, 39, gaugeTime, 13.0f, 282.0f);
    if (rankExists) sprites.StartMoveTween(kG, 42, duration, 5.0f, 272.0f);
    sprites.StartMoveTween(kG, 38, duration, 13.0f, 282.0f);
    sprites.StartMoveTween(kG, 26, duration, 0.0f, -28.0f);
    sprites.StartMoveTween(kG, 36, duration, 0.0f, 266.0f);
    // The combo digits and the other sprites from 53 to 69, among them the score pop-ups, have no
    // slide of their own and go at once.
    for (int32_t id = 70; id <= 73; ++id) sprites.SetVisible(kG, id, 0);
    for (int32_t id = 53; id <= 69; ++id) sprites.SetVisible(kG, id, 0);
  }
  if (GetGameData().songId != kPlainSong && GetGameData().GetPlayCondition() != -1) {
    SlideConditionMarkers(show, onlyVisibleMarkers, duration);
  }
}

void CPlayHud::ClearScoreDigits() {
  if (!fullLoaded_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Frame 10 is the digit 0, and frames 10 to 19 are the ten digits.
  for (int32_t i = 0; i < kScoreDigits; ++i) sprites.SetFrame(kG, 28 + i, 1, 10);
}

void CPlayHud::UpdateScore(int32_t score) {
  if (!live_) return;
  // The shown score chases the real one. Above a gap of 140 it moves by a share of the gap set by
  // scoreStepFactor_, above 20 by 20 a call, and otherwise it jumps to the end. From a gap of 100
  // it takes four steps of 20 and lands exactly on the fifth call. A score that has dropped gives
  // a negative gap and is shown at once.
  const int32_t gap = score - displayedScore_;
  if (gap > 140) {
    const float next = static_cast<float>(displayedScore_) + scoreStepFactor_ * static_cast<float>(10 * gap);
    displayedScore_ = static_cast<int32_t>(next);
  } else if (gap > 20) {
    displayedScore_ += 20;
  } else {
    displayedScore_ = score;
  }
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t i = 0; i < kScoreDigits; ++i) {
    sprites.SetFrame(kG, 28 + i, 1, 10 + DecimalDigit(displayedScore_, i + 1));
    sprites.SetVisible(kG, 28 + i, 1);
  }
}

void CPlayHud::ShowGaugeLevel(int32_t level, float frameTime) {
  if (!live_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The work below starts blinks and tweens, so repeating it every frame would keep restarting
  // them.
  if (level != lastGaugeLevel_) {
    // Danger range: the overlays 26 and 36 blink and the arrow gives way to frame 25. Levels 1 to
    // 3 use gauge frames 16 to 18; at 0 or below the gauge itself is hidden.
    if (level <= 3) {
      gArrow.running = 0;
      sprites.SetBlink(kG, 26, kBlinkPeriod);
      sprites.SetBlink(kG, 36, kBlinkPeriod);
      sprites.SetRotation(kG, 39, 0.0f);
      sprites.SetColor(kG, 39, 255, 255, 255, 255);
      sprites.SetFrame(kG, 39, 0, 25);
      if (level >= 1) {
        sprites.SetFrame(kG, 37, 0, 15 + level);
        sprites.SetVisible(kG, 37, 1);
      } else {
        sprites.SetVisible(kG, 37, 0);
      }
    } else if (level <= 14) {
      // The blinks stop before the overlays are hidden, so that a blink cannot bring them back.
      sprites.StopBlink(kG, 26);
      sprites.StopBlink(kG, 36);
      sprites.SetVisible(kG, 26, 0);
      sprites.SetVisible(kG, 36, 0);
      sprites.StopColorTween(kG, 38);
      sprites.SetVisible(kG, 38, 0);
      sprites.SetVisible(kG, 37, 1);
      // Levels 4 to 14 use frames 3 to 13, and anything higher uses frame 14 below.
      sprites.SetFrame(kG, 37, 0, level - 1);
      if (lastGaugeLevel_ != -1) {
        sprites.SetFrame(kG, 39, 0, 19);
        // One arrow image serves both ways: turned by 180 degrees for a falling level, upright for
        // a rising one.
        sprites.SetRotation(kG, 39, level < lastGaugeLevel_ ? 180.0f : 0.0f);
        sprites.SetColor(kG, 39, 255, 255, 255, 255);
        gArrow.running = 1;
      }
    } else {
      sprites.SetColor(kG, 38, 255, 255, 255, 0);
      // The glow swings between alpha 0 and 128 until a lower normal level or HideGaugeEffects
      // stops it.
      sprites.StartColorTween(kG, 38, 255, 255, 255, 128, 0.75f);
      sprites.SetColorPingPong(kG, 38, 1);
      sprites.SetVisible(kG, 38, 1);
      sprites.SetVisible(kG, 37, 1);
      sprites.SetFrame(kG, 37, 0, 14);
      sprites.SetRotation(kG, 39, 0.0f);
      sprites.SetColor(kG, 39, 255, 255, 255, 255);
      sprites.SetFrame(kG, 39, 0, 24);
    }
    lastGaugeLevel_ = level;
  }
  if (gArrow.running) RunArrow(frameTime);
}

// Shows each of the five frames for a little over 0.1 s, runs through them twice and then, in step
// 5, makes the sprite clear and resets gArrow.
void CPlayHud::RunArrow(float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (gArrow.step == 5) {
    sprites.SetColor(kG, 39, 255, 255, 255, 0);
    gArrow = {};
    return;
  }
  sprites.SetFrame(kG, 39, 0, kArrowFrames[gArrow.step]);
  gArrow.timer += frameTime;
  if (gArrow.timer <= kArrowStepTime) return;
  gArrow.timer = 0.0f;
  // After the first pass the step goes back to 0; after the second it stays at 5, and the next
  // call ends the animation.
  if (++gArrow.step < 5) return;
  if (!gArrow.repeated) {
    gArrow.step = 0;
    gArrow.repeated = 1;
  }
}

void CPlayHud::HideGaugeEffects() {
  if (!fullLoaded_) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // With the gate closed, a later ShowGaugeLevel cannot start the effects again until SetShown
  // opens it.
  live_ = 0;
  sprites.StopBlink(kG, 26);
  sprites.StopBlink(kG, 36);
  sprites.SetVisible(kG, 26, 0);
  sprites.SetVisible(kG, 36, 0);
  sprites.SetVisible(kG, 38, 0);
  sprites.StopColorTween(kG, 38);
}

}  // namespace play
