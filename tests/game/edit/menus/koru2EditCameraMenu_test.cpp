// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and through the camera menu
// with the pad:
// - CIRCLE on the grid's camera row opens the menu's top page over the
//   stage: the four categories' list, the panel with the measure's slot
//   strip;
// - the text-line item's page: its list, and a text typed on the system
//   keyboard shown in white over its band;
// - finish: back on the top page, the new line shown over its band.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/menus/fixtures/koru2EditCameraMenu";
constexpr const char* kFrames = "2160";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopPageBlank = 3600;
constexpr unsigned int kTypedBlank = 4000;
constexpr unsigned int kKeptBlank = 4280;
const std::vector<GoldenFrame> kGoldens = {
    {kTopPageBlank, "top_page.png"},
    {kTypedBlank, "text_typed.png"},
    {kKeptBlank, "text_line_kept.png"},
};

// From the title into edit mode with EDIT00, then the camera menu.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // Measure 2's camera row: the menu's top page.
  script += padPress(1650, "RIGHT") + Repeat(1670, "DOWN", 3) + padPress(1720, "CIRCLE", 2);
  // The text-line item, its page, the keyboard (answered by the dialog
  // script).
  script += Repeat(1820, "DOWN", 3) + padPress(1870, "CIRCLE", 2) + padPress(1910, "CIRCLE", 2);
  // Finish: the line is kept.
  return script + Repeat(2020, "DOWN", 3) + padPress(2070, "CIRCLE", 2);
}

constexpr Rgb kRedMark{255, 29, 74};

// Pixels in the box with a strong channel over the other two.
int CountHue(const Shot& shot, int x0, int y0, int x1, int y1, bool (*hue)(int r, int g, int b)) {
  int count = 0;
  for (int y = y0; y < y1 && shot.width == 480; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = shot.At(x, y);
      count += hue(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  return count;
}
// The singer's skin and hair, lit.
constexpr Rgb kSingerSkin{245, 205, 175};
constexpr Rgb kSingerHair{70, 180, 190};
bool Yellow(int r, int g, int b) { return r > 200 && g > 180 && b < 120; }
bool Green(int r, int g, int b) { return g > 150 && r < 120 && b < 140; }
int Brightness(const Shot& shot, int x, int y) {
  const uint8_t* p = shot.At(x, y);
  return p[0] + p[1] + p[2];
}

class Koru2EditCameraMenuTest : public EditRunTest {
 protected:
  // The stage and the singer behind the menu: the singer's head in the
  // middle, its face and hair in their own colours with nothing of the
  // stage's yellow prop in front of them; the stage's green pillar on the
  // right.
  static void ExpectStageAndSinger(const Shot& shot, const char* what) {
    EXPECT_GE(CountNear(shot, 220, 95, 260, 140, kSingerSkin, 12), 150) << what << ": the singer's face";
    EXPECT_GE(CountNear(shot, 220, 95, 260, 140, kSingerHair, 12), 80) << what << ": the singer's hair";
    EXPECT_EQ(CountHue(shot, 220, 95, 260, 140, Yellow), 0) << what << ": the prop before the singer's head";
    EXPECT_GE(CountHue(shot, 365, 60, 405, 150, Green), 1000) << what << ": the stage's pillar";
  }
  // The list's rows other than the cursor's: their texts on the plate.
  static void ExpectListPlate(const Shot& shot, int cursorRow, const char* what) {
    for (int row = 0; row < 4; ++row) {
      if (row == cursorRow) continue;
      // The plate: a dark blue, translucent over the stage.
      const uint8_t* p = shot.At(12, 78 + 20 * row);
      const int sum = p[0] + p[1] + p[2];
      EXPECT_TRUE(p[2] - p[0] >= 15 && sum >= 30 && sum <= 200)
          << what << ": the plate at row " << row << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
      EXPECT_GE(CountLight(shot, 28, 72 + 20 * row, 130, 86 + 20 * row, 100), 30) << what << ": row " << row;
    }
    ExpectHighlightBar(shot, 15, 78 + 20 * cursorRow, what);
    EXPECT_GE(CountLight(shot, 28, 72 + 20 * cursorRow, 130, 86 + 20 * cursorRow, 200), 30) << what << ": cursor row";
  }
};

TEST_F(Koru2EditCameraMenuTest, TheMenuOpensOverTheStageAndATypedTextLineIsKept) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript(),
                                        std::string(kDialogScript) + "1 keyboard accept:Hello!\n");
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold.
  // The title path, the help line and the counter never print over each
  // other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The top page: the stage and the singer behind the list, the four
  // categories on the plate, the camera shot's name on its plate, the
  // panel's measure bar and slot 0's head in measure 2's mark colour.
  const Shot top = Read(kTopPageBlank);
  ExpectStageAndSinger(top, "top page");
  ExpectListPlate(top, 0, "top page");
  EXPECT_GE(CountLight(top, 306, 58, 400, 72, 180), 20) << "the shot's name";
  ExpectPixel(top, 160, 205, kRedMark, "the measure bar's plate");
  ExpectPixel(top, 140, 222, kRedMark, "slot 0's head");
  // The text page: the typed text in white on its band under the span
  // line's band, both over the stage.
  const Shot typed = Read(kTypedBlank);
  ExpectStageAndSinger(typed, "text page");
  ExpectListPlate(typed, 0, "text page");
  EXPECT_GE(CountLight(typed, 30, 206, 80, 220, 200), 20) << "the typed text";
  EXPECT_GE(CountLight(typed, 5, 175, 200, 189, 200), 60) << "the span line";
  EXPECT_LT(Brightness(typed, 300, 212), Brightness(typed, 300, 235)) << "the text's band darkens the stage";
  EXPECT_LE(CountLight(typed, 5, 192, 300, 204, 200), 0) << "nothing between the two lines";
  // Finish: the top page on the text line, which shows the new text.
  const Shot kept = Read(kKeptBlank);
  ExpectStageAndSinger(kept, "kept");
  ExpectListPlate(kept, 3, "kept");
  EXPECT_GE(CountLight(kept, 30, 170, 80, 184, 200), 20) << "the kept text line";
}

}  // namespace
