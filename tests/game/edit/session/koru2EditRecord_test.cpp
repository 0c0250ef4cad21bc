// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" (the first game song at 120 BPM, its last
// measure 8 counted from 0) on the memory stick, and a real-time note
// recording with the pad; measures as the screen counts them, from 1:
// - on the grid, the notes row of measure 5 opens the note menu; its
//   recording item, "from the cursor measure", and yes to the question;
// - the recording play starts a measure before the cursor (measure 4) and
//   takes presses from measure 5 on, timed on the music clock: CIRCLE,
//   CROSS, RIGHT, then L with SQUARE held for four slots, and TRIANGLE;
//   the marks fly along the lane;
// - at the song's end measure the play fades to white and the note menu
//   opens again on measure 5 with the recorded notes; R shows measure 6.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/session/fixtures/koru2EditRecord";
constexpr const char* kFrames = "2618";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kQuestionBlank = 4420;
constexpr unsigned int kMarksBlank = 4678;
constexpr unsigned int kHoldBlank = 4740;
constexpr unsigned int kReopenedBlank = 5076;
constexpr unsigned int kNextMeasureBlank = 5196;
const std::vector<GoldenFrame> kGoldens = {
    {kQuestionBlank, "question.png"},   {kMarksBlank, "marks_in_flight.png"},    {kHoldBlank, "hold_in_flight.png"},
    {kReopenedBlank, "menu_again.png"}, {kNextMeasureBlank, "next_measure.png"},
};

// From the title into edit mode with EDIT00, then the note menu's recording.
std::string PadScript() {
  std::string script = EnterSampleEditScript() + SampleEndScript(1650);
  // The notes row of measure 5: the note menu.
  script += padPress(1960, "DOWN") + Repeat(1970, "RIGHT", 4) + padPress(2020, "CIRCLE", 2);
  // Its recording item, from the cursor measure, yes.
  script += Repeat(2100, "DOWN", 2) + padPress(2130, "CIRCLE", 2) + padPress(2160, "DOWN") +
            padPress(2180, "CIRCLE", 2) + padPress(2220, "CIRCLE", 2);
  // The song's clock starts at frame 2256 on measure 4: the song's 165 BPM
  // make a slot 5.45 frames, a measure 43.6, so measure 5 starts at frame
  // 2299.6 and measure 6 at 2343.3. Each press lands about half a slot
  // into its slot: CIRCLE on slot 2 of measure 5, CROSS on slot 4, RIGHT
  // on slot 6; L and SQUARE from slot 0 of measure 6, released in its slot
  // 4; TRIANGLE on its slot 6.
  script += padPress(2313, "CIRCLE", 2) + padPress(2324, "CROSS", 2) + padPress(2335, "RIGHT") +
            "2344 +L\n2346 +SQUARE\n2370 -SQUARE\n2372 -L\n" + padPress(2379, "TRIANGLE", 2);
  // Back in the note menu after the song's end measure: R to measure 6.
  return script + padPress(2558, "R");
}

// The marks' and icons' colours (set 2277): CIRCLE red, CROSS blue, a held
// SQUARE pink, TRIANGLE green.
constexpr Rgb kRed{255, 80, 96};
constexpr Rgb kBlue{96, 160, 255};
constexpr Rgb kPink{255, 128, 208};
constexpr Rgb kGreen{80, 224, 144};

class Koru2EditRecordTest : public EditRunTest {
 protected:
  // Pixels of the box within 14 of `want` in each channel.
  static int Count(const Shot& shot, int x0, int y0, int x1, int y1, Rgb want) {
    return CountNear(shot, x0, y0, x1, y1, want, 14);
  }
  // Pixels of the box whose channels all reach 200.
  static int CountLight(const Shot& shot, int x0, int y0, int x1, int y1) {
    return EditRunTest::CountLight(shot, x0, y0, x1, y1, 200);
  }
  // The note menu bar's cell of slot i (x 135 + 26 i, y 231, 26 by 21)
  // holds an icon of `colour`.
  static bool IconIn(const Shot& shot, int slot, Rgb colour) {
    return Count(shot, 135 + 26 * slot, 231, 161 + 26 * slot, 252, colour) >= 60;
  }
};

TEST_F(Koru2EditRecordTest, NotesAreRecordedOnTheMusicClockAndTheNoteMenuComesBack) {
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
  EXPECT_GE(CountLight(Read(kQuestionBlank), 160, 85, 320, 165), 300) << "the question's text";
  // The lane's hit line, and the recorded presses flying left along the
  // lane: CIRCLE, CROSS and CIRCLE with RIGHT a slot (48 pixels) apart,
  // and nothing yet right of the hit line.
  const Shot flight = Read(kMarksBlank);
  EXPECT_EQ(CountLight(flight, 240, 126, 244, 154), 4 * 28) << "the hit line";
  EXPECT_GE(Count(flight, 5, 145, 45, 175, kRed), 60) << "the CIRCLE mark";
  EXPECT_GE(Count(flight, 100, 145, 140, 175, kBlue), 60) << "the CROSS mark";
  EXPECT_GE(Count(flight, 195, 145, 235, 175, kRed), 60) << "the double mark";
  EXPECT_EQ(Count(flight, 250, 140, 470, 180, kRed) + Count(flight, 250, 140, 470, 180, kBlue), 0);
  // The held SQUARE: one hold mark a slot up to the hit line.
  const Shot hold = Read(kHoldBlank);
  for (int x : {56, 104, 152, 200, 248}) EXPECT_GE(Count(hold, x - 12, 148, x + 12, 172, kPink), 60) << x;
  EXPECT_EQ(Count(hold, 280, 140, 470, 180, kPink), 0);
  // The note menu again on measure 5 with the recorded notes; on measure 6
  // the held SQUARE and the TRIANGLE.
  const Shot again = Read(kReopenedBlank);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(IconIn(again, slot, kRed), slot == 2 || slot == 6) << "measure 5, slot " << slot;
    EXPECT_EQ(IconIn(again, slot, kBlue), slot == 4) << "measure 5, slot " << slot;
  }
  const Shot next = Read(kNextMeasureBlank);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(IconIn(next, slot, kPink), slot == 0) << "measure 6, slot " << slot;
    EXPECT_EQ(IconIn(next, slot, kGreen), slot == 6) << "measure 6, slot " << slot;
  }
}

}  // namespace
