/*
 * Takes screenshots of a known frame and compares the PNG files on a sandboxed memory stick with
 * the frame shown. SetUp starts the display before handing it the frame, and RunToEnd then drives
 * the utility through its statuses with the shared _params, which keep their names from one run to
 * the next. The preset answer, the stick and the display outlive a test, so TearDown puts them
 * back.
 */
#include "platform/utility/screenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/frame.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/io/memory_stick.h"
#include "platform/memory/console_memory.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/ge_test_support.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

namespace display = platform::display;
using platform::utility::lastScreenshotPath;
using platform::utility::setScreenshotAnswer;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::utility::resetScreenshot();
    display_test::startLockStepDisplay();
    // A frame of its own pattern, shown.
    _frame = ge_test::at(platform::kEdramBase);
    // Blue grows by 7 a column and green by 3 a row, both wrapping at 256, over a fixed red of
    // 0x40: pixel (1, 1) is 0xff070340. A shifted or mirrored picture therefore differs. Rows are
    // 512 pixels apart, wider than the part that is shown.
    for (int y = 0; y < display::kScreenHeight; ++y)
      for (int x = 0; x < 512; ++x) _frame[y * 512 + x] = 0xff000000u | (x * 7 % 256) << 16 | (y * 3 % 256) << 8 | 0x40;
    ASSERT_EQ(sceDisplaySetFrameBuf(_frame, 512, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_IMMEDIATE), 0);
    _params.base.size = sizeof _params;
    std::strcpy(_params.gameId, "KRUA00012");
    std::strcpy(_params.fileName, "TAMR");
  }
  void TearDown() override {
    // A test that stops early may leave the stick out, and that would reach the tests after it.
    platform::io::insertMemoryStick();
    platform::utility::resetScreenshot();
    display::stop();
  }
  // Starts the utility and drives it to rest: the statuses seen.
  std::vector<int> RunToEnd() {
    std::vector<int> seen;
    EXPECT_EQ(sceUtilityScreenshotInitStart(&_params), 0);
    for (int frame = 0; frame < 20; ++frame) {
      const int status = sceUtilityScreenshotGetStatus();
      seen.push_back(status);
      if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilityScreenshotUpdate(1), 0); }
      if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilityScreenshotShutdownStart(), 0); }
      if (status == PSP_UTILITY_DIALOG_NONE) break;
    }
    return seen;
  }

  io_test::DeviceSandbox _devices;
  SceUtilityScreenshotParams _params{};
  uint32_t* _frame = nullptr;
};

TEST_F(ScreenshotTest, WritesTheShownFrameAsNumberedPngs) {
  std::vector<uint8_t> shown;
  display::Frame frame;
  // The other fields keep their defaults, which have to describe the same layout as the frame set
  // in SetUp.
  frame.address = platform::kEdramBase;
  display::frameToRgb(frame, shown);
  for (int shot = 1; shot <= 2; ++shot) {
    SCOPED_TRACE(shot);
    EXPECT_EQ(RunToEnd(), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(_params.base.result, PSP_UTILITY_SCREENSHOT_RESULT_TAKEN);
    // The second shot finds 0001 taken and becomes 0002. The same file is ms0:/ to the program and
    // ms0/ under the sandbox's host folder.
    const std::string name = "PICTURE/KRUA00012/TAMR000" + std::to_string(shot) + ".PNG";
    EXPECT_EQ(lastScreenshotPath(), "ms0:/" + name);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ge::readRgbPng(_devices.host("ms0/" + name).c_str(), rgb, width, height));
    EXPECT_EQ(width, display::kScreenWidth);
    EXPECT_EQ(height, display::kScreenHeight);
    EXPECT_TRUE(rgb == shown) << "the picture is the frame shown";
  }
}

TEST_F(ScreenshotTest, CancelAndAStickThatIsOutWriteNothing) {
  setScreenshotAnswer(PSP_UTILITY_SCREENSHOT_RESULT_CANCEL, 3);
  EXPECT_EQ(RunToEnd(), (std::vector<int>{1, 2, 2, 2, 3, 4, 0}));
  EXPECT_EQ(_params.base.result, PSP_UTILITY_SCREENSHOT_RESULT_CANCEL);
  setScreenshotAnswer(PSP_UTILITY_SCREENSHOT_RESULT_TAKEN);
  platform::io::pullMemoryStick();
  RunToEnd();
  EXPECT_EQ(_params.base.result, SCE_UTILITY_SCREENSHOT_ERROR_WRITE);
  EXPECT_EQ(lastScreenshotPath(), "");
  // Not even the folder may appear, and this covers the cancelled run as well as the failed one.
  EXPECT_FALSE(std::filesystem::exists(_devices.host("ms0/PICTURE")));
  // A file-name prefix that would leave its folder is kept to its letters.
  platform::io::insertMemoryStick();
  std::strcpy(_params.fileName, "../../X");
  // Fills the field with no terminator, so reading the id has to stop at the field's end.
  std::memset(_params.gameId, 'K', sizeof _params.gameId);
  RunToEnd();
  EXPECT_EQ(lastScreenshotPath(), "ms0:/PICTURE/KKKKKKKKKKKK/X0001.PNG");
}

}  // namespace
