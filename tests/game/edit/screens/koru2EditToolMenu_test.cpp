// koru2 --headless on the generated disc, into edit mode from the hub with
// the sample edit "EDIT00" on the memory stick, and through the edit tool
// menu with the pad, the keyboard and the save utility scripted:
// - START on the grid opens the tool menu over the background picture;
// - the save, load and naming page: a title and a second text typed on
//   the on-screen keyboard;
// - the mouth movement page for the first singer along the edit's text
//   lines;
// - the save page again: the edit saved as "EDIT01";
// - leave edit mode, which asks first, and the hub follows.
// The saved edit holds both texts and the mouth shapes the page put.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CKruEditEventList.h"
#include "game/app/EditChart.h"
#include "tests/game/edit/EditRunFixture.h"
#include "tools/discgen/KruEditSave.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/screens/fixtures/koru2EditToolMenu";
constexpr const char* kFrames = "2440";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kToolMenuBlank = 3320;
constexpr unsigned int kTitleBlank = 3520;
constexpr unsigned int kSecondTextBlank = 3620;
constexpr unsigned int kMouthQuestionBlank = 3880;
constexpr unsigned int kLeaveQuestionBlank = 4560;
const std::vector<GoldenFrame> kGoldens = {
    {kToolMenuBlank, "tool_menu.png"},           {kTitleBlank, "title_typed.png"},
    {kSecondTextBlank, "second_text_typed.png"}, {kMouthQuestionBlank, "mouth_question.png"},
    {kLeaveQuestionBlank, "leave_question.png"},
};

// From the title into edit mode with EDIT00, then through the tool menu.
std::string PadScript() {
  std::string script = EnterSampleEditScript();
  script += padPress(1630, "START", 2);
  // The save page: the title, then the second text.
  script += padPress(1670, "CIRCLE", 2) + Repeat(1690, "DOWN", 3) + padPress(1720, "CIRCLE", 2);
  script += padPress(1760, "DOWN") + padPress(1770, "CIRCLE", 2) + padPress(1810, "CROSS", 2);
  // The mouth movement page for the first singer: its list, the question,
  // the completion message.
  script += Repeat(1840, "DOWN", 4) + padPress(1880, "CIRCLE", 2) + padPress(1910, "CIRCLE", 2) +
            padPress(1940, "CIRCLE", 2) + padPress(1995, "CIRCLE", 2);
  // The save page: save as EDIT01.
  script +=
      Repeat(2020, "UP", 4) + padPress(2065, "CIRCLE", 2) + padPress(2095, "CIRCLE", 2) + padPress(2140, "CROSS", 2);
  // Leave edit mode.
  return script + Repeat(2170, "DOWN", 8) + padPress(2255, "CIRCLE", 2) + padPress(2285, "CIRCLE", 2);
}

constexpr const char* kDialogs =
    "1 message yes\n1 savedata first\n1 install install\n1 keyboard accept:Tool_Title\n"
    "1740 keyboard accept:Second_Text\n2010 savedata 1\n";

// The list plate behind the items: a magenta tint (red and blue well
// above green) across the rows between the item lines.
constexpr int kPlateLeft = 30;
constexpr int kPlateRight = 170;

// The edit's mouth shape events (kind 7) of the first singer.
constexpr int32_t kFirstSingerMouth = 7;
constexpr int32_t kSecondSingerMouth = 11;

class Koru2EditToolMenuTest : public EditRunTest {
 protected:
  static int CountPlate(const Shot& shot, int y) {
    int tinted = 0;
    for (int x = kPlateLeft; x < kPlateRight && shot.width == 480; ++x) {
      const uint8_t* p = shot.At(x, y);
      tinted += p[0] > p[1] + 40 && p[2] > p[1] + 40 ? 1 : 0;
    }
    return tinted;
  }
  // The background picture's blue stripes, where no window stands.
  static int CountBackground(const Shot& shot, int x0, int y0, int x1, int y1) {
    int blue = 0;
    for (int y = y0; y < y1 && shot.width == 480; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot.At(x, y);
        blue += p[2] > p[0] + 20 && p[2] > p[1] && p[2] > 40 ? 1 : 0;
      }
    }
    return blue;
  }
};

TEST_F(Koru2EditToolMenuTest, TheToolMenuNamesPutsMouthShapesSavesAndLeaves) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript(), kDialogs);
  const size_t entered = out.find("koru2: edit mode is ready at frame");
  ASSERT_NE(entered, std::string::npos) << out;
  EXPECT_NE(out.find("koru2: the hub is ready at frame", entered), std::string::npos) << "left to the hub\n" << out;

  // What must be on screen, whatever the goldens hold: the title path and
  // the help line never print over each other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The menu over the background picture (the stage is hidden), its plate
  // behind every item, the first item highlighted.
  const Shot menu = Read(kToolMenuBlank);
  for (int y : {96, 116, 136, 156, 176, 196}) EXPECT_GE(CountPlate(menu, y), 120) << "the plate on row " << y;
  ExpectHighlightBar(menu, 160, 86, "the first item's bar");
  EXPECT_GE(CountBackground(menu, 240, 60, 470, 240), 230 * 180 * 9 / 10) << "the background picture";
  EXPECT_GE(CountLight(menu, 30, 80, 170, 210, 160), 300) << "the items' text";
  // The typed texts in the name preview's dark panel beside the list.
  for (unsigned int blank : {kTitleBlank, kSecondTextBlank}) {
    const Shot shot = Read(blank);
    EXPECT_GE(CountLight(shot, 240, 100, 320, 112, 160), 40) << "the typed text, frame " << blank;
    EXPECT_GE(CountNear(shot, 330, 120, 470, 155, Rgb{14, 24, 40}, 12), 140 * 35 * 9 / 10)
        << "the preview's panel, frame " << blank;
  }
  // The questions stand on their plates over the dimmed screen.
  const Shot mouth = Read(kMouthQuestionBlank);
  EXPECT_GE(CountLight(mouth, 110, 60, 370, 180, 160), 600) << "the mouth question's six lines";
  const Shot leave = Read(kLeaveQuestionBlank);
  EXPECT_GE(CountLight(leave, 110, 90, 370, 140, 160), 300) << "the leave question's lines";
  EXPECT_LT(CountBackground(leave, 240, 200, 470, 240), 230 * 40 / 10) << "the screen dimmed";

  // The saved edit: both texts, and mouth shapes along the two text lines
  // (measures 2 and 4, slots 8 and 24, 16 slots each) for the first singer
  // only, the sample's own shapes at slots 8 to 14 kept.
  const std::unique_ptr<CKruEditData> saved = SavedEdit("EDIT01");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::string(saved->GetTitle()), "Tool_Title");
  EXPECT_EQ(std::string(saved->GetSecondText()), "Second_Text");
  const CKruEditEventList& events = *saved->GetEventList();
  const int32_t shapes[] = {0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8};
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t slot = 8 + 2 * k;
    int32_t shape = -1;
    EXPECT_NE(events.HasEvent(slot, kFirstSingerMouth), 0) << "slot " << slot;
    events.GetMouthShape(0, &shape, slot);
    EXPECT_EQ(shape, shapes[k]) << "slot " << slot;
    EXPECT_EQ(events.HasEvent(slot + 1, kFirstSingerMouth), 0) << "slot " << slot + 1;
    EXPECT_EQ(events.HasEvent(slot, kSecondSingerMouth), 0) << "slot " << slot;
  }
  EXPECT_EQ(events.HasEvent(40, kFirstSingerMouth), 0) << "after the last line";
}

}  // namespace
