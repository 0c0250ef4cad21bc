// koru2 --headless --play 47,1 on the generated disc with the generated
// extra content on the memory stick, from a save whose singer selection is
// the extra module (item 0 of category "C"): the extra song (item 0 of
// category "B") loads from its package, sung by the module's singer, shows its own intro card, plays its chart
// with its lyric lines and ends at the result screen; a package without its
// lyric table shows the failure window instead, whose CIRCLE ends the
// session. Runs go side by side, each drawing only the frames it captures.
//
// Heavy (the disc's generation and several runs of the whole program): it
// runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/save/SaveRecordFile.h"
#include "tests/test_paths.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraContent.h"
#include "tools/discgen/KruExtraSong.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

constexpr const char* kGoldenFolder = "tests/game/play/fixtures/koru2ExtraSong";
// The boot's notice window takes a CIRCLE at frame 330; the extra song's
// intro card, loaded from the package, has faded in by frame 620.
constexpr unsigned int kNoticeCircleFrame = 330;
constexpr unsigned int kCardCircleFrame = 620;
// The song's clock starts at this frame (koru2 prints it).
constexpr unsigned int kClockStartFrame = 644;
// The failure window is open by frame 450; its CIRCLE at 480.
constexpr unsigned int kErrorCircleFrame = 480;

// The played run: the package's intro card; the module's singer on the
// package's stage, seen by the chart's fixed camera (from 12 s into the
// song), with a prop of the package before it, under the lyric line
// "EXTRA LINE THREE" of the package's table; the result screen.
const std::vector<GoldenFrame> kPlayedGoldens = {
    {1230, "intro_card.png"},
    {2120, "singer_lyric.png"},
    {3800, "result.png"},
};
const std::vector<GoldenFrame> kBrokenGoldens = {
    {900, "error_window.png"},
};
// The damaged music fails two seconds into the song: the system message
// stands over the stopped play.
const std::vector<GoldenFrame> kDamagedGoldens = {
    {1340, "stream_message.png"},
};
// The system message closes with "yes" after 30 updates.
constexpr const char* kMessageAnswer = "0 message yes 30\n";

// The singer selections past the built-in modules name extra modules, the
// first of them item 0 of category "C".
constexpr int32_t kFirstExtraModule = 106;

// A fresh save whose first singer selection is the extra module.
CKruSaveData ExtraModuleSelected() {
  CGameData data;
  CKruSaveData& save = data.GetSaveData();
  SaveEntry entry;
  entry.Reset();
  save.SetFirstSelection(kFirstExtraModule, entry);
  return save;
}

class Koru2ExtraSongTest : public koru2::testing::WholeProgramTest {
 protected:
  struct Run {
    std::string name;
    std::string pad;
    const char* frames;
    std::vector<GoldenFrame> goldens;
    std::optional<koru2::discgen::BrokenExtraSong> broken = std::nullopt;
    // The message utility's answers; empty: none.
    std::string dialogs = "";
  };

  // The generated extra content on each run's memory stick (song 0 with
  // the run's fault for a broken run), then the runs side by side.
  void runSideBySide(const std::vector<Run>& runs) {
    std::vector<ProgramRun> programRuns;
    for (const Run& run : runs) {
      const std::string runFolder = folder + "/" + run.name;
      std::vector<std::string> args = headlessArguments(runFolder, run.frames, run.goldens);
      std::string message;
      ASSERT_TRUE(discgen::writeExtraContent(runFolder + "/ms", koru2SourcePath("data").string(), message)) << message;
      if (run.broken) {
        std::string bytes;
        ASSERT_TRUE(koru2::discgen::writeBrokenExtraSong(koru2SourcePath("data/extra/B000").string(), *run.broken,
                                                         bytes, message))
            << message;
        std::ofstream(discgen::dlcPackagePath(runFolder + "/ms", 1, 0), std::ios::binary | std::ios::trunc) << bytes;
      }
      std::ofstream(runFolder + "/pad.txt") << run.pad;
      ASSERT_TRUE(WriteSaveRecordFile(runFolder + "/save.bin", ExtraModuleSelected()));
      args.insert(args.end(), {"--pad", "pad.txt", "--play", "47,1", "--save", "save.bin"});
      if (!run.dialogs.empty()) {
        std::ofstream(runFolder + "/dialogs.txt") << run.dialogs;
        args.insert(args.end(), {"--dialogs", "dialogs.txt"});
      }
      programRuns.push_back({run.name, std::move(args)});
    }
    WholeProgramTest::runSideBySide(KORU2_PROGRAM, programRuns);
  }
};

// Two runs at a time at most, so that a machine of two cores keeps them
// within the test's time.
TEST_F(Koru2ExtraSongTest, TheExtraSongPlaysFromItsPackageTheSameWayTwice) {
  const std::string played = padPress(kNoticeCircleFrame, "CIRCLE", 2) + padPress(kCardCircleFrame, "CIRCLE", 2);
  runSideBySide({{"first", played, "2000", kPlayedGoldens}, {"second", played, "2000", kPlayedGoldens}});
  const std::string out = printed("first");
  EXPECT_NE(out.find("koru2: the song's clock starts at frame " + std::to_string(kClockStartFrame) + "\n"),
            std::string::npos)
      << out;
  expectReviewedFrames(folder + "/first", folder + "/second", kGoldenFolder, kPlayedGoldens);
}

TEST_F(Koru2ExtraSongTest, ABrokenPackageShowsTheFailureWindowAndDamagedMusicTheSystemMessage) {
  const std::string played = padPress(kNoticeCircleFrame, "CIRCLE", 2) + padPress(kCardCircleFrame, "CIRCLE", 2);
  const std::string broken = padPress(kNoticeCircleFrame, "CIRCLE", 2) + padPress(kErrorCircleFrame, "CIRCLE", 2);
  runSideBySide(
      {{"broken", broken, "700", kBrokenGoldens, koru2::discgen::BrokenExtraSong::kMissingTable},
       {"damaged", played, "1000", kDamagedGoldens, koru2::discgen::BrokenExtraSong::kDamagedMusic, kMessageAnswer}});
  expectGoldenFrames(folder + "/broken", kGoldenFolder, kBrokenGoldens);
  // The failed session never starts the song, and leaves the play mode.
  const std::string failed = printed("broken");
  EXPECT_EQ(failed.find("the song's clock starts"), std::string::npos) << failed;
  EXPECT_NE(failed.find("koru2: the hub is ready at frame "), std::string::npos) << failed;
  expectGoldenFrames(folder + "/damaged", kGoldenFolder, kDamagedGoldens);
  const std::string damaged = printed("damaged");
  EXPECT_NE(damaged.find("the song's clock starts"), std::string::npos) << damaged;
  EXPECT_NE(damaged.find("koru2: the hub is ready at frame "), std::string::npos) << damaged;
}

}  // namespace
