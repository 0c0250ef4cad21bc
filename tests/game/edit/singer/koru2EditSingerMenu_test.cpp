// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" (a game song, one singer) on the memory stick,
// and through the singer action menu with the pad:
// - CIRCLE on the singer row of measure 2 opens the menu's top page over
//   the stage: the ten groups' list, the panel with the measure's grid of
//   event marks;
// - the expression page: the face view, the presets' list, the second
//   preset after DOWN twice, which CIRCLE puts at the cursor;
// - the hand-item page: DOWN to the edit's one hand item, CIRCLE; the top
//   page prints the item's name on its value plate;
// - DOWN to the mouth shape group: the text line from measure 2 on shows on its
//   dark strip under the stage;
// - the shown group's page: the stage and the singer from above.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/edit/EditRunFixture.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/singer/fixtures/koru2EditSingerMenu";
constexpr const char* kFrames = "2240";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kExpressionBlank = 3820;
constexpr unsigned int kHandItemBlank = 4100;
constexpr unsigned int kTextLineBlank = 4220;
constexpr unsigned int kTopViewBlank = 4440;
const std::vector<GoldenFrame> kGoldens = {
    {kExpressionBlank, "expression_page.png"},
    {kHandItemBlank, "hand_item_placed.png"},
    {kTextLineBlank, "text_line.png"},
    {kTopViewBlank, "shown_page_top_view.png"},
};

// From the title into edit mode with EDIT00, then the singer menu.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  // The singer row of measure 2: the menu's top page.
  script += padPress(1700, "RIGHT") + Repeat(1712, "DOWN", 2) + padPress(1740, "CIRCLE", 2);
  // The expression group, its third row (the second preset), decided.
  script +=
      Repeat(1800, "DOWN", 3) + padPress(1840, "CIRCLE", 2) + Repeat(1870, "DOWN", 2) + padPress(1920, "CIRCLE", 2);
  // The hand-item group, its second row (the edit's hand item), decided.
  script += padPress(1940, "UP") + padPress(1960, "CIRCLE", 2) + padPress(1990, "DOWN") + padPress(2010, "CIRCLE", 2);
  // Down to the mouth shape group, then on to the shown group's page.
  return script + Repeat(2070, "DOWN", 3) + Repeat(2140, "DOWN", 4) + padPress(2190, "CIRCLE", 2);
}

constexpr Rgb kEventMark{255, 208, 64};
constexpr Rgb kStageFloor{170, 128, 136};
constexpr Rgb kSingerHair{70, 180, 190};

class Koru2EditSingerMenuTest : public EditRunTest {
 protected:
  // The list of `rows` rows: the highlighted row's white text on the
  // highlight bar, the other rows' texts on the plate (rows 20 pixels apart
  // from y 78).
  static void ExpectList(const Shot& shot, int highlighted, int rows, const char* file) {
    ExpectHighlightBar(shot, 15, 78 + 20 * highlighted, file);
    EXPECT_GE(CountLight(shot, 28, 72 + 20 * highlighted, 130, 86 + 20 * highlighted, 200), 10) << file;
    for (int row = 0; row < rows && row < 4; ++row) {
      if (row == highlighted) continue;
      ExpectDimmed(shot, 12, 78 + 20 * row, file);
      EXPECT_GE(CountLight(shot, 28, 72 + 20 * row, 130, 86 + 20 * row, 100), 10) << file << " row " << row;
    }
  }
};

TEST_F(Koru2EditSingerMenuTest, TheMenuPlacesAnExpressionAndAHandItemOverTheStage) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript());
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;

  // What must be on screen, whatever the goldens hold. The title path, the
  // help line and the counter never print over each other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The expression page: its list on the second preset.
  ExpectList(Read(kExpressionBlank), 2, 4, "expression_page.png");
  // The top page on the hand items: the item's name on the value plate,
  // and the hand-item event's mark in slot 0 of the singer's row.
  const Shot hand = Read(kHandItemBlank);
  ExpectList(hand, 2, 4, "hand_item_placed.png");
  ExpectDimmed(hand, 300, 64, "the value plate left of the name");
  ExpectDimmed(hand, 470, 66, "the value plate right of the name");
  EXPECT_GE(CountLight(hand, 306, 58, 400, 72, 200), 30) << "the hand item's name on the plate";
  ExpectPixel(hand, 147, 236, kEventMark, "the event's mark in slot 0");
  // The mouth shape item: measure 2's text line in white under the stage,
  // and nothing printed over the list.
  const Shot text = Read(kTextLineBlank);
  ExpectList(text, 3, 4, "text_line.png");
  EXPECT_GE(CountLight(text, 30, 170, 140, 184, 200), 60) << "the text line";
  // The shown page looks down on the stage: its floor and the singer at
  // the middle.
  const Shot top = Read(kTopViewBlank);
  ExpectList(top, 0, 2, "shown_page_top_view.png");
  ExpectPixel(top, 300, 200, kStageFloor, "the stage's floor");
  ExpectPixel(top, 200, 100, kStageFloor, "the stage's floor");
  ExpectPixel(top, 240, 135, kSingerHair, "the singer from above");
}

}  // namespace
