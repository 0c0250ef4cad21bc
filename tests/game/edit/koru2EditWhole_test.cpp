// koru2 --headless on the generated disc, the whole of edit mode in one run
// from the hub, with the pad, the system dialogs and the keyboard scripted:
// - the top menu's new edit through the wizard: the first game song, both
//   singers' modules, a motion, a hand item and a stage added;
// - the note menu puts CIRCLE, CROSS and TRIANGLE notes on measure 2;
// - the singer menu puts an expression, the hand item and a changing eye
//   preset with a shortened span, previewed, on measure 2, and a move of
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
constexpr const char* kFrames = "8810";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kHandItemBlank = 8200;
constexpr unsigned int kPlacementBlank = 9720;
constexpr unsigned int kTextLineBlank = 12880;
constexpr unsigned int kCameraPreviewBlank = 14200;
constexpr unsigned int kMouthDoneBlank = 15260;
constexpr unsigned int kLoadedGridBlank = 16720;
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
    "7340 keyboard accept:Whole_Title\n7380 keyboard accept:Second_Line\n7700 savedata 1\n8390 savedata 2\n";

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
  // cut by two slots on the span page, the preview, confirmed; CROSS to the
  // grid.
  script += Repeat(4090, "DOWN", 4) + Press(4140, "CIRCLE") + Press(4180, "CIRCLE") + padPress(4210, "DOWN") +
            Press(4220, "CIRCLE") + Repeat(4250, "DOWN", 2) + Press(4280, "CIRCLE");
  script += padPress(4310, "DOWN") + Press(4320, "CIRCLE") + Repeat(4350, "LEFT", 2) + Press(4380, "CIRCLE") +
            padPress(4410, "DOWN") + Press(4420, "CIRCLE") + padPress(4480, "DOWN") + Press(4490, "CIRCLE");
  // The move group for the second singer (START), its placement editor:
  // the start walked left, the end forward, the span stretched over 3
  // slots; back to the list, CROSS and yes keep the move; CROSS to the grid.
  script += Repeat(4520, "UP", 6) + Press(4590, "CIRCLE") + Press(4620, "START") + padPress(4650, "DOWN") +
            Press(4670, "CIRCLE") + padPress(4700, "LEFT", 20) + Press(4760, "CIRCLE") + padPress(4775, "DOWN", 15) +
            Press(4800, "CIRCLE") + Repeat(4820, "RIGHT", 3);
  script += Press(4880, "CIRCLE") + Press(4900, "CROSS") + Press(4940, "CIRCLE");
  // START back to the first singer; the motion group: the next motion at
  // 5 % more speed, its start point 5 % in, without blend; confirmed.
  script += Press(4970, "START") + padPress(4990, "DOWN") + Press(5010, "CIRCLE") + Press(5050, "CIRCLE") +
            padPress(5090, "DOWN") + Repeat(5110, "RIGHT", 5) + Press(5170, "CIRCLE");
  script += padPress(5210, "DOWN") + Press(5220, "CIRCLE") + Repeat(5260, "RIGHT", 5) + Press(5320, "CIRCLE") +
            padPress(5360, "DOWN") + Press(5370, "CIRCLE") + padPress(5410, "DOWN") + Press(5430, "CIRCLE") +
            padPress(5470, "DOWN") + Press(5480, "CIRCLE");
  // The first singer's expression copied to the second (TRIANGLE: copy and
  // paste mode, SQUARE copies, START switches, CIRCLE pastes, CROSS); the
  // second singer's expression at the edit's first slot deleted, yes: its
  // default comes back; RIGHT back to measure 2, CROSS to the grid.
  script += Repeat(5520, "DOWN", 2) + Press(5560, "TRIANGLE") + Press(5580, "SQUARE") + Press(5600, "START") +
            Press(5630, "CIRCLE") + Press(5660, "CROSS");
  script += Repeat(5680, "LEFT", 8) + Press(5770, "TRIANGLE") + Press(5790, "TRIANGLE") + Press(5830, "CIRCLE") +
            Press(5870, "CROSS") + Repeat(5890, "RIGHT", 8) + Press(5990, "CROSS");
  // The camera menu on measure 2: the text-line item, its page, the
  // keyboard's line, finish; CROSS to the grid.
  script += padPress(6030, "DOWN") + Press(6050, "CIRCLE") + Repeat(6150, "DOWN", 3) + Press(6200, "CIRCLE") +
            Press(6240, "CIRCLE") + Repeat(6350, "DOWN", 3) + Press(6400, "CIRCLE") + Press(6450, "CROSS");
  // The camera menu's first item on measure 2: a shot framed from start to
  // end over 8 slots, its ease curve shaped, previewed with the singers,
  // finished; CROSS to the grid.
  script += Press(6480, "CIRCLE") + Press(6510, "CIRCLE") + padPress(6550, "DOWN") + Press(6560, "CIRCLE") +
            padPress(6600, "DOWN", 40);
  script += Press(6670, "CIRCLE") + padPress(6690, "UP", 30) + Press(6730, "CIRCLE") + Repeat(6750, "RIGHT", 8) +
            Press(6840, "CIRCLE");
  script += Repeat(6870, "DOWN", 4) + Press(6920, "CIRCLE") + padPress(6950, "RIGHT", 20) + padPress(6980, "UP", 20) +
            Press(7020, "CIRCLE");
  script += padPress(7050, "DOWN") + Press(7070, "CIRCLE") + padPress(7170, "DOWN") + Press(7190, "CIRCLE") +
            Press(7220, "CROSS");
  // The tool menu: the title and the second text; mouth movement for the
  // first singer, yes; the save page's save (EDIT01).
  script += Press(7270, "START") + Press(7310, "CIRCLE") + Repeat(7330, "DOWN", 3) + Press(7360, "CIRCLE") +
            padPress(7400, "DOWN") + Press(7410, "CIRCLE") + Press(7450, "CROSS");
  script += Repeat(7480, "DOWN", 4) + Press(7530, "CIRCLE") + Press(7560, "CIRCLE") + Press(7590, "CIRCLE") +
            Press(7645, "CIRCLE");
  script += Repeat(7670, "UP", 4) + Press(7715, "CIRCLE") + Press(7745, "CIRCLE") + Press(7790, "CROSS");
  // Back to the setup screen, yes; its second entry loads EDIT01, the song
  // page keeps the edit's song, the grid stands by frame 8360.
  script += Repeat(7820, "DOWN", 7) + Press(7900, "CIRCLE") + Press(7930, "CIRCLE");
  script += padPress(8140, "DOWN") + Press(8150, "CIRCLE") + Press(8185, "CIRCLE");
  // The tool menu saves it as EDIT02, then leaves edit mode, yes.
  return script + Press(8370, "START") + Press(8410, "CIRCLE") + Press(8440, "CIRCLE") + Press(8490, "CROSS") +
         Repeat(8520, "DOWN", 8) + Press(8610, "CIRCLE") + Press(8640, "CIRCLE");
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
  EXPECT_NE(out.find("koru2: the hub is ready at frame 8784"), std::string::npos) << "left to the hub\n" << out;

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
