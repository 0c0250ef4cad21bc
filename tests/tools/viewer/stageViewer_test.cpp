// The stage viewer on the generated disc, headless, run twice: the frames its
// timeline names show the picture stage, the 3D stage with props and 20
// pooled effects under the animated camera, the text lines, the dim overlay,
// a fade and the message dialog, as reviewed; both runs give the same files.
//
// Heavy (two runs of the program and the disc's generation): it runs only in
// the optimised build with debug information.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "platform/ge/raster/frame_image.h"
#include "tests/golden_image.h"
#include "tests/run_program.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruDisc.h"

namespace {

// Frames of a run: past the message dialog's frame.
constexpr const char* kFrames = "185";

struct Golden {
  unsigned int blank;
  const char* file;
};
// The vertical blanks after which the timeline's named frames are shown
// (the viewer prints them as it runs): two blanks a frame after the loads.
const Golden kGoldens[] = {
    {144, "picture_stage.png"}, {204, "stage_props_effects.png"}, {224, "text.png"}, {254, "dim_overlay.png"},
    {294, "fade.png"},          {354, "message_dialog.png"},
};

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string frameName(unsigned int blank) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06u.png", blank);
  return name;
}

class StageViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef KORU2_WHOLE_PROGRAM_TESTS
    GTEST_SKIP() << "the whole program runs only in the RelWithDebInfo build";
#endif
    char pattern[] = "/tmp/koru2-viewer-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    ASSERT_TRUE(startEngineCore());
    Gap::Sg::igSgLibraryInit();
    std::string message;
    disc = folder + "/disc";
    ASSERT_TRUE(koru2::discgen::writeDisc(disc, koru2SourcePath("data").string(), message)) << message;
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // One run in a folder of its own, with a fresh memory stick.
  std::string run(const std::string& name) {
    const std::string runFolder = folder + "/" + name;
    std::filesystem::create_directories(runFolder + "/ms");
    std::string capture;
    for (const Golden& golden : kGoldens) capture += (capture.empty() ? "" : ",") + std::to_string(golden.blank);
    const int status =
        runProgram(KORU2_VIEWER_PROGRAM,
                   {"--headless", "--frames", kFrames, "--capture", capture, "--disc", disc, "--ms", runFolder + "/ms"},
                   runFolder);
    EXPECT_EQ(status, 0) << name;
    return runFolder;
  }

  std::string folder;
  std::string disc;
};

TEST_F(StageViewerTest, TwoRunsShowTheReviewedFrames) {
  const std::string first = run("first");
  const std::string second = run("second");
  const auto goldens = koru2SourcePath("tests/tools/viewer/fixtures");
  for (const Golden& golden : kGoldens) {
    const std::string shot = first + "/" + frameName(golden.blank);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ge::readRgbPng(shot.c_str(), rgb, width, height)) << shot;
    EXPECT_TRUE(koru2::testing::matchesGoldenRgb((goldens / golden.file).string(), rgb, width, height))
        << "the frame after blank " << golden.blank;
    EXPECT_TRUE(readFile(shot) == readFile(second + "/" + frameName(golden.blank))) << "the second run's " << shot;
  }
}

}  // namespace
