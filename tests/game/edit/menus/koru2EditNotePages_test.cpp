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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruEditSave.h"

namespace {

using koru2::testing::GoldenFrame;
using koru2::testing::padPress;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditNotePages";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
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

std::string Repeat(unsigned int frame, const char* button, int32_t count) {
  std::string script;
  for (int32_t k = 0; k < count; ++k) script += padPress(frame + 10 * k, button);
  return script;
}

// By frame: the title's NEW GAME and its notices bring the hub by frame
// 1030; DOWN five times to EDIT MODE and its question; edit mode is ready
// by frame 1410 with the first visit's notice, and past the top menu the
// grid stands by frame 1500, the cursor on measure 1,
// row 0.
std::string PadScript() {
  std::string script = padPress(35, "CIRCLE", 2) + padPress(250, "CIRCLE", 2) + padPress(400, "START", 2) +
                       padPress(430, "UP") + padPress(460, "CIRCLE", 2);
  for (unsigned int frame = 550; frame <= 1000; frame += 50) script += padPress(frame, "CIRCLE", 2);
  script += Repeat(1060, "DOWN", 5) + padPress(1150, "CIRCLE", 2) + padPress(1250, "CIRCLE", 2);
  // The first visit's notice closed; the top menu's second entry opens
  // EDIT00.
  script += padPress(1425, "CIRCLE", 2) + padPress(1450, "DOWN") + padPress(1460, "CIRCLE", 2);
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

class Koru2EditNotePagesTest : public koru2::testing::WholeProgramTest {
 protected:
  struct Shot {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
  };
  Shot Read(unsigned int blank) const {
    Shot shot;
    const std::string path = folder + "/main/" + koru2::testing::capturedFrameName(blank);
    EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), shot.rgb, shot.width, shot.height)) << path;
    EXPECT_EQ(shot.width, 480) << path;
    return shot;
  }
  // Pixels in the box whose channels all reach `level` (white text and
  // outlines).
  static int CountLight(const Shot& shot, int x0, int y0, int x1, int y1, int level) {
    int count = 0;
    for (int y = y0; y < y1 && shot.width == 480; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot.At(x, y);
        count += p[0] >= level && p[1] >= level && p[2] >= level ? 1 : 0;
      }
    }
    return count;
  }
  // The icon colour that fills the bar's cell of slot i (x 135 + 26 i,
  // y 231, 26 by 21 pixels), kNoIcon when none does: CIRCLE red, CROSS
  // blue, SQUARE pink, TRIANGLE green.
  enum Icon { kNoIcon, kRed, kBlue, kPink, kGreen };
  static Icon IconIn(const Shot& shot, int slot) {
    int counts[5] = {};
    for (int y = 231; y < 252 && shot.width == 480; ++y) {
      for (int x = 135 + 26 * slot; x < 161 + 26 * slot; ++x) {
        const uint8_t* p = shot.At(x, y);
        const int r = p[0], g = p[1], b = p[2];
        counts[kRed] += r > 200 && g < 110 && b < 120 ? 1 : 0;
        counts[kBlue] += b > 200 && r < 140 && g < 190 ? 1 : 0;
        counts[kPink] += r > 200 && b > 150 && g < 140 ? 1 : 0;
        counts[kGreen] += g > 150 && r < 140 && b < 160 ? 1 : 0;
      }
    }
    for (int colour = kRed; colour <= kGreen; ++colour) {
      if (counts[colour] >= 60) return static_cast<Icon>(colour);
    }
    return kNoIcon;
  }
  static void ExpectIcons(const Shot& shot, const Icon (&icons)[8], const char* what) {
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(IconIn(shot, slot), icons[slot]) << what << ", slot " << slot;
  }
  // The longest run of near-white pixels in a row.
  static int LongestWhiteRun(const Shot& shot, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      run = p[0] >= 160 && p[1] >= 160 && p[2] >= 160 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }
  static bool SamePixel(const Shot& shot, int x, int y, int otherX, int otherY) {
    const uint8_t* p = shot.At(x, y);
    const uint8_t* q = shot.At(otherX, otherY);
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  }
};

TEST_F(Koru2EditNotePagesTest, EntryPresetAndPositionPagesWriteTheChart) {
  const std::string runFolder = folder + "/main";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ui_test::RegisterDiscTextTables();
  std::string message;
  ASSERT_TRUE(koru2::discgen::WriteSampleEditSave(runFolder + "/ms", koru2SourcePath("data").string(), message))
      << message;
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"main", args}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);
  const std::string out = printed("main");
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other: no white wider than a glyph cell in the top strip.
  for (const GoldenFrame& golden : kGoldens) {
    const Shot shot = Read(golden.blank);
    for (int y = 0; y < 20; ++y) EXPECT_LE(LongestWhiteRun(shot, y), 6) << golden.file << " row " << y;
  }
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
  ExpectIcons(entered, {kRed, kBlue, kGreen, kPink, kNoIcon, kNoIcon, kRed, kNoIcon}, "measure 7");
  EXPECT_LT(CountLight(entered, 5, 173, 240, 190, 200), 20) << "the information line is off";
  // Preset 9 previewed on measure 12, after it was painted into 9 to 11.
  ExpectIcons(Read(kPresetBlank), {kRed, kBlue, kPink, kGreen, kRed, kBlue, kPink, kGreen}, "preset 9");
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
