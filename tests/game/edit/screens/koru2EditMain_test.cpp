// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and round the main edit
// screen with the pad:
// - a new game at the title, the hub's EDIT MODE entry; past the first
//   visit's notice the top menu's second entry opens EDIT00 and the grid
//   opens on measures 1 to 10;
// - the singer row of measure 2 copied in copy mode and pasted into
//   measure 10; the camera row of measure 4 cleared after its question;
// - the song's end set to measure 6 on the end line; RIGHT past column 10
//   slides the view one measure on, R pages it ten;
// - the overview, R twice, CROSS back; the play menu, with five items away
//   from measure 1;
// - a test play from the start: the edit's notes, text line and singer,
//   to the song's end, and back to the grid.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/screens/fixtures/koru2EditMain";
constexpr const char* kFrames = "3110";

// Captures count vertical blanks, two a frame. The play menu stands open
// before CIRCLE starts the test play at frame 2590.
constexpr unsigned int kPlayMenuBlank = 5170;
constexpr unsigned int kTestPlayBlank = 5600;
const std::vector<GoldenFrame> kGoldens = {
    {3380, "grid_open.png"},
    {3820, "singer_row_pasted.png"},
    {4060, "clear_asked.png"},
    {4240, "camera_row_cleared.png"},
    {4460, "end_measure_set.png"},
    {4600, "slid.png"},
    {4700, "paged.png"},
    {4940, "overview.png"},
    {kPlayMenuBlank, "play_menu.png"},
    {kTestPlayBlank, "test_play.png"},
    {6200, "after_test_play.png"},
};

// From the title into edit mode with EDIT00, then round the grid.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The singer row of measure 2 copied, pasted into measure 10.
  script += Repeat(1700, "DOWN", 2) + padPress(1720, "RIGHT") + padPress(1750, "TRIANGLE", 2) +
            padPress(1770, "SQUARE", 2) + Repeat(1790, "RIGHT", 8) + padPress(1880, "CIRCLE", 2);
  // The camera row of measure 4 cleared.
  script +=
      padPress(1920, "DOWN") + Repeat(1930, "LEFT", 6) + padPress(2000, "TRIANGLE", 2) + padPress(2060, "CIRCLE", 2);
  // Back to the grid, the end line, the end at measure 6.
  script +=
      padPress(2140, "CROSS", 2) + padPress(2160, "DOWN") + Repeat(2170, "RIGHT", 2) + padPress(2200, "CIRCLE", 2);
  // A slide and a page.
  script += Repeat(2230, "RIGHT", 5) + padPress(2320, "R");
  // The overview, two pages on, back.
  script += padPress(2370, "CROSS", 2) + Repeat(2410, "R", 2) + padPress(2490, "CROSS", 2);
  // The play menu, a test play from the start; the song ends and the grid
  // comes back.
  return script + padPress(2550, "SELECT", 2) + padPress(2590, "CIRCLE", 2);
}

// Colours of the grid as the captures show them.
constexpr Rgb kMarkedCell{40, 93, 159};
constexpr Rgb kCopiedCell{133, 104, 52};
constexpr Rgb kEmptyCell{19, 32, 50};
// The singer's body, lit and shaded, and the play screen's bottom strip.
constexpr Rgb kSingerBody{230, 80, 140};
constexpr Rgb kSingerBodyShade{180, 50, 120};
constexpr int kStripTop = 212;

// The top strip: the title path's tabs and marker, the help bar, the
// counter's plate.
constexpr Rgb kHelpBar{7, 14, 25};
constexpr Rgb kFirstTab{17, 36, 63};
constexpr Rgb kCounterPlate{11, 22, 39};
constexpr Rgb kPathMarker{117, 125, 135};

// The centre of the cell of `row` in `column`.
int CellX(int column) { return 115 + 30 * column; }
int CellY(int row) { return 103 + 25 * row; }

class Koru2EditMainTest : public EditRunTest {
 protected:
  static bool IsColour(const Shot& shot, int x, int y, Rgb colour) {
    const uint8_t* p = shot.At(x, y);
    return p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
  }
  // The pixels of exactly `colour` in the rows above `bottom`.
  static int CountAbove(const Shot& shot, int bottom, Rgb colour) {
    int count = 0;
    for (int y = 0; y < bottom && y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) count += IsColour(shot, x, y, colour) ? 1 : 0;
    }
    return count;
  }
  static void ExpectSamePixel(const Shot& shot, int x, int y, int otherX, int otherY, const char* what) {
    ASSERT_EQ(shot.width, 480);
    EXPECT_TRUE(SamePixel(shot, x, y, otherX, otherY))
        << what << " at " << x << ", " << y << " against " << otherX << ", " << otherY;
  }
};

TEST_F(Koru2EditMainTest, TheGridCopiesPastesClearsSetsTheEndSlidesPagesAndOpensItsMenus) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;
  EXPECT_NE(out.find("koru2: the song's clock starts"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // Every frame's top strip: texts over the tabs and plates, and no white
  // wider than a glyph (a stretched frame's border or letters) through them.
  for (const GoldenFrame& golden : kGoldens) {
    // The test play shows the play scene's own top bar.
    if (golden.blank == kTestPlayBlank) continue;
    const Shot shot = Read(golden.blank);
    ASSERT_EQ(shot.width, 480) << golden.file;
    ExpectTopStripClear(shot, golden.file);
    ExpectPixel(shot, 5, 9, kPathMarker, "the title path's marker");
    ExpectPixel(shot, 50, 1, kFirstTab, "the first label's tab");
    ExpectPixel(shot, 70, 1, kHelpBar, "the help bar");
    ExpectPixel(shot, 400, 1, kCounterPlate, "the counter's plate");
  }
  const Shot open = Read(3380);
  ExpectPixel(open, CellX(0), CellY(0), kMarkedCell, "measure 1's tempo");
  ExpectPixel(open, CellX(1), CellY(1), kMarkedCell, "measure 2's notes");
  ExpectPixel(open, CellX(9), CellY(2), kEmptyCell, "measure 10's singer row");
  ExpectPixel(open, CellX(3), CellY(3), kMarkedCell, "measure 4's camera row");
  const Shot pasted = Read(3820);
  ExpectPixel(pasted, CellX(1), CellY(2), kCopiedCell, "the copied singer row of measure 2");
  ExpectPixel(pasted, CellX(9), CellY(2), kMarkedCell, "the pasted singer row of measure 10");
  const Shot cleared = Read(4240);
  // The stage shows through empty cells: the cleared one looks like its
  // never-marked neighbours of measures 3 and 5.
  ExpectSamePixel(cleared, CellX(3), CellY(3), CellX(2), CellY(3), "measure 4's cleared camera row");
  ExpectSamePixel(cleared, CellX(3), CellY(3), CellX(4), CellY(3), "measure 4's cleared camera row");
  EXPECT_FALSE(IsColour(cleared, CellX(3), CellY(3), kMarkedCell)) << "measure 4's cleared camera row";
  ExpectPixel(cleared, CellX(1), CellY(3), kMarkedCell, "measure 2's camera row");
  // After the slide measure 2's notes stand in column 0; after the page the
  // view holds no events.
  const Shot slid = Read(4600);
  ExpectPixel(slid, CellX(0), CellY(1), kMarkedCell, "measure 2's notes, slid");
  ExpectPixel(slid, CellX(5), CellY(1), kEmptyCell, "measure 7's notes");
  const Shot paged = Read(4700);
  ExpectPixel(paged, CellX(0), CellY(1), kEmptyCell, "measure 12's notes");
  // The play menu's plate stands behind its items: the rows between its
  // lines are tinted by it (red and blue well above green), not the grid's
  // dark blue or the stage.
  const Shot menu = Read(kPlayMenuBlank);
  for (int y : {106, 126, 146, 166}) {
    int tinted = 0;
    for (int x = 150; x < 320; ++x) {
      const uint8_t* p = menu.At(x, y);
      tinted += p[0] > p[1] + 25 && p[2] > p[1] + 25 ? 1 : 0;
    }
    EXPECT_GE(tinted, 160) << "the play menu's plate on row " << y;
  }
  // The test play shows the singer above the bottom strip: the two shades
  // of its body, which nothing else on the play screen has.
  const Shot play = Read(5600);
  EXPECT_GE(CountAbove(play, kStripTop, kSingerBody) + CountAbove(play, kStripTop, kSingerBodyShade), 200)
      << "the singer's body in the test play";
}

}  // namespace
