// The install scene as it stands before the title: the game data reset,
// the opening movie played to its end or stopped by a button, the player
// closed and the boot mode installed in the same record. Frames run on a
// lock-step display with the generator's tiny movie.
#include "game/hub/scenes/InstallScene.h"

#include <gtest/gtest.h>

#include "game/app/BootMode.h"
#include "game/app/CGameData.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "tests/game/app/movie_fixture.h"

namespace {

using movie_test::kFrameLimit;

class InstallSceneTest : public movie_test::LockStepMovieTest {
 protected:
  void SetUp() override {
    LockStepMovieTest::SetUp();
    record.kind = kModeTask;
    record.active = 1;
    record.function = &InstallScene;
  }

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

  ModeRecord record = {};
};

TEST_F(InstallSceneTest, TheMoviePlaysToItsEndThenTheBootModeFollows) {
  putOpening();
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
  putOpening();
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
