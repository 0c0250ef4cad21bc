// A process that configured a console context on the display as it starts
// by itself (in real time, its thread showing the frames in a window through
// SDL) ends cleanly however it ends: returning from main with the context
// still configured, after releasing it, or through sceKernelExitGame. The
// display's thread must be stopped before the libraries it calls are torn
// down at exit; a race shows only now and then, so each ending runs many
// times (KORU2_EXIT_RUNS sets how many).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/run_program.h"

namespace {

// A run takes seconds under the i386 emulator and the sanitizers.
constexpr int kDefaultRuns = 20;

class ContextExitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ContextExitTest, EveryRunEndsWithStatus0) {
  // No screen: SDL falls back to its offscreen window.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const int runs = exitRuns(kDefaultRuns);
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    const int status = runProgram(KORU2_CONTEXT_EXIT_PROGRAM, {GetParam()});
    if (status == 0) continue;
    ++failed;
    ADD_FAILURE() << "run " << run << (status < 0 ? " ended by signal " : " ended with status ") << std::abs(status);
  }
  EXPECT_EQ(failed, 0) << "of " << runs << " runs";
}

INSTANTIATE_TEST_SUITE_P(Endings, ContextExitTest, ::testing::Values("return", "release", "exit-game"));

}  // namespace
