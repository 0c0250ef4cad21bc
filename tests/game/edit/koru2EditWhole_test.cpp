// koru2 --headless on the generated disc, the whole of edit mode in one run
// from the hub, with the pad, the system dialogs and the keyboard scripted:
// - the top menu's new edit through the wizard: the first game song, both
//   singers' modules, a motion, a hand item, a stage and an effect added;
// - the note menu puts CIRCLE, CROSS and TRIANGLE notes on measure 2;
// - the singer menu puts an expression, the hand item, a changing eye
//   preset with a shortened span, previewed, and the extra model on
//   measure 2; a walk preset turning the first singer round; a move of the
//   second singer placed on the stage from above with a span; a motion of
//   the first singer with its speed, start point and blend; the expression
//   copied to the second singer, whose expression at the first slot is
//   deleted (its default comes back);
// - the camera menu puts a text line typed on the keyboard on measure 2, a
//   shot framed from start to end over 8 slots with an ease curve,
//   previewed with both singers on the stage, a moving preset shot before
//   it cut short by it, a stage set and an effect at 5 % more speed;
// - the tool menu: a title and a second text typed, mouth movement for the
//   first singer along the text line, the edit saved as "EDIT01";
// - back to the setup screen, which starts a new empty edit; its "edit a
//   saved edit" loads EDIT01 through the song page, the tool menu saves it
//   again as "EDIT02": the two saves hold the same bytes;
// - the loaded edit's end moved to measure 3, a test play from the grid's
//   play menu: its first note hit, the others missed, and at the song's end
//   the grid again;
// - the tool menu leaves edit mode, and the hub follows.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr const char* kGoldenFolder = "tests/game/edit/fixtures/koru2EditWhole";
constexpr const char* kFrames = "10650";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kHandItemBlank = 8600;
constexpr unsigned int kPlacementBlank = 10880;
constexpr unsigned int kTextLineBlank = 14040;
constexpr unsigned int kCameraPreviewBlank = 15360;
constexpr unsigned int kEffectBlank = 17000;
constexpr unsigned int kMouthDoneBlank = 17920;
constexpr unsigned int kLoadedGridBlank = 19380;
constexpr unsigned int kTestPlayBlank = 20400;
constexpr unsigned int kBackFromPlayBlank = 20620;
const std::vector<GoldenFrame> kGoldens = {
    {kHandItemBlank, "hand_item_placed.png"},
    {kPlacementBlank, "second_singer_placement.png"},
    {kTextLineBlank, "text_line_kept.png"},
    {kCameraPreviewBlank, "camera_preview.png"},
    {kEffectBlank, "effect_page.png"},
    {kMouthDoneBlank, "mouth_movement_done.png"},
    {kLoadedGridBlank, "edit01_loaded.png"},
    {kTestPlayBlank, "test_play_hit.png"},
    {kBackFromPlayBlank, "back_from_test_play.png"},
};

// The keyboard's texts and the save utility's list choices by frame: the
// text line, the title and the second text; EDIT01 (the stick holds the
// sample EDIT00 before it) for the first save and the load, EDIT02 for the
// second save.
constexpr const char* kDialogs =
    "1 message yes\n1 savedata first\n1 install install\n1 keyboard accept:Hello!\n"
    "8670 keyboard accept:Whole_Title\n8710 keyboard accept:Second_Line\n9030 savedata 1\n9720 savedata 2\n";

std::string Press(unsigned int frame, const char* button) { return padPress(frame, button, 2); }

std::string PadScript() {
  // From the title to edit mode's first-visit notice, as the sample runs
  // enter it; the top menu's new edit.
  std::string script = koru2::testing::NewGameToHub();
  script += Repeat(1060, "DOWN", 5) + Press(1150, "CIRCLE") + Press(1250, "CIRCLE");
  script += Press(1425, "CIRCLE") + Press(1460, "CIRCLE");
  // The wizard: the first game song; singer 1's module tried on, done;
  // singer 2's module list, the first module tried on and chosen, done.
  script += Press(1495, "CIRCLE") + Press(1595, "SQUARE") + padPress(1695, "DOWN") + Press(1725, "CIRCLE");
  script += Press(1825, "CIRCLE") + padPress(1915, "DOWN") + Press(1935, "SQUARE") + Press(2035, "CIRCLE") +
            padPress(2095, "DOWN") + Press(2115, "CIRCLE") + padPress(2195, "DOWN") + Press(2215, "CIRCLE");
  // Motions: the fourth motion added; hand items: the second item added;
  // stages: the second stage added; effects: the second effect added; R
  // ends each page, and the hit-sound page as it is.
  script += padPress(2295, "DOWN") + Press(2315, "CIRCLE") + Repeat(2375, "DOWN", 3) + Press(2415, "SQUARE") +
            Press(2495, "CIRCLE") + Press(2555, "R");
  script += Press(2615, "CIRCLE") + Repeat(2665, "DOWN", 2) + Press(2685, "SQUARE") + Press(2755, "CIRCLE") +
            Press(2815, "R");
  script +=
      Press(2895, "CIRCLE") + padPress(2945, "DOWN") + Press(2965, "SQUARE") + Press(3065, "CIRCLE") + Press(3145, "R");
  script += Press(3225, "CIRCLE") + Repeat(3275, "DOWN", 2) + Press(3295, "SQUARE") + Press(3385, "CIRCLE") +
            Press(3445, "R") + Press(3525, "R");
  // The grid stands by frame 3700. The note menu on measure 2, its entry
  // page: CIRCLE, CROSS and TRIANGLE on slots 0 to 2; START back to its top
  // page, CROSS to the grid.
  script += padPress(3720, "DOWN") + padPress(3730, "RIGHT") + Press(3740, "CIRCLE") + Press(3840, "CIRCLE") +
            Press(3870, "CIRCLE") + padPress(3880, "RIGHT") + Press(3890, "CROSS") + padPress(3900, "RIGHT") +
            Press(3910, "TRIANGLE") + Press(3940, "START") + Press(3970, "CROSS");
  // The singer menu on measure 2: the expression group's second preset,
  // then the hand-item group's item.
  script += padPress(4000, "DOWN") + Press(4020, "CIRCLE") + Repeat(4080, "DOWN", 3) + Press(4120, "CIRCLE") +
            Repeat(4150, "DOWN", 2) + Press(4200, "CIRCLE");
  script += padPress(4220, "UP") + Press(4240, "CIRCLE") + padPress(4270, "DOWN") + Press(4290, "CIRCLE");
  // The eye preset group: a change preset (its span of 8 slots), the span
  // cut by two slots on the span page, the preview, confirmed.
  script += Repeat(4310, "DOWN", 4) + Press(4360, "CIRCLE") + Press(4400, "CIRCLE") + padPress(4430, "DOWN") +
            Press(4440, "CIRCLE") + Repeat(4470, "DOWN", 2) + Press(4500, "CIRCLE");
  script += padPress(4530, "DOWN") + Press(4540, "CIRCLE") + Repeat(4570, "LEFT", 2) + Press(4600, "CIRCLE") +
            padPress(4630, "DOWN") + Press(4640, "CIRCLE") + padPress(4700, "DOWN") + Press(4710, "CIRCLE");
  // The extra model group: on (DOWN wraps from off).
  script += Repeat(4740, "UP", 2) + Press(4770, "CIRCLE") + padPress(4810, "DOWN") + Press(4830, "CIRCLE");
  // The move group: the first singer's walk preset "turn round" (the
  // walking presets' ninth row); then the second singer's (START)
  // placement editor:
  // the start walked left, the end forward, the span stretched over 3
  // slots; back to the list, CROSS and yes keep the move.
  script += Repeat(4870, "UP", 4) + Press(4940, "CIRCLE");
  script += Press(4980, "CIRCLE") + padPress(5010, "DOWN") + Press(5030, "CIRCLE") + Repeat(5070, "DOWN", 8) +
            Press(5160, "CIRCLE");
  script += Press(5200, "START") + padPress(5230, "DOWN") + Press(5250, "CIRCLE") + padPress(5280, "LEFT", 20) +
            Press(5340, "CIRCLE") + padPress(5355, "DOWN", 15) + Press(5380, "CIRCLE") + Repeat(5400, "RIGHT", 3);
  script += Press(5460, "CIRCLE") + Press(5480, "CROSS") + Press(5520, "CIRCLE");
  // START back to the first singer; the motion group: the next motion at
  // 5 % more speed, its start point 5 % in, blended in (DOWN from
  // "without blend"); confirmed.
  script += Press(5550, "START") + padPress(5570, "DOWN") + Press(5590, "CIRCLE") + Press(5630, "CIRCLE") +
            padPress(5670, "DOWN") + Repeat(5690, "RIGHT", 5) + Press(5750, "CIRCLE");
  script += padPress(5790, "DOWN") + Press(5800, "CIRCLE") + Repeat(5840, "RIGHT", 5) + Press(5900, "CIRCLE") +
            padPress(5940, "DOWN") + Press(5950, "CIRCLE") + padPress(5990, "DOWN") + Press(6010, "CIRCLE") +
            padPress(6050, "DOWN") + Press(6060, "CIRCLE");
  // The first singer's expression copied to the second (TRIANGLE: copy and
  // paste mode, SQUARE copies, START switches, CIRCLE pastes, CROSS); the
  // second singer's expression at the edit's first slot deleted, yes: its
  // default comes back; RIGHT back to measure 2, CROSS to the grid.
  script += Repeat(6100, "DOWN", 2) + Press(6140, "TRIANGLE") + Press(6160, "SQUARE") + Press(6180, "START") +
            Press(6210, "CIRCLE") + Press(6240, "CROSS");
  script += Repeat(6260, "LEFT", 8) + Press(6350, "TRIANGLE") + Press(6370, "TRIANGLE") + Press(6410, "CIRCLE") +
            Press(6450, "CROSS") + Repeat(6470, "RIGHT", 8) + Press(6570, "CROSS");
  // The camera menu on measure 2: the text-line item, its page, the
  // keyboard's line, finish; CROSS to the grid.
  script += padPress(6610, "DOWN") + Press(6630, "CIRCLE") + Repeat(6730, "DOWN", 3) + Press(6780, "CIRCLE") +
            Press(6820, "CIRCLE") + Repeat(6930, "DOWN", 3) + Press(6980, "CIRCLE") + Press(7030, "CROSS");
  // The camera menu's first item on measure 2: a shot framed from start to
  // end over 8 slots, its ease curve shaped, previewed with the singers,
  // finished.
  script += Press(7060, "CIRCLE") + Press(7090, "CIRCLE") + padPress(7130, "DOWN") + Press(7140, "CIRCLE") +
            padPress(7180, "DOWN", 40);
  script += Press(7250, "CIRCLE") + padPress(7270, "UP", 30) + Press(7310, "CIRCLE") + Repeat(7330, "RIGHT", 8) +
            Press(7420, "CIRCLE");
  script += Repeat(7450, "DOWN", 4) + Press(7500, "CIRCLE") + padPress(7530, "RIGHT", 20) + padPress(7560, "UP", 20) +
            Press(7600, "CIRCLE");
  script += padPress(7630, "DOWN") + Press(7650, "CIRCLE") + padPress(7750, "DOWN") + Press(7770, "CIRCLE");
  // A preset shot four slots earlier, on measure 1's slot 4: a moving
  // preset of 16 slots, cut short by the framed shot; RIGHT back to
  // measure 2.
  script += Repeat(7800, "LEFT", 4) + Press(7860, "CIRCLE") + Press(7900, "CIRCLE") + padPress(7940, "DOWN") +
            Press(7960, "CIRCLE") + padPress(8000, "DOWN") + Press(8020, "CIRCLE") + Repeat(8060, "DOWN", 7) +
            Press(8150, "CIRCLE") + Repeat(8190, "RIGHT", 4);
  // The stage item: the stage slot's stage set at the cursor; the effect
  // item: the effect at 5 % more speed; CROSS to the grid.
  script += padPress(8250, "DOWN") + Press(8270, "CIRCLE") + Press(8320, "CIRCLE") + padPress(8360, "DOWN") +
            Press(8380, "CIRCLE") + padPress(8430, "DOWN") + Repeat(8450, "RIGHT", 5) + Press(8510, "CIRCLE") +
            Press(8550, "CROSS");
  // The tool menu: the title and the second text; mouth movement for the
  // first singer, yes; the save page's save (EDIT01).
  script += Press(8600, "START") + Press(8640, "CIRCLE") + Repeat(8660, "DOWN", 3) + Press(8690, "CIRCLE") +
            padPress(8730, "DOWN") + Press(8740, "CIRCLE") + Press(8780, "CROSS");
  script += Repeat(8810, "DOWN", 4) + Press(8860, "CIRCLE") + Press(8890, "CIRCLE") + Press(8920, "CIRCLE") +
            Press(8975, "CIRCLE");
  script += Repeat(9000, "UP", 4) + Press(9045, "CIRCLE") + Press(9075, "CIRCLE") + Press(9120, "CROSS");
  // Back to the setup screen, yes; its second entry loads EDIT01, the song
  // page keeps the edit's song, the grid stands by frame 9690.
  script += Repeat(9150, "DOWN", 7) + Press(9230, "CIRCLE") + Press(9260, "CIRCLE");
  script += padPress(9470, "DOWN") + Press(9480, "CIRCLE") + Press(9515, "CIRCLE");
  // The tool menu saves it as EDIT02; CROSS twice back to the grid. (The
  // loaded grid takes input from frame 9673: a press while it still opens
  // is not read, so the first press comes after.)
  script += Press(9700, "START") + Press(9740, "CIRCLE") + Press(9770, "CIRCLE") + Press(9820, "CROSS") +
            Press(9860, "CROSS");
  // The song's end on measure 3 (the end line), so that the test play is
  // short; SELECT, the play menu's first item: the play from the start.
  // CIRCLE hits the first note, on measure 2; the others pass unplayed. At
  // the song's end the grid comes back.
  script += Repeat(9900, "DOWN", 4) + Repeat(9940, "RIGHT", 2) + Press(9970, "CIRCLE") + Press(10000, "SELECT") +
            Press(10040, "CIRCLE") + Press(10129, "CIRCLE");
  // The tool menu leaves edit mode, yes.
  return script + Press(10320, "START") + Repeat(10360, "DOWN", 8) + Press(10450, "CIRCLE") + Press(10480, "CIRCLE");
}

// The grid's marked cell; the cells of measure 2 at x 140, the notes row
// at y 128, the singers row at y 153, the camera row at y 178.
constexpr Rgb kMarkedCell{40, 93, 159};
// The singers' bodies, lit and shaded.
constexpr Rgb kSingerBody{230, 80, 140};
constexpr Rgb kSingerBodyShade{180, 50, 120};

// Event kinds of the edit's stream.
constexpr int32_t kStageSet = 0;
constexpr int32_t kNote = 5;
constexpr int32_t kTextLine = 6;
constexpr int32_t kFirstSingerExpression = 4;
constexpr int32_t kFirstSingerMouth = 7;
constexpr int32_t kFirstSingerHandItems = 20;
constexpr int32_t kSecondSingerMove = 13;
constexpr int32_t kFirstSingerMotion = 2;
constexpr int32_t kFirstSingerExtraModel = 24;
constexpr int32_t kStageEffect = 22;
// Measure 2's first slot.
constexpr int32_t kMeasure2 = 8;

class Koru2EditWholeTest : public EditRunTest {};

TEST_F(Koru2EditWholeTest, ANewTwoSingerEditIsWrittenSavedLoadedAndSavedAgainUnchanged) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript(), kDialogs);
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;
  EXPECT_NE(out.find("koru2: the song's clock starts at frame 10085"), std::string::npos) << "the test play\n" << out;
  EXPECT_NE(out.find("koru2: edit mode is ready at frame 10257"), std::string::npos) << "back from the play\n" << out;
  EXPECT_NE(out.find("koru2: the hub is ready at frame 10624"), std::string::npos) << "left to the hub\n" << out;

  // What must be on screen, whatever the goldens hold. The title path, the
  // help line and the counter never print over each other.
  // (The effect page's help line draws its arrows wider than a glyph cell:
  // there the gap between the title's tab and the help line stays dark.)
  // (The test play shows the play scene's own top bar.)
  for (const GoldenFrame& golden : kGoldens) {
    if (golden.blank != kEffectBlank && golden.blank != kTestPlayBlank) {
      ExpectTopStripClear(Read(golden.blank), golden.file);
    }
  }
  EXPECT_EQ(CountLight(Read(kEffectBlank), 70, 0, 88, 20, 160), 0) << "the gap before the effect page's help line";
  // The singer menu's top page: the hand item's name on the value plate.
  const Shot hand = Read(kHandItemBlank);
  ExpectDimmed(hand, 300, 64, "the value plate left of the name");
  EXPECT_GE(CountLight(hand, 306, 58, 400, 72, 200), 30) << "the hand item's name on the plate";
  // The shot's preview: both singers on the stage, one each side of its
  // middle.
  const Shot preview = Read(kCameraPreviewBlank);
  const auto singerPixels = [&](int x0, int x1) {
    return CountNear(preview, x0, 20, x1, 262, kSingerBody, 12) +
           CountNear(preview, x0, 20, x1, 262, kSingerBodyShade, 12);
  };
  EXPECT_GE(singerPixels(0, 240), 30) << "the first singer";
  EXPECT_GE(singerPixels(240, 480), 30) << "the second singer";
  // The camera menu's top page: the typed line on its band under the list.
  EXPECT_GE(CountLight(Read(kTextLineBlank), 25, 168, 80, 184, 200), 20) << "the text line";
  // The mouth movement's completion message in its window.
  EXPECT_GE(CountLight(Read(kMouthDoneBlank), 160, 125, 320, 142, 200), 100) << "the completion message";
  // The effect page: its speed line printed beside the list.
  EXPECT_GE(CountLight(Read(kEffectBlank), 330, 50, 470, 66, 160), 40) << "the effect's speed";
  // The loaded edit on the grid: measure 2's notes, singers and camera rows
  // marked.
  const Shot loaded = Read(kLoadedGridBlank);
  ExpectPixel(loaded, 140, 128, kMarkedCell, "measure 2's notes");
  ExpectPixel(loaded, 140, 153, kMarkedCell, "measure 2's singer events");
  ExpectPixel(loaded, 140, 178, kMarkedCell, "measure 2's text line");
  // The test play judged the hit: its score in the top bar (seven digits
  // 10 wide in rows 2 to 14, the hundreds from x 429, the units from x 456)
  // is no longer 0, so its hundreds digit differs from its units digit.
  const Shot play = Read(kTestPlayBlank);
  bool scored = false;
  for (int y = 2; y < 15 && play.width == 480; ++y) {
    for (int x = 0; x < 10; ++x) scored = scored || !SamePixel(play, 429 + x, y, 456 + x, y);
  }
  EXPECT_TRUE(scored) << "the hit note's score";
  // Back from the play, the grid with the loaded edit's marked cells.
  const Shot back = Read(kBackFromPlayBlank);
  ExpectPixel(back, 140, 128, kMarkedCell, "measure 2's notes after the play");
  ExpectPixel(back, 140, 153, kMarkedCell, "measure 2's singer events after the play");

  // The first save holds what the run wrote: two singers, the notes, the
  // singer events, the text line with mouth shapes along it, both texts.
  const std::unique_ptr<CKruEditData> saved = SavedEdit("EDIT01");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::string(saved->GetTitle()), "Whole_Title");
  EXPECT_EQ(std::string(saved->GetSecondText()), "Second_Line");
  EXPECT_NE(saved->GetSettingWord(1), -1) << "a second singer";
  const CKruEditEventList& events = *saved->GetEventList();
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_NE(events.HasEvent(kMeasure2 + slot, kNote), 0) << "slot " << slot;
  EXPECT_EQ(events.HasEvent(kMeasure2 + 3, kNote), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerExpression), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerHandItems), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kSecondSingerMove), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerMotion), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerExtraModel), 0);
  // The values the pages set: the first singer's walk preset 17 turns it
  // round; the second singer's move spans 3 slots; the motion runs 5 % faster
  // from 5 % in, blended in; the eye preset is a change of 6 slots; the
  // extra model is on; the shot runs 8 slots; the effect 5 % faster.
  int32_t duration = -1, preset = -1, span = -1, motionSlot = -1, itemSlot = -1;
  Gap::Math::igVec3f from, to;
  float startAngle = 0.0f, endAngle = 0.0f, speed = 0.0f, start = 0.0f;
  uint8_t blend = 0, attached = 0;
  ASSERT_NE(events.GetMove(0, &duration, &from, &to, &startAngle, &endAngle, &preset, kMeasure2), 0);
  EXPECT_EQ(preset, 17);
  EXPECT_FLOAT_EQ(std::abs(endAngle - startAngle), 180.0f);
  ASSERT_NE(events.GetMove(1, &duration, &from, &to, &startAngle, &endAngle, &preset, kMeasure2), 0);
  EXPECT_EQ(duration, 3);
  ASSERT_NE(events.GetMotion(0, &motionSlot, &speed, &blend, &start, kMeasure2), 0);
  EXPECT_FLOAT_EQ(speed, 1.05f);
  EXPECT_FLOAT_EQ(start, 0.05f);
  EXPECT_EQ(blend, 1);
  ASSERT_NE(events.GetEyePreset(0, &preset, &span, kMeasure2), 0);
  EXPECT_GE(preset, 10);
  EXPECT_EQ(span, 6);
  ASSERT_NE(events.GetModelAttach(0, &attached, kMeasure2), 0);
  EXPECT_EQ(attached, 1);
  CKruEditEventList::CameraKey startKey{}, endKey{};
  float easePoint = 0.0f, easeStrength = 0.0f;
  ASSERT_NE(events.GetCamera(&duration, &startKey, &endKey, &easePoint, &easeStrength, &preset, kMeasure2), 0);
  EXPECT_EQ(duration, 8);
  // The preset shot on measure 1's slot 4 runs only to the framed shot.
  ASSERT_NE(events.GetCamera(&duration, &startKey, &endKey, &easePoint, &easeStrength, &preset, kMeasure2 - 4), 0);
  EXPECT_EQ(duration, 4);
  EXPECT_NE(preset, 65535) << "a preset";
  ASSERT_NE(events.GetStageEffect(&itemSlot, &speed, kMeasure2), 0);
  EXPECT_GE(itemSlot, 0);
  EXPECT_FLOAT_EQ(speed, 1.05f);
  int32_t expression = -1, copied = -1, atFirstSlot = -1;
  events.GetExpression(0, &expression, kMeasure2);
  events.GetExpression(1, &copied, kMeasure2);
  events.GetExpression(1, &atFirstSlot, 0);
  EXPECT_NE(expression, 0) << "a preset of its own";
  EXPECT_EQ(copied, expression) << "the copy";
  // A new two-singer edit's own default at the first slot.
  auto fresh = std::make_unique<CKruEditData>();
  fresh->GetEventList()->ResetWithDefaults(true);
  int32_t defaultExpression = -1;
  fresh->GetEventList()->GetExpression(1, &defaultExpression, 0);
  EXPECT_EQ(atFirstSlot, defaultExpression) << "the default at the first slot";
  EXPECT_NE(events.HasEvent(kMeasure2, kTextLine), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kStageSet), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kStageEffect), 0);
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerMouth), 0);
  // Loaded and saved again, the edit's bytes are those of the first save.
  const std::vector<uint8_t> first = koru2::testing::readFileBytes(SaveFile("EDIT01"));
  const std::vector<uint8_t> second = koru2::testing::readFileBytes(SaveFile("EDIT02"));
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "EDIT02 differs from EDIT01";
}

}  // namespace
