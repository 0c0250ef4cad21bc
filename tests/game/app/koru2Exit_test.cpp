// The program ends by itself with status 0 after its frames, however they are
// shown: headless in lock step, writing frames, or in real time in a window
// (SDL's offscreen one, asked for without a screen), the display's thread
// still showing frames as main returns. A race at exit shows only now and
// then, so each way runs several times (KORU2_EXIT_RUNS sets how many).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tests/run_program.h"

namespace {

// A run takes seconds under the i386 emulator and the sanitizers.
constexpr int kDefaultRuns = 5;

struct Way {
  const char* name;
  std::vector<std::string> arguments;
};

class Koru2ExitTest : public ::testing::TestWithParam<Way> {};

TEST_P(Koru2ExitTest, EveryRunEndsWithStatus0) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  char pattern[] = "/tmp/koru2-exit-XXXXXX";
  const char* folder = mkdtemp(pattern);
  ASSERT_NE(folder, nullptr);
  // A disc of three empty archives (none of the game's files): one that
  // cannot be read would end the run at once.
  for (int i = 0; i < 3; ++i) {
    const std::string path = std::string(folder) + "/" + files_test::discArchivePath(i);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << kit_test::kEmptyArchive;
  }
  const int runs = exitRuns(kDefaultRuns);
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    const int status = runProgram(KORU2_PROGRAM, GetParam().arguments, folder);
    if (status == 0) continue;
    ++failed;
    ADD_FAILURE() << "run " << run << (status < 0 ? " ended by signal " : " ended with status ") << std::abs(status);
  }
  EXPECT_EQ(failed, 0) << "of " << runs << " runs";
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Ways, Koru2ExitTest,
                         ::testing::Values(Way{"Headless", {"--headless", "--frames", "12", "--capture", "8,20"}},
                                           Way{"Window", {"--frames", "12"}}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace
