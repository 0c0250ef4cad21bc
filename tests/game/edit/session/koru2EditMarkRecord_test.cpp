// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" (the first game song at 120 BPM, its last
// measure 8 counted from 0) on the memory stick, and a real-time mark
// recording with the pad; measures as the screen counts them, from 1:
// - on the grid, the tempo row of measure 5 opens the tempo and measure
//   menu; its recording item, "from this measure", and yes to the question;
// - the recording play starts a measure before the cursor (measure 4) and
//   takes presses from measure 5 on, timed on the music clock: CIRCLE held
//   over slots 1 to 3 and CROSS on slot 5 of measure 5, TRIANGLE on slot 2
//   and SQUARE held over slots 6 and 7 of measure 6;
// - at the song's end measure the menu's top page is back; its slot marks
//   page shows measure 5's marks in their colours, R measure 6's.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/session/fixtures/koru2EditMarkRecord";
constexpr const char* kFrames = "2658";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kQuestionBlank = 4420;
constexpr unsigned int kRecordingBlank = 4678;
constexpr unsigned int kMeasure5Blank = 5176;
constexpr unsigned int kMeasure6Blank = 5296;
const std::vector<GoldenFrame> kGoldens = {
    {kQuestionBlank, "question.png"},
    {kRecordingBlank, "recording.png"},
    {kMeasure5Blank, "marks_measure5.png"},
    {kMeasure6Blank, "marks_measure6.png"},
};

// From the title into edit mode with EDIT00, then the measure menu's
// recording.
std::string PadScript() {
  std::string script = EnterSampleEditScript() + SampleEndScript(1650);
  // The tempo row of measure 5: the tempo and measure menu.
  script += Repeat(1960, "RIGHT", 4) + padPress(2020, "CIRCLE", 2);
  // Its recording item, from this measure, yes.
  script += Repeat(2100, "DOWN", 2) + padPress(2130, "CIRCLE", 2) + padPress(2160, "DOWN") +
            padPress(2180, "CIRCLE", 2) + padPress(2220, "CIRCLE", 2);
  // The song's clock starts at frame 2256 on measure 4: the song's 165 BPM
  // make a slot 5.45 frames, so measure 5 starts at frame 2299.6 and
  // measure 6 at 2343.3. Presses start about a third of a slot in and
  // holds end inside their last slot: CIRCLE over slots 1 to 3 and CROSS
  // on slot 5 of measure 5; TRIANGLE on slot 2 and SQUARE over slots 6 and
  // 7 of measure 6.
  script += "2307 +CIRCLE\n2319 -CIRCLE\n" + padPress(2329, "CROSS", 2) + padPress(2356, "TRIANGLE", 2) +
            "2378 +SQUARE\n2385 -SQUARE\n";
  // Back on the menu's top page after the song's end measure: its slot
  // marks page, then R to measure 6.
  return script + padPress(2538, "UP") + padPress(2558, "CIRCLE", 2) + padPress(2598, "R");
}

// The slot colour marks: CIRCLE red, CROSS blue, SQUARE pink, TRIANGLE
// green.
constexpr Rgb kPlain{69, 76, 85};
constexpr Rgb kRed{255, 29, 74};
constexpr Rgb kBlue{29, 123, 255};
constexpr Rgb kPink{255, 47, 199};
constexpr Rgb kGreen{0, 197, 42};

class Koru2EditMarkRecordTest : public EditRunTest {
 protected:
  // Pixels of the box within 20 of `want` in each channel.
  static int Count(const Shot& shot, int x0, int y0, int x1, int y1, Rgb want) {
    return CountNear(shot, x0, y0, x1, y1, want, 20);
  }
  // The marks page's slot strip: slot i's cell from x 136 + 26 i on row
  // 222 in its mark's colour; slot 0 under the slot cursor shows grey.
  static void ExpectSlotMarks(const Shot& shot, const Rgb (&marks)[8], const char* what) {
    if (shot.width != 480) return;
    const uint8_t* cursor = shot.At(140, 222);
    EXPECT_TRUE(std::abs(cursor[0] - cursor[2]) <= 12 && std::abs(cursor[1] - cursor[2]) <= 12)
        << what << ": slot 0 under the cursor is grey";
    for (int slot = 1; slot < 8; ++slot) ExpectPixel(shot, 140 + 26 * slot, 222, marks[slot], what);
  }
};

TEST_F(Koru2EditMarkRecordTest, MarksAreRecordedOnTheMusicClockAndTheMenuComesBack) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: the song's clock starts at frame 2256"), std::string::npos) << out;
  EXPECT_NE(out.find("koru2: edit mode is ready at frame 2485"), std::string::npos)
      << "back in edit mode once the song's end measure has faded out\n"
      << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The question's four lines in its window.
  EXPECT_GE(CountLight(Read(kQuestionBlank), 160, 85, 340, 165, 200), 300) << "the question's text";
  // During the recording, measure 5's marks flying left along the lane a
  // slot (48 pixels) apart: the held CIRCLE's slots 2 and 3 (slot 1's has
  // left the screen), none on slot 4, CROSS's on slot 5 and nothing yet
  // right of the hit line.
  const Shot flight = Read(kRecordingBlank);
  EXPECT_GE(Count(flight, 8, 148, 38, 172, kRed), 60) << "slot 2's mark";
  EXPECT_GE(Count(flight, 56, 148, 86, 172, kRed), 60) << "slot 3's mark";
  EXPECT_EQ(Count(flight, 104, 140, 134, 180, kRed) + Count(flight, 104, 140, 134, 180, kBlue), 0) << "slot 4";
  EXPECT_GE(Count(flight, 152, 148, 182, 172, kBlue), 60) << "slot 5's mark";
  EXPECT_EQ(Count(flight, 250, 140, 360, 180, kRed) + Count(flight, 250, 140, 360, 180, kBlue), 0);
  // The slot marks page: measure 5 with the held CIRCLE's three slots and
  // CROSS's, its plate in its first mark's colour; measure 6 with
  // TRIANGLE's slot and the held SQUARE's two.
  const Shot measure5 = Read(kMeasure5Blank);
  ExpectPixel(measure5, 160, 205, kRed, "measure 5's plate");
  ExpectSlotMarks(measure5, {kPlain, kRed, kRed, kRed, kPlain, kBlue, kPlain, kPlain}, "measure 5");
  const Shot measure6 = Read(kMeasure6Blank);
  ExpectPixel(measure6, 160, 205, kGreen, "measure 6's plate");
  ExpectSlotMarks(measure6, {kPlain, kPlain, kGreen, kPlain, kPlain, kPlain, kPink, kPink}, "measure 6");
}

}  // namespace
