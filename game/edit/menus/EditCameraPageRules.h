// The camera page's rules that need no screen: the ease curve's values and
// the steps of its two settings.
#pragma once

#include <cstdint>

// A setting after one step, and whether it moved (a step at its bound
// leaves it and plays no sound).
struct EditCameraStep {
  int32_t value;
  bool moved;
};
// The ease point (percent) one to the left (-1) or right (+1), within 0..99.
EditCameraStep StepEasePoint(int32_t point, int32_t direction);
// The ease strength (percent) one down (-1) or up (+1): by 1, by 5 once UP
// or DOWN has been held 3 seconds; within 0..200.
EditCameraStep StepEaseStrength(int32_t strength, int32_t direction, float heldSeconds);
// The curve's sample i (0..59) less 1: the speed factor at i / 60 for ease
// point and strength in percent.
float EaseCurveSample(int32_t point, int32_t strength, int32_t i);
// The sample the ease point's marker sits on: integer(point x 6 / 10), the
// next one for points 1 and 3.
int32_t EaseMarkerSample(int32_t point);
