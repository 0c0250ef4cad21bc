// The install scene as it stands before the title: the game data reset,
// the opening movie played to its end or stopped by a button, the player
// closed and the boot mode installed in the same record. Frames run on a
// lock-step display with the generator's tiny movie.
#include "game/hub/scenes/InstallScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/app/BootMode.h"
#include "game/app/CGameData.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "game/app/EngineStart.h"
#include "platform/display/display.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"

namespace {

namespace display = platform::display;

// Far more frames than the tiny movie's 8 pictures at 30 a second take.
constexpr int kFrameLimit = 120;

std::string movie() {
  std::ifstream in(koru2SourcePath("tests/platform/kit/fixtures/tiny_movie.pmf"), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class InstallSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    display_test::startLockStepDisplay();
    record.kind = kModeTask;
    record.active = 1;
    record.function = &InstallScene;
  }
  void TearDown() override { display::stop(); }

  // One frame in the frame loop's order: the pad (`held` the buttons down),
  // the mode, then the movie player's update and drawing.
  void frame(int16_t held = 0) {
    CPadState& pad = *GetPadState();
    pad.held = held;
    pad.Update(1.0f / 30);
    record.frameTime = 1.0f / 30;
    CallModeFunction(&record);
    CMoviePlayer::Update();
    if (CMoviePlayer::IsPlaying()) CMoviePlayer::Draw();
  }
  // Frames until the record holds the boot mode: their count, or -1.
  int framesToBoot() {
    for (int i = 1; i <= kFrameLimit; ++i) {
      frame();
      if (record.function == &BootMode) return i;
    }
    return -1;
  }

  io_test::DeviceSandbox sandbox;
  ModeRecord record = {};
};

TEST_F(InstallSceneTest, TheMoviePlaysToItsEndThenTheBootModeFollows) {
  sandbox.put("disc0/PSP_GAME/USRDIR/media/movie/Opening.pmf", movie());
  GetGameData().difficulty = 3;
  frame();
  EXPECT_EQ(GetGameData().difficulty, 1) << "the game data is reset";
  EXPECT_EQ(record.phase, kModeRun);
  EXPECT_EQ(CMoviePlayer::IsMoviePlaying(), 1);

  int frames = 1;
  while (record.phase == kModeRun && frames < kFrameLimit) {
    EXPECT_EQ(CMoviePlayer::IsPlaying(), 1) << "open while the scene waits";
    frame();
    ++frames;
  }
  EXPECT_GE(frames, 16) << "8 pictures at 30 a second on 60 blanks a second";
  EXPECT_EQ(CMoviePlayer::IsPlaying(), 0) << "closed once the movie ended";
  frame();
  EXPECT_EQ(record.function, &BootMode);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(record.step, 0);
}

TEST_F(InstallSceneTest, StartCircleAndCrossStopTheMovieOtherButtonsDoNot) {
  sandbox.put("disc0/PSP_GAME/USRDIR/media/movie/Opening.pmf", movie());
  const struct {
    int32_t button;
    bool stops;
  } cases[] = {{kPadStart, true}, {kPadCircle, true}, {kPadCross, true}, {kPadSquare, false}, {kPadTriangle, false}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.button);
    record.function = &InstallScene;
    record.phase = kModeEnter;
    frame();
    frame();
    // Held down for two frames: only the fresh press counts.
    frame(static_cast<int16_t>(1 << entry.button));
    frame(static_cast<int16_t>(1 << entry.button));
    EXPECT_NE(CMoviePlayer::IsMoviePlaying() != 0, entry.stops);
    if (entry.stops) {
      EXPECT_EQ(record.phase, kModeLeave);
      EXPECT_EQ(CMoviePlayer::IsPlaying(), 0);
    }
    EXPECT_GT(framesToBoot(), 0);
  }
}

TEST_F(InstallSceneTest, AMissingMovieEndsAtOnce) {
  const int frames = framesToBoot();
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 4);
  EXPECT_EQ(CMoviePlayer::IsPlaying(), 0);
}

}  // namespace
