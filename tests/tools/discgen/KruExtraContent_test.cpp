// The generated extra content read back through the game's catalogue, and
// the broken packages each taking their own failure path.
#include "tools/discgen/KruExtraContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/audio/vorbis_memory.h"
#include "tests/game/app/DlcPackageFixture.h"
#include "tests/test_paths.h"
#include "tests/tools/discgen/SingerBoxColours.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscShapes.h"

namespace {

using discgen::DlcBreak;
using discgen::ExtraTrack;

TEST(KruExtraContent, TrackFilesNeedEachFieldOnceWithinItsBounds) {
  struct Case {
    std::string text;
    bool parses;
  };
  // The required music line, added to almost every case so that a refusal is due to the other
  // lines.
  const std::string music = "music\ttone 440 1\n";
  // The pairs of cases show where the bounds lie. A name may have 36 characters but not 37. The
  // two maps go together, as tempos without signatures are refused. A map's positions start at 0
  // and must rise: "0 120 8 150" is accepted, while "1 120" and "0 120 0 150" are not, and "0 120
  // 8" ends in half a pair.
  const Case cases[] = {
      {"# a track\n\nname\tA track\r\nvalue2\t-1.5\n" + music, true},
      {"name\tA track\nvalue2\t1\n", false},
      {"name\tA track\nname\tB\nvalue2\t1\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempo\t1\n" + music, false},
      {"name A track\nvalue2\t1\n" + music, false},
      {"name\t" + std::string(36, 'n') + "\nvalue2\t1\n" + music, true},
      {"name\t" + std::string(37, 'n') + "\nvalue2\t1\n" + music, false},
      {"name\t\nvalue2\t1\n" + music, false},
      {"name\tcaf\xC3\xA9\nvalue2\t1\n" + music, false},
      {"name\tA track\nvalue2\t12x\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempos\t0 120 8 150\nsignatures\t0 3\n" + music, true},
      {"name\tA track\nvalue2\t1\ntempos\t0 120\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempos\t0 120 0 150\nsignatures\t0 3\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempos\t1 120\nsignatures\t0 3\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempos\t0 120\nsignatures\t0 4\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempos\t0 120 8\nsignatures\t0 3\n" + music, false},
      {"name\tA track\nvalue2\t\n" + music, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExtraTrack track;
    std::string message;
    EXPECT_EQ(discgen::parseExtraTrack(c.text, track, message), c.parses) << message;
    // A message is set exactly when the text is refused.
    EXPECT_EQ(message.empty(), c.parses);
  }
  ExtraTrack track;
  std::string message;
  ASSERT_TRUE(discgen::parseExtraTrack("name\tA track\nvalue2\t-1.5\n" + music, track, message));
  EXPECT_EQ(track.name, "A track");
  // The value is kept as the text of the file and not turned into a number.
  EXPECT_EQ(track.value2, "-1.5");
  EXPECT_EQ(track.music, "tone 440 1");
}

// The fixture supplies the sandboxed devices and the helpers scan(), found(), loadHeader() and
// framesToEnd(), which the tests below use to drive the catalogue and the file loader.
class ExtraContentTest : public dlc_test::DlcPackageTest {};

TEST_F(ExtraContentTest, TheGeneratedTrackIsDiscoveredAndItsMusicReadBack) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices.host("ms0"), koru2SourcePath("data").string(), message)) << message;
  scan(3);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_EQ(found(), (std::vector<int32_t>{0, 1})) << "the track, and the track an edit can use";
  EXPECT_TRUE(catalogue.IsFoundAny());
  EXPECT_STREQ(catalogue.GetItemName(0), "Extra Track: Harbour Lights");
  EXPECT_EQ(catalogue.GetItemValue(0, 2), 132.0f);

  // An item has to be selected before its header is loaded, and the group and file counts below
  // are read from that header.
  ASSERT_TRUE(GetDlcCatalogue().SelectListItem(0));
  ASSERT_TRUE(loadHeader());
  EXPECT_EQ(catalogue.GetGroupCount(), 1);
  EXPECT_EQ(catalogue.GetFileCount(0), 1);
  const int32_t music = catalogue.GetFileIndex(0, 0);
  // File numbers are laid out by category and item, here 1000000 + 765000 + 0 + 4 = 1765004. An
  // item has 1000 numbers and a category 255 times that, so the ranges of two items do not meet.
  EXPECT_EQ(music, 1000000 + 3 * 255000 + 0 * 1000 + 4);
  // Set before the request, because the file comes from the package and not from the disc's
  // archives.
  GetKruFile().SetLoaderExtraArchive(true);
  ASSERT_EQ(GetKruFile().RequestAlt(music), 0);
  ASSERT_GT(framesToEnd([] { return GetKruFile().IsDone(); }), 0);
  ASSERT_TRUE(GetKruFile().IsLoadOk());
  platform::audio::VorbisMemory decoder;
  ASSERT_TRUE(decoder.open(GetKruFile().GetData(), GetKruFile().GetSize())) << decoder.error();
  // Room for 512 frames of two channels.
  float block[2 * 512];
  int64_t frames = 0;
  // Counts frames until a read returns zero or less. The end of the music and a decoding error
  // both stop the loop, so the error text is checked after it.
  for (int got; (got = decoder.read(block, 512)) > 0;) frames += got;
  EXPECT_EQ(decoder.error(), "");
  // Five seconds at 44100 frames a second are 220500 frames.
  EXPECT_GT(frames, 44100 * 5) << "several seconds of music";
}

// The edit's extra content: a module, a motion, a hand item, a stage and a
// stage effect (categories 2 and 8 to 11) each found with its name, its
// cost (value 2) and the values and file groups the edit's loaders read.
TEST_F(ExtraContentTest, TheEditsResourceItemsAreDiscoveredWithTheirValuesAndFiles) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices.host("ms0"), koru2SourcePath("data").string(), message)) << message;
  // What each category's item must hold. The number of entries in `files` is also the number of
  // groups expected, so {1, 3} means two groups with one and three files.
  const struct {
    int32_t category;
    const char* name;
    std::vector<float> values;   // values 2 on
    std::vector<int32_t> files;  // file count of each group
  } kItems[] = {
      {2, "EXTRA MODULE 0", {0, 0, 0}, {1, 1}},  {8, "EXTRA MOTION 0", {3, 0, 0}, {1, 3}},
      {9, "EXTRA HAND ITEM 0", {2, 1, 2}, {2}},  {10, "EXTRA STAGE 0", {5}, {1}},
      {11, "EXTRA EFFECT 0", {4, 0, 2, 1}, {1}},
  };
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  for (const auto& item : kItems) {
    SCOPED_TRACE(item.category);
    scan(item.category);
    ASSERT_EQ(found(), (std::vector<int32_t>{0}));
    EXPECT_STREQ(catalogue.GetItemName(0), item.name);
    // The list starts at value 2, so entry k is compared with value 2 + k: the hand item's {2, 1,
    // 2} are its values 2, 3 and 4.
    for (size_t k = 0; k < item.values.size(); ++k) EXPECT_EQ(catalogue.GetItemValue(0, 2 + k), item.values[k]) << k;
    ASSERT_TRUE(GetDlcCatalogue().SelectListItem(0));
    ASSERT_TRUE(loadHeader());
    ASSERT_EQ(catalogue.GetGroupCount(), static_cast<int32_t>(item.files.size()));
    for (size_t g = 0; g < item.files.size(); ++g) EXPECT_EQ(catalogue.GetFileCount(g), item.files[g]) << g;
  }
}

// The extra module's body and head, read from its package as the hub reads
// them, are the disc's singer in a look of the module's own.
TEST_F(ExtraContentTest, TheExtraModuleWearsALookOfItsOwn) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices.host("ms0"), koru2SourcePath("data").string(), message)) << message;
  scan(2);
  ASSERT_TRUE(GetDlcCatalogue().SelectListItem(0));
  ASSERT_TRUE(loadHeader());
  // The body is looked at by the boxes on its hip and the head by those on head_ref. The colours
  // are sets compared whole, so their order does not matter, but a missing or an additional colour
  // fails.
  const struct {
    int32_t group;
    const char* bone;
    std::set<uint32_t> colours;
  } kFiles[] = {
      {0, "hip", {Gap::Sg::discgen::rgba(0x1E, 0x1E, 0x28), Gap::Sg::discgen::rgba(0xD4, 0xAF, 0x37)}},
      {1, "head_ref", {Gap::Sg::discgen::rgba(245, 205, 175), Gap::Sg::discgen::rgba(0xE8, 0xE8, 0xF0)}},
  };
  GetKruFile().SetLoaderExtraArchive(true);
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.group);
    ASSERT_EQ(GetKruFile().RequestAlt(GetDlcCatalogue().GetFileIndex(file.group, 0)), 0);
    ASSERT_GT(framesToEnd([] { return GetKruFile().IsDone(); }), 0);
    ASSERT_TRUE(GetKruFile().IsLoadOk());
    // Copies the loaded file out of the loader, so that the next request cannot change the bytes
    // the model is read from.
    const std::string bytes(static_cast<const char*>(GetKruFile().GetData()), GetKruFile().GetSize());
    const std::string name = "module" + std::to_string(file.group) + ".igb";
    auto* actor = static_cast<Gap::Sg::igAnimationDatabase*>(
        Gap::Sg::discgen::testing::loadInfo(name.c_str(), bytes, "igAnimationDatabase"));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(Gap::Sg::discgen::testing::BoxColours(actor, file.bone), file.colours);
  }
  // Put back so that later requests in the same process do not look in the extra archive.
  GetKruFile().SetLoaderExtraArchive(false);
}

// A track an edit can use: its length in measures as value 2 and, after
// the music, its tempo and signature maps as text cells of ten pairs.
TEST_F(ExtraContentTest, AnEditTracksMapsAreTenPairsOfCellsAfterItsMusic) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices.host("ms0"), koru2SourcePath("data").string(), message)) << message;
  scan(3);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_EQ(found(), (std::vector<int32_t>{0, 1}));
  EXPECT_STREQ(catalogue.GetItemName(1), "Extra Track: Edit Study");
  EXPECT_EQ(catalogue.GetItemValue(1, 2), 12.0f);
  ASSERT_TRUE(GetDlcCatalogue().SelectListItem(1));
  ASSERT_TRUE(loadHeader());
  ASSERT_EQ(catalogue.GetGroupCount(), 3);
  GetKruFile().SetLoaderExtraArchive(true);
  // Pairs of position and value: tempo 120 from 0 and 150 from 8, then a pair of -1 and 0 where
  // the map has no further entry.
  const std::vector<int32_t> kTempos = {0, 120, 8, 150, -1, 0}, kSignatures = {0, 3, -1, 0};
  // Group 0 is the music, so the tempos are group 1 and the signatures group 2.
  for (const auto& [group, expected] : {std::pair{1, kTempos}, std::pair{2, kSignatures}}) {
    SCOPED_TRACE(group);
    ASSERT_EQ(catalogue.GetFileCount(group), 1);
    ASSERT_EQ(GetKruFile().RequestAlt(catalogue.GetFileIndex(group, 0)), 0);
    ASSERT_GT(framesToEnd([] { return GetKruFile().IsDone(); }), 0);
    ASSERT_TRUE(GetKruFile().IsLoadOk());
    for (size_t n = 0; n < expected.size(); ++n) {
      // No expected cell holds this number, so a cell that is not written shows up.
      int32_t value = 12345;
      EXPECT_EQ(File::CKruFile::GetCellInt(&GetKruFile(), static_cast<int32_t>(n), &value), 1);
      EXPECT_EQ(value, expected[n]) << n;
    }
    int32_t last = 0;
    // Cells count from 0, so ten pairs fill cells 0 to 19 and a request for cell 20 must return 0.
    EXPECT_EQ(File::CKruFile::GetCellInt(&GetKruFile(), 19, &last), 1) << "ten pairs";
    EXPECT_EQ(File::CKruFile::GetCellInt(&GetKruFile(), 20, &last), 0);
  }
  GetKruFile().SetLoaderExtraArchive(false);
}

TEST_F(ExtraContentTest, BrokenPackagesTakeTheirOwnPaths) {
  std::string message;
  // The same three faults are tried in two categories, each with its packages numbered 1 to 3.
  for (int category : {1, 3}) {
    SCOPED_TRACE(category);
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 1, DlcBreak::kWrongCheck, message));
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 2, DlcBreak::kShortHeader, message));
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 3, DlcBreak::kOversizedHeader, message));
    scan(category);
    // Faults show at two stages. A wrong check keeps package 1 out of the scan's result, while a
    // short or an oversized header is found by the scan and fails only when the header is loaded.
    EXPECT_EQ(found(), (std::vector<int32_t>{2, 3})) << "the wrong check is skipped";
    for (int32_t number : {2, 3}) {
      // Selects by category and item number, where the tests above select by place in the found
      // list.
      ASSERT_TRUE(GetDlcCatalogue().SelectItem(category, number));
      EXPECT_FALSE(loadHeader()) << number;
    }
  }
  EXPECT_FALSE(discgen::writeBrokenDlcPackage(devices.host("ms0"), 0, 1, DlcBreak::kShortHeader, message))
      << "category A has no header";
}

}  // namespace
