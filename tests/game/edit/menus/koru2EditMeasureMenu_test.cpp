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

#include <algorithm>
#include <cstdint>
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

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditMeasureMenu";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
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

struct Rgb {
  int r, g, b;
};
constexpr Rgb kListPlate{11, 18, 28};
constexpr Rgb kPlainMark{69, 76, 85};
constexpr Rgb kBlueMark{29, 123, 255};
constexpr Rgb kRedMark{255, 29, 74};

class Koru2EditMeasureMenuTest : public koru2::testing::WholeProgramTest {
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
  // Pixels in the box whose channels all reach `level`.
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
  static int LongestWhiteRun(const Shot& shot, int y) {
    int longest = 0, run = 0;
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      run = p[0] >= 160 && p[1] >= 160 && p[2] >= 160 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }
};

TEST_F(Koru2EditMeasureMenuTest, TheMenuShowsItsPagesRefusesTheSongsTempoAndMarksASlot) {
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
