// koru2 --headless --play 0,1 on the generated disc: the boot mode hands
// over to the play mode, whose intro card takes a CIRCLE; the song then
// runs under the presses of a perfect pad file planned from the song's
// script and the frame koru2 prints for the song's clock. Run twice:
// the frames chosen show the intro card, the first note, a hold and the
// bonus banner, as reviewed; both runs give the same pictures and sound.
//
// Heavy (two runs of the whole program and the disc's generation): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/FrameLoop.h"
#include "tests/game/play/SongScripts.h"
#include "tests/test_paths.h"
#include "tests/whole_program.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::readFileBytes;

// The frame whose update closes the first start's notice window (open from
// about frame 300), the frame whose update takes the intro card's CIRCLE
// (the card has faded in), and the frame at which the song's clock then
// starts (koru2 prints it; the run checks it).
constexpr unsigned int kNoticeCircleFrame = 330;
constexpr unsigned int kCircleFrame = 560;
constexpr unsigned int kClockStartFrame = 583;
// The song's frames the run plays: past the bonus banner (song 0's chart
// on difficulty 1 runs 80 s; a whole song does not fit a test's time).
constexpr unsigned int kSongFrames = 1240;
// Two vertical blanks a frame.
constexpr unsigned int kBlanksPerFrame = 2;

// The blank that shows the frame after `frame` (song clock frames from
// the clock's start).
constexpr unsigned int SongBlank(unsigned int songFrame) {
  return kBlanksPerFrame * (kClockStartFrame + songFrame) + 1;
}

// The frames shown after these vertical blanks (reviewed once by eye): the
// intro card, the first note flying in (due at 4 s), the first hold held
// (due at 9 s, held 1 s), the bonus banner (from 40 s).
const GoldenFrame kGoldens[] = {
    {kBlanksPerFrame * kCircleFrame - 10, "intro_card.png"},
    {SongBlank(105), "first_note.png"},
    {SongBlank(285), "hold.png"},
    {SongBlank(1230), "bonus_banner.png"},
};

// The frame time of a headless run: two blanks of the manual clock.
constexpr float kFrameSeconds = static_cast<float>(kBlanksPerFrame * kHeadlessBlankMicroseconds) / 1e6f;

// The perfect pad file of song 0 on difficulty 1 after the intro card's
// CIRCLE.
std::string PerfectPadScript() {
  const std::vector<int32_t> words = play::test::LoadSongScript(0, 1).words;
  koru2::perfectpad::PadTiming timing;
  timing.clockStartFrame = kClockStartFrame;
  timing.frameSeconds = kFrameSeconds;
  const koru2::perfectpad::PadPlan plan =
      koru2::perfectpad::PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
  EXPECT_EQ(plan.movedNotes, 0);
  return "# the notice window's CIRCLE\n" + std::to_string(kNoticeCircleFrame) + " +CIRCLE\n" +
         std::to_string(kNoticeCircleFrame + 2) + " -CIRCLE\n# the intro card's CIRCLE\n" +
         std::to_string(kCircleFrame) + " +CIRCLE\n" + std::to_string(kCircleFrame + 1) + " -CIRCLE\n" +
         koru2::perfectpad::PadPlanText(plan);
}

class Koru2PlayTest : public koru2::testing::WholeProgramTest {
 protected:
  void SetUp() override {
    WholeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(folder + "/pad.txt") << PerfectPadScript();
  }
  // The arguments of the run in folder `name`.
  std::vector<std::string> runArguments(const std::string& name) {
    const std::string runFolder = folder + "/" + name;
    std::filesystem::create_directories(runFolder + "/ms");
    std::string capture;
    for (const GoldenFrame& golden : kGoldens) {
      capture += (capture.empty() ? "" : ",") + std::to_string(golden.blank);
    }
    return {"--headless",
            "--frames",
            std::to_string(kClockStartFrame + kSongFrames),
            "--capture",
            capture,
            "--disc",
            disc,
            "--ms",
            runFolder + "/ms",
            "--pad",
            folder + "/pad.txt",
            "--play",
            "0,1",
            "--wav",
            "out.wav"};
  }
  // Both runs side by side, each in its folder with its
  // standard output in "out.txt"; the shell's status is the number that
  // failed.
  void runBoth() {
    const auto quoted = [](const std::vector<std::string>& words) {
      std::string line;
      for (const std::string& word : words) line += " '" + word + "'";
      return line;
    };
    const std::string one = "'" KORU2_PROGRAM "' " + quoted(runArguments("first"));
    const std::string two = "'" KORU2_PROGRAM "' " + quoted(runArguments("second"));
    const std::string script = "(cd first && exec " + one + " > out.txt) & a=$!; (cd second && exec " + two +
                               " > out.txt) & b=$!; f=0; wait $a || f=$((f+1)); wait $b || f=$((f+1)); exit $f";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", script}, folder), 0);
  }
};

TEST_F(Koru2PlayTest, APerfectPadPlaysSongZeroFromItsIntroCardTheSameWayTwice) {
  runBoth();
  const std::string first = folder + "/first";
  const std::string second = folder + "/second";
  const std::vector<uint8_t> out = readFileBytes(first + "/out.txt");
  const std::string printed(out.begin(), out.end());
  EXPECT_NE(printed.find("koru2: the song's clock starts at frame " + std::to_string(kClockStartFrame) + "\n"),
            std::string::npos)
      << printed;
  expectReviewedFrames(first, second, "tests/game/play/fixtures/koru2Play", kGoldens);
  EXPECT_TRUE(readFileBytes(first + "/out.wav") == readFileBytes(second + "/out.wav")) << "the second run's sound";
}

}  // namespace
