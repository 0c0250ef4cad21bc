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

#include <algorithm>
#include <cstdint>
#include <filesystem>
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

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditNoteMenu";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kFrames = "2700";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopPageBlank = 3600;
constexpr unsigned int kCopiedBlank = 3800;
constexpr unsigned int kPastedBlank = 4000;
constexpr unsigned int kBackBlank = 5000;
constexpr unsigned int kGridBlank = 5300;
const std::vector<GoldenFrame> kGoldens = {
    {kTopPageBlank, "top_page.png"},         {kCopiedBlank, "copied.png"},   {kPastedBlank, "pasted_in_measure_7.png"},
    {kBackBlank, "back_from_test_play.png"}, {kGridBlank, "grid_again.png"},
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
  // The notes row: refused on measure 1, the menu on measure 2.
  script +=
      padPress(1700, "DOWN") + padPress(1710, "CIRCLE", 2) + padPress(1730, "RIGHT") + padPress(1740, "CIRCLE", 2);
  // Copy mode: slot 0's note copied, pasted on slot 1 and in measure 7.
  script += padPress(1820, "TRIANGLE", 2) + padPress(1840, "SQUARE", 2) + padPress(1860, "RIGHT") +
            padPress(1880, "CIRCLE", 2) + Repeat(1920, "R", 5) + padPress(1980, "CIRCLE", 2);
  // Out of copy mode; a test play from measure 6 through the play menu.
  script +=
      padPress(2020, "CROSS", 2) + padPress(2040, "SELECT", 2) + padPress(2070, "DOWN") + padPress(2090, "CIRCLE", 2);
  // The note menu is back after the play; CROSS closes it.
  return script + padPress(2520, "CROSS", 2);
}

struct Rgb {
  int r, g, b;
};
// The scroll list's plate, measure 2's slot colour mark
// (red) on the measure bar's plate, a marked cell of the grid.
constexpr Rgb kListPlate{11, 18, 28};
constexpr Rgb kRedMark{255, 29, 74};
constexpr Rgb kPlainPlate{69, 76, 85};
constexpr Rgb kMarkedCell{40, 93, 159};

// The colours of the note icons: CIRCLE red, CROSS blue, SQUARE pink,
// TRIANGLE green.
enum IconColour { kNoIcon, kRedIcon, kBlueIcon, kPinkIcon, kGreenIcon };

class Koru2EditNoteMenuTest : public koru2::testing::WholeProgramTest {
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
  static void ExpectPixel(const Shot& shot, int x, int y, Rgb want, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_NEAR(p[0], want.r, 12) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p[1], want.g, 12) << what << " at " << x << ", " << y;
    EXPECT_NEAR(p[2], want.b, 12) << what << " at " << x << ", " << y;
  }
  // The highlight bar: blue, brighter or darker as its overlay blinks.
  static void ExpectHighlightBar(const Shot& shot, int x, int y, const char* what) {
    if (shot.width != 480) return;
    const uint8_t* p = shot.At(x, y);
    EXPECT_TRUE(p[2] >= 110 && p[2] - p[0] >= 60 && p[2] - p[1] >= 20)
        << what << " at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
  // Pixels in the box whose channels all reach `level` (white or grey
  // text).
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
  // The icon colour that fills the bar's cell of slot i (x 135 + 26 i,
  // y 231, 26 by 21 pixels), kNoIcon when none does.
  static IconColour IconIn(const Shot& shot, int slot) {
    int counts[5] = {};
    for (int y = 231; y < 252 && shot.width == 480; ++y) {
      for (int x = 135 + 26 * slot; x < 161 + 26 * slot; ++x) {
        const uint8_t* p = shot.At(x, y);
        const int r = p[0], g = p[1], b = p[2];
        if (r > 200 && g < 110 && b < 120) ++counts[kRedIcon];
        if (b > 200 && r < 140 && g < 190) ++counts[kBlueIcon];
        if (r > 200 && b > 150 && g < 140) ++counts[kPinkIcon];
        if (g > 150 && r < 140 && b < 160) ++counts[kGreenIcon];
      }
    }
    for (int colour = kRedIcon; colour <= kGreenIcon; ++colour) {
      if (counts[colour] >= 60) return static_cast<IconColour>(colour);
    }
    return kNoIcon;
  }
  static void ExpectIcons(const Shot& shot, const IconColour (&icons)[8], const char* what) {
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(IconIn(shot, slot), icons[slot]) << what << ", slot " << slot;
  }
};

TEST_F(Koru2EditNoteMenuTest, TheTopPageCopiesAndPastesANote) {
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
  for (const GoldenFrame& golden : kGoldens) {
    // The title path, the help line and the counter never print over each
    // other: no white wider than a glyph cell in the top strip.
    const Shot shot = Read(golden.blank);
    for (int y = 0; y < 20; ++y) EXPECT_LE(LongestWhiteRun(shot, y), 6) << golden.file << " row " << y;
  }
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
  ExpectIcons(top, {kRedIcon, kNoIcon, kBlueIcon, kNoIcon, kPinkIcon, kNoIcon, kGreenIcon, kNoIcon}, "measure 2");
  // Copy mode: slot 0's CIRCLE copied (its mark over it), pasted on slot 1.
  ExpectIcons(Read(kCopiedBlank), {kRedIcon, kRedIcon, kBlueIcon, kNoIcon, kPinkIcon, kNoIcon, kGreenIcon, kNoIcon},
              "measure 2 after the paste");
  ExpectIcons(Read(kPastedBlank), {kNoIcon, kRedIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon},
              "measure 7 after the paste");
  // After the test play: the top page again, on measure 7 (no slot
  // colour: a plain plate) with its note.
  const Shot back = Read(kBackBlank);
  ExpectHighlightBar(back, 15, 78, "the highlight bar after the test play");
  ExpectPixel(back, 160, 205, kPlainPlate, "measure 7's plate");
  ExpectIcons(back, {kNoIcon, kRedIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon, kNoIcon},
              "measure 7 after the play");
  // Back on the grid, measure 7's notes row is marked.
  ExpectPixel(Read(kGridBlank), 115 + 30 * 6, 103 + 25, kMarkedCell, "measure 7's notes");
}

}  // namespace
