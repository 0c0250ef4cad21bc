// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and through the note menu
// with the pad:
// - the grid opens on measures 1 to 10; CIRCLE on the notes row of measure
//   1 is refused, on measure 2 it opens the note menu's top page with its
//   list, the measure bar and the measure's four notes;
// - copy mode: the CIRCLE note on slot 1 copied, pasted on slot 2 of
//   measure 2 and of the empty measure 7;
// - CROSS out of copy mode, SELECT: a test play from measure 6, after
//   which the note menu is back on measure 7;
// - CROSS: back on the grid, whose notes row now marks measure 7.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditNoteMenu";
constexpr const char* kFrames = "2960";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopPageBlank = 4120;
constexpr unsigned int kCopiedBlank = 4320;
constexpr unsigned int kPastedBlank = 4520;
constexpr unsigned int kBackBlank = 5520;
constexpr unsigned int kGridBlank = 5820;
const std::vector<GoldenFrame> kGoldens = {
    {kTopPageBlank, "top_page.png"},         {kCopiedBlank, "copied.png"},   {kPastedBlank, "pasted_in_measure_7.png"},
    {kBackBlank, "back_from_test_play.png"}, {kGridBlank, "grid_again.png"},
};

// From the title into edit mode with EDIT00, then the note menu.
std::string PadScript() {
  std::string script = EnterSampleEditScript() + SampleEndScript(1650);
  // The notes row: refused on measure 1, the menu on measure 2.
  script +=
      padPress(1960, "DOWN") + padPress(1970, "CIRCLE", 2) + padPress(1990, "RIGHT") + padPress(2000, "CIRCLE", 2);
  // Copy mode: slot 0's note copied, pasted on slot 1 and in measure 7.
  script += padPress(2080, "TRIANGLE", 2) + padPress(2100, "SQUARE", 2) + padPress(2120, "RIGHT") +
            padPress(2140, "CIRCLE", 2) + Repeat(2180, "R", 5) + padPress(2240, "CIRCLE", 2);
  // Out of copy mode; a test play from measure 6 through the play menu.
  script +=
      padPress(2280, "CROSS", 2) + padPress(2300, "SELECT", 2) + padPress(2330, "DOWN") + padPress(2350, "CIRCLE", 2);
  // The note menu is back after the play; CROSS closes it.
  return script + padPress(2780, "CROSS", 2);
}

// The scroll list's plate, measure 2's slot colour mark
// (red) on the measure bar's plate, a marked cell of the grid.
constexpr Rgb kListPlate{11, 18, 28};
constexpr Rgb kRedMark{255, 29, 74};
constexpr Rgb kPlainPlate{69, 76, 85};
constexpr Rgb kMarkedCell{40, 93, 159};

class Koru2EditNoteMenuTest : public EditRunTest {};

TEST_F(Koru2EditNoteMenuTest, TheTopPageCopiesAndPastesANote) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  for (const GoldenFrame& golden : kGoldens) { ExpectTopStripClear(Read(golden.blank), golden.file); }
  const Shot top = Read(kTopPageBlank);
  // The list: the cursor row's white text on the highlight bar, the other
  // rows' grey texts on the plate, the thumb at the top of its track.
  ExpectHighlightBar(top, 15, 78, "the highlight bar left of its text");
  ExpectHighlightBar(top, 170, 78, "the highlight bar right of its text");
  EXPECT_GE(CountLight(top, 28, 72, 130, 86, 200), 40) << "the cursor row's text";
  for (int row = 1; row < 4; ++row) {
    ExpectPixel(top, 12, 78 + 20 * row, kListPlate, "the plate left of a row's text");
    EXPECT_GE(CountLight(top, 28, 72 + 20 * row, 130, 86 + 20 * row, 100), 30) << "row " << row << "'s text";
  }
  EXPECT_GE(CountLight(top, 181, 76, 186, 100, 250), 20) << "the scroll thumb";
  // The measure bar: measure 2's plate in its slot colour, its number on
  // it, and the measure's four notes on their slots.
  ExpectPixel(top, 160, 205, kRedMark, "the measure bar's plate");
  ExpectPixel(top, 225, 205, kRedMark, "the measure bar's plate");
  EXPECT_GE(CountLight(top, 168, 200, 212, 216, 200), 10) << "the measure number on the plate";
  ExpectNoteIcons(top, {kRedIcon, kNoIcon, kBlueIcon, kNoIcon, kPinkIcon, kNoIcon, kGreenIcon, kNoIcon}, "measure 2");
  // Copy mode: slot 0's CIRCLE copied (its mark over it), pasted on slot 1.
  ExpectNoteIcons(Read(kCopiedBlank), {kRedIcon, kRedIcon, kBlueIcon, kNoIcon, kPinkIcon, kNoIcon, kGreenIcon, kNoIcon},
                  "measure 2 after the paste");
  ExpectNoteIcons(Read(kPastedBlank), {kNoIcon, kRedIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon},
                  "measure 7 after the paste");
  // After the test play: the top page again, on measure 7 (no slot
  // colour: a plain plate) with its note.
  const Shot back = Read(kBackBlank);
  ExpectHighlightBar(back, 15, 78, "the highlight bar after the test play");
  ExpectPixel(back, 160, 205, kPlainPlate, "measure 7's plate");
  ExpectNoteIcons(back, {kNoIcon, kRedIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon},
                  "measure 7 after the play");
  // Back on the grid, measure 7's notes row is marked.
  ExpectPixel(Read(kGridBlank), 115 + 30 * 6, 103 + 25, kMarkedCell, "measure 7's notes");
}

}  // namespace
