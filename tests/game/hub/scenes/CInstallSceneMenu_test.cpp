// The press-start screen and the title menu: the idle count that starts the
// attract (the movie first, then a demo), the menu that stops it, the
// cursor's limits and where each item leads.
#include <gtest/gtest.h>

#include <vector>

#include "game/hub/scenes/CInstallScene.h"
#include "tests/game/hub/scenes/TitleSceneFixture.h"

namespace {

using title_test::TitleSceneTest;

// Half a second is exact in binary floating point, so thirty frames add up to exactly 15 s and the
// tests can name the very frame on which the count runs out.
constexpr float kHalf = 0.5f;

TEST_F(TitleSceneTest, FifteenIdleSecondsStartTheMovieThenTheDemo) {
  for (const bool movieNext : {true, false}) {
    SCOPED_TRACE(movieNext);
    GetTitleState().movieNext = movieNext ? 1 : 0;
    // Set by hand, since the second pass would otherwise begin in the handler the first one ended
    // in.
    scene.update = &CInstallScene::PressStart;
    scene.idleTimer = kTitleIdleSeconds;
    // Frames 1 to 29 use 14.5 s and must change nothing; the thirtieth brings the count to zero.
    for (int frame = 1; frame < 30; ++frame) {
      Frame({}, kHalf);
      ASSERT_EQ(scene.update, &CInstallScene::PressStart) << frame;
    }
    Frame({}, kHalf);
    EXPECT_EQ(scene.update, movieNext ? &CInstallScene::PlayMovie : &CInstallScene::PrepareDemo);
    WaitFade();
  }
}

TEST_F(TitleSceneTest, TheMenuResetsTheIdleTimerAndNeverTimesOut) {
  scene.update = &CInstallScene::PressStart;
  for (int frame = 0; frame < 20; ++frame) Frame({}, kHalf);
  // The timer counts down: 20 frames of 0.5 s take 10 from 15.
  ASSERT_FLOAT_EQ(scene.idleTimer, 5.0f);
  Frame({kPadCircle}, kHalf);
  ASSERT_EQ(scene.update, &CInstallScene::TitleMenu);
  EXPECT_EQ(scene.cursor, kItemLoad);
  EXPECT_FLOAT_EQ(scene.idleTimer, kTitleIdleSeconds);
  for (int frame = 0; frame < 100; ++frame) Frame({}, kHalf);
  EXPECT_EQ(scene.update, &CInstallScene::TitleMenu) << "the menu waits";
  EXPECT_FLOAT_EQ(scene.idleTimer, kTitleIdleSeconds);

  Frame({kPadCross}, kHalf);
  ASSERT_EQ(scene.update, &CInstallScene::PressStart);
  // The full 15 s run again, not the 5 s left when the menu opened, and the CROSS frame takes
  // nothing off: after 29 frames 0.5 s remain.
  for (int frame = 1; frame < 30; ++frame) Frame({}, kHalf);
  EXPECT_EQ(scene.update, &CInstallScene::PressStart);
  Frame({}, kHalf);
  EXPECT_EQ(scene.update, &CInstallScene::PlayMovie) << "15 s after the menu closed";
}

TEST_F(TitleSceneTest, TheCursorStaysInTheMenuAndEachItemLeadsOn) {
  const struct {
    // Pressed one per frame, starting from the load item; a move past either end is dropped, so UP
    // twice still gives the new-game item.
    std::vector<int32_t> moves;
    int32_t cursor;
    CInstallScene::Handler next;
    uint8_t goToHub;
  } cases[] = {
      {{}, kItemLoad, &CInstallScene::LoadSystemSave, 0},
      {{kPadUp}, kItemNewGame, &CInstallScene::LeaveScene, 0},
      {{kPadUp, kPadUp}, kItemNewGame, &CInstallScene::LeaveScene, 0},
      {{kPadDown}, kItemInstall, &CInstallScene::PrepareInstall, 1},
      {{kPadDown, kPadDown, kPadDown}, kItemInstall, &CInstallScene::PrepareInstall, 1},
      {{kPadDown, kPadUp, kPadUp}, kItemNewGame, &CInstallScene::LeaveScene, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    scene.Reset();
    OpenMenu();
    for (int32_t move : c.moves) Frame({move});
    EXPECT_EQ(scene.cursor, c.cursor);
    Frame({kPadCircle});
    EXPECT_EQ(scene.update, c.next);
    // Read on the frame of the decision: the load item still shows 0, as its flag is raised after
    // the save has been read.
    EXPECT_EQ(scene.goToHub, c.goToHub);
    WaitFade();
  }
}

}  // namespace
