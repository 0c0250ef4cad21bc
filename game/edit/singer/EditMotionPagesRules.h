// The rules of the singer action menu's motion pages, apart from their
// sprites and sound: the speed and start point steps, the percent values
// the pages keep against the fractions a motion event holds, and where the
// start page's bar and marker stand.
#pragma once

#include <cstdint>

// A speed in percent: 100 plays the motion at its own rate.
inline constexpr int32_t kMotionSpeedMin = 0;
inline constexpr int32_t kMotionSpeedMax = 300;
// A start point in percent of the motion's length.
inline constexpr int32_t kMotionStartMin = 0;
inline constexpr int32_t kMotionStartMax = 100;
// A direction held this long steps the speed by 5 instead of 1.
inline constexpr float kMotionFastSpeedSeconds = 3.0f;

// The event's fraction as the pages keep it: 100 x the fraction, the
// fraction of a percent dropped.
int32_t MotionPercent(float fraction);
// The fraction the event takes for a percent.
inline float MotionFraction(int32_t percent) { return static_cast<float>(percent) / 100.0f; }

// RIGHT (+1) or LEFT (-1) on the speed: 1 a press, 5 once a direction has
// been held `heldSeconds` of 3 or more; a press that would leave 0..300
// sets the bound.
int32_t StepMotionSpeed(int32_t speed, int32_t direction, float heldSeconds);
// The hold time after a frame: it grows by the frame time while RIGHT or
// LEFT is held, else it is 0.
inline float MotionHoldTime(float held, bool directionHeld, float frameTime) {
  return directionHeld ? held + frameTime : 0.0f;
}

// RIGHT (+1) or LEFT (-1) on the start point. `moved` (sound 2, the
// preview stops) only while the result stays inside 1..99; reaching a
// bound sets it without sound.
struct MotionStartStep {
  int32_t start;
  bool moved;
};
MotionStartStep StepMotionStart(int32_t start, int32_t direction);

// The start page's bar filled to `fraction` (0..1) of its 272 pixels from
// x 125, and the marker that follows the start point.
struct MotionStartBar {
  float barX;      // centre of the bar sprite
  float barScale;  // its x scale
  float markX;     // the marker's frame (sprite 78)
  float dotX;      // the marker's dot (sprite 79)
  float leftX;     // the left arrow (sprite 81)
  float rightX;    // the right arrow (sprite 80)
};
MotionStartBar MotionStartBarAt(float fraction);
