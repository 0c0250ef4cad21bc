// The staff roll's entries: their start, scrolling, holds and commands, the
// ending and its skip, and the mode's successor.
#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/staffroll/StaffRollMode.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/staffroll/StaffRollSceneFixture.h"

namespace staffroll::test {
namespace {

using StaffRollEntriesTest = StaffRollSceneTest;

TEST_F(StaffRollEntriesTest, TextWithHoldReachesHomeStaysAndLeaves) {
  // Speed 150, factor 1: 480 pixels take 3.2 s each way; the hold 1 s.
  Load("texthold 0 0 0 1000 1000 255 255 255 0 HELLO\n");
  ASSERT_EQ(scene.entryCount, 1);
  const tagStaffEntry& e = scene.entries[0];
  const float home = RunUntil([&] { return e.target.x == e.home.x; });
  EXPECT_NEAR(home, 3.2f, kDt + 1e-3f);
  EXPECT_TRUE(e.active);
  const float done = RunUntil([&] { return e.done != 0; });
  EXPECT_NEAR(home + done, 3.2f + 1.0f + 3.2f, 2 * kDt + 1e-3f);
  EXPECT_FALSE(e.active);
  EXPECT_EQ(scene.firstActive, 1);
}

TEST_F(StaffRollEntriesTest, TextWithoutHoldCrossesIn6Point4Seconds) {
  Load("text 0 0 0 1000 255 255 255 0 HELLO\n");
  const tagStaffEntry& e = scene.entries[0];
  const float done = RunUntil([&] { return e.done != 0; });
  EXPECT_NEAR(done, 6.4f, kDt + 1e-3f);
  // The shown rectangle follows the target at most 15 pixels a frame.
  EXPECT_LE(e.previous.x - e.shown.x, 15.0f);
}

TEST_F(StaffRollEntriesTest, ADelayOfZeroStartsWithThePreviousEntry) {
  Load("text 100 0 0 1000 255 255 255 0 A\ntext 0 0 1 1000 255 255 255 0 B\ntext 100 0 2 1000 255 255 255 0 C\n");
  Step(0.05f);
  EXPECT_EQ(scene.lastActive, -1);
  Step(0.05f);
  EXPECT_EQ(scene.lastActive, 1);
  EXPECT_TRUE(scene.entries[0].active && scene.entries[1].active);
  EXPECT_FALSE(scene.entries[2].active);
}

TEST_F(StaffRollEntriesTest, ANewScrollSpeedHoldsForEntriesAlreadyRunning) {
  Load("text 0 0 0 1000 255 255 255 0 A\nspeed 1000 300\n");
  const tagStaffEntry& e = scene.entries[0];
  RunUntil([&] { return e.done != 0; });
  // The position is the speed times the entry's whole time: from the
  // change on at 300, 960 pixels are reached at 3.2 s rather than 6.4 s.
  EXPECT_NEAR(e.elapsed, 3.2f, kDt + 1e-3f);
  EXPECT_FLOAT_EQ(scene.scrollSpeed, 300.0f);
}

TEST_F(StaffRollEntriesTest, CommandsAreDoneAtOnceAndOutOfRangeNumbersAreIgnored) {
  Load("background 0 7 500\npicture 0 0 0 9 0\nbackground 0 2 500\nend 0\n");
  Step();
  for (int32_t i = 0; i < scene.entryCount; ++i) EXPECT_TRUE(scene.entries[i].done) << i;
  // Background 7 names no sprite: only background 2 was taken.
  EXPECT_EQ(scene.background, 2);
  EXPECT_TRUE(scene.ending);
  EXPECT_EQ(scene.endingStep, 0);
}

TEST_F(StaffRollEntriesTest, StartSkipsOnlyWhileTheReturnToHubFlagIsClear) {
  Load("text 0 0 0 1000 255 255 255 0 A\n");
  Step();
  ModeRecord record{};
  record.frameTime = kDt;
  GetGameData().SetReturnToHub(true);
  GetPadState()->pressed = Mask(kPadStart);
  scene.Update(record);
  EXPECT_FALSE(scene.ending);

  GetGameData().SetReturnToHub(false);
  GetPadState()->pressed = Mask(kPadStart);
  scene.Update(record);
  // The skip ends every entry and goes straight to the last step: no end
  // picture.
  EXPECT_TRUE(scene.ending);
  EXPECT_EQ(scene.endingStep, kEndingLast);
  EXPECT_TRUE(scene.entries[0].done);
  EXPECT_FALSE(scene.entries[0].active);
}

TEST_F(StaffRollEntriesTest, TheEndingRunsItsStepsToFinished) {
  scene.ending = 1;
  scene.frameTime = kDt;
  // Frames (of the fade's clock too) until the step changes.
  auto frames = [&] {
    const int32_t step = scene.endingStep;
    for (int n = 1; n < 400; ++n) {
      ui::GetSpriteManager().Tick(kDt);
      scene.UpdateEnding();
      if (scene.endingStep != step || scene.finished) return n;
    }
    return -1;
  };
  struct Case {
    int32_t next;
    int lowest, highest;  // frames of 0.05 s
  };
  // The white fade, the end picture fading in, its sound, 3 s on show, the
  // last fade.
  const Case cases[] = {{1, 1, 1}, {2, 20, 22}, {3, 20, 22}, {kEndingLast, 60, 62}, {0, 20, 22}};
  for (const Case& c : cases) {
    const int n = frames();
    EXPECT_GE(n, c.lowest) << c.next;
    EXPECT_LE(n, c.highest) << c.next;
    EXPECT_EQ(scene.endingStep, c.next);
    if (c.next == 2) { EXPECT_FALSE(scene.controlEnabled); }
  }
  EXPECT_TRUE(scene.finished);
  EXPECT_FALSE(scene.ending);
}

TEST_F(StaffRollEntriesTest, TheModeHandsOverToTheHubOrTheCollectionBrowser) {
  struct Case {
    bool returnToHub;
    ModeFunction successor;
  };
  for (const Case& c : {Case{true, &MyRoomScene}, Case{false, &CollectionBrowserMode}}) {
    GetGameData().SetReturnToHub(c.returnToHub);
    ModeRecord record{};
    record.kind = kModeTask;
    record.active = 1;
    record.phase = kModeLeave;
    record.step = 5;
    record.function = &StaffRollMode;
    StaffRollMode(&record);
    EXPECT_EQ(record.function, c.successor);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.step, 0);
  }
}

}  // namespace
}  // namespace staffroll::test
