// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" (a game song) on the memory stick, and through
// the tempo and measure settings menu with the pad:
// - CIRCLE on the tempo row of measure 2 opens the menu's top page: its
//   list, the panel with the measure bar and the measure's slot marks;
// - the tempo page: the game song fixes tempo and signature, so both show
//   greyed without arrows and RIGHT changes nothing;
// - the slot marks page: R to measure 6, RIGHT to slot 2, CIRCLE twice
//   gives the slot the second colour (blue), which the measure bar takes;
// - CROSS twice: back on the grid, whose measure 6 is coloured by its mark.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditMeasureMenu";
constexpr const char* kFrames = "2200";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopPageBlank = 3600;
constexpr unsigned int kTempoPageBlank = 3760;
constexpr unsigned int kMarksPageBlank = 4080;
constexpr unsigned int kGridBlank = 4360;
const std::vector<GoldenFrame> kGoldens = {
    {kTopPageBlank, "top_page.png"},
    {kTempoPageBlank, "tempo_fixed_by_song.png"},
    {kMarksPageBlank, "slot_marked.png"},
    {kGridBlank, "grid_again.png"},
};

// From the title into edit mode with EDIT00, then the tempo and measure menu.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The tempo row of measure 2: the menu's top page.
  script += padPress(1700, "RIGHT") + padPress(1720, "CIRCLE", 2);
  // The tempo page, fixed by the game song: RIGHT changes nothing.
  script += padPress(1820, "CIRCLE", 2) + padPress(1850, "RIGHT", 2);
  // Back, the marks page; measure 6, slot 2, the second colour.
  script += padPress(1900, "CROSS", 2) + padPress(1920, "DOWN") + padPress(1940, "CIRCLE", 2) + Repeat(1970, "R", 4) +
            Repeat(2010, "RIGHT", 2) + padPress(2030, "CIRCLE", 2) + padPress(2036, "CIRCLE", 2);
  // Out of the page and the menu.
  return script + padPress(2060, "CROSS", 2) + padPress(2080, "CROSS", 2);
}

constexpr Rgb kListPlate{11, 18, 28};
constexpr Rgb kPlainMark{69, 76, 85};
constexpr Rgb kBlueMark{29, 123, 255};
constexpr Rgb kRedMark{255, 29, 74};

class Koru2EditMeasureMenuTest : public EditRunTest {};

TEST_F(Koru2EditMeasureMenuTest, TheMenuShowsItsPagesRefusesTheSongsTempoAndMarksASlot) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  const Shot top = Read(kTopPageBlank);
  // The list: the cursor row's white text on the highlight bar, the two
  // other rows' texts on the plate.
  ExpectHighlightBar(top, 15, 78, "the highlight bar left of its text");
  ExpectHighlightBar(top, 170, 78, "the highlight bar right of its text");
  EXPECT_GE(CountLight(top, 28, 72, 130, 86, 200), 40) << "the cursor row's text";
  for (int row = 1; row < 3; ++row) {
    ExpectPixel(top, 12, 78 + 20 * row, kListPlate, "the plate left of a row's text");
    EXPECT_GE(CountLight(top, 28, 72 + 20 * row, 130, 86 + 20 * row, 100), 30) << "row " << row << "'s text";
  }
  ExpectPixel(top, 12, 78 + 20 * 3, kListPlate, "the plate under the last item");
  // The panel: measure 2's plate in its slot colour (red on slot 0), the
  // number on it, and slot 0's mark in that colour.
  ExpectPixel(top, 160, 205, kRedMark, "the measure bar's plate");
  EXPECT_GE(CountLight(top, 168, 200, 212, 216, 200), 10) << "the measure number on the plate";
  ExpectPixel(top, 140, 222, kRedMark, "slot 0's mark");
  ExpectPixel(top, 166, 222, kPlainMark, "slot 1 has no mark");
  // The tempo page of a game song: tempo and signature in black (greyed),
  // no arrows beside the tempo, OK in white.
  const Shot tempo = Read(kTempoPageBlank);
  ExpectHighlightBar(tempo, 15, 78, "the highlight bar on the tempo");
  EXPECT_LE(CountLight(tempo, 28, 72, 170, 86, 200), 0) << "the tempo is greyed";
  EXPECT_LE(CountLight(tempo, 28, 92, 170, 106, 100), 0) << "the signature is greyed";
  EXPECT_GE(CountLight(tempo, 28, 112, 130, 126, 100), 10) << "OK";
  EXPECT_LE(CountLight(tempo, 79, 71, 92, 85, 200) + CountLight(tempo, 110, 71, 123, 85, 200), 0) << "no arrows";
  // The marks page: measure 6's slot 2 took the second colour (blue), and
  // so did the measure bar's plate; slot 0 has none.
  const Shot marks = Read(kMarksPageBlank);
  ExpectPixel(marks, 160, 205, kBlueMark, "measure 6's plate");
  ExpectPixel(marks, 140, 222, kPlainMark, "slot 0 of measure 6");
  const uint8_t* slot2 = marks.At(206, 222);
  EXPECT_TRUE(slot2[2] >= 200 && slot2[0] <= 90)
      << "slot 2's mark is blue under the cursor: " << int(slot2[0]) << " " << int(slot2[1]) << " " << int(slot2[2]);
  // Back on the grid: measure 6's number in its mark's colour.
  ExpectPixel(Read(kGridBlank), 115 + 30 * 5, 82, kBlueMark, "measure 6's number on the grid");
}

}  // namespace
