// The screenshot task through the utility, the after-shot menu and the
// notice, with the UI's own windows.
#include "game/ui/CScreenShotTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "game/app/AppClock.h"
#include "game/app/CPadState.h"
#include "game/ui/CKruScreenShot.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/utility/screenshot.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"
#include "tests/game/ui/UiOwnSetsFixture.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

using ui::CUiContext;

// Runs the screenshot task from its start to its closing notice, with the platform's utility
// writing into a sandboxed memory stick. Frame turns button numbers into a pad mask, updates the
// task and the system dialogs, and then steps the UI. The helpers follow the task's own order: the
// window after a shot, the three choices, then the notice that ends the task. The tests differ in
// the choice they take and judge the result by the files on the stick as well as by the menu's
// steps.
constexpr int32_t kCircle = 7;
constexpr int32_t kCross = 8;
constexpr int32_t kDown = 4;
constexpr int32_t kSquare = 9;

class ScreenShotTaskTest : public ui_test::UiOwnSetsFixture {
 protected:
  void SetUp() override {
    UiOwnSetsFixture::SetUp();
    system_test::RegisterDiscTextTables();
    // The utility's state is global, so it is reset before and after each test; otherwise an
    // answer set by one test would reach the next.
    platform::utility::resetScreenshot();
    *GetPadState() = CPadState{};
    _devices.emplace();
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    platform::utility::resetScreenshot();
    // The UI's windows are shared as well. Those still open after a test, for instance one that
    // stopped at a failed ASSERT, are deleted before the base fixture is taken down.
    for (int32_t slot = 0; slot < ui::kWindowSlotCount; ++slot) {
      const ui::UiWindow& window = *CUiContext::GetWindowSlot(slot);
      if (window.used) CUiContext::DeleteWindow(window.id);
    }
    _devices.reset();
    UiOwnSetsFixture::TearDown();
  }
  // One frame with these presses: the task's update, the system dialogs,
  // then the UI's animation. The task's answer.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    int16_t mask = 0;
    // The constants are bit positions, not masks: circle, 7, gives 1 << 7 = 128, and down, 4,
    // gives 16.
    for (int32_t bit : presses) mask = static_cast<int16_t>(mask | (1 << bit));
    GetPadState()->pressed = GetPadState()->repeat = GetPadState()->current = mask;
    const int32_t answer = system_test::Frame([&] { return _task.Update(); });
    CUiContext::Step(1.0f / 30.0f, 1.0f / 30.0f);
    GetPadState()->pressed = GetPadState()->repeat = GetPadState()->current = 0;
    // The window texts of the frame, not drawn here.
    ScreenPrintClear();
    return answer;
  }
  // Frames without presses until the menu reaches `step` (at most 60).
  void FramesUntilMenuStep(int32_t step) {
    // The loop also ends when the task no longer has a screenshot object, so that the ASSERT below
    // reports it instead of a null pointer being followed.
    for (int i = 0; i < 60 && _task.GetScreenShot() && _task.GetScreenShot()->GetMenuStep() != step; ++i) Frame();
    ASSERT_TRUE(_task.GetScreenShot());
    ASSERT_EQ(_task.GetScreenShot()->GetMenuStep(), step);
  }
  int Shots() const {
    const auto folder = _devices->host("ms0/PICTURE/KRUA00012");
    // The folder does not exist until a shot is written, and iterating over a missing directory
    // would throw.
    if (!std::filesystem::exists(folder)) return 0;
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }
  // Past the "saved" window into the three choices, the cursor on `line`.
  void ToChoice(int32_t line) {
    // Circle closes the window shown after the shot; the choices accept input only once their own
    // step is reached.
    FramesUntilMenuStep(CKruScreenShot::kMenuDoneInput);
    Frame({kCircle});
    FramesUntilMenuStep(CKruScreenShot::kMenuChoiceInput);
    ASSERT_EQ(CUiContext::GetWindowList(CKruScreenShot::kMenuWindow, 0)->GetCount(), 3);
    // Each press is followed by an idle frame, so that two moves in a row count as separate
    // presses.
    for (int32_t i = 0; i < line; ++i) {
      Frame({kDown});
      Frame();
    }
    ASSERT_EQ(CUiContext::GetWindowList(CKruScreenShot::kMenuWindow, 0)->GetSelected(), line);
  }
  // The notice up: everything but circle and cross leaves it; circle ends the task.
  void CloseNotice() {
    for (int i = 0; i < 60 && !_task.IsShowingNotice(); ++i) Frame();
    ASSERT_TRUE(_task.IsShowingNotice());
    EXPECT_TRUE(CUiContext::WindowExists(kNoticeWindow));
    // The answer of 0 means that the task goes on, and 1 that it has ended. The ending also
    // removes the window and lifts the dimming.
    EXPECT_EQ(Frame({kSquare}), 0);
    EXPECT_TRUE(_task.IsRunning());
    EXPECT_EQ(Frame({kCircle}), 1);
    EXPECT_FALSE(_task.IsRunning());
    EXPECT_FALSE(CUiContext::WindowExists(kNoticeWindow));
    EXPECT_EQ(CUiContext::IsDimmed(), 0);
  }

  static constexpr int32_t kNoticeWindow = 0;
  std::optional<io_test::DeviceSandbox> _devices;
  CScreenShotTask _task;
};

TEST_F(ScreenShotTaskTest, TakeAnotherThenQuit) {
  StartScreenShot(_task, kNoticeWindow);
  ASSERT_TRUE(_task.IsRunning());
  ToChoice(CKruScreenShot::kChoiceAgain);
  Frame({kCircle});
  FramesUntilMenuStep(CKruScreenShot::kMenuDoneInput);
  // One shot was taken at the start and one by the choice, with no call to StartScreenShot in
  // between.
  EXPECT_EQ(Shots(), 2) << "the first choice shoots again";
  // This refers into the task's screenshot object, so it is read while the menu is still up and
  // not after the notice.
  const SceUtilityScreenshotParams& p = _task.GetScreenShot()->GetParams();
  EXPECT_STREQ(p.gameId, "KRUA00012");
  EXPECT_STREQ(p.fileName, "TAMR");
  EXPECT_EQ(p.number, 5);
  EXPECT_STREQ(p.iconPath, "disc0:/PSP_GAME/USRDIR/media/sprite/screenshot/icon.png");
  // The length of the path above without its terminating zero.
  EXPECT_EQ(p.iconPathLength, 55);
  EXPECT_EQ(p.iconFileSize, -1) << "no such file on this disc";
  EXPECT_EQ(p.imageFormat, 2);
  // The value does not fit a signed int, hence the cast for the comparison.
  EXPECT_EQ(p.layout[3], static_cast<int>(0xff5555e0));
  Frame({kCircle});
  FramesUntilMenuStep(CKruScreenShot::kMenuChoiceInput);
  // Cross at the choices leads to the notice, as the last line does in the next test.
  Frame({kCross});
  CloseNotice();
  EXPECT_EQ(Shots(), 2);
}

TEST_F(ScreenShotTaskTest, DeleteDataBringsTheChoicesBackAndTheLastLineEnds) {
  // Another game's save, the only one on the stick: the delete run offers it.
  const std::filesystem::path other = _devices->host("ms0/PSP/SAVEDATA/OTHER0000SAVE");
  std::filesystem::create_directories(other);
  std::ofstream(other / "DATA.BIN") << "saved";
  StartScreenShot(_task, kNoticeWindow);
  ToChoice(CKruScreenShot::kChoiceDeleteData);
  Frame({kCircle});
  FramesUntilMenuStep(CKruScreenShot::kMenuDeleteRun);
  // The top byte of the packed colour is the opacity: 255 covers the screen, and 0, checked after
  // the run, shows it again.
  EXPECT_EQ(ui::PackedFadeColor(ui::GetSpriteManager().GetFade()) >> 24, 255u)
      << "the screen is black while the utility runs";
  // The test presses nothing during the deletion; idle frames bring the menu back.
  FramesUntilMenuStep(CKruScreenShot::kMenuChoiceInput);
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(ui::PackedFadeColor(ui::GetSpriteManager().GetFade()) >> 24, 0u);
  EXPECT_EQ(Shots(), 1);
  for (int i = 0; i < 2; ++i) {
    Frame({kDown});
    Frame();
  }
  Frame({kCircle});
  CloseNotice();
  EXPECT_EQ(Shots(), 1);
}

TEST_F(ScreenShotTaskTest, ACancelledShotEndsWithoutTheMenu) {
  // Set before the task starts, so that its first shot already gets this answer.
  platform::utility::setScreenshotAnswer(PSP_UTILITY_SCREENSHOT_RESULT_CANCEL);
  StartScreenShot(_task, kNoticeWindow);
  for (int i = 0; i < 10 && !_task.IsShowingNotice(); ++i) {
    Frame();
    ASSERT_TRUE(_task.GetScreenShot());
    // Checked after each frame, since a step entered for a single frame would be missed by one
    // check at the end.
    EXPECT_NE(_task.GetScreenShot()->GetStep(), CTovPspScreenShot::kAfterShot);
  }
  CloseNotice();
  EXPECT_EQ(Shots(), 0);
}

}  // namespace
