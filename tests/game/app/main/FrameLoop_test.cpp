// The program's frames, run in the test's own process through the window and
// context AppInit makes, and the host side of a headless run.
#include "game/app/main/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/io/igPSPPowerManager.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "game/app/EngineStart.h"
#include "game/app/MainWindow.h"
#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/padScript.h"
#include "platform/display/display.h"
#include "platform/display/frame.h"
#include "platform/ge/ge.h"
#include "platform/kernel/interrupts.h"
#include "platform/kernel/time.h"
#include "platform/power/exit.h"
#include "platform/rtc/rtc.h"
#include "platform/wlan/wlan.h"
#include "tests/game/app/HeadlessProgram.h"
#include "tests/platform/ge_test_support.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

// Drops the upper half of a 64-bit host pointer, as frameToRgb below is given the buffer's address
// in 32 bits.
uint32_t consoleAddress(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// The program as main starts it, headless, on an empty disc.
Gap::Gfx::igPSPVisualContext* startProgram(const CommandLine& line) {
  // Only the frame count goes into the start; the tests hand the whole line to runAppFrames later.
  // The cast keeps a null result null, so callers can check it.
  return static_cast<Gap::Gfx::igPSPVisualContext*>(StartHeadlessProgram(line.frames));
}

// Two buffers are filled and two frames are run, so that each buffer gets one frame's clear. After
// a single frame one buffer would still hold the fill.
TEST(FrameLoopTest, EachFrameClearsTheScreenToBlackOverWhatTheColourBuffersHeld) {
  io_test::DeviceSandbox devices;
  CommandLine line;
  line.headless = true;
  line.frames = 2;
  auto* context = startProgram(line);
  ASSERT_NE(context, nullptr);
  // The start's own drawing has to be over before the fill, or a late clear could blacken the
  // buffers and the test would pass without the frames' clears.
  platform::ge::waitSettled();
  int width = 0, format = 0;
  sceDisplayGetFrameBuf(nullptr, &width, &format, 0);
  // Configure's own clears are black, as is fresh video memory: fill both
  // colour buffers with a colour only the frames' clears can remove.
  const uint32_t bytes = platform::display::frameBytes(width, format);
  // The byte 0x5A repeated gives a colour that is not black in the 16-bit formats as well as in
  // the 32-bit one, so a pixel left over is counted below.
  for (int buffer = 0; buffer < 2; ++buffer) std::memset(context->_frameBufferAddr[buffer], 0x5A, bytes);

  ASSERT_EQ(runAppFrames(line), 0);
  platform::ge::waitSettled();
  void* shown = nullptr;
  sceDisplayGetFrameBuf(&shown, nullptr, nullptr, 0);
  // The frames must also have been shown from these two buffers; otherwise black contents would
  // say nothing about the screen.
  EXPECT_TRUE(shown == context->_frameBufferAddr[0] || shown == context->_frameBufferAddr[1]);
  for (int buffer = 0; buffer < 2; ++buffer) {
    std::vector<uint8_t> rgb;
    platform::display::frameToRgb({consoleAddress(context->_frameBufferAddr[buffer]), width, format}, rgb);
    // One byte each for red, green and blue of 480 x 272 pixels. An empty result would count no
    // lit bytes and pass, so the size is asserted first.
    ASSERT_EQ(rgb.size(), 480u * 272u * 3u);
    size_t lit = 0;
    for (uint8_t value : rgb) lit += value != 0;
    EXPECT_EQ(lit, 0u) << "colour buffer " << buffer;
  }
}

TEST(FrameLoopTest, EachFramePlaysThePadScriptsChangesUpToIt) {
  io_test::DeviceSandbox devices;
  CommandLine line;
  line.headless = true;
  // Frames count from 0, so three frames are 0, 1 and 2, and the script's changes for 1 and 2 are
  // played.
  line.frames = 3;
  ASSERT_NE(startProgram(line), nullptr);
  platform::ctrl::PadScript script;
  std::string error;
  // Frame 3 is never run: its change never comes.
  ASSERT_TRUE(platform::ctrl::parsePadScript("1 +CIRCLE\n2 +CROSS\n2 -CIRCLE\n3 +START", script, error));
  platform::ctrl::PadScriptPlayer pad(script);
  ASSERT_EQ(runAppFrames(line, &pad), 0);
  SceCtrlData sample{};
  ASSERT_EQ(sceCtrlPeekBufferPositive(&sample, 1), 1);
  // Frame 1 presses circle; frame 2 presses cross and lets circle go. Exact equality also shows
  // that start, due in frame 3, is not down.
  EXPECT_EQ(sample.Buttons, PSP_CTRL_CROSS);
}

TEST(FrameLoopTest, AnUnreadablePadScriptEndsTheRunBeforeTheScreenOpens) {
  const std::string path = ::testing::TempDir() + "frameLoop_pad.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("# fine\n10 +CIRCLE\n12 +SHIFT\n", file);
  std::fclose(file);
  CommandLine line;
  line.headless = true;
  line.frames = 20;
  line.padScript = path;
  ::testing::internal::CaptureStderr();
  // The 2 stands for a script that cannot be read; a missing rendering context gives 1 instead. No
  // program is started here, since the run must end before it needs one.
  EXPECT_EQ(runFrames(line), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "koru2: pad script " + path + ": line 3: unknown button \"SHIFT\"\n");
  std::remove(path.c_str());
}

TEST(FrameLoopTest, AnUnreadableDialogScriptEndsTheRunBeforeTheScreenOpens) {
  const std::string path = ::testing::TempDir() + "frameLoop_dialogs.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("10 message yes\n12 message later\n", file);
  std::fclose(file);
  CommandLine line;
  line.headless = true;
  line.frames = 20;
  line.dialogScript = path;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runFrames(line), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "koru2: dialog script " + path + ": line 2: \"later\" is no answer of message\n");
  std::remove(path.c_str());
}

TEST(FrameLoopTest, WithoutARenderingContextNothingRunsAndTheRunFails) {
  CommandLine line;
  line.headless = true;
  line.frames = 3;
  // The case holds only while no program has been started in this process: a context left behind
  // would let the frames run.
  ASSERT_EQ(GetVisualContext(), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runAppFrames(line), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "koru2: the main window could not be made; there is nothing to draw on\n");
}

// The exit request of the frame test below: the frame it came in, made at
// vertical blank kExitRequestBlank by a handler of the blank (on the thread
// that runs the frames, as the game's own requests are).
constexpr unsigned int kExitRequestBlank = 9;
constexpr int kExitTestSubInterrupt = 14;
// Written by the blank's handler and read when the process ends, to tell how many frames ran in
// between.
unsigned int gExitRequestFrame = 0;

// Called at each blank, but the equality lets it ask just once. The frame is noted before the
// request, so the count is in place however soon the exit follows.
int RequestExitAtBlank(int, void*) {
  if (sceDisplayGetVcount() == kExitRequestBlank) {
    gExitRequestFrame = GetRunFrame();
    platform::power::requestExit();
  }
  return 0;
}

// Takes its time, as an exit that finishes saves may: frames run meanwhile
// would show.
void SlowExitListener(unsigned int event, void*) {
  if (event == Gap::Core::kPowerExit) std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The difference is 0 when the run ends in the frame of the request; one more frame started during
// the listener's 300 ms would print 1.
void PrintFramesAfterRequest() {
  std::fprintf(stderr, "ended %u frames after the request\n", GetRunFrame() - gExitRequestFrame);
}

TEST(FrameLoopDeathTest, AHeadlessRunEndsAtTheEndOfTheFrameThatAskedToExit) {
  // In this style the child process runs the test binary afresh instead of going on from a fork,
  // which matters because the program has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Code 3 means the program did not start and 4 that runAppFrames returned. The expected end is
  // code 0 through quick_exit, as std::exit would not run the function that prints the frame
  // count.
  EXPECT_EXIT(
      {
        io_test::DeviceSandbox devices;
        CommandLine line;
        line.headless = true;
        line.frames = 100000;
        if (!startProgram(line)) std::exit(3);
        Gap::Core::igPSPPowerManager::addListener(&SlowExitListener, nullptr, 0);
        std::at_quick_exit(&PrintFramesAfterRequest);
        sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, kExitTestSubInterrupt, &RequestExitAtBlank, nullptr);
        sceKernelEnableSubIntr(PSP_VBLANK_INT, kExitTestSubInterrupt);
        runAppFrames(line);
        std::exit(4);
      },
      ::testing::ExitedWithCode(0), "ended 0 frames after the request\n");
}

// The thread that ran the last list's finish.
std::thread::id gFinishedOn;
void NoteFinish(int, void*) { gFinishedOn = std::this_thread::get_id(); }

TEST(FrameLoopTest, AHeadlessHostMovesItsClocksOnlyWithTheVerticalBlanks) {
  CommandLine line;
  line.headless = true;
  line.frames = 1;
  startHost(line);
  ASSERT_TRUE(platform::kernel::isManualClock());
  // Nor does it wait for the GE's thread: each list runs inside its enqueue.
  const SceGeCallbackData callbacks{nullptr, nullptr, &NoteFinish, nullptr};
  const int callbackId = sceGeSetCallback(&callbacks);
  ge_test::ListWriter list(ge_test::kScratch);
  list.finish(1);
  list.end();
  ASSERT_GT(sceGeListEnQueue(list.list(), nullptr, callbackId, nullptr), 0);
  // Compared straight after the enqueue with no wait for the list. A finish that has not run
  // leaves the default id, which equals no running thread's, so that fails too.
  EXPECT_EQ(gFinishedOn, std::this_thread::get_id());
  sceGeUnsetCallback(callbackId);
  uint8_t mac[6] = {};
  ASSERT_EQ(sceWlanGetEtherAddr(mac), 0);
  EXPECT_EQ(std::memcmp(mac, kHeadlessEtherAddr, 6), 0);
  ScePspDateTime local{};
  ASSERT_EQ(sceRtcGetCurrentClockLocalTime(&local), 0);
  // The calendar starts at a fixed day, 1 January 2026, whatever the host's date is.
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.month, 1);
  EXPECT_EQ(local.day, 1);

  const SceInt64 start = sceKernelGetSystemTimeWide();
  EXPECT_EQ(sceKernelGetSystemTimeWide(), start) << "no blank, no time";
  for (int blank = 1; blank <= 3; ++blank) {
    platform::display::stepVblank();
    // Each step adds exactly one blank's length: after the third, the clock stands at start + 3 *
    // kHeadlessBlankMicroseconds.
    EXPECT_EQ(sceKernelGetSystemTimeWide(), start + blank * kHeadlessBlankMicroseconds) << "blank " << blank;
  }
  platform::display::stop();
}

}  // namespace
