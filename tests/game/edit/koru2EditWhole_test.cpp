// koru2 --headless on the generated disc, the whole of edit mode in one run
// from the hub, with the pad, the system dialogs and the keyboard scripted:
// - the top menu's new edit through the wizard: the first game song, both
//   singers' modules, a motion, a hand item and a stage added;
// - the note menu puts CIRCLE, CROSS and TRIANGLE notes on measure 2;
// - the singer menu puts an expression, the hand item and a changing eye
//   preset with a shortened span, previewed, the extra model, on measure
//   2, and a move of
//   the second singer placed on the stage from above with a span; a motion
//   of the first singer with its speed, start point and blend; the
//   expression copied to the second singer, whose expression at the first
//   slot is deleted (its default comes back);
// - the camera menu puts a text line typed on the keyboard on measure 2,
//   and a shot framed from start to end over 8 slots with an ease curve,
//   previewed with both singers on the stage;
// - the tool menu: a title and a second text typed, mouth movement for the
//   first singer along the text line, the edit saved as "EDIT01";
// - back to the setup screen, which starts a new empty edit; its "edit a
//   saved edit" loads EDIT01 through the song page, the tool menu saves it
//   again as "EDIT02": the two saves hold the same bytes;
// - the tool menu leaves edit mode, and the hub follows.
// Heavy (the disc's generation and a whole run): it runs only in the
// optimised build with debug information.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CKruEditEventList.h"
#include "game/app/EditChart.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tests/game/edit/EditRunFixture.h"
#include "tools/discgen/KruEditSave.h"
#include "tools/discgen/KruHostFile.h"

namespace {

using namespace edit_run;

constexpr const char* kGoldenFolder = "tests/game/edit/fixtures/koru2EditWhole";
constexpr const char* kFrames = "8940";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kHandItemBlank = 8200;
constexpr unsigned int kPlacementBlank = 9980;
constexpr unsigned int kTextLineBlank = 13140;
constexpr unsigned int kCameraPreviewBlank = 14460;
constexpr unsigned int kMouthDoneBlank = 15520;
constexpr unsigned int kLoadedGridBlank = 16980;
const std::vector<GoldenFrame> kGoldens = {
    {kHandItemBlank, "hand_item_placed.png"},     {kPlacementBlank, "second_singer_placement.png"},
    {kTextLineBlank, "text_line_kept.png"},       {kCameraPreviewBlank, "camera_preview.png"},
    {kMouthDoneBlank, "mouth_movement_done.png"}, {kLoadedGridBlank, "edit01_loaded.png"},
};

// The keyboard's texts and the save utility's list choices by frame: the
// text line, the title and the second text; EDIT01 (the stick holds the
// sample EDIT00 before it) for the first save and the load, EDIT02 for the
// second save.
constexpr const char* kDialogs =
    "1 message yes\n1 savedata first\n1 install install\n1 keyboard accept:Hello!\n"
    "7470 keyboard accept:Whole_Title\n7510 keyboard accept:Second_Line\n7830 savedata 1\n8520 savedata 2\n";

std::string Press(unsigned int frame, const char* button) { return padPress(frame, button, 2); }

std::string PadScript() {
  // From the title to edit mode's first-visit notice, as the sample runs
  // enter it; the top menu's new edit.
  std::string script = padPress(35, "CIRCLE", 2) + padPress(250, "CIRCLE", 2) + padPress(400, "START", 2) +
                       padPress(430, "UP") + padPress(460, "CIRCLE", 2);
  for (unsigned int frame = 550; frame <= 1000; frame += 50) script += Press(frame, "CIRCLE");
  script += Repeat(1060, "DOWN", 5) + Press(1150, "CIRCLE") + Press(1250, "CIRCLE");
  script += Press(1425, "CIRCLE") + Press(1460, "CIRCLE");
  // The wizard: the first game song; singer 1's module tried on, done;
  // singer 2's module list, the first module tried on and chosen, done.
  script += Press(1495, "CIRCLE") + Press(1595, "SQUARE") + padPress(1695, "DOWN") + Press(1725, "CIRCLE");
  script += Press(1825, "CIRCLE") + padPress(1915, "DOWN") + Press(1935, "SQUARE") + Press(2035, "CIRCLE") +
            padPress(2095, "DOWN") + Press(2115, "CIRCLE") + padPress(2195, "DOWN") + Press(2215, "CIRCLE");
  // Motions: the fourth motion added; hand items: the second item added;
  // stages: the second stage added; R ends each page, and the effect and
  // hit-sound pages as they are.
  script += padPress(2295, "DOWN") + Press(2315, "CIRCLE") + Repeat(2375, "DOWN", 3) + Press(2415, "SQUARE") +
            Press(2495, "CIRCLE") + Press(2555, "R");
  script += Press(2615, "CIRCLE") + Repeat(2665, "DOWN", 2) + Press(2685, "SQUARE") + Press(2755, "CIRCLE") +
            Press(2815, "R");
  script += Press(2895, "CIRCLE") + padPress(2945, "DOWN") + Press(2965, "SQUARE") + Press(3065, "CIRCLE") +
            Press(3145, "R") + Press(3225, "R") + Press(3305, "R");
  // The grid stands by frame 3480. The note menu on measure 2, its entry
  // page: CIRCLE, CROSS and TRIANGLE on slots 0 to 2; START back to its top
  // page, CROSS to the grid.
  script += padPress(3500, "DOWN") + padPress(3510, "RIGHT") + Press(3520, "CIRCLE") + Press(3620, "CIRCLE") +
            Press(3650, "CIRCLE") + padPress(3660, "RIGHT") + Press(3670, "CROSS") + padPress(3680, "RIGHT") +
            Press(3690, "TRIANGLE") + Press(3720, "START") + Press(3750, "CROSS");
  // The singer menu on measure 2: the expression group's second preset,
  // then the hand-item group's item.
  script += padPress(3780, "DOWN") + Press(3800, "CIRCLE") + Repeat(3860, "DOWN", 3) + Press(3900, "CIRCLE") +
            Repeat(3930, "DOWN", 2) + Press(3980, "CIRCLE");
  script += padPress(4000, "UP") + Press(4020, "CIRCLE") + padPress(4050, "DOWN") + Press(4070, "CIRCLE");
  // The eye preset group: a change preset (its span of 8 slots), the span
  // cut by two slots on the span page, the preview, confirmed.
  script += Repeat(4090, "DOWN", 4) + Press(4140, "CIRCLE") + Press(4180, "CIRCLE") + padPress(4210, "DOWN") +
            Press(4220, "CIRCLE") + Repeat(4250, "DOWN", 2) + Press(4280, "CIRCLE");
  script += padPress(4310, "DOWN") + Press(4320, "CIRCLE") + Repeat(4350, "LEFT", 2) + Press(4380, "CIRCLE") +
            padPress(4410, "DOWN") + Press(4420, "CIRCLE") + padPress(4480, "DOWN") + Press(4490, "CIRCLE");
  // The extra model group: on (DOWN wraps from off).
  script += Repeat(4520, "UP", 2) + Press(4550, "CIRCLE") + padPress(4590, "DOWN") + Press(4610, "CIRCLE");
  // The move group for the second singer (START), its placement editor:
  // the start walked left, the end forward, the span stretched over 3
  // slots; back to the list, CROSS and yes keep the move.
  script += Repeat(4650, "UP", 4) + Press(4720, "CIRCLE") + Press(4750, "START") + padPress(4780, "DOWN") +
            Press(4800, "CIRCLE") + padPress(4830, "LEFT", 20) + Press(4890, "CIRCLE") + padPress(4905, "DOWN", 15) +
            Press(4930, "CIRCLE") + Repeat(4950, "RIGHT", 3);
  script += Press(5010, "CIRCLE") + Press(5030, "CROSS") + Press(5070, "CIRCLE");
  // START back to the first singer; the motion group: the next motion at
  // 5 % more speed, its start point 5 % in, without blend; confirmed.
  script += Press(5100, "START") + padPress(5120, "DOWN") + Press(5140, "CIRCLE") + Press(5180, "CIRCLE") +
            padPress(5220, "DOWN") + Repeat(5240, "RIGHT", 5) + Press(5300, "CIRCLE");
  script += padPress(5340, "DOWN") + Press(5350, "CIRCLE") + Repeat(5390, "RIGHT", 5) + Press(5450, "CIRCLE") +
            padPress(5490, "DOWN") + Press(5500, "CIRCLE") + padPress(5540, "DOWN") + Press(5560, "CIRCLE") +
            padPress(5600, "DOWN") + Press(5610, "CIRCLE");
  // The first singer's expression copied to the second (TRIANGLE: copy and
  // paste mode, SQUARE copies, START switches, CIRCLE pastes, CROSS); the
  // second singer's expression at the edit's first slot deleted, yes: its
  // default comes back; RIGHT back to measure 2, CROSS to the grid.
  script += Repeat(5650, "DOWN", 2) + Press(5690, "TRIANGLE") + Press(5710, "SQUARE") + Press(5730, "START") +
            Press(5760, "CIRCLE") + Press(5790, "CROSS");
  script += Repeat(5810, "LEFT", 8) + Press(5900, "TRIANGLE") + Press(5920, "TRIANGLE") + Press(5960, "CIRCLE") +
            Press(6000, "CROSS") + Repeat(6020, "RIGHT", 8) + Press(6120, "CROSS");
  // The camera menu on measure 2: the text-line item, its page, the
  // keyboard's line, finish; CROSS to the grid.
  script += padPress(6160, "DOWN") + Press(6180, "CIRCLE") + Repeat(6280, "DOWN", 3) + Press(6330, "CIRCLE") +
            Press(6370, "CIRCLE") + Repeat(6480, "DOWN", 3) + Press(6530, "CIRCLE") + Press(6580, "CROSS");
  // The camera menu's first item on measure 2: a shot framed from start to
  // end over 8 slots, its ease curve shaped, previewed with the singers,
  // finished; CROSS to the grid.
  script += Press(6610, "CIRCLE") + Press(6640, "CIRCLE") + padPress(6680, "DOWN") + Press(6690, "CIRCLE") +
            padPress(6730, "DOWN", 40);
  script += Press(6800, "CIRCLE") + padPress(6820, "UP", 30) + Press(6860, "CIRCLE") + Repeat(6880, "RIGHT", 8) +
            Press(6970, "CIRCLE");
  script += Repeat(7000, "DOWN", 4) + Press(7050, "CIRCLE") + padPress(7080, "RIGHT", 20) + padPress(7110, "UP", 20) +
            Press(7150, "CIRCLE");
  script += padPress(7180, "DOWN") + Press(7200, "CIRCLE") + padPress(7300, "DOWN") + Press(7320, "CIRCLE") +
            Press(7350, "CROSS");
  // The tool menu: the title and the second text; mouth movement for the
  // first singer, yes; the save page's save (EDIT01).
  script += Press(7400, "START") + Press(7440, "CIRCLE") + Repeat(7460, "DOWN", 3) + Press(7490, "CIRCLE") +
            padPress(7530, "DOWN") + Press(7540, "CIRCLE") + Press(7580, "CROSS");
  script += Repeat(7610, "DOWN", 4) + Press(7660, "CIRCLE") + Press(7690, "CIRCLE") + Press(7720, "CIRCLE") +
            Press(7775, "CIRCLE");
  script += Repeat(7800, "UP", 4) + Press(7845, "CIRCLE") + Press(7875, "CIRCLE") + Press(7920, "CROSS");
  // Back to the setup screen, yes; its second entry loads EDIT01, the song
  // page keeps the edit's song, the grid stands by frame 8490.
  script += Repeat(7950, "DOWN", 7) + Press(8030, "CIRCLE") + Press(8060, "CIRCLE");
  script += padPress(8270, "DOWN") + Press(8280, "CIRCLE") + Press(8315, "CIRCLE");
  // The tool menu saves it as EDIT02, then leaves edit mode, yes.
  return script + Press(8500, "START") + Press(8540, "CIRCLE") + Press(8570, "CIRCLE") + Press(8620, "CROSS") +
         Repeat(8650, "DOWN", 8) + Press(8740, "CIRCLE") + Press(8770, "CIRCLE");
}

// The grid's marked cell; the cells of measure 2 at x 140, the notes row
// at y 128, the singers row at y 153, the camera row at y 178.
constexpr Rgb kMarkedCell{40, 93, 159};
constexpr Rgb kValuePlate{7, 14, 25};
// The singers' bodies, lit and shaded.
constexpr Rgb kSingerBody{230, 80, 140};
constexpr Rgb kSingerBodyShade{180, 50, 120};

// Event kinds of the edit's stream.
constexpr int32_t kNote = 5;
constexpr int32_t kTextLine = 6;
constexpr int32_t kFirstSingerExpression = 4;
constexpr int32_t kFirstSingerMouth = 7;
constexpr int32_t kFirstSingerHandItems = 20;
constexpr int32_t kSecondSingerMove = 13;
constexpr int32_t kFirstSingerMotion = 2;
constexpr int32_t kFirstSingerExtraModel = 24;
// Measure 2's first slot.
constexpr int32_t kMeasure2 = 8;

class Koru2EditWholeTest : public EditRunTest {
 protected:
  std::string SaveFile(const char* name) const {
    return koru2::discgen::EditSaveFolder(folder + "/main/ms", name) + "/" + platform::utility::kSavedataSecureFile;
  }
  // The edit saved as `name` on the run's stick, read back whole.
  std::unique_ptr<CKruEditData> SavedEdit(const char* name) const {
    std::string bytes, message;
    const std::string path = SaveFile(name);
    EXPECT_TRUE(koru2::discgen::readHostFile(path, bytes, message)) << message;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!platform::utility::DecodeSecureFile(kSaveKeyK, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                             &data, &size) ||
        size != sizeof(EditChart)) {
      ADD_FAILURE() << path << " holds no edit";
      return nullptr;
    }
    auto edit = std::make_unique<CKruEditData>();
    std::memcpy(static_cast<void*>(&edit->GetChart()), data, size);
    return edit;
  }
};

TEST_F(Koru2EditWholeTest, ANewTwoSingerEditIsWrittenSavedLoadedAndSavedAgainUnchanged) {
  const std::string out = RunSampleEdit(kFrames, kGoldens, kGoldenFolder, PadScript(), kDialogs);
  EXPECT_NE(out.find("koru2: edit mode is ready at frame"), std::string::npos) << out;
  EXPECT_NE(out.find("koru2: the hub is ready at frame 8914"), std::string::npos) << "left to the hub\n" << out;

  // What must be on screen, whatever the goldens hold. The title path, the
  // help line and the counter never print over each other.
  for (const GoldenFrame& golden : kGoldens) ExpectTopStripClear(Read(golden.blank), golden.file);
  // The singer menu's top page: the hand item's name on the value plate.
  const Shot hand = Read(kHandItemBlank);
  ExpectPixel(hand, 300, 64, kValuePlate, "the value plate left of the name");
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
  // The loaded edit on the grid: measure 2's notes, singers and camera rows
  // marked.
  const Shot loaded = Read(kLoadedGridBlank);
  ExpectPixel(loaded, 140, 128, kMarkedCell, "measure 2's notes");
  ExpectPixel(loaded, 140, 153, kMarkedCell, "measure 2's singer events");
  ExpectPixel(loaded, 140, 178, kMarkedCell, "measure 2's text line");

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
  EXPECT_NE(events.HasEvent(kMeasure2, kFirstSingerMouth), 0);
  // Loaded and saved again, the edit's bytes are those of the first save.
  const std::vector<uint8_t> first = koru2::testing::readFileBytes(SaveFile("EDIT01"));
  const std::vector<uint8_t> second = koru2::testing::readFileBytes(SaveFile("EDIT02"));
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "EDIT02 differs from EDIT01";
}

}  // namespace
