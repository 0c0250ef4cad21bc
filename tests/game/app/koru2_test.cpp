// The program run headless: it opens its window, runs its frames through the
// rendering context and writes the frames shown after the chosen vertical
// blanks as pictures of the cleared screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"

namespace {

// Runs the program in `folder` with `args`; answers its exit status (-1 when
// it did not exit normally).
int runProgram(const std::string& folder, const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KORU2_PROGRAM));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(KORU2_PROGRAM, argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string temporaryFolder() {
  char pattern[] = "/tmp/koru2-program-XXXXXX";
  const char* folder = mkdtemp(pattern);
  return folder ? folder : "";
}

TEST(Koru2ProgramTest, AHeadlessRunWritesTheClearedFramesItWasAskedFor) {
  const std::string folder = temporaryFolder();
  ASSERT_FALSE(folder.empty());
  // Twelve frames of two blanks each end long before blank 100.
  ASSERT_EQ(runProgram(folder, {"--headless", "--frames", "12", "--capture", "8,20,100"}), 0);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) written.push_back(entry.path().filename());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"frame-000008.png", "frame-000020.png"}));
  for (const std::string& name : written) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ge::readRgbPng((folder + "/" + name).c_str(), rgb, width, height)) << name;
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 272);
    // The frames are cleared to the game's black, everywhere (that the
    // frames' own clears make it is shown by FrameLoopTest).
    size_t lit = 0;
    for (uint8_t value : rgb) lit += value != 0;
    EXPECT_EQ(lit, 0u) << name;
  }
  std::filesystem::remove_all(folder);
}

TEST(Koru2ProgramTest, ABadCommandLineEndsTheProgramWithAReason) {
  const std::string folder = temporaryFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(runProgram(folder, {"--headless"}), 2);
  rmdir(folder.c_str());
}

}  // namespace
