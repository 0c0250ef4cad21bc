// The R screenshot of a viewing session: the scene waits while the
// screenshot task runs, then goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/system/CTovPspScreenShot.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "platform/io/devices.h"
#include "platform/utility/screenshot.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"

namespace play {
namespace {

// Fixture for taking a screenshot without the real stick: `ms0:` is mapped to a fresh temporary
// directory, so the test can look for the PNG with ordinary file calls. The device root and the
// screenshot state outlive a test, so both are put back afterwards.
class PlaySceneScreenshotTest : public play_test::PlaySceneSongEndFixture {
 protected:
  void SetUp() override {
    PlaySceneSongEndFixture::SetUp();
    system_test::RegisterDiscTextTables();
    platform::utility::resetScreenshot();
    _savedStick = platform::io::getDeviceRoot("ms0:");
    char pattern[] = "/tmp/koru2-shots-XXXXXX";
    // mkdtemp replaces the X's inside `pattern` itself, so it has to be a writable local array.
    // The name is copied into `_stick` because the array ends with SetUp.
    _stick = mkdtemp(pattern);
    platform::io::setDeviceRoot("ms0:", _stick.c_str());
  }
  void TearDown() override {
    platform::io::setDeviceRoot("ms0:", _savedStick.c_str());
    std::filesystem::remove_all(_stick);
    platform::utility::resetScreenshot();
    PlaySceneSongEndFixture::TearDown();
  }
  // One frame of the screenshot with `button` pressed: the scene's answer.
  bool ShotFrame(int32_t button) {
    // The pad holds a bit mask, so the button number becomes `1 << button`. Lines further down
    // zero it again, making each call a separate press.
    GetPadState()->pressed = GetPadState()->repeat = static_cast<int16_t>(1 << button);
    now += kFrameNs;
    float frameTime = kFrameSeconds;
    const bool over = system_test::Frame([&] { return scene->UpdatePlayScreenShot(now, frameTime) ? 1 : 0; }) != 0;
    ui::CUiContext::Step(kFrameSeconds, kFrameSeconds);
    GetPadState()->pressed = GetPadState()->repeat = 0;
    ScreenPrintClear();
    return over;
  }

  std::string _savedStick, _stick;
};

TEST_F(PlaySceneScreenshotTest, TheSceneWaitsForTheShotItsMenuAndItsNotice) {
  GetGameData().SetPlayType(kPlayTheaterSingle);
  scene->StartPlayScreenShot();
  EXPECT_TRUE(scene->IsScreenShotRunning());
  EXPECT_TRUE(scene->HasTheaterScreenshot()) << "a later CROSS pauses the theater instead of leaving";
  // CROSS closes the "saved" window, quits the choices and closes the notice.
  int frames = 0;
  bool over = false;
  // The limit of 200 frames turns a dialog that never closes into a failed ASSERT_TRUE rather than
  // an endless loop.
  while (!over && frames < 200) {
    over = ShotFrame(kPadCross);
    ++frames;
    if (frames == 2) {
      EXPECT_FALSE(over);
      EXPECT_TRUE(CTovPspScreenShot::IsRunning() || scene->IsScreenShotRunning());
    }
  }
  ASSERT_TRUE(over);
  EXPECT_GT(frames, 4);
  EXPECT_FALSE(scene->IsScreenShotRunning());
  EXPECT_TRUE(std::filesystem::exists(_stick + "/PICTURE/KRUA00012/TAMR0001.PNG"));
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
}

}  // namespace
}  // namespace play
