// koru2 --headless --play on the generated disc: the boot mode hands over to
// the play mode, whose intro card takes a CIRCLE; song 0 on difficulty 1
// then runs under a pad script. Runs of one test go side by side, each
// drawing only the frames it captures (see WholeProgramTest):
// - perfect, twice: the presses the perfect-pad planner writes from the
//   song's script and the frame koru2 prints for the song's clock, then
//   CIRCLE through the two pages of notices and the result menu's "next",
//   which leaves the play mode for the hub. Both runs give the same
//   pictures, and the same sound up to "next".
// - paused: the same, with START in mid-song and START again 3 s later; the
//   presses after the pause come the frames the song stood still later,
//   and the song ends with the perfect run's tally.
// - all missed: only the intro card's CIRCLE; the gauge runs out and the
//   song fails.
// - retried and returned: the pause menu's "RETRY" starts the song over,
//   its "RETURN" leaves the play mode.
// - watched (play type 2): the song plays without notes, the intro card
//   comes back, and its CROSS ends the session.
//
// Heavy (the disc's generation and several runs of the whole program): it
// runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "platform/audio/output.h"
#include "tests/game/play/SongScripts.h"
#include "tests/test_paths.h"
#include "tests/whole_program.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;
using koru2::testing::readFileBytes;

// The frame whose update closes the first start's notice window (open from
// about frame 300), the frame whose update takes the intro card's CIRCLE
// (the card has faded in), and the frame at which the song's clock then
// starts (koru2 prints it; the runs check it).
constexpr unsigned int kNoticeCircleFrame = 330;
constexpr unsigned int kCircleFrame = 560;
constexpr unsigned int kClockStartFrame = 584;
// After the perfect song: CIRCLE closes each of the two pages of notices,
// RIGHT moves the result menu from "retry" to "next", CIRCLE takes it.
constexpr unsigned int kNoticePageFrames[] = {3400, 3460};
constexpr unsigned int kMenuRightFrame = 3500;
constexpr unsigned int kMenuCircleFrame = 3520;
// The pause: START between two notes, START again 3 s later. The song
// stands still from the first START until the menu's window has closed,
// seven frames after the second.
constexpr unsigned int kPauseFrame = 1195;
constexpr unsigned int kResumeFrame = kPauseFrame + 90;
constexpr unsigned int kWindowClosingFrames = 7;
constexpr unsigned int kPausedFrames = kResumeFrame - kPauseFrame + kWindowClosingFrames;
// The retried and returned run: START, DOWN to "RETRY", CIRCLE; later START,
// DOWN twice to "RETURN", CIRCLE. The window opens within 15 frames.
constexpr unsigned int kRetryPauseFrame = 700;
constexpr unsigned int kReturnPauseFrame = 900;
// The watched song's intro card comes back at about frame 3500; CROSS.
constexpr unsigned int kWatchCrossFrame = 3700;
// Runs that end by themselves are given more frames than they take.
constexpr const char* kPerfectRunFrames = "3800";
constexpr const char* kMissedRunFrames = "1500";
constexpr const char* kWatchRunFrames = "3900";
constexpr const char* kReturnedRunFrames = "1100";
// Two vertical blanks a frame.
constexpr unsigned int kBlanksPerFrame = 2;
// The header of the WAV file koru2 writes, before its 16-bit stereo frames
// (its sizes differ with the run's length).
constexpr std::size_t kWavHeaderBytes = 44;

// The blank that shows the frame after song frame `songFrame` (counted from
// the clock's start).
constexpr unsigned int SongBlank(unsigned int songFrame) {
  return kBlanksPerFrame * (kClockStartFrame + songFrame) + 1;
}

constexpr const char* kGoldenFolder = "tests/game/play/fixtures/koru2Play";
constexpr unsigned int kIntroCardBlank = kBlanksPerFrame * kCircleFrame - 10;
constexpr unsigned int kTallyBlank = 6700;

// The frames shown after these vertical blanks (reviewed once by eye). The
// perfect run: the intro card, the first note flying in (due at 4 s), the
// first hold held (due at 9 s, held 1 s), the bonus banner (from 40 s), the
// gauge at its highest (188 of 255 after the last note: a perfect play of
// this chart never fills it), the finished tally with its stamp, the first
// page of notices, the result menu on "next".
const std::vector<GoldenFrame> kPerfectGoldens = {
    {kIntroCardBlank, "intro_card.png"},
    {SongBlank(105), "first_note.png"},
    {SongBlank(285), "hold.png"},
    {SongBlank(1230), "bonus_banner.png"},
    {SongBlank(2285), "gauge_at_end.png"},
    {kTallyBlank, "tally.png"},
    {6790, "notices.png"},
    {7030, "result_menu_next.png"},
};
// The paused run: the pause menu, and the perfect run's tally as many frames
// later as the song stood still.
const std::vector<GoldenFrame> kPausedGoldens = {
    {kBlanksPerFrame * (kPauseFrame + 30), "pause_menu.png"},
    {kTallyBlank + kBlanksPerFrame * kPausedFrames, "tally.png"},
};
// The missed run: the gauge in danger, the failure banner, the failed tally
// with the result menu.
const std::vector<GoldenFrame> kMissedGoldens = {
    {2120, "danger.png"},
    {2360, "failed.png"},
    {2800, "failed_result.png"},
};
// The retried and returned run: the song started over (score 0, gauge at
// its start), the pause menu on "RETURN".
const std::vector<GoldenFrame> kReturnedGoldens = {
    {kBlanksPerFrame * (kRetryPauseFrame + 100), "retried.png"},
    {kBlanksPerFrame * (kReturnPauseFrame + 28), "pause_return.png"},
};
// The watched run: the stage with its singer, the intro card come back.
const std::vector<GoldenFrame> kWatchGoldens = {
    {2000, "watch_stage.png"},
    {7380, "watch_card.png"},
};

// The frame time of a headless run: two blanks of the manual clock.
constexpr float kFrameSeconds = static_cast<float>(kBlanksPerFrame * kHeadlessBlankMicroseconds) / 1e6f;

// The notice window's and the intro card's CIRCLE.
std::string StartPresses() {
  return "# the notice window's CIRCLE\n" + padPress(kNoticeCircleFrame, "CIRCLE", 2) + "# the intro card's CIRCLE\n" +
         padPress(kCircleFrame, "CIRCLE");
}

// The perfect plan of song 0 on difficulty 1 after the intro card's CIRCLE.
koru2::perfectpad::PadPlan PerfectPlan() {
  const std::vector<int32_t> words = play::test::LoadSongScript(0, 1).words;
  koru2::perfectpad::PadTiming timing;
  timing.clockStartFrame = kClockStartFrame;
  timing.frameSeconds = kFrameSeconds;
  koru2::perfectpad::PadPlan plan =
      koru2::perfectpad::PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
  EXPECT_EQ(plan.movedNotes, 0);
  return plan;
}

// The presses that close the notices and take the result menu's "next",
// `delay` frames after the unpaused song's.
std::string ResultPresses(unsigned int delay) {
  std::string text = "# the notices, then the result menu's \"next\"\n";
  for (unsigned int frame : kNoticePageFrames) text += padPress(frame + delay, "CIRCLE");
  return text + padPress(kMenuRightFrame + delay, "RIGHT") + padPress(kMenuCircleFrame + delay, "CIRCLE");
}

std::string PerfectPad() { return StartPresses() + koru2::perfectpad::PadPlanText(PerfectPlan()) + ResultPresses(0); }

// The perfect presses with the pause: every change from the pause on comes
// the paused frames later.
std::string PausedPad() {
  koru2::perfectpad::PadPlan plan = PerfectPlan();
  for (koru2::perfectpad::PadPress& change : plan.changes) {
    EXPECT_TRUE(change.frame + 1 < kPauseFrame || change.frame > kPauseFrame + 1) << "a change at the pause";
    if (change.frame >= kPauseFrame) change.frame += kPausedFrames;
  }
  for (unsigned int frame : {kPauseFrame, kResumeFrame}) {
    plan.changes.push_back({frame, "START", true});
    plan.changes.push_back({frame + 1, "START", false});
  }
  std::stable_sort(plan.changes.begin(), plan.changes.end(), [](const auto& a, const auto& b) {
    return a.frame != b.frame ? a.frame < b.frame : !a.down && b.down;
  });
  return StartPresses() + koru2::perfectpad::PadPlanText(plan) + ResultPresses(kPausedFrames);
}

std::string ReturnedPad() {
  return StartPresses() + "# retry\n" + padPress(kRetryPauseFrame, "START") + padPress(kRetryPauseFrame + 15, "DOWN") +
         padPress(kRetryPauseFrame + 25, "CIRCLE") + "# return\n" + padPress(kReturnPauseFrame, "START") +
         padPress(kReturnPauseFrame + 15, "DOWN") + padPress(kReturnPauseFrame + 20, "DOWN") +
         padPress(kReturnPauseFrame + 30, "CIRCLE");
}

std::string WatchPad() { return StartPresses() + "# the card again: back\n" + padPress(kWatchCrossFrame, "CROSS"); }

class Koru2PlayTest : public koru2::testing::WholeProgramTest {
 protected:
  struct Run {
    std::string name;
    std::string pad;
    const char* frames;
    std::vector<GoldenFrame> goldens;
    std::string play = "0,1";
  };

  // The runs side by side, each in the folder of its name with its pad
  // script and its printed output (standard output and errors) in
  // "out.txt", and its sound in "out.wav".
  void runSideBySide(const std::vector<Run>& runs) {
    std::vector<ProgramRun> programRuns;
    for (const Run& run : runs) {
      const std::string runFolder = folder + "/" + run.name;
      std::vector<std::string> args = headlessArguments(runFolder, run.frames, run.goldens);
      std::ofstream(runFolder + "/pad.txt") << run.pad;
      args.insert(args.end(), {"--pad", "pad.txt", "--play", run.play, "--wav", "out.wav"});
      programRuns.push_back({run.name, std::move(args)});
    }
    WholeProgramTest::runSideBySide(KORU2_PROGRAM, programRuns);
  }

  // Each captured frame of run `name` matches its golden.
  void expectGoldens(const std::string& name, const std::vector<GoldenFrame>& goldens) {
    expectGoldenFrames(folder + "/" + name, kGoldenFolder, goldens);
  }

  // The run printed the clock's start, and its session left the play mode
  // for the hub.
  void expectPlayedThrough(const std::string& name) {
    const std::string out = printed(name);
    EXPECT_NE(out.find("koru2: the song's clock starts at frame " + std::to_string(kClockStartFrame) + "\n"),
              std::string::npos)
        << name << ": " << out;
    EXPECT_NE(out.find("koru2: the hub is ready at frame "), std::string::npos) << name << ": " << out;
  }
};

TEST_F(Koru2PlayTest, APerfectPlayRunsToTheResultMenusNextTheSameWayTwiceAndAPauseOnlyDelaysIt) {
  const std::string perfect = PerfectPad();
  runSideBySide({{"first", perfect, kPerfectRunFrames, kPerfectGoldens},
                 {"second", perfect, kPerfectRunFrames, kPerfectGoldens},
                 {"paused", PausedPad(), kPerfectRunFrames, kPausedGoldens}});
  for (const char* name : {"first", "second", "paused"}) expectPlayedThrough(name);
  expectReviewedFrames(folder + "/first", folder + "/second", kGoldenFolder, kPerfectGoldens);
  expectGoldens("paused", kPausedGoldens);
  // The same sound up to the frame whose update takes "next".
  const std::vector<uint8_t> sound = readFileBytes(folder + "/first/out.wav");
  const std::vector<uint8_t> again = readFileBytes(folder + "/second/out.wav");
  const std::size_t compared =
      kWavHeaderBytes + 4 * platform::audio::framesAtVblank(kBlanksPerFrame * kMenuCircleFrame);
  ASSERT_GT(sound.size(), compared);
  ASSERT_GT(again.size(), compared);
  EXPECT_TRUE(std::equal(sound.begin() + kWavHeaderBytes, sound.begin() + compared, again.begin() + kWavHeaderBytes))
      << "the second run's sound";
}

TEST_F(Koru2PlayTest, AllMissedTheSongFailsRetryAndReturnWorkAndWatchedItEndsAtItsIntroCard) {
  runSideBySide({{"missed", StartPresses(), kMissedRunFrames, kMissedGoldens},
                 {"returned", ReturnedPad(), kReturnedRunFrames, kReturnedGoldens},
                 {"watched", WatchPad(), kWatchRunFrames, kWatchGoldens, "0,1,2"}});
  expectGoldens("missed", kMissedGoldens);
  expectPlayedThrough("returned");
  expectGoldens("returned", kReturnedGoldens);
  expectPlayedThrough("watched");
  expectGoldens("watched", kWatchGoldens);
}

}  // namespace
