// The program's start-up in the test's own process, headless on an empty
// disc: what AppInit leaves running.
#include "game/app/main/AppInit.h"

#include <gtest/gtest.h>

#include "game/app/AppClock.h"
#include "game/app/CPadState.h"
#include "game/app/MainWindow.h"
#include "game/ui/CSpriteManager.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "tests/game/app/HeadlessProgram.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

// Starts the program anew for each test in this one process, so TearDown has to stop the display
// before the next start.
class AppInitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(StartHeadlessProgram(), nullptr); }
  void TearDown() override {
    platform::ge::waitSettled();
    platform::display::stop();
  }
  // As a member it is made before SetUp and destroyed after TearDown, so it outlasts the program's
  // whole run.
  io_test::DeviceSandbox devices;
};

TEST_F(AppInitTest, TheWindowTheInputAndAStoppedFrameClockStand) {
  EXPECT_NE(GetVisualContext(), nullptr);
  EXPECT_NE(GetInputManager(), nullptr);
  EXPECT_EQ(PumpMainWindow(), 1);
  EXPECT_EQ(TakeAppFrameTime(), 0.0f) << "until the boot mode resumes the clock";
}

TEST_F(AppInitTest, ThePadAnswersOnlyWhileTheScreenFadeIsClear) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  struct Case {
    int32_t alpha;
    bool open;
  };
  // Alpha 1 shows that the faintest fade already closes the input; the second 0 shows that it
  // opens again.
  const Case cases[] = {{0, true}, {1, false}, {255, false}, {0, true}};
  for (const Case& c : cases) {
    sprites.SetFadeColor(0, 0, 0, c.alpha);
    EXPECT_EQ(IsProgramPadInputOpen(), c.open) << "alpha " << c.alpha;
  }
  // The pad's getters ask the gate AppInit installed.
  sprites.SetFadeColor(0, 0, 0, 255);
  // The button goes down once and Update runs once, both under the full fade. Only the fade
  // changes between the two mask reads, so the gate acts when the mask is read and the press is
  // kept.
  PadButtonDownCallback(nullptr, nullptr, 5);
  GetPadState()->Update(0.0f);
  EXPECT_EQ(GetPadState()->GetHeldMask(), 0) << "faded out";
  sprites.SetFadeColor(0, 0, 0, 0);
  EXPECT_NE(GetPadState()->GetHeldMask(), 0) << "clear";
}

}  // namespace
