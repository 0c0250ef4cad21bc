// A hold that runs while the pause menu is open: it survives only while
// its button stays held.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"

namespace play {
namespace {

// Puts a running hold and a pending bonus in place, then lets the scene check the pad as it does
// while paused. The container, pad and game data are shared by the whole program, so they are
// reset around the test.
class PauseHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGameData().Reset();
    *GetPadState() = CPadState{};
  }
  void TearDown() override {
    GetNoteContainer().SetCancelHold(false);
    GetNoteContainer().SetHoldOutcome(kHoldOutcomeNone);
    *GetPadState() = CPadState{};
    GetGameData().Reset();
  }
  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

TEST_F(PauseHoldTest, AReleasedButtonBreaksTheHoldAndAHeldOneKeepsIt) {
  CNoteContainer& notes = GetNoteContainer();
  const int32_t button = notes.GetHoldButtonIndex();
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    // The pad keeps one bit per button, so index 3 would give 1 << 3 = 8. Outcome and bonus are
    // set in both passes because a released button clears them.
    GetPadState()->current = static_cast<int16_t>(held ? 1 << button : 0);
    notes.SetHoldOutcome(kHoldOutcomeGood);
    scene->SetPendingHoldBonus(40);
    scene->CheckHoldWhilePaused();
    EXPECT_EQ(notes.GetHoldOutcome(), held ? kHoldOutcomeGood : kHoldOutcomeNone);
    EXPECT_EQ(scene->GetPendingHoldBonus(), held ? 40 : 0);
  }
}

}  // namespace
}  // namespace play
