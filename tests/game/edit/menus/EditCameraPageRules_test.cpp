// The camera page's ease curve: its two settings' steps and limits, and
// the samples its dots and marker show.
#include "game/edit/menus/EditCameraPageRules.h"

#include <gtest/gtest.h>

namespace {

TEST(EditCameraEase, ThePointStopsAt0And99AndTheStrengthAt0And200) {
  // The held time is in seconds, and 3.0 already counts as long: 2.9 steps the strength by 1, 3.0
  // by 5. A step past a bound is cut to it and still counts as moved, as 198 + 5 gives 200.
  // Starting on the bound, nothing moves.
  const struct {
    const char* name;
    bool strength;
    int32_t value, direction;
    float held;
    EditCameraStep want;
  } kCases[] = {
      {"point left", false, 10, -1, 0.0f, {9, true}},
      {"point right", false, 10, 1, 0.0f, {11, true}},
      {"point at 0", false, 0, -1, 0.0f, {0, false}},
      {"point at 99", false, 99, 1, 0.0f, {99, false}},
      {"point held long still by 1", false, 50, 1, 5.0f, {51, true}},
      {"strength up", true, 100, 1, 0.0f, {101, true}},
      {"strength down", true, 100, -1, 2.9f, {99, true}},
      {"strength up by 5 after 3 s", true, 100, 1, 3.0f, {105, true}},
      {"strength down by 5 after 3 s", true, 100, -1, 3.5f, {95, true}},
      {"strength up to 200", true, 198, 1, 4.0f, {200, true}},
      {"strength at 200", true, 200, 1, 0.0f, {200, false}},
      {"strength down to 0", true, 3, -1, 4.0f, {0, true}},
      {"strength at 0", true, 0, -1, 4.0f, {0, false}},
  };
  for (const auto& c : kCases) {
    // The point's step takes no held time, so the 5 seconds in its row cannot speed it up.
    const EditCameraStep got =
        c.strength ? StepEaseStrength(c.value, c.direction, c.held) : StepEasePoint(c.value, c.direction);
    EXPECT_EQ(got.value, c.want.value) << c.name;
    EXPECT_EQ(got.moved, c.want.moved) << c.name;
  }
}

TEST(EditCameraEase, TheCurveIsFlatAtFullStrengthAndDipsAtThePoint) {
  for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(EaseCurveSample(30, 100, i), 0.0f) << i;
  // Strength 0 at point 50: 2 - s at the ends (+1 here), s at the point (-1).
  EXPECT_NEAR(EaseCurveSample(50, 0, 0), 1.0f, 1e-5f);
  EXPECT_NEAR(EaseCurveSample(50, 0, 30), -1.0f, 1e-5f);
  // Strengths 0 and 200 bend the curve opposite ways from the flat line at 100: the same sample
  // gives -1 and 1.
  EXPECT_NEAR(EaseCurveSample(50, 200, 30), 1.0f, 1e-5f);
}

// The 100 point values share 60 samples, so the sample is 0.6 times the point, rounded to the
// nearest: 2 gives 1.2 and 1, 3 gives 1.8 and 2, and 99 gives 59.4 and the last sample, 59.
TEST(EditCameraEase, TheMarkerSitsOnThePointsSample) {
  const struct {
    int32_t point, sample;
  } kCases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {50, 30}, {99, 59}};
  for (const auto& c : kCases) EXPECT_EQ(EaseMarkerSample(c.point), c.sample) << c.point;
}

}  // namespace
