// What the program refuses before its run starts, with a message and a
// status other than 0: a window where there is no display to show it (it
// says how to run headless), and a WAV file it cannot write (status 2, as
// any bad option).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/child_program.h"

namespace {

class Koru2RefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/koru2-refusal-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    // An empty disc: the refusals come before it is read.
    std::filesystem::create_directories(folder + "/disc0");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs the program with `args` and `environment` changes: its status, and
  // what it printed in `printed`.
  int run(const std::vector<std::string>& args, std::string& printed,
          const std::vector<std::string>& environment = {}) {
    ChildProgram program;
    if (!program.start(KORU2_PROGRAM, args, folder, folder + "/out.txt", environment)) return ChildProgram::kHung;
    const int status = program.end();
    std::ifstream in(folder + "/out.txt");
    printed.assign(std::istreambuf_iterator<char>(in), {});
    return status;
  }

  std::string folder;
};

TEST_F(Koru2RefusalTest, AWindowWithoutADisplayIsRefusedWithTheWayToRunHeadless) {
  std::string printed;
  EXPECT_EQ(run({"--frames", "30"}, printed, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}), 1) << printed;
  EXPECT_NE(printed.find("koru2: no window could be made"), std::string::npos) << printed;
  EXPECT_NE(printed.find("koru2 --headless --frames N"), std::string::npos) << printed;
}

TEST_F(Koru2RefusalTest, AWavFileThatCannotBeWrittenIsRefusedAsABadOption) {
  for (const std::string& wav : {folder + "/no/such/folder/out.wav", folder}) {
    SCOPED_TRACE(wav);
    std::string printed;
    EXPECT_EQ(run({"--headless", "--frames", "1", "--wav", wav}, printed), 2) << printed;
    EXPECT_EQ(printed.find("koru2: --wav cannot write \"" + wav + "\": "), 0u) << printed;
  }
}

}  // namespace
