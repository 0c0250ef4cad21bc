// The screen fade's colour over time.
#include "game/ui/ScreenFade.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Steps fades by fixed times and checks the colour shown, the colour started from and when the
// fade stops running. SetFadeColor places a colour at once, StartFade leads from there to a
// target, and AdvanceFade moves the current colour along.
TEST(ScreenFadeTest, BlackFadesInOverHalfASecond) {
  ScreenFade fade{};
  SetFadeColor(fade, 0, 0, 0, 255);
  StartFade(fade, 0, 0, 0, 0, 0.5f);
  // Each step shows the time before it: 255, then 255 * (1 - 0.1 / 0.5) = 204. The fifth step
  // completes the half second and goes straight to 0, not 51.
  const int alphas[] = {255, 204, 153, 102, 0, 0};
  const uint8_t running[] = {1, 1, 1, 1, 0, 0};
  for (size_t i = 0; i < std::size(alphas); ++i) {
    AdvanceFade(fade, 0.1f);
    EXPECT_EQ(static_cast<int>(fade.current[3]), alphas[i]) << i;
    EXPECT_EQ(fade.running, running[i]) << i;
  }
}

TEST(ScreenFadeTest, AFadeStartedMidwayStartsFromTheColourReached) {
  ScreenFade fade{};
  SetFadeColor(fade, 0, 0, 0, 255);
  StartFade(fade, 0, 0, 0, 0, 1.0f);
  // The steps show times 0, 0.25 and 0.5, hence 127.5.
  for (int i = 0; i < 3; ++i) AdvanceFade(fade, 0.25f);
  ASSERT_FLOAT_EQ(fade.current[3], 127.5f);
  StartFade(fade, 255, 255, 255, 255, 1.0f);
  EXPECT_FLOAT_EQ(fade.start[3], 127.5f);
  AdvanceFade(fade, 0.5f);
  // The first step of the new fade shows its start, whatever the step's length.
  EXPECT_FLOAT_EQ(fade.current[3], 127.5f);
  EXPECT_FLOAT_EQ(fade.current[0], 0.0f);
}

TEST(ScreenFadeTest, ANonPositiveTimeChangesNothing) {
  for (float t : {0.0f, -1.0f}) {
    ScreenFade fade{};
    SetFadeColor(fade, 1, 2, 3, 4);
    StartFade(fade, 255, 255, 255, 255, t);
    EXPECT_EQ(fade.running, 0);
    EXPECT_EQ(PackedFadeColor(fade), 0x04030201u);
  }
}

TEST(ScreenFadeTest, SettingAColourStopsTheTransition) {
  ScreenFade fade{};
  StartFade(fade, 255, 255, 255, 255, 1.0f);
  SetFadeColor(fade, 10, 20, 30, 40);
  EXPECT_EQ(fade.running, 0);
  AdvanceFade(fade, 0.5f);
  EXPECT_EQ(PackedFadeColor(fade), 0x281E140Au);
}

}  // namespace
}  // namespace ui
