// The program's frames, run in the test's own process through the window and
// context the program opens.
#include "game/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/psp/igPSPVisualContext.h"
#include "game/app/EngineStart.h"
#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/padScript.h"
#include "platform/display/display.h"
#include "platform/display/frame.h"
#include "platform/ge/ge.h"

namespace {

// Keeps the low 32 bits of a host pointer, the width in which frameToRgb is given the buffer's
// address.
uint32_t consoleAddress(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

TEST(FrameLoopTest, EachFrameClearsTheScreenToBlackOverWhatTheColourBuffersHeld) {
  ASSERT_TRUE(startEngineCore());
  CommandLine line;
  line.headless = true;
  // Two frames for two colour buffers: with a single frame one of them could keep its fill.
  line.frames = 2;
  auto* context = static_cast<Gap::Gfx::igPSPVisualContext*>(openScreen(line));
  ASSERT_NE(context, nullptr);
  // Drawing queued while the screen opened has to finish first, or a late clear could wipe the
  // fill below and let the test pass without the frames clearing anything.
  platform::ge::waitSettled();
  int width = 0, format = 0;
  // Asks for the width and format alone; the null pointer skips the address.
  sceDisplayGetFrameBuf(nullptr, &width, &format, 0);
  // Configure's own clears are black, as is fresh video memory: fill both
  // colour buffers with a colour only the frames' clears can remove.
  const uint32_t bytes = platform::display::frameBytes(width, format);
  for (int buffer = 0; buffer < 2; ++buffer) std::memset(context->_frameBufferAddr[buffer], 0x5A, bytes);

  runClearedFrames(context, line);
  // The frames' clears must have reached memory before the buffers are read back.
  platform::ge::waitSettled();
  void* shown = nullptr;
  sceDisplayGetFrameBuf(&shown, nullptr, nullptr, 0);
  EXPECT_TRUE(shown == context->_frameBufferAddr[0] || shown == context->_frameBufferAddr[1]);
  for (int buffer = 0; buffer < 2; ++buffer) {
    std::vector<uint8_t> rgb;
    platform::display::frameToRgb({consoleAddress(context->_frameBufferAddr[buffer]), width, format}, rgb);
    // Checked before counting, since an empty or short picture would also have no lit bytes.
    ASSERT_EQ(rgb.size(), 480u * 272u * 3u);
    size_t lit = 0;
    // Adds 1 for each colour byte that is not 0, so a single pixel left from the 0x5A fill fails
    // the test.
    for (uint8_t value : rgb) lit += value != 0;
    EXPECT_EQ(lit, 0u) << "colour buffer " << buffer;
  }
}

// Frames count from 0, so a run of three plays frames 0, 1 and 2. CIRCLE goes down on frame 1 and
// up on frame 2, where CROSS goes down, which leaves CROSS alone held.
TEST(FrameLoopTest, EachFramePlaysThePadScriptsChangesUpToIt) {
  ASSERT_TRUE(startEngineCore());
  CommandLine line;
  line.headless = true;
  line.frames = 3;
  auto* context = openScreen(line);
  ASSERT_NE(context, nullptr);
  platform::ctrl::PadScript script;
  std::string error;
  // Frame 3 is never run: its change never comes.
  ASSERT_TRUE(platform::ctrl::parsePadScript("1 +CIRCLE\n2 +CROSS\n2 -CIRCLE\n3 +START", script, error));
  platform::ctrl::PadScriptPlayer pad(script);
  runClearedFrames(context, line, &pad);
  SceCtrlData sample{};
  ASSERT_EQ(sceCtrlPeekBufferPositive(&sample, 1), 1);
  // Compares the whole button word, so a CIRCLE still held or a START come too early fails as
  // well.
  EXPECT_EQ(sample.Buttons, PSP_CTRL_CROSS);
}

TEST(FrameLoopTest, AnUnreadablePadScriptEndsTheRunBeforeTheScreenOpens) {
  const std::string path = ::testing::TempDir() + "frameLoop_pad.txt";
  // Opened in binary so that the line ends are written as they stand.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The comment line counts too, which makes the unknown button the third line, the number the
  // message must give.
  std::fputs("# fine\n10 +CIRCLE\n12 +SHIFT\n", file);
  std::fclose(file);
  CommandLine line;
  line.headless = true;
  line.frames = 20;
  line.padScript = path;
  ::testing::internal::CaptureStderr();
  // The result 2 stands for the script that cannot be read. The message repeats the path as it was
  // given and quotes the button without its sign.
  EXPECT_EQ(runFrames(line), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "koru2: pad script " + path + ": line 3: unknown button \"SHIFT\"\n");
  std::remove(path.c_str());
}

}  // namespace
