// The frame's drawing: the choice between movie, blank and normal frames,
// and a normal frame on the program's context.
#include "game/app/main/AppRender.h"

#include <gtest/gtest.h>

#include "engine/gfx/context/igVisualContext.h"
#include "game/ui/CScreenPrint.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "tests/game/app/HeadlessProgram.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

TEST(AppRenderTest, TwoBlankFramesFollowTheLastMovieFrame) {
  struct Case {
    bool movieOpen;
    RenderKind expected;
    int32_t blankFramesAfter;
  };
  // One run of frames: normal, the movie, its close, and a movie that opens
  // again during the blank frames.
  const Case frames[] = {
      {false, RenderKind::kNormal, 0}, {true, RenderKind::kMovie, 2},  {true, RenderKind::kMovie, 2},
      {false, RenderKind::kBlank, 1},  {false, RenderKind::kBlank, 0}, {false, RenderKind::kNormal, 0},
      {false, RenderKind::kNormal, 0}, {true, RenderKind::kMovie, 2},  {false, RenderKind::kBlank, 1},
      {true, RenderKind::kMovie, 2},   {false, RenderKind::kBlank, 1}, {false, RenderKind::kBlank, 0},
      {false, RenderKind::kNormal, 0},
  };
  int32_t blankFrames = 0;
  int frame = 0;
  for (const Case& c : frames) {
    EXPECT_EQ(ChooseRenderKind(c.movieOpen, blankFrames), c.expected) << "frame " << frame;
    EXPECT_EQ(blankFrames, c.blankFramesAfter) << "frame " << frame;
    ++frame;
  }
}

TEST(AppRenderTest, ANormalFrameDrawsTheQueuedLinesOnceAndKeepsTheClearColourBlack) {
  io_test::DeviceSandbox devices;
  Gap::Gfx::igVisualContext* context = StartHeadlessProgram();
  ASSERT_NE(context, nullptr);

  ASSERT_EQ(ScreenPrintf(10, 20, "line %d", 1), 6);
  ASSERT_EQ(ScreenPrintGetCount(), 1);
  EXPECT_EQ(AppRender(), 1);
  EXPECT_EQ(ScreenPrintGetCount(), 0) << "drawn and emptied";
  EXPECT_EQ(context->getClearColorPacked(), 0xFF000000u) << "opaque black";
  platform::ge::waitSettled();
  platform::display::stop();
}

}  // namespace
