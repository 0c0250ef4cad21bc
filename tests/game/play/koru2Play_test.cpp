// koru2 --headless --play on the generated disc: the boot mode hands over to
// the play mode, whose intro card takes a CIRCLE; song 0 on difficulty 1
// then runs under a pad script. Runs of one test go side by side, each
// drawing only the frames it captures (see WholeProgramTest):
// - perfect, twice: the presses the perfect-pad planner writes from the
//   song's script and the frame koru2 prints for the song's clock, then
//   CIRCLE through the two pages of notices and the result menu's "next",
//   which leaves the play mode for the hub. Both runs give the same
//   pictures, and the same sound up to "next". The first run also captures
//   frames all through the song wherever the chart shows the 3D stage
//   through the song camera or a fixed camera: each shows the stage and
//   the singer.
// - paused: the same, with START in mid-song and START again 3 s later; the
//   presses after the pause come the frames the song stood still later,
//   and the song ends with the perfect run's tally; the pause is silent.
// - all missed: only the intro card's CIRCLE; the gauge runs out and the
//   song fails.
// - retried and returned: the pause menu's "RETRY" starts the song over,
//   its "RETURN" leaves the play mode.
// - watched (play type 2): the song plays without notes, its music sounds
//   every second to its end, the intro card comes back, and its CROSS ends
//   the session.
// - the other charts: each distinct chart but song 0's on one difficulty,
//   played perfectly from perfectpad's plan twice (the same pictures and
//   sound) and without a press once; the perfect run's tally (every note
//   GREAT, none missed, its points still counting up for the longer charts)
//   and the failed result are reviewed frames.
//
// Heavy (the disc's generation and several runs of the whole program): it
// runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "platform/audio/output.h"
#include "tests/game/play/SongScripts.h"
#include "tests/game/play/StageInView.h"
#include "tests/test_paths.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruSongCharts.h"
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

// The sound's level (RMS of full scale) above which a second holds music,
// and below which a stretch is silent.
constexpr double kMusicFloor = 0.005;
constexpr unsigned int kSampleRate = 44100;

// RMS of both channels of the WAV's stereo frames [first, first + count).
double WavRms(const std::vector<uint8_t>& wav, uint64_t first, uint64_t count) {
  double sum = 0.0;
  for (uint64_t frame = first; frame < first + count; ++frame) {
    for (uint64_t channel = 0; channel < 2; ++channel) {
      const std::size_t at = kWavHeaderBytes + 4 * frame + 2 * channel;
      if (at + 1 >= wav.size()) return 0.0;
      const double sample = static_cast<int16_t>(wav[at] | wav[at + 1] << 8) / 32768.0;
      sum += sample * sample;
    }
  }
  return std::sqrt(sum / static_cast<double>(2 * count));
}

// The stereo frame the WAV holds at the start of song frame `songFrame`.
uint64_t SongSoundFrame(unsigned int songFrame) {
  return platform::audio::framesAtVblank(kBlanksPerFrame * (kClockStartFrame + songFrame));
}

// The frame time of a headless run: two blanks of the manual clock.
constexpr float kFrameSeconds = static_cast<float>(kBlanksPerFrame * kHeadlessBlankMicroseconds) / 1e6f;

// The frames of song 0 on difficulty 1 that show its 3D stage: a few in
// every stretch of its chart with the song camera or a fixed camera, half
// a second clear of the cuts (the song's frames count from its clock's
// start).
struct StageFrame {
  unsigned int blank;
  double time;
  bool songCamera;
};
std::vector<StageFrame> StageFrames() {
  std::vector<StageFrame> frames;
  for (const play::test::CameraStretch& stretch :
       play::test::StageCameraStretches(play::test::LoadSongScript(0, 1).words)) {
    for (double time : play::test::StretchSamples(stretch, 0.5)) {
      const auto songFrame = static_cast<unsigned int>(time / kFrameSeconds);
      frames.push_back({SongBlank(songFrame), time, stretch.songCamera});
    }
  }
  return frames;
}
// Of the stage's picture between the HUD's bars, at least this share is
// the stage and not the black behind it, and this many pixels are the
// singer's dress.
constexpr double kLeastStageShown = 0.3;
constexpr int kLeastSingerPixels = 300;

// The notice window's and the intro card's CIRCLE.
std::string StartPresses() {
  return "# the notice window's CIRCLE\n" + padPress(kNoticeCircleFrame, "CIRCLE", 2) + "# the intro card's CIRCLE\n" +
         padPress(kCircleFrame, "CIRCLE");
}

// The perfect plan of `song` on `difficulty` after the intro card's CIRCLE,
// as perfectpad plans it by default.
koru2::perfectpad::PadPlan PerfectPlan(int32_t song = 0, int32_t difficulty = 1) {
  const std::vector<int32_t> words = play::test::LoadSongScript(song, difficulty).words;
  koru2::perfectpad::PadTiming timing;
  timing.clockStartFrame = kClockStartFrame;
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
    std::string frames;
    std::vector<GoldenFrame> goldens;
    std::string play = "0,1";
    // Further frames to capture, for checks of their own.
    std::vector<unsigned int> captured = {};
  };

  // The runs side by side, each in the folder of its name with its pad
  // script and its printed output (standard output and errors) in
  // "out.txt", and its sound in "out.wav".
  void runSideBySide(const std::vector<Run>& runs) {
    std::vector<ProgramRun> programRuns;
    for (const Run& run : runs) {
      const std::string runFolder = folder + "/" + run.name;
      std::vector<GoldenFrame> captures = run.goldens;
      for (unsigned int blank : run.captured) captures.push_back({blank, ""});
      std::vector<std::string> args = headlessArguments(runFolder, run.frames.c_str(), captures);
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
  const std::vector<StageFrame> stageFrames = StageFrames();
  int underSongCamera = 0;
  std::vector<unsigned int> stageBlanks;
  for (const StageFrame& frame : stageFrames) {
    stageBlanks.push_back(frame.blank);
    underSongCamera += frame.songCamera ? 1 : 0;
  }
  ASSERT_GT(underSongCamera, 0) << "the chart shows the stage through its song camera";
  ASSERT_LT(underSongCamera, static_cast<int>(stageFrames.size())) << "and through a fixed camera";
  runSideBySide({{"first", perfect, kPerfectRunFrames, kPerfectGoldens, "0,1", stageBlanks},
                 {"second", perfect, kPerfectRunFrames, kPerfectGoldens},
                 {"paused", PausedPad(), kPerfectRunFrames, kPausedGoldens}});
  for (const char* name : {"first", "second", "paused"}) expectPlayedThrough(name);
  expectReviewedFrames(folder + "/first", folder + "/second", kGoldenFolder, kPerfectGoldens);
  expectGoldens("paused", kPausedGoldens);
  // The stage and the singer are there whichever camera shows them.
  for (const StageFrame& frame : stageFrames) {
    const play::test::StageMeasure measure =
        play::test::MeasureStage(folder + "/first/" + koru2::testing::capturedFrameName(frame.blank));
    ASSERT_TRUE(measure.read) << frame.blank;
    const std::string where = "song time " + std::to_string(frame.time) + " s (blank " + std::to_string(frame.blank) +
                              "), " + (frame.songCamera ? "song camera" : "fixed camera");
    EXPECT_GE(measure.shown, kLeastStageShown) << where;
    EXPECT_GE(measure.singerPixels, kLeastSingerPixels) << where;
  }
  // The same sound up to the frame whose update takes "next".
  const std::vector<uint8_t> sound = readFileBytes(folder + "/first/out.wav");
  const std::vector<uint8_t> again = readFileBytes(folder + "/second/out.wav");
  const std::size_t compared =
      kWavHeaderBytes + 4 * platform::audio::framesAtVblank(kBlanksPerFrame * kMenuCircleFrame);
  ASSERT_GT(sound.size(), compared);
  ASSERT_GT(again.size(), compared);
  EXPECT_TRUE(std::equal(sound.begin() + kWavHeaderBytes, sound.begin() + compared, again.begin() + kWavHeaderBytes))
      << "the second run's sound";
  // The pause stops the music: silence from the pause menu's opening until
  // the second START.
  const std::vector<uint8_t> paused = readFileBytes(folder + "/paused/out.wav");
  const uint64_t pauseSound = platform::audio::framesAtVblank(kBlanksPerFrame * (kPauseFrame + 20));
  const uint64_t resumeSound = platform::audio::framesAtVblank(kBlanksPerFrame * kResumeFrame);
  EXPECT_LT(WavRms(paused, pauseSound, resumeSound - pauseSound), kMusicFloor / 10) << "sound in the pause";
}

TEST_F(Koru2PlayTest, AllMissedTheSongFailsRetryAndReturnWorkAndWatchedItsMusicLastsToItsIntroCard) {
  runSideBySide({{"missed", StartPresses(), kMissedRunFrames, kMissedGoldens},
                 {"returned", ReturnedPad(), kReturnedRunFrames, kReturnedGoldens},
                 {"watched", WatchPad(), kWatchRunFrames, kWatchGoldens, "0,1,2"}});
  expectGoldens("missed", kMissedGoldens);
  expectPlayedThrough("returned");
  expectGoldens("returned", kReturnedGoldens);
  expectPlayedThrough("watched");
  expectGoldens("watched", kWatchGoldens);
  // The watched song (no presses, so no press sounds) has its backing track
  // from the song's start to its end: every second of the chart holds music.
  std::vector<koru2::discgen::SongChart> charts;
  std::string message;
  ASSERT_TRUE(koru2::discgen::readSongCharts(koru2SourcePath("data").string(), charts, message)) << message;
  const int seconds = static_cast<int>(charts.at(0).Seconds());
  const std::vector<uint8_t> sound = readFileBytes(folder + "/watched/out.wav");
  for (int second = 0; second < seconds; ++second)
    EXPECT_GT(WavRms(sound, SongSoundFrame(0) + second * kSampleRate, kSampleRate), kMusicFloor) << "second " << second;
}

// Two screenshots of a watched song, R each time: the dialog script answers
// the first "taken" and, from a later frame, the second "cancel". The first
// writes its picture and opens the after-shot menu (CIRCLE past "saved",
// CROSS quits it); the second writes nothing; each ends with its notice.
TEST_F(Koru2PlayTest, EachScreenshotTakesTheDialogScriptsAnswerOfItsTime) {
  const std::string runFolder = folder + "/shots";
  std::filesystem::create_directories(runFolder);
  std::ofstream(runFolder + "/pad.txt") << StartPresses() + padPress(700, "R") + padPress(730, "CIRCLE") +
                                               padPress(760, "CROSS") + padPress(790, "CIRCLE") + padPress(900, "R") +
                                               padPress(930, "CIRCLE");
  std::ofstream(runFolder + "/dialogs.txt") << "0 screenshot taken\n800 screenshot cancel\n";
  // The second shot's notice, captured and not compared.
  const GoldenFrame notice[] = {{1860, ""}};
  run(KORU2_PROGRAM, "shots", "1000", notice,
      {"--pad", "pad.txt", "--dialogs", "dialogs.txt", "--play", "0,1,2", "--draw-captured-only"});
  const std::string pictures = runFolder + "/ms/PICTURE/KRUA00012";
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(pictures, error))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"TAMR0001.PNG"}) << "the cancelled shot wrote nothing";
}

// Each chart but song 0's, on the difficulty its whole run plays
// (SongScripts.h; the others play in-process), and the blank, counted from the one that shows
// the song's last frame, at which the perfect tally has counted up and its
// PERFECT stamp has come down (the longer the chart, the longer the count);
// the failed result stands by then.
struct ChartRun {
  int32_t song;
  unsigned int tallyAfterSong;
  const char* tally;
  const char* failed;
};
constexpr ChartRun kChartRuns[] = {
    {1, 800, "chart1_tally.png", "chart1_failed.png"}, {2, 700, "chart2_tally.png", "chart2_failed.png"},
    {3, 800, "chart3_tally.png", "chart3_failed.png"}, {4, 850, "chart4_tally.png", "chart4_failed.png"},
    {5, 800, "chart5_tally.png", "chart5_failed.png"},
};

TEST_F(Koru2PlayTest, EveryOtherChartPlayedPerfectlyTwiceIsPerfectTheSameWayAndUnplayedFails) {
  std::vector<koru2::discgen::SongChart> charts;
  std::string message;
  ASSERT_TRUE(koru2::discgen::readSongCharts(koru2SourcePath("data").string(), charts, message)) << message;
  std::vector<Run> runs;
  for (const ChartRun& chart : kChartRuns) {
    const auto songFrames = static_cast<unsigned int>(charts.at(chart.song).Seconds() / kFrameSeconds);
    const unsigned int tallyBlank = SongBlank(songFrames) + chart.tallyAfterSong;
    // The runs end just after the tally; the unplayed one has failed and
    // shows its result long before.
    const std::string frames = std::to_string(tallyBlank / kBlanksPerFrame + 2);
    const int32_t difficulty = play::test::kWholeRunDifficulty[chart.song];
    const std::string play = std::to_string(chart.song) + "," + std::to_string(difficulty);
    const std::string pad = StartPresses() + koru2::perfectpad::PadPlanText(PerfectPlan(chart.song, difficulty));
    const std::string name = "chart" + std::to_string(chart.song);
    runs.push_back({name + "_first", pad, frames, {{tallyBlank, chart.tally}}, play});
    runs.push_back({name + "_second", pad, frames, {{tallyBlank, chart.tally}}, play});
    runs.push_back({name + "_missed", StartPresses(), frames, {{tallyBlank, chart.failed}}, play});
  }
  runSideBySide(runs);
  for (size_t at = 0; at < runs.size(); at += 3) {
    const Run& first = runs[at];
    SCOPED_TRACE(first.name);
    expectReviewedFrames(folder + "/" + first.name, folder + "/" + runs[at + 1].name, kGoldenFolder, first.goldens);
    expectGoldens(runs[at + 2].name, runs[at + 2].goldens);
    EXPECT_TRUE(readFileBytes(folder + "/" + first.name + "/out.wav") ==
                readFileBytes(folder + "/" + runs[at + 1].name + "/out.wav"))
        << "the second run's sound";
  }
}

}  // namespace
