// The program run headless: it opens its window, runs its frames through the
// rendering context and writes the frames shown after the chosen vertical
// blanks as pictures of the cleared screen. Its disc can be bound but holds
// none of the game's contents, so nothing is drawn in the frames asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"
#include "tests/game/app/PlainDisc.h"
#include "tests/run_program.h"

namespace {

std::string temporaryFolder() {
  char pattern[] = "/tmp/koru2-program-XXXXXX";
  const char* folder = mkdtemp(pattern);
  return folder ? folder : "";
}

TEST(Koru2ProgramTest, AHeadlessRunWritesTheClearedFramesItWasAskedFor) {
  const std::string folder = temporaryFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(writePlainDisc(folder + "/disc0"));
  // Twelve frames of two blanks each end long before blank 100.
  ASSERT_EQ(runProgram(KORU2_PROGRAM, {"--headless", "--frames", "12", "--capture", "8,20,100"}, folder), 0);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) written.push_back(entry.path().filename());
  }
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
  EXPECT_EQ(runProgram(KORU2_PROGRAM, {"--headless"}, folder), 2);
  rmdir(folder.c_str());
}

}  // namespace
