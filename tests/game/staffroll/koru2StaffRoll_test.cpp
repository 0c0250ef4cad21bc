// koru2 --headless --play on the generated disc, from a save with every
// song but song 0 cleared: a perfect play of song 0 unlocks the staff roll,
// which follows the song's results. A pad script then walks, runs, jumps
// and swings the singer through the roll.
//
// Heavy (the disc's generation and a run of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/main/FrameLoop.h"
#include "game/app/save/SaveRecordFile.h"
#include "game/app/save/SaveRecords.h"
#include "tests/game/play/SongScripts.h"
#include "tests/whole_program.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

// As the play's own whole-program test: the notice window's CIRCLE, the
// intro card's CIRCLE and the song's clock start.
constexpr unsigned int kNoticeCircleFrame = 330;
constexpr unsigned int kCircleFrame = 560;
constexpr unsigned int kClockStartFrame = 584;
constexpr unsigned int kBlanksPerFrame = 2;
constexpr float kFrameSeconds = static_cast<float>(kBlanksPerFrame * kHeadlessBlankMicroseconds) / 1e6f;
constexpr const char* kGoldenFolder = "tests/game/staffroll/fixtures/koru2StaffRoll";

struct PadChange {
  unsigned int frame;
  const char* button;
  bool down;
};

void Press(std::vector<PadChange>& changes, unsigned int frame, const char* button, unsigned int held = 1) {
  changes.push_back({frame, button, true});
  changes.push_back({frame + held, button, false});
}

// Songs 1 to 45 cleared on the easy difficulty, song 0 not.
CKruSaveData AllButSongZero() {
  CGameData data;
  CKruSaveData& save = data.GetSaveData();
  for (int32_t song = 1; song <= 45; ++song) save.GetDifficulty(song, 0)->countersA[2] = 1;
  return save;
}

std::string PerfectSongZero() {
  const std::vector<int32_t> words = play::test::LoadSongScript(0, 1).words;
  koru2::perfectpad::PadTiming timing;
  timing.clockStartFrame = kClockStartFrame;
  timing.frameSeconds = kFrameSeconds;
  const koru2::perfectpad::PadPlan plan =
      koru2::perfectpad::PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
  return padPress(kNoticeCircleFrame, "CIRCLE", 2) + padPress(kCircleFrame, "CIRCLE") +
         koru2::perfectpad::PadPlanText(plan);
}

// The notices and the result menu: RIGHT then CIRCLE, six times a second
// apart. RIGHT changes nothing on a page of notices, whose CIRCLE closes
// it; on the result menu RIGHT moves from "retry" to "next" and CIRCLE
// takes it, which ends the session; the staff roll follows.
void ResultPresses(std::vector<PadChange>& changes) {
  for (unsigned int k = 0; k < 6; ++k) {
    Press(changes, 3390 + 60 * k, "RIGHT");
    Press(changes, 3400 + 60 * k, "CIRCLE");
  }
}

// In the roll: walk left and back right, run left, then five CROSS with
// RIGHT held (four jumps; the fifth does nothing in the air), turn left and
// swing three times as a text passes.
void RollPresses(std::vector<PadChange>& changes) {
  Press(changes, 3800, "LEFT", 12);
  Press(changes, 3830, "RIGHT", 8);
  Press(changes, 3850, "L", 6);
  Press(changes, 3850, "LEFT", 6);
  Press(changes, 3870, "RIGHT", 5);
  Press(changes, 3900, "RIGHT", 15);
  for (unsigned int k = 0; k < 5; ++k) Press(changes, 3901 + 6 * k, "CROSS");
  Press(changes, 3950, "LEFT", 4);
  for (unsigned int frame : {3970u, 3978u, 3986u}) Press(changes, frame, "SQUARE");
}

std::string StaffRollPad() {
  std::vector<PadChange> changes;
  ResultPresses(changes);
  RollPresses(changes);
  std::stable_sort(changes.begin(), changes.end(), [](const PadChange& a, const PadChange& b) {
    return a.frame != b.frame ? a.frame < b.frame : !a.down && b.down;
  });
  std::string text = PerfectSongZero() + "# the results, then the staff roll\n";
  for (const PadChange& change : changes)
    text += std::to_string(change.frame) + (change.down ? " +" : " -") + change.button + "\n";
  return text;
}

// The roll's frames (reviewed once by eye): credits and a picture
// scrolling over background 1; the singer turned left under background 2;
// the end of a text knocked off by the swing and falling; the end picture.
const std::vector<GoldenFrame> kGoldens = {
    {7836, "credits.png"},
    {7944, "singer_left.png"},
    {7976, "swing.png"},
    {8560, "end_picture.png"},
};
constexpr const char* kRunFrames = "5200";

class Koru2StaffRollTest : public koru2::testing::WholeProgramTest {
 protected:
  // Both runs side by side, each in its folder with the save and the pad.
  void RunTwice() {
    std::vector<ProgramRun> runs;
    for (const char* name : {"first", "second"}) {
      const std::string runFolder = folder + "/" + name;
      std::vector<std::string> args = headlessArguments(runFolder, kRunFrames, kGoldens);
      std::ofstream(runFolder + "/pad.txt") << StaffRollPad();
      ASSERT_TRUE(WriteSaveRecordFile(runFolder + "/save.bin", AllButSongZero()));
      args.insert(args.end(), {"--pad", "pad.txt", "--play", "0,1", "--save", "save.bin"});
      runs.push_back({name, std::move(args)});
    }
    runSideBySide(KORU2_PROGRAM, runs);
  }
};

TEST_F(Koru2StaffRollTest, APerfectSongZeroLeadsToTheStaffRollWhichThePlayerPlaysThrough) {
  RunTwice();
  for (const char* name : {"first", "second"}) {
    const std::string out = printed(name);
    // The roll ran to its end and handed over to the collection browser.
    EXPECT_NE(out.find("koru2: the collection browser is ready at frame"), std::string::npos) << name << ": " << out;
  }
  expectReviewedFrames(folder + "/first", folder + "/second", kGoldenFolder, kGoldens);
}

}  // namespace
