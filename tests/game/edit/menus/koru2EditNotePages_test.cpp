// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and through the note
// menu's pages with the pad:
// - the entry page on the empty measure 7: CIRCLE, CROSS and TRIANGLE
//   singles, a SQUARE double, and a CIRCLE hold begun on the measure's
//   last slot but one and dragged over the bar line into measure 8;
// - the preset page: the mixed preset 9 painted with R into measures 9,
//   10 and 11, previewed on measure 12 and left there with CROSS;
// - the position pages on measure 7: the hold's start moved up one grid
//   step and left two, its angle turned by five degrees, its note targets
//   in the 3D view;
// - CROSS twice: back on the grid, whose notes row marks measures 7 and 9
//   to 11 and not 8 (the hold's end holds no note of its own).
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditNotePages";
constexpr const char* kFrames = "2680";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kHoldBlank = 4000;
constexpr unsigned int kEnteredBlank = 4060;
constexpr unsigned int kPresetBlank = 4540;
constexpr unsigned int kPositionBlank = 4800;
constexpr unsigned int kAngleBlank = 5140;
constexpr unsigned int kGridBlank = 5320;
const std::vector<GoldenFrame> kGoldens = {
    {kHoldBlank, "hold_over_bar_line.png"}, {kEnteredBlank, "notes_entered.png"}, {kPresetBlank, "preset_painted.png"},
    {kPositionBlank, "position_list.png"},  {kAngleBlank, "angle.png"},           {kGridBlank, "grid_again.png"},
};

// From the title into edit mode with EDIT00, then the note pages.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The note menu on measure 2, five measures on to measure 7, its entry
  // page.
  script += padPress(1700, "DOWN") + padPress(1710, "RIGHT") + padPress(1720, "CIRCLE", 2) + Repeat(1760, "R", 5) +
            padPress(1820, "CIRCLE", 2);
  // Singles on slots 0 to 2, a double on slot 3.
  script += padPress(1850, "CIRCLE", 2) + padPress(1860, "RIGHT") + padPress(1870, "CROSS", 2) +
            padPress(1880, "RIGHT") + padPress(1890, "TRIANGLE", 2) + padPress(1900, "DOWN") + padPress(1910, "RIGHT") +
            padPress(1920, "SQUARE", 2);
  // A hold from slot 6 over the bar line to slot 1 of measure 8, set; back
  // to the top page.
  script += padPress(1930, "DOWN") + Repeat(1940, "RIGHT", 3) + padPress(1970, "CIRCLE", 2) + Repeat(1980, "RIGHT", 2) +
            padPress(2010, "CIRCLE", 2) + padPress(2040, "START", 2);
  // Measure 9, the preset page, preset 9 painted over three measures.
  script += Repeat(2060, "R", 2) + Repeat(2080, "DOWN", 3) + padPress(2110, "CIRCLE", 2) + Repeat(2130, "DOWN", 9) +
            Repeat(2230, "R", 3) + padPress(2280, "CROSS", 2);
  // The position item on measure 7: the hold's start moved and turned.
  script += Repeat(2300, "UP", 2) + Repeat(2320, "L", 5) + padPress(2380, "CIRCLE", 2) + padPress(2410, "CIRCLE", 2) +
            padPress(2430, "UP") + Repeat(2470, "LEFT", 2) + padPress(2490, "CIRCLE", 2) + Repeat(2510, "LEFT", 5) +
            padPress(2580, "CIRCLE", 2);
  // Out to the grid.
  return script + padPress(2600, "CROSS", 2) + padPress(2620, "CROSS", 2);
}

class Koru2EditNotePagesTest : public EditRunTest {};

TEST_F(Koru2EditNotePagesTest, EntryPresetAndPositionPagesWriteTheChart) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other: no white wider than a glyph cell in the top strip.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The hold being entered on measure 8: its information line in white on
  // its dark strip, the span on slots 0 and 1 apart from the empty slots.
  const Shot hold = Read(kHoldBlank);
  EXPECT_GE(CountLight(hold, 5, 173, 240, 190, 200), 150) << "the hold's information line";
  EXPECT_FALSE(SamePixel(hold, 148, 241, 148 + 26 * 3, 241)) << "the span's first slot";
  EXPECT_FALSE(SamePixel(hold, 148 + 26, 241, 148 + 26 * 3, 241)) << "the span's second slot";
  EXPECT_TRUE(SamePixel(hold, 148 + 26 * 2, 241, 148 + 26 * 3, 241)) << "no span past the cursor";
  // Measure 7 after the entries: three singles, the double, the hold's
  // start; its information line gone.
  const Shot entered = Read(kEnteredBlank);
  ExpectNoteIcons(entered, {kRedIcon, kBlueIcon, kGreenIcon, kPinkIcon, kNoIcon, kNoIcon, kRedIcon, kNoIcon},
                  "measure 7");
  EXPECT_LT(CountLight(entered, 5, 173, 240, 190, 200), 20) << "the information line is off";
  // Preset 9 previewed on measure 12, after it was painted into 9 to 11.
  ExpectNoteIcons(Read(kPresetBlank),
                  {kRedIcon, kBlueIcon, kPinkIcon, kGreenIcon, kRedIcon, kBlueIcon, kPinkIcon, kGreenIcon}, "preset 9");
  // The position list shows measure 7's notes as note targets along the
  // top (white outlines where the entry page left them, at y 48).
  EXPECT_GE(CountLight(Read(kPositionBlank), 140, 28, 250, 66, 200), 150) << "the note targets";
  EXPECT_LT(CountLight(entered, 140, 28, 250, 66, 200), 20) << "no note targets on the entry page";
  // The angle: the flight arrow, white, between the moved note (276, 36)
  // and its start below the screen.
  const Shot angle = Read(kAngleBlank);
  EXPECT_GE(CountLight(angle, 250, 165, 280, 215, 200), 40) << "the flight arrow";
  EXPECT_LT(CountLight(Read(kPositionBlank), 250, 165, 280, 215, 200), 10) << "no arrow on the position item";
  // The grid's notes row: measures 7 and 9 to 10 hold notes, measure 8
  // only the end of the hold.
  const Shot grid = Read(kGridBlank);
  const auto cell = [&](int column) { return grid.At(115 + 30 * column, 128); };
  for (int column : {6, 8, 9}) {
    EXPECT_NEAR(cell(column)[0], 40, 12) << "measure " << column + 1;
    EXPECT_NEAR(cell(column)[2], 159, 12) << "measure " << column + 1;
  }
  EXPECT_GT(std::abs(cell(7)[2] - 159), 40) << "measure 8";
}

}  // namespace
