// koru2 --headless on the generated disc, the hub's module windows on
// crafted saves (every singer available; modules 0, 46, 61 and 75 owned;
// Qeli's module 0 worn first, Drel's 75 second), with the pad scripts:
// - from the top menu: LOAD at the title; MODULES; the categories open on
//   Qeli (the worn module's); CIRCLE opens her window on the worn row; DOWN
//   to module 46, CIRCLE asks, CIRCLE puts it on: the same character, so
//   the singer is reloaded between the zoom's sounds 105 and 106. CROSS to
//   the categories, DOWN to Yex, CIRCLE, CIRCLE, CIRCLE: another character,
//   so the singer reacts with motions 8 and 7. CROSS twice to the menu,
//   SAVE;
// - from a duet song (song 23 of the free play's song list, modules 0 and
//   75): TRIANGLE readies the second singer beside the first; START makes
//   the second the dressed one; Qeli's window, module 46 on the second
//   singer; TRIANGLE puts the song's modules back on both and ends with the
//   first dressed again. CROSS twice back to the song list, to the menu,
//   SAVE;
// - the duet again with the second singer's saved module the stick's extra
//   module (item 0 of category "C"): it stands beside the first in its own
//   look; with its package taken off the stick the notice says so, and the
//   second singer falls back to module 75, which SAVE keeps;
// - from the menu the extra-content modules' window lists the stick's
//   module, CIRCLE twice puts it on the singer, SAVE keeps it.
// The test reads the saves afterwards.
//
// Heavy (the disc's generation and runs of the whole program): it runs only
// in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/UnlockKinds.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraContent.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadToHub;
using koru2::testing::padPress;
using koru2::testing::Picture;

constexpr const char* kGoldenFolder = "tests/game/hub/fixtures/koru2Modules";
// LOAD takes the first system save; the menu's SAVE writes over it (name
// 0) rather than making the next one.
constexpr const char* kMenuDialogs = "1 message yes\n1 savedata first\n1900 savedata 0\n";
constexpr const char* kDuetDialogs = "1 message yes\n1 savedata first\n2700 savedata 0\n";

constexpr int32_t kQeli = 0;
constexpr int32_t kYex = 1;
constexpr int32_t kDrel = 3;
constexpr int32_t kFirstModule = 0;
constexpr int32_t kSameCharacterModule = 46;
constexpr int32_t kOtherCharacterModule = 61;
constexpr int32_t kSecondModule = 75;
constexpr int32_t kDuetSong = 23;

// The hub stands by frame 580 (captures count vertical blanks, two a
// frame). MODULES at 650; the categories stand by 730, Qeli's window by
// 850; module 46 goes on from 950 and stands by 1030. Yex's window by
// 1300; module 61 goes on from 1390 and stands by 1450. The menu stands by
// 1750: SAVE.
std::string MenuPadScript() {
  std::string script = LoadToHub() + "# modules\n" + padPress(620, "DOWN") + padPress(650, "CIRCLE", 2) +
                       "# Qeli's window\n" + padPress(760, "CIRCLE", 2) + "# module 46\n" + padPress(860, "DOWN") +
                       padPress(900, "CIRCLE", 2) + padPress(950, "CIRCLE", 2) + "# Yex's window, module 61\n" +
                       padPress(1100, "CROSS", 2) + padPress(1200, "DOWN") + padPress(1240, "CIRCLE", 2) +
                       padPress(1340, "CIRCLE", 2) + padPress(1390, "CIRCLE", 2) + "# the menu, SAVE\n" +
                       padPress(1540, "CROSS", 2) + padPress(1640, "CROSS", 2);
  for (unsigned int k = 0; k < 7; ++k) script += padPress(1740 + 10 * k, "DOWN");
  return script + padPress(2100, "CIRCLE", 2);
}
constexpr const char* kMenuFrames = "2400";
constexpr unsigned int kCategoriesBlank = 1460;
constexpr unsigned int kQeliWindowBlank = 1700;
// The reload ends with the camera still at zoom 1 (the room's zoom-out
// camera record), the singer back in module 46; the next frames zoom back.
constexpr unsigned int kReactionBlank = 1942;
constexpr unsigned int kSameWornBlank = 2080;
constexpr unsigned int kOtherWornBlank = 2920;
const std::vector<GoldenFrame> kMenuGoldens = {
    {kCategoriesBlank, "categories.png"},          {kQeliWindowBlank, "qeli_window.png"},
    {kReactionBlank, "same_character_zoomed.png"}, {kSameWornBlank, "same_character_worn.png"},
    {kOtherWornBlank, "other_character_worn.png"},
};

// FREE PLAY at 650, the built-in songs at 800 (the song list stands on
// song 22 by 900), DOWN to song 23, TRIANGLE at 960: the second singer
// loads behind the loading picture, the categories stand by 1150. START at
// 1200, Qeli's window at 1260; module 46 on the second singer from 1440,
// standing by 1540. TRIANGLE at 1600: the song's modules stand again by
// 1950, the first singer dressed. Back to the song list by 2350, the menu
// by 2550: SAVE.
std::string DuetPadScript() {
  std::string script = LoadToHub() + "# free play, the built-in songs, song 23, TRIANGLE\n" +
                       padPress(650, "CIRCLE", 2) + padPress(800, "CIRCLE", 2) + padPress(920, "DOWN") +
                       padPress(960, "TRIANGLE", 2) + "# START dresses the second singer\n" +
                       padPress(1200, "START", 2) + padPress(1260, "CIRCLE", 2) + "# module 46 on the second singer\n" +
                       padPress(1360, "DOWN") + padPress(1400, "CIRCLE", 2) + padPress(1440, "CIRCLE", 2) +
                       "# TRIANGLE: the song's modules\n" + padPress(1600, "TRIANGLE", 2) +
                       "# back to the song list, the menu, SAVE\n" + padPress(2000, "CROSS", 2) +
                       padPress(2100, "CROSS", 2) + padPress(2400, "CROSS", 2) + padPress(2500, "CROSS", 2);
  for (unsigned int k = 0; k < 8; ++k) script += padPress(2600 + 10 * k, "DOWN");
  return script + padPress(2750, "CIRCLE", 2);
}
constexpr const char* kDuetFrames = "2900";
constexpr unsigned int kDuetBlank = 2300;
constexpr unsigned int kSwappedBlank = 2480;
constexpr unsigned int kSecondWornBlank = 3100;
constexpr unsigned int kRestoredBlank = 3900;
const std::vector<GoldenFrame> kDuetGoldens = {
    {kDuetBlank, "duet_categories.png"},
    {kSwappedBlank, "duet_second_dressed.png"},
    {kSecondWornBlank, "duet_second_worn.png"},
    {kRestoredBlank, "duet_song_modules.png"},
};

// The duet with the extra module as the second singer's: TRIANGLE at 960
// as before; the categories (or, without the package, the notice) stand by
// 1150. Without the package CIRCLE at 1200 closes the notice and the
// categories open. CROSS at 1300 back to the song list by 1650, CROSS twice
// to the menu by 1900: SAVE.
std::string ExtraPadScript(bool notice) {
  std::string script = LoadToHub() + "# free play, song 23, TRIANGLE\n" + padPress(650, "CIRCLE", 2) +
                       padPress(800, "CIRCLE", 2) + padPress(920, "DOWN") + padPress(960, "TRIANGLE", 2);
  if (notice) script += "# the notice\n" + padPress(1200, "CIRCLE", 2);
  script += "# back to the song list, the menu, SAVE\n" + padPress(1300, "CROSS", 2) + padPress(1700, "CROSS", 2) +
            padPress(1800, "CROSS", 2);
  for (unsigned int k = 0; k < 8; ++k) script += padPress(1900 + 10 * k, "DOWN");
  return script + padPress(2100, "CIRCLE", 2);
}
constexpr const char* kExtraFrames = "2400";
constexpr const char* kExtraDialogs = "1 message yes\n1 savedata first\n1900 savedata 0\n";
constexpr unsigned int kExtraBlank = 2300;
constexpr unsigned int kFallbackBlank = 2500;
const std::vector<GoldenFrame> kPresentGoldens = {{kExtraBlank, "extra_second_singer.png"}};
const std::vector<GoldenFrame> kRemovedGoldens = {
    {kExtraBlank, "extra_missing_notice.png"},
    {kFallbackBlank, "extra_fallback.png"},
};
// MODULES at 650, DOWN to the extra-content modules, CIRCLE at 900: the
// stick is looked through and the window stands by 1050; CIRCLE twice puts
// the module on, which stands by 1300. CROSS twice to the menu by 1580:
// SAVE.
std::string ExtraWindowPadScript() {
  std::string script =
      LoadToHub() + "# modules, the extra-content modules\n" + padPress(620, "DOWN") + padPress(650, "CIRCLE", 2);
  for (unsigned int k = 0; k < 9; ++k) script += padPress(760 + 10 * k, "DOWN");
  script += padPress(900, "CIRCLE", 2) + "# the stick's module\n" + padPress(1100, "CIRCLE", 2) +
            padPress(1150, "CIRCLE", 2) + "# the menu, SAVE\n" + padPress(1400, "CROSS", 2) +
            padPress(1500, "CROSS", 2);
  for (unsigned int k = 0; k < 7; ++k) script += padPress(1600 + 10 * k, "DOWN");
  return script + padPress(1900, "CIRCLE", 2);
}
constexpr const char* kExtraWindowFrames = "2200";
constexpr const char* kExtraWindowDialogs = "1 message yes\n1 savedata first\n1700 savedata 0\n";
constexpr unsigned int kExtraWindowBlank = 2100;
constexpr unsigned int kExtraWornBlank = 2600;
const std::vector<GoldenFrame> kExtraWindowGoldens = {
    {kExtraWindowBlank, "extra_window.png"},
    {kExtraWornBlank, "extra_worn.png"},
};
// The extra module: item 0 of the modules' catalogue category.
constexpr int32_t kExtraModuleCategory = 2;
constexpr int32_t kExtraModule = 106;

// Colours of the placeholder singers (data/singers/modules.tsv): the skin
// every module shares, the hair of modules 0, 46, 61 and 75.
constexpr uint8_t kSkin[3] = {245, 205, 175};
constexpr uint8_t kHair0[3] = {70, 180, 190};
constexpr uint8_t kHair46[3] = {138, 122, 40};
constexpr uint8_t kHair61[3] = {49, 108, 168};
constexpr uint8_t kHair75[3] = {147, 87, 206};
constexpr uint8_t kExtraHair[3] = {232, 232, 240};
constexpr uint8_t kWhite[3] = {255, 255, 255};
// The room's wall.
constexpr uint8_t kWall[3] = {230, 220, 190};
// The module pictures' colours (ModulePictures.h) of modules 0, 46, 61.
constexpr uint8_t kPicture0[3] = {192, 48, 48};
constexpr uint8_t kPicture46[3] = {128, 64, 192};
constexpr uint8_t kPicture61[3] = {32, 160, 160};
constexpr uint8_t kExtraPicture[3] = {208, 128, 32};
// The thumbnail's marks of the dressed singer: the first's, the second's.
constexpr uint8_t kFirstMark[3] = {48, 160, 80};
constexpr uint8_t kSecondMark[3] = {208, 128, 32};
// Where the singers stand: the lone (or dressed) singer's body and head,
// the other singer's head beside it in the duet.
constexpr int kSingerBody[4] = {95, 30, 185, 235};
constexpr int kSingerHead[4] = {105, 30, 175, 90};
constexpr int kSideHead[4] = {195, 30, 265, 90};
// The list's rows (above the room's prop mark); the thumbnail's lines of
// the song's singers; its mark of the dressed singer.
constexpr int kListBox[4] = {40, 80, 200, 212};
constexpr int kLinesBox[4] = {345, 95, 470, 150};
constexpr int kMarkBox[4] = {410, 195, 462, 213};
// The thumbnail's picture.
constexpr int kPictureBox[4] = {345, 60, 405, 118};
// The room above the thumbnail.
constexpr int kUpperWall[4] = {200, 0, 480, 100};
// The notice window's lines.
constexpr int kNoticeBox[4] = {165, 115, 315, 158};

// The record both runs start from.
std::unique_ptr<CKruSaveData> ModuleRecord() {
  std::unique_ptr<CKruSaveData> record = koru2::testing::NewGameRecord();
  for (int32_t singer = 0; singer < 9; ++singer) record->SetUnlockA(UnlockKind::kSingers, singer, 1);
  for (int32_t module : {kFirstModule, kSameCharacterModule, kOtherCharacterModule, kSecondModule}) {
    record->SetUnlockA(UnlockKind::kModules, module, 1);
  }
  record->SetUnlockA(UnlockKind::kSongs, kDuetSong, 1);
  record->SetSongDifficulty(0, kDuetSong, 1);
  record->SetFirstSelection(kFirstModule, record->GetFirstSelectionEntry());
  record->SetSecondSelection(kSecondModule, record->GetSecondSelectionEntry());
  return record;
}

// No row of the box holds a light run wider than a glyph cell: no text is
// printed over other text there.
void ExpectNoTextOverText(const Picture& picture, const int (&box)[4]) {
  for (int y = box[1]; y < box[3]; ++y) EXPECT_LE(picture.LongestLightRun(y, box[0], box[2], 200), 12) << "row " << y;
}
int CountIn(const Picture& picture, const int (&box)[4], const uint8_t (&colour)[3], int tolerance = 8) {
  return picture.Count(box[0], box[1], box[2], box[3], colour, tolerance);
}

class Koru2ModulesTest : public koru2::testing::WholeProgramTest {
 protected:
  // A run on a stick holding `record`, with the extra content when
  // `extraContent`, less the extra module's package when `removeModule`.
  ProgramRun Prepared(const std::string& name, const CKruSaveData& record, const char* frames,
                      std::span<const GoldenFrame> goldens, const std::string& pad, const char* dialogs,
                      bool extraContent = false, bool removeModule = false) {
    const std::string runFolder = folder + "/" + name;
    EXPECT_TRUE(koru2::testing::WriteCraftedSave(runFolder, record));
    crafted[name] = std::filesystem::last_write_time(runFolder + koru2::testing::kSystemSaveFile);
    std::string message;
    if (extraContent) {
      EXPECT_TRUE(discgen::writeExtraContent(runFolder + "/ms", koru2SourcePath("data").string(), message)) << message;
    }
    if (removeModule) {
      EXPECT_TRUE(std::filesystem::remove(discgen::dlcPackagePath(runFolder + "/ms", kExtraModuleCategory, 0)));
    }
    return scriptedRun(name, frames, goldens, pad, dialogs);
  }
  // The run's goldens, and its system save written by the menu's SAVE.
  std::unique_ptr<CKruSaveData> Check(const std::string& name, std::span<const GoldenFrame> goldens) {
    const std::string runFolder = folder + "/" + name;
    expectGoldenFrames(runFolder, kGoldenFolder, goldens);
    EXPECT_GT(std::filesystem::last_write_time(runFolder + koru2::testing::kSystemSaveFile), crafted[name])
        << name << ": the menu's SAVE wrote the system save";
    return koru2::testing::ReadSystemSave(runFolder);
  }
  std::map<std::string, std::filesystem::file_time_type> crafted;
};

TEST_F(Koru2ModulesTest, FromTheMenuAModuleOfTheSameCharacterAndOneOfAnotherAreWornAndSaved) {
  runSideBySide(KORU2_PROGRAM,
                {Prepared("menu", *ModuleRecord(), kMenuFrames, kMenuGoldens, MenuPadScript(), kMenuDialogs)});
  const std::unique_ptr<CKruSaveData> after = Check("menu", kMenuGoldens);
  const std::string run = folder + "/menu";
  {
    SCOPED_TRACE("the categories");
    const Picture picture = Captured(run, kCategoriesBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150) << "the singer stands in the room";
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150) << "in module 0";
    EXPECT_GT(CountIn(picture, kListBox, kWhite, 40), 100) << "the singers' names";
    ExpectNoTextOverText(picture, kListBox);
  }
  {
    SCOPED_TRACE("Qeli's window");
    const Picture picture = Captured(run, kQeliWindowBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150);
    EXPECT_GT(CountIn(picture, kListBox, kWhite, 40), 300) << "the module names and the locked rows";
    EXPECT_GT(CountIn(picture, kPictureBox, kPicture0), 1500) << "the worn module's picture";
    ExpectNoTextOverText(picture, kListBox);
  }
  {
    SCOPED_TRACE("the reaction's zoom");
    const Picture zoomed = Captured(run, kReactionBlank);
    const Picture back = Captured(run, kSameWornBlank);
    EXPECT_GT(CountIn(zoomed, kSingerBody, kSkin), 150) << "the singer reloaded";
    EXPECT_GT(CountIn(zoomed, kUpperWall, kWall), CountIn(back, kUpperWall, kWall) + 500)
        << "the camera stands elsewhere than the base camera it returns to";
  }
  {
    SCOPED_TRACE("module 46 worn");
    const Picture picture = Captured(run, kSameWornBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150) << "the singer is back after the reload";
    EXPECT_GT(CountIn(picture, kSingerHead, kHair46), 150) << "in module 46";
    EXPECT_EQ(CountIn(picture, kSingerHead, kHair0), 0);
    EXPECT_GT(CountIn(picture, kPictureBox, kPicture46), 1500);
    ExpectNoTextOverText(picture, kListBox);
  }
  {
    SCOPED_TRACE("module 61 worn");
    const Picture picture = Captured(run, kOtherWornBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair61), 150) << "Yex in module 61";
    EXPECT_EQ(CountIn(picture, kSingerHead, kHair46), 0);
    EXPECT_GT(CountIn(picture, kPictureBox, kPicture61), 1500);
    ExpectNoTextOverText(picture, kListBox);
  }
  // The menu's SAVE kept both changes: Yex's module is the first singer's
  // and each character keeps the module it last wore.
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetFirstSelectionId(), kOtherCharacterModule);
  EXPECT_EQ(after->GetSecondSelectionId(), kSecondModule);
  EXPECT_EQ(after->GetRoomModule(kQeli), kSameCharacterModule);
  EXPECT_EQ(after->GetRoomModule(kYex), kOtherCharacterModule);
  EXPECT_EQ(after->IsNewA(UnlockKind::kModules, kSameCharacterModule), 0) << "worn modules are no longer new";
  EXPECT_EQ(after->IsNewA(UnlockKind::kModules, kOtherCharacterModule), 0);
}

TEST_F(Koru2ModulesTest, FromADuetStartSwitchesTheDressedSingerAndTriangleWearsTheSongsModules) {
  runSideBySide(KORU2_PROGRAM,
                {Prepared("duet", *ModuleRecord(), kDuetFrames, kDuetGoldens, DuetPadScript(), kDuetDialogs)});
  const std::unique_ptr<CKruSaveData> after = Check("duet", kDuetGoldens);
  const std::string run = folder + "/duet";
  {
    SCOPED_TRACE("the duet's categories");
    const Picture picture = Captured(run, kDuetBlank);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150) << "the first singer, dressed, in the middle";
    EXPECT_GT(CountIn(picture, kSideHead, kHair75), 150) << "the second singer beside her";
    EXPECT_GT(CountIn(picture, kMarkBox, kFirstMark), 200);
    EXPECT_GT(CountIn(picture, kLinesBox, kWhite, 40), 60) << "the song's singers' names";
    ExpectNoTextOverText(picture, kListBox);
    ExpectNoTextOverText(picture, kLinesBox);
  }
  {
    SCOPED_TRACE("the second singer dressed");
    const Picture picture = Captured(run, kSwappedBlank);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair75), 150) << "the second singer moved to the middle";
    EXPECT_EQ(CountIn(picture, kSideHead, kHair75), 0);
    EXPECT_GT(CountIn(picture, kMarkBox, kSecondMark), 200);
    EXPECT_EQ(CountIn(picture, kMarkBox, kFirstMark), 0);
    ExpectNoTextOverText(picture, kLinesBox);
  }
  {
    SCOPED_TRACE("module 46 on the second singer");
    const Picture picture = Captured(run, kSecondWornBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair46), 150) << "the second singer now wears module 46";
    EXPECT_EQ(CountIn(picture, kSingerHead, kHair75), 0);
    ExpectNoTextOverText(picture, kListBox);
  }
  {
    SCOPED_TRACE("the song's modules");
    const Picture picture = Captured(run, kRestoredBlank);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150) << "the first singer dressed again";
    EXPECT_GT(CountIn(picture, kSideHead, kHair75), 150) << "the second in the song's module 75";
    EXPECT_GT(CountIn(picture, kMarkBox, kFirstMark), 200);
    ExpectNoTextOverText(picture, kListBox);
    ExpectNoTextOverText(picture, kLinesBox);
  }
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetFirstSelectionId(), kFirstModule);
  EXPECT_EQ(after->GetSecondSelectionId(), kSecondModule);
  EXPECT_EQ(after->GetRoomModule(kQeli), kFirstModule) << "the second singer's modules are not the room's";
  EXPECT_EQ(after->GetRoomModule(kDrel), kSecondModule);
}

TEST_F(Koru2ModulesTest, TheSecondSingersExtraModuleStandsFromItsPackageAndFallsBackWithTheNoticeWithout) {
  std::unique_ptr<CKruSaveData> record = ModuleRecord();
  SaveEntry entry;
  entry.Reset();
  entry.contentId = 0;
  entry.catalogueIndex = 0;
  record->SetSecondSelection(kExtraModule, entry);
  runSideBySide(
      KORU2_PROGRAM,
      {Prepared("present", *record, kExtraFrames, kPresentGoldens, ExtraPadScript(false), kExtraDialogs, true),
       Prepared("removed", *record, kExtraFrames, kRemovedGoldens, ExtraPadScript(true), kExtraDialogs, true, true)});
  const std::unique_ptr<CKruSaveData> present = Check("present", kPresentGoldens);
  const std::unique_ptr<CKruSaveData> removed = Check("removed", kRemovedGoldens);
  {
    SCOPED_TRACE("the extra module beside the first singer");
    const Picture picture = Captured(folder + "/present", kExtraBlank);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150);
    EXPECT_GT(CountIn(picture, kSideHead, kSkin), 300) << "the second singer's head came from the package too";
    EXPECT_GT(CountIn(picture, kSideHead, kExtraHair), 300) << "in the package's look";
    ExpectNoTextOverText(picture, kListBox);
    ExpectNoTextOverText(picture, kLinesBox);
  }
  {
    SCOPED_TRACE("the notice");
    const Picture picture = Captured(folder + "/removed", kExtraBlank);
    EXPECT_GT(CountIn(picture, kNoticeBox, kWhite, 40), 200) << "the notice's two lines";
    ExpectNoTextOverText(picture, kNoticeBox);
    EXPECT_EQ(CountIn(picture, kSideHead, kExtraHair), 0);
  }
  {
    SCOPED_TRACE("the fallback");
    const Picture picture = Captured(folder + "/removed", kFallbackBlank);
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150);
    EXPECT_GT(CountIn(picture, kSideHead, kHair75), 150) << "the second singer in module 75";
    EXPECT_GT(CountIn(picture, kMarkBox, kFirstMark), 200);
    ExpectNoTextOverText(picture, kListBox);
  }
  ASSERT_NE(present, nullptr);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(present->GetSecondSelectionId(), kExtraModule);
  EXPECT_EQ(present->GetSecondSelectionEntry().contentId, 0);
  EXPECT_EQ(removed->GetFirstSelectionId(), kFirstModule);
  EXPECT_EQ(removed->GetSecondSelectionId(), kSecondModule) << "the fallback is saved";
}

TEST_F(Koru2ModulesTest, TheExtraContentWindowListsTheSticksModuleWhichIsWornAndSaved) {
  runSideBySide(KORU2_PROGRAM, {Prepared("window", *ModuleRecord(), kExtraWindowFrames, kExtraWindowGoldens,
                                         ExtraWindowPadScript(), kExtraWindowDialogs, true)});
  const std::unique_ptr<CKruSaveData> after = Check("window", kExtraWindowGoldens);
  {
    SCOPED_TRACE("the extra-content modules");
    const Picture picture = Captured(folder + "/window", kExtraWindowBlank);
    EXPECT_GT(CountIn(picture, kListBox, kWhite, 40), 80) << "the stick module's name";
    EXPECT_GT(CountIn(picture, kPictureBox, kExtraPicture), 1500) << "the extra-content picture";
    EXPECT_GT(CountIn(picture, kSingerHead, kHair0), 150);
    ExpectNoTextOverText(picture, kListBox);
  }
  {
    SCOPED_TRACE("the stick's module worn");
    const Picture picture = Captured(folder + "/window", kExtraWornBlank);
    EXPECT_GT(CountIn(picture, kSingerBody, kSkin), 150);
    EXPECT_GT(CountIn(picture, kSingerHead, kExtraHair), 150) << "in the package's look";
    EXPECT_EQ(CountIn(picture, kSingerHead, kHair0), 0);
    ExpectNoTextOverText(picture, kListBox);
  }
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetFirstSelectionId(), kExtraModule);
  EXPECT_EQ(after->GetFirstSelectionEntry().contentId, 0) << "the item's entry with it";
  EXPECT_EQ(after->GetRoomModule(kQeli), kExtraModule) << "the package's character is Qeli's";
}

}  // namespace
