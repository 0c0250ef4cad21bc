// koru2 --headless on the generated disc, into edit mode from the hub on a
// new game with a silent MP3 file in the memory stick's "MUSIC" folder, and
// a new edit of that file with the pad:
// - the top menu's new edit; R to the song page's MP3 column, the file
//   chosen;
// - the tempo page: tap tempo with TRIANGLE at the frames where taps 0.5 s
//   apart are seen, the digits showing 120; CROSS ends the measurement,
//   TRIANGLE switches the metronome on (ticks every 0.5 s, heard in the
//   run's sound) and off; the page decided;
// - R ends each of the wizard's other pages; the resource loader's MP3 check
//   (its window while the file is read) and its question, answered yes,
//   then the grid;
// - CIRCLE on the tempo row of measure 4: the measure menu's tempo page,
//   the tempo raised to 121; OK asks the question, yes writes it and times
//   the file again behind the waiting window; the top page again, CROSS
//   back to the grid, which marks the tempo of measure 4.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "platform/ge/raster/frame_image.h"
#include "tests/game/PadScripts.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/whole_program.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

constexpr const char* kGoldenFolder = "tests/game/edit/setup/fixtures/koru2EditMp3";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kFrames = "3960";

// The tap-tempo measurement: ten taps 0.5 s apart, the first made just
// after the frame before kFirstTap began. A frame lasts two blanks of
// 16,683 us, so the taps are seen 14 frames apart once and 15 frames apart
// after: nine taps over 134 frames, 120.8 BPM, shown as 120 (taps exactly
// 15 frames apart would measure 0.5005 s and show 119).
constexpr unsigned int kFirstTap = 2130;
constexpr int kTaps = 10;
constexpr double kFrameSeconds = 2.0 * kHeadlessBlankMicroseconds / 1e6;
// The frame at which tap k (0 the first) is seen: the first frame that
// begins at or after it.
unsigned int TapFrame(int k) {
  const double tapInFrames = 0.01 + 0.5 * k / kFrameSeconds;
  return kFirstTap - 1 + static_cast<unsigned int>(std::ceil(tapInFrames));
}

// Captures count vertical blanks, two a frame.
enum Blank : unsigned int {
  kSongPage = 3960,
  kTapped = 4550,
  kLoaderChecking = 6522,
  kLoaderQuestion = 6600,
  kGrid = 7000,
  kTempoQuestion = 7672,
  kRetiming = 7734,
  kTopPageAgain = 7800,
  kGridAgain = 7900,
};
const std::vector<GoldenFrame> kGoldens = {
    {kSongPage, "song_page_mp3.png"},
    {kTapped, "tapped_120.png"},
    {kLoaderChecking, "loader_checking.png"},
    {kLoaderQuestion, "loader_question.png"},
    {kGrid, "grid.png"},
    {kTempoQuestion, "tempo_question.png"},
    {kRetiming, "retiming.png"},
    {kTopPageAgain, "top_page_again.png"},
    {kGridAgain, "grid_again.png"},
};

// The metronome, switched on and off on the tempo page's list.
constexpr unsigned int kMetronomeOn = 2300;
constexpr unsigned int kMetronomeOff = 2360;

std::string Press(unsigned int frame, const char* button) { return padPress(frame, button, 2); }
std::string Step(unsigned int frame, const char* button) { return padPress(frame, button); }

// By frame: the title's NEW GAME and its notices bring the hub by frame
// 1030; DOWN five times to EDIT MODE and its question; edit mode is ready
// by frame 1460 with the first-visit notice.
std::string PadScript() {
  std::string script = koru2::testing::NewGameToHub();
  for (unsigned int k = 0; k < 5; ++k) script += Step(1100 + 10 * k, "DOWN");
  script += Press(1200, "CIRCLE") + Press(1300, "CIRCLE");
  // The notice, the top menu's new edit, R to the MP3 files, the file
  // chosen.
  script += Press(1800, "CIRCLE") + Press(1860, "CIRCLE") + Press(1950, "R") + Press(2000, "CIRCLE");
  // The tempo page: the tap row, the taps.
  script += Step(2080, "DOWN") + Step(2090, "DOWN") + Press(2100, "CIRCLE");
  for (int k = 0; k < kTaps; ++k) script += Press(TapFrame(k), "TRIANGLE");
  // The measurement ended; the metronome on and off; the page decided.
  script += Press(2280, "CROSS") + Press(kMetronomeOn, "TRIANGLE") + Press(kMetronomeOff, "TRIANGLE") +
            Step(2380, "DOWN") + Step(2390, "DOWN") + Press(2400, "CIRCLE");
  // R ends the singer, motion and hand-item pages; the stage page wants a
  // stage: its add row and the first stage; R ends it and the effect and
  // hit-sound pages.
  for (unsigned int k = 0; k < 4; ++k) script += Press(2500 + 100 * k, "R");
  script += Press(2900, "CIRCLE") + Press(2960, "CIRCLE") + Press(3040, "R") + Press(3140, "R") + Press(3240, "R");
  // The loader's question; the grid by frame 3500.
  script += Press(3320, "CIRCLE");
  // The tempo row of measure 4, the menu's top page, its tempo page; 121,
  // OK and the question; yes; the top page again, CROSS to the grid.
  script += Step(3560, "RIGHT") + Step(3570, "RIGHT") + Step(3580, "RIGHT") + Press(3600, "CIRCLE") +
            Press(3680, "CIRCLE") + Step(3740, "RIGHT") + Step(3760, "DOWN") + Step(3770, "DOWN") +
            Press(3790, "CIRCLE") + Press(3840, "CIRCLE");
  return script + Press(3900, "CROSS");
}

struct Rgb {
  int r, g, b;
};
// The song page's list plate; the question windows' plate; the grid's
// marked cell.
constexpr Rgb kListPlate{126, 61, 138};
constexpr Rgb kQuestionPlate{56, 28, 84};
constexpr Rgb kLoaderPlate{73, 57, 131};
constexpr Rgb kMarkedCell{40, 93, 159};
constexpr Rgb kEmptyCell{19, 32, 50};
// The tempo row's cell of measure m on the grid.
int TempoCellX(int measure) { return 115 + 30 * (measure - 1); }
constexpr int kTempoRowY = 103;
// The tap tempo's three digits, 15 pixels apart.
constexpr int kDigitX = 314;
constexpr int kDigitWidth = 15;

class Koru2EditMp3Test : public koru2::testing::WholeProgramTest {
 protected:
  struct Shot {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
    bool Is(int x, int y, Rgb c) const {
      if (width != 480) return false;
      const uint8_t* p = At(x, y);
      return std::abs(p[0] - c.r) <= 4 && std::abs(p[1] - c.g) <= 4 && std::abs(p[2] - c.b) <= 4;
    }
    // Pixels in the box whose channels all reach `level`.
    int CountLight(int x0, int y0, int x1, int y1, int level) const {
      int count = 0;
      for (int y = y0; y < y1 && width == 480; ++y) {
        for (int x = x0; x < x1; ++x) {
          const uint8_t* p = At(x, y);
          count += p[0] >= level && p[1] >= level && p[2] >= level ? 1 : 0;
        }
      }
      return count;
    }
    // The longest run of near-white pixels in row y: text is at most a
    // glyph cell wide where nothing overlaps it.
    int LongestWhiteRun(int y) const {
      int longest = 0, run = 0;
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = At(x, y);
        run = p[0] >= 160 && p[1] >= 160 && p[2] >= 160 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      return longest;
    }
  };
  Shot Read(unsigned int blank) const {
    Shot shot;
    const std::string path = folder + "/mp3/" + koru2::testing::capturedFrameName(blank);
    EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), shot.rgb, shot.width, shot.height)) << path;
    EXPECT_EQ(shot.width, 480) << path;
    return shot;
  }
};

// Loudness of a 16-bit stereo WAV written a frame's worth of samples at a
// time (44100 / 30) over frames [firstFrame, lastFrame).
double Loudness(const std::vector<uint8_t>& wav, unsigned int firstFrame, unsigned int lastFrame) {
  constexpr size_t kHeader = 44;
  constexpr double kSamplesPerFrame = 44100.0 / 30.0;
  double sum = 0.0;
  size_t count = 0;
  const size_t first = kHeader + 4 * static_cast<size_t>(firstFrame * kSamplesPerFrame);
  const size_t last = std::min(wav.size(), kHeader + 4 * static_cast<size_t>(lastFrame * kSamplesPerFrame));
  for (size_t at = first; at + 1 < last; at += 2) {
    const int16_t sample = static_cast<int16_t>(wav[at] | (wav[at + 1] << 8));
    sum += static_cast<double>(sample) * sample;
    ++count;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

TEST_F(Koru2EditMp3Test, AnMp3EditTapsItsTempoPassesTheLoadersCheckAndChangesTheTempoAtMeasure4) {
  const std::string runFolder = folder + "/mp3";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ui_test::RegisterDiscTextTables();
  std::filesystem::create_directories(runFolder + "/ms/MUSIC");
  ASSERT_TRUE(mp3gen::WriteFile(runFolder + "/ms/MUSIC/song.mp3", mp3gen::SilentMp3(30.0)));
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt", "--wav", "out.wav"});
  runSideBySide(KORU2_PROGRAM, {{"mp3", args}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);
  const std::string out = printed("mp3");
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  for (const GoldenFrame& golden : kGoldens) {
    // The title path, the help line and the counter never print over each
    // other: no white wider than a glyph cell in the top strip.
    const Shot shot = Read(golden.blank);
    for (int y = 0; y < 20; ++y) EXPECT_LE(shot.LongestWhiteRun(y), 6) << golden.file << " row " << y;
  }
  // The song page's MP3 column lists the file on the list's plate.
  const Shot song = Read(kSongPage);
  EXPECT_TRUE(song.Is(160, 128, kListPlate)) << "the list's plate";
  EXPECT_GE(song.CountLight(28, 104, 80, 118, 160), 30) << "the file's row";
  // Ten taps 0.5 s apart: the three digits of 120, each drawn, each apart.
  const Shot tapped = Read(kTapped);
  int lit[3];
  for (int i = 0; i < 3; ++i) {
    const int x = kDigitX + kDigitWidth * i;
    lit[i] = tapped.CountLight(x, 78, x + kDigitWidth, 100, 200);
    EXPECT_GE(lit[i], 30) << "digit " << i;
  }
  EXPECT_LT(lit[0], lit[1]) << "1 has fewer pixels than 2";
  EXPECT_LT(lit[1], lit[2]) << "2 has fewer pixels than 0";
  EXPECT_EQ(tapped.CountLight(kDigitX + 3 * kDigitWidth, 78, kDigitX + 4 * kDigitWidth, 100, 200), 0)
      << "no fourth digit";
  // The metronome at 120 BPM ticks every 0.5 s while it is on (the sound
  // leaves two frames later), and not after.
  const std::vector<uint8_t> wav = koru2::testing::readFileBytes(runFolder + "/out.wav");
  for (unsigned int k = 0; k < 5; ++k) {
    const unsigned int tick = kMetronomeOn + 15 * k;
    EXPECT_GT(Loudness(wav, tick, tick + 6), 500.0) << "tick " << k;
    EXPECT_LT(Loudness(wav, tick + 7, tick + 13), 1.0) << "after tick " << k;
  }
  EXPECT_LT(Loudness(wav, kMetronomeOff + 4, kMetronomeOff + 20), 1.0) << "the metronome is off";
  // The loader's check and question and the measure menu's question and
  // waiting window: their texts on the windows' plates.
  const Shot checking = Read(kLoaderChecking);
  EXPECT_TRUE(checking.Is(150, 117, kLoaderPlate) && checking.Is(250, 140, kLoaderPlate)) << "the check's plate";
  EXPECT_GE(checking.CountLight(160, 108, 320, 128, 200), 100) << "the check's text";
  const Shot loader = Read(kLoaderQuestion);
  EXPECT_GE(loader.CountLight(160, 115, 320, 160, 200), 150) << "the loader's question";
  const Shot question = Read(kTempoQuestion);
  EXPECT_TRUE(question.Is(90, 110, kQuestionPlate) && question.Is(380, 150, kQuestionPlate)) << "the plate";
  EXPECT_GE(question.CountLight(150, 105, 330, 150, 200), 150) << "the question's text";
  const Shot retiming = Read(kRetiming);
  EXPECT_TRUE(retiming.Is(140, 128, kQuestionPlate)) << "the waiting window's plate";
  EXPECT_GE(retiming.CountLight(150, 118, 330, 134, 100), 100) << "the waiting text";
  // The grid: a tempo at measure 1 only; after the change, at measure 4
  // too.
  const Shot grid = Read(kGrid);
  const Shot again = Read(kGridAgain);
  EXPECT_TRUE(grid.Is(TempoCellX(1), kTempoRowY, kMarkedCell)) << "measure 1's tempo";
  EXPECT_TRUE(grid.Is(TempoCellX(4), kTempoRowY, kEmptyCell)) << "no tempo at measure 4 yet";
  EXPECT_TRUE(again.Is(TempoCellX(1), kTempoRowY, kMarkedCell)) << "measure 1's tempo kept";
  EXPECT_TRUE(again.Is(TempoCellX(3), kTempoRowY, kEmptyCell)) << "measure 3 unchanged";
  EXPECT_TRUE(again.Is(TempoCellX(4), kTempoRowY, kMarkedCell)) << "the new tempo at measure 4";
}

}  // namespace
