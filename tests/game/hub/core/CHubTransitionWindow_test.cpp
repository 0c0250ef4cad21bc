// The transition animator with a real focused window: the window opens
// before the thumbnail fades in, and closes only after it has faded out;
// the focused window's show, hide and animation test.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CThumbnail.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "tests/game/ui/UiOwnSetsFixture.h"

namespace MyRoom {
namespace {

constexpr int32_t kWindowId = 4;
// A 30 Hz frame in seconds, given to both the animator and the UI so that they advance together.
constexpr float kFrame = 1.0f / 30.0f;

// The smallest thumbnail that can be faded: it names set 0, frame 0 for each image, so that only
// its fade fraction matters here.
class PlainThumbnail final : public CThumbnail {
 public:
  PlainThumbnail() : CThumbnail(0, 1) {}
  int32_t GetSetNumber(int32_t) override { return -1; }
  int32_t GetImageSet(int32_t, int32_t) override { return 0; }
  int32_t GetImageFrame(int32_t, int32_t) override { return 0; }
};

// Adds the hub sprites and one focused window to the UI fixture, because the animator acts on
// whichever window has the focus.
class HubTransitionWindowTest : public ui_test::UiOwnSetsFixture {
 protected:
  void SetUp() override {
    UiOwnSetsFixture::SetUp();
    // A failed ASSERT in the base set-up returns only from that function, so without this test the
    // code below would run on a half-built UI.
    if (HasFatalFailure()) return;
    CreateHubSprites();
    ASSERT_EQ(ui::CUiContext::CreateWindow(kWindowId, 200, 170, 1, ui::kWindowList, 0, 0.0f, 0.0f), 1);
    ui::CUiContext::FocusWindow(kWindowId);
    mode.frameTime = kFrame;
  }
  void TearDown() override {
    ui::CUiContext::DeleteWindow(kWindowId);
    DeleteHubSprites();
    UiOwnSetsFixture::TearDown();
  }
  // Frames of the animator and the UI until it is done: the frames taken,
  // -1 after 200.
  int32_t RunToDone(CHubTransition& transition) {
    // Update comes before the UI step, so the window's animation state is read as the previous
    // frame left it. 200 frames are about 6.7 seconds.
    for (int32_t frame = 1; frame <= 200; ++frame) {
      if (transition.Update(mode)) return frame;
      ui::CUiContext::Step(kFrame, kFrame);
    }
    return -1;
  }
  ModeRecord mode{};
};

// Opening and closing run on the same transition, so the second half also shows that Start can be
// used again after a finished run.
TEST_F(HubTransitionWindowTest, WindowOpensBeforeAndClosesAfterTheThumbnail) {
  PlainThumbnail thumbnail;
  CHubTransition transition;
  transition.Start(true, &thumbnail, false);
  EXPECT_FALSE(transition.Update(mode));
  EXPECT_EQ(transition.step, CHubTransition::kWaitWindowShown);
  EXPECT_TRUE(ui::CUiContext::IsFocusedWindowAnimating());
  EXPECT_EQ(thumbnail.fadeFraction, 0.0f) << "no fade while the window opens";
  ASSERT_GT(RunToDone(transition), 0);
  EXPECT_EQ(ui::CUiContext::GetWindowState(kWindowId), ui::kWindowOpen);
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 1.0f);

  // Closing reverses the order: the first Update goes to the fade-out step and the window must
  // still be open then.
  transition.Start(false, &thumbnail, false);
  EXPECT_FALSE(transition.Update(mode));
  EXPECT_EQ(transition.step, CHubTransition::kWaitFadeOut);
  EXPECT_EQ(ui::CUiContext::GetWindowState(kWindowId), ui::kWindowOpen) << "open while the thumbnail fades";
  ASSERT_GT(RunToDone(transition), 0);
  EXPECT_EQ(transition.step, CHubTransition::kClosed);
  EXPECT_EQ(ui::CUiContext::GetWindowState(kWindowId), ui::kWindowHidden);
  EXPECT_FALSE(ui::CUiContext::IsFocusedWindowAnimating());
}

// With the window deleted nothing has the focus, and show, hide and the animation test must all
// cope with that. TearDown then deletes the same id once more.
TEST_F(HubTransitionWindowTest, NoFocusedWindowMeansNothingToShowOrHide) {
  ui::CUiContext::DeleteWindow(kWindowId);
  ui::CUiContext::ShowFocusedWindow();
  ui::CUiContext::HideFocusedWindow();
  EXPECT_FALSE(ui::CUiContext::IsFocusedWindowAnimating());
}

}  // namespace
}  // namespace MyRoom
