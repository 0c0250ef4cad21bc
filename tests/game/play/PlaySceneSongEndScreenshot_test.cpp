// A song that ends in the frame a screenshot starts, on song 0 loaded from
// the generated disc: the song's end waits for the screenshot, its menus and
// notice, and then the application clock runs again.
#include <gtest/gtest.h>

#include "game/app/AppClock.h"
#include "game/app/CPadState.h"
#include "game/app/system/CTovPspScreenShot.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "platform/kernel/time.h"
#include "platform/utility/screenshot.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"
#include "tests/game/play/PlaySceneLoadFixture.h"

namespace play {
namespace {

class PlaySceneSongEndScreenshotTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    if (HasFatalFailure()) return;
    system_test::RegisterDiscTextTables();
    platform::utility::resetScreenshot();
    ui::CUiContext::Reset();
    ScreenPrintInit(&ScreenPrintDrawLine);
    ui::GetFontRenderer().SetGlyphMetrics(0);
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    platform::utility::resetScreenshot();
    ScreenPrintClear();
    ui::CUiContext::Reset();
    platform::kernel::useRealClock();
    PlaySceneLoadFixture::TearDown();
  }
  // One frame of the application with CROSS pressed: the scene's answer.
  int32_t CrossFrame() {
    GetPadState()->pressed = GetPadState()->repeat = static_cast<int16_t>(1 << kPadCross);
    const int32_t result = system_test::Frame([&] { return Frame(); });
    ui::CUiContext::Step(play_test::kFrameSeconds, play_test::kFrameSeconds);
    GetPadState()->pressed = GetPadState()->repeat = 0;
    ScreenPrintClear();
    return result;
  }
};

TEST_F(PlaySceneSongEndScreenshotTest, TheSongsEndWaitsForTheScreenshotAndTheClockRunsAgain) {
  ASSERT_EQ(LoadSong(0, 1), 1);
  scene->Restart(now);
  for (int32_t frame = 0; frame < 5; ++frame) ASSERT_EQ(Frame(), 0);
  platform::kernel::setManualClock(1000000);
  StartAppClock();
  ResumeAppClock();
  // R pressed in the frame whose script ends the song.
  scene->StartPlayScreenShot();
  scene->FinishPlay(1, now);
  ASSERT_TRUE(scene->IsScreenShotRunning());
  int32_t frames = 0;
  for (; frames < 300 && (scene->IsScreenShotRunning() || CTovPspScreenShot::IsRunning()); ++frames) {
    EXPECT_EQ(scene->GetResultState(), 0) << "the result waits for the screenshot";
    ASSERT_EQ(CrossFrame(), 0);
  }
  EXPECT_GT(frames, 4) << "the shot, its menu and its notice each took frames";
  EXPECT_FALSE(scene->IsScreenShotRunning());
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  const int64_t before = GetAppTime();
  platform::kernel::advanceManualClock(1000);
  EXPECT_EQ(GetAppTime() - before, 1000000) << "the clock runs again";
}

}  // namespace
}  // namespace play
