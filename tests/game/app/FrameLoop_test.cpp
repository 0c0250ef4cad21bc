// The program's frames, run in the test's own process through the window and
// context the program opens.
#include "game/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/psp/igPSPVisualContext.h"
#include "game/app/EngineStart.h"
#include "platform/display/display.h"
#include "platform/display/frame.h"
#include "platform/ge/ge.h"

namespace {

uint32_t consoleAddress(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

TEST(FrameLoopTest, EachFrameClearsTheScreenToBlackOverWhatTheColourBuffersHeld) {
  ASSERT_TRUE(startEngineCore());
  CommandLine line;
  line.headless = true;
  line.frames = 2;
  auto* context = static_cast<Gap::Gfx::igPSPVisualContext*>(openScreen(line));
  ASSERT_NE(context, nullptr);
  platform::ge::waitSettled();
  int width = 0, format = 0;
  sceDisplayGetFrameBuf(nullptr, &width, &format, 0);
  // Configure's own clears are black, as is fresh video memory: fill both
  // colour buffers with a colour only the frames' clears can remove.
  const uint32_t bytes = platform::display::frameBytes(width, format);
  for (int buffer = 0; buffer < 2; ++buffer) std::memset(context->_frameBufferAddr[buffer], 0x5A, bytes);

  runClearedFrames(context, line);
  platform::ge::waitSettled();
  void* shown = nullptr;
  sceDisplayGetFrameBuf(&shown, nullptr, nullptr, 0);
  EXPECT_TRUE(shown == context->_frameBufferAddr[0] || shown == context->_frameBufferAddr[1]);
  for (int buffer = 0; buffer < 2; ++buffer) {
    std::vector<uint8_t> rgb;
    platform::display::frameToRgb({consoleAddress(context->_frameBufferAddr[buffer]), width, format}, rgb);
    ASSERT_EQ(rgb.size(), 480u * 272u * 3u);
    size_t lit = 0;
    for (uint8_t value : rgb) lit += value != 0;
    EXPECT_EQ(lit, 0u) << "colour buffer " << buffer;
  }
}

}  // namespace
