// One sprite record's blinking and tweens, frame by frame.
#include "game/ui/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ui {
namespace {

// Runs a sprite record through AnimateSprite with fixed frame times and checks the values each
// frame leaves in it. The tests fill in the blink, move, rotation and scale fields directly, while
// colour tweens go through StartSpriteColorTween, which also sets the record's visibility. An
// update shows a tween at its elapsed time and only then adds the frame's dt, so the first update
// shows the start value.
SpriteRecord Sprite() { return MakeSpriteRecord(0, 0, kAnchorCentre, 10.0f, 20.0f, 1.0f); }

// Widened to int, so that a failed comparison prints numbers rather than characters.
std::array<int, 4> Color(const SpriteRecord& record) {
  return {record.color[0], record.color[1], record.color[2], record.color[3]};
}

TEST(SpriteAnimationTest, ANewRecordHasItsDefaults) {
  const SpriteRecord record = MakeSpriteRecord(3, 4, kAnchorTopLeft, 1.0f, 2.0f, 5.0f);
  EXPECT_EQ(record.used, 1);
  EXPECT_EQ(record.visible, 1);
  EXPECT_EQ(record.updateWhenHidden, 0);
  EXPECT_EQ(record.pass, kForegroundPass);
  EXPECT_EQ(record.set, 3);
  EXPECT_EQ(record.frame, 4);
  EXPECT_EQ(record.anchor, kAnchorTopLeft);
  EXPECT_FLOAT_EQ(record.depth, 5.0f);
  EXPECT_EQ(record.scale, 1.0f);
  EXPECT_EQ(record.scaleX, 1.0f);
  EXPECT_EQ(record.scaleY, 1.0f);
  // Crop edges are fractions of the frame, so 0 and 1 span it whole.
  EXPECT_EQ(record.crop[0], 0.0f);
  EXPECT_EQ(record.crop[3], 1.0f);
  EXPECT_EQ(Color(record), (std::array<int, 4>{255, 255, 255, 255}));
  // Orientation 1 is the unmirrored one.
  EXPECT_EQ(record.uOrientation, 1);
  EXPECT_EQ(record.vOrientation, 1);
  EXPECT_EQ(record.moveTween.active, 0);
}

// Duration 1.0 at dt 0.5: start, midpoint, target, target; inactive after
// the fourth update. Every tween kind steps the same way.
TEST(SpriteAnimationTest, TweensShowStartMidpointThenSnapToTarget) {
  SpriteRecord record = Sprite();
  // The fields run active, duration, elapsed, then the start point (0, 0) and the target point
  // (100, 50).
  record.moveTween = {1, 1.0f, 0.0f, 0.0f, 0.0f, 100.0f, 50.0f};
  record.rotationTween = {1, 1.0f, 0.0f, 0.0f, 90.0f};
  record.scaleTween = {1, 1.0f, 0.0f, 1.0f, 3.0f};
  // Unlike the move tween, the values are paired by axis: x from 1 to 2, then y from 1 to 4.
  record.scaleXYTween = {1, 1.0f, 0.0f, 1.0f, 2.0f, 1.0f, 4.0f};
  struct Step {
    float x, y, rotation, scale, scaleX, scaleY;
    uint8_t active;
  } steps[] = {
      {0, 0, 0, 1, 1, 1, 1}, {50, 25, 45, 2, 1.5f, 2.5f, 1}, {100, 50, 90, 3, 2, 4, 1}, {100, 50, 90, 3, 2, 4, 0}};
  for (const Step& step : steps) {
    AnimateSprite(record, 0.5f);
    EXPECT_FLOAT_EQ(record.x, step.x);
    EXPECT_FLOAT_EQ(record.y, step.y);
    EXPECT_FLOAT_EQ(record.rotation, step.rotation);
    EXPECT_FLOAT_EQ(record.scale, step.scale);
    EXPECT_FLOAT_EQ(record.scaleX, step.scaleX);
    EXPECT_FLOAT_EQ(record.scaleY, step.scaleY);
    EXPECT_EQ(record.moveTween.active, step.active);
    EXPECT_EQ(record.rotationTween.active, step.active);
    EXPECT_EQ(record.scaleTween.active, step.active);
    EXPECT_EQ(record.scaleXYTween.active, step.active);
  }
}

// Period 1.0: visible while the timer is in [0, 0.5], hidden in (0.5, 1.0];
// the timer wraps to 0 on the update at which it has reached 1.0.
TEST(SpriteAnimationTest, BlinkingFollowsTheTimer) {
  SpriteRecord record = Sprite();
  record.blink = 1;
  record.blinkPeriod = 1.0f;
  const float timers[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f};
  const uint8_t visible[] = {1, 1, 1, 0, 0, 1, 1};
  for (size_t i = 0; i < std::size(timers); ++i) {
    // Checked before the update, because visibility follows the timer as it stands before dt is
    // added: at 0.5 the sprite is still shown, though the update leaves the timer at 0.75.
    ASSERT_FLOAT_EQ(record.blinkTimer, timers[i]) << i;
    AnimateSprite(record, 0.25f);
    EXPECT_EQ(record.visible, visible[i]) << i;
  }
}

// The first update shows 0 and leaves 0.25 elapsed. Frozen, the tween still stands there after two
// hidden updates, so the last one shows 25. Running while hidden, it has reached 0.75 and shows
// 75.
TEST(SpriteAnimationTest, AHiddenSpriteKeepsItsTweensFrozenUnlessAskedToRunThem) {
  for (uint8_t updateWhenHidden : {0, 1}) {
    SpriteRecord record = Sprite();
    record.updateWhenHidden = updateWhenHidden;
    record.moveTween = {1, 1.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f};
    AnimateSprite(record, 0.25f);  // shows 0
    record.visible = 0;
    AnimateSprite(record, 0.25f);
    AnimateSprite(record, 0.25f);
    record.visible = 1;
    AnimateSprite(record, 0.25f);
    EXPECT_FLOAT_EQ(record.x, updateWhenHidden ? 75.0f : 25.0f);
  }
}

TEST(SpriteAnimationTest, AColourTweenToTheCurrentColourStopsTheRunningOne) {
  SpriteRecord record = Sprite();
  const uint8_t red[4] = {255, 0, 0, 255};
  StartSpriteColorTween(record, red, 1.0f);
  ASSERT_EQ(record.colorTween.active, 1);
  record.visible = 0;
  const uint8_t white[4] = {255, 255, 255, 255};
  // No update has run, so the record is still white and the target equals its colour. The red
  // tween must end all the same, or it would carry the sprite away from the colour just asked for.
  StartSpriteColorTween(record, white, 1.0f);
  EXPECT_EQ(record.colorTween.active, 0);
  EXPECT_EQ(record.visible, 1);
  EXPECT_EQ(Color(record), (std::array<int, 4>{255, 255, 255, 255}));
}

// A target alpha above 0 shows the sprite at once, while alpha 0 leaves it hidden. A time of 0 or
// less starts no tween and sets the target colour immediately.
TEST(SpriteAnimationTest, StartingAColourTweenShowsOnlyForAVisibleTarget) {
  struct Case {
    uint8_t alpha;
    float time;
    uint8_t visible;
    uint8_t active;
  } cases[] = {{0, 1.0f, 0, 1}, {10, 1.0f, 1, 1}, {0, 0.0f, 0, 0}, {10, -1.0f, 1, 0}};
  for (const Case& c : cases) {
    SpriteRecord record = Sprite();
    record.visible = 0;
    const uint8_t target[4] = {1, 2, 3, c.alpha};
    StartSpriteColorTween(record, target, c.time);
    EXPECT_EQ(record.visible, c.visible);
    EXPECT_EQ(record.colorTween.active, c.active);
    if (!c.active) { EXPECT_EQ(Color(record), (std::array<int, 4>{1, 2, 3, c.alpha})); }
  }
}

// A one-second colour tween from black to grey at dt 0.25, run for six updates.
std::vector<int> RedOverTenUpdates(uint8_t loop, uint8_t pingPong) {
  SpriteRecord record = Sprite();
  const uint8_t black[4] = {0, 0, 0, 255};
  // Set before the tween starts, since the tween begins from the colour the record has then.
  SetSpriteColor(record, black, true);
  record.colorLoop = loop;
  record.colorPingPong = pingPong;
  const uint8_t white[4] = {200, 200, 200, 255};
  StartSpriteColorTween(record, white, 1.0f);
  std::vector<int> reds;
  for (int i = 0; i < 10; ++i) {
    AnimateSprite(record, 0.25f);
    reds.push_back(record.color[0]);
  }
  return reds;
}

TEST(SpriteAnimationTest, FinishedColourTweensStopLoopOrRunBack) {
  EXPECT_EQ(RedOverTenUpdates(0, 0), (std::vector<int>{0, 50, 100, 150, 200, 200, 200, 200, 200, 200}));
  // A restart keeps the time run past the end (the elapsed time after this
  // frame's dt, less the duration).
  EXPECT_EQ(RedOverTenUpdates(0, 1), (std::vector<int>{0, 50, 100, 150, 200, 100, 100, 50, 0, 100}));
  // At the sixth update the elapsed 1.25 is past the end, so the tween restarts at 1.25 + 0.25 -
  // 1.0 = 0.5 and shows 100; the seventh update shows 0.5 again. From there the loop climbs to 150
  // and 200, where the run back falls to 50 and 0.
  EXPECT_EQ(RedOverTenUpdates(1, 0), (std::vector<int>{0, 50, 100, 150, 200, 100, 100, 150, 200, 100}));
  // With both flags set, looping wins.
  EXPECT_EQ(RedOverTenUpdates(1, 1), RedOverTenUpdates(1, 0));
}

}  // namespace
}  // namespace ui
