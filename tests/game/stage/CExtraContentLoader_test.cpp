// The extra-content loader over packages on a temporary memory stick: the
// generated song and module (data/extra) read back as the generator wrote
// them, the clamps and cuts of hostile tables, and each failure path.
#include "game/stage/CExtraContentLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CDlcCatalogue.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDlcPackage.h"
#include "tools/discgen/KruExtraSong.h"

namespace stage {
namespace {

using File::CKruFile;
using koru2::discgen::ExtraEntry;

constexpr int32_t kSongFirstFile = 10;  // category "B": the header is entry 9
// An entry's id is this base plus its index in the package, which holds for item 0 of category B,
// letter index 1. Entry 10, the first file behind the header, is therefore 1255010.
constexpr int32_t kIdBase = 1000000 + 1 * 255000;

std::string DataFolder(const char* item) { return koru2SourcePath("data/extra").string() + "/" + item; }

// The generated packages, made once.
const std::vector<ExtraEntry>& GeneratedEntries(const char* item) {
  // The cache is chosen by the first letter alone, so it holds one package per category; asking
  // for a second song item would return the first one's entries. An empty list counts as not read
  // yet.
  static std::vector<ExtraEntry> song, module;
  std::vector<ExtraEntry>& entries = item[0] == 'B' ? song : module;
  if (entries.empty()) {
    std::string message;
    Gap::Sg::igSgLibraryInit();
    EXPECT_TRUE(koru2::discgen::readExtraPackage(DataFolder(item), entries, message)) << message;
  }
  return entries;
}

std::string Bytes(const std::vector<ExtraEntry>& entries) {
  std::string bytes, message;
  EXPECT_TRUE(koru2::discgen::writeExtraPackageBytes(entries, bytes, message)) << message;
  return bytes;
}

// A category-B package of item `item` with the descriptive entries, the
// header made from `files` ({group, name, bytes}) and those files.
std::vector<ExtraEntry> SongEntries(int item, std::vector<ExtraEntry> files) {
  // Group -1 marks descriptive entries, which belong to no file group. These two and the seven
  // below fill indices 0 to 8, which puts the header at 9 as the loader expects. The check text
  // names the category letter and the item number.
  std::vector<ExtraEntry> entries = {{-1, "check.txt", "B\n" + std::to_string(item) + "\n"}, {-1, "name.txt", "T"}};
  for (int k = 2; k < 9; ++k) entries.push_back({-1, "v.txt", "1"});
  // Indexed directly by group, so callers must keep the file groups between 0 and 19.
  int counts[20] = {};
  int groups = 0;
  for (const ExtraEntry& file : files) {
    ++counts[file.group];
    groups = std::max(groups, file.group + 1);
  }
  // The header is one byte for the number of groups, then one byte of file count for each. A
  // skipped group still gets its zero: files in group 1 alone give 2, 0, 1.
  std::string header(1, static_cast<char>(groups));
  for (int g = 0; g < groups; ++g) header += static_cast<char>(counts[g]);
  entries.push_back({-1, "header.bin", header});
  // Appended in the order given. The header stores only counts, so callers must pass the files
  // already sorted by group.
  entries.insert(entries.end(), files.begin(), files.end());
  return entries;
}

// The id of the entry named `name` of the generated song.
int32_t SongFileId(const char* name) {
  const std::vector<ExtraEntry>& entries = GeneratedEntries("B000");
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) return kIdBase + static_cast<int32_t>(i);
  }
  ADD_FAILURE() << name;
  return -1;
}

class ExtraContentLoaderTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The packages are drawn and encoded before any sandbox takes the devices.
  static void SetUpTestSuite() {
    ASSERT_TRUE(startEngineCore());
    GeneratedEntries("B000");
    GeneratedEntries("C000");
  }
  void SetUp() override {
    startContext(kDefaultSettingsText);
    // The disc archive holds a single dummy file, enough for the loader's Init to succeed; what
    // the tests read comes from the memory stick packages.
    discgen::KruArchiveWriter disc;
    ASSERT_TRUE(disc.add(0, "none.bin", "x"));
    files_test::putDiscArchives(devices, disc.bytes());
    loader = CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    GetDlcCatalogue().Reset();
  }
  void TearDown() override {
    GetDlcCatalogue().Reset();
    // The loader is a shared instance that outlives the test, so its extra archive is switched off
    // again before the next test starts it.
    loader->SetLoaderExtraArchive(false);
    PSPContextFixture::TearDown();
  }

  void PutPackage(char letter, int item, const std::string& bytes) {
    // The category number is the distance of the letter from A, so B is 1 and C is 2, the same
    // factors as in the id bases.
    devices.put(::discgen::dlcPackagePath("ms0", letter - 'A', item), bytes);
  }

  // Polls `step` once a frame, pumping the loader between calls: the calls
  // it took, -1 when it did not finish.
  template <typename Step>
  int32_t Drive(Step step) {
    // Counting starts at 1, so a positive result means the step finished. The cap keeps a load
    // that never ends from hanging the test.
    for (int32_t call = 1; call <= 2000; ++call) {
      if (step()) return call;
      loader->Pump();
    }
    return -1;
  }
  // True says only that the load came to an end, not that it worked; IsFailed has to be asked
  // separately.
  bool LoadSong(CExtraContentLoader& extra, int32_t item) {
    return Drive([&] { return extra.LoadExtraSong(item); }) > 0;
  }

  io_test::DeviceSandbox devices;
  CKruFile* loader = nullptr;
};

TEST(ExtraContentKeywords, LoopModesAreReadByTheirFirstFourLetters) {
  struct Case {
    const char* text;
    int32_t mode;
  };
  // The match is case sensitive and needs all four letters, so "loop" and "LOO" give 0, the same
  // as NONE, empty text and null. Whatever follows the fourth letter is ignored, as in "STOPPED".
  const Case cases[] = {{"NONE", 0}, {"ONCE", 1}, {"STOP", 2}, {"LOOP", 3},  {"LOOPING", 3},
                        {"loop", 0}, {"LOO", 0},  {"", 0},     {nullptr, 0}, {"STOPPED", 2}};
  for (const Case& c : cases) EXPECT_EQ(ParseLoopMode(c.text), c.mode) << (c.text ? c.text : "null");
}

TEST_F(ExtraContentLoaderTest, TheGeneratedSongReadsBackAsItsSourcesDescribeIt) {
  PutPackage('B', 0, Bytes(GeneratedEntries("B000")));
  CExtraContentLoader extra;
  ASSERT_TRUE(LoadSong(extra, 0));
  ASSERT_FALSE(extra.IsFailed());
  const ExtraSongRecord& r = extra.GetRecord();

  // Files by group: entry 10 on, in the order of package.tsv.
  EXPECT_EQ(extra.GetGroupCount(), 11);
  EXPECT_EQ(extra.GetFileId(0, 0), kIdBase + kSongFirstFile);
  EXPECT_EQ(extra.GetFileId(1, 0), kIdBase + kSongFirstFile + 1);
  // Group 0 holds only the music, so asking for its second file must give the unset id rather than
  // the first file of group 1.
  EXPECT_EQ(extra.GetFileId(0, 1), kUnsetFileId);
  EXPECT_EQ(r.songFile, SongFileId("music.ogg"));
  EXPECT_EQ(r.stageFile, SongFileId("stage.igb"));
  EXPECT_EQ(r.effectFile, SongFileId("effects.igb"));
  // Groups 0 to 6 hold 1 + 3 + 5 + 12 + 1 + 1 + 4 files, and 12 steps more.
  EXPECT_EQ(extra.GetProgressTotal(), 27 + 12);

  // The tables of data/extra/B000.
  EXPECT_EQ(r.stageCount, 1);
  EXPECT_EQ(r.stagePumps[0].first, 0);
  EXPECT_EQ(r.stagePumps[0].second, -1);
  // Larger than a signed 32-bit integer can hold, so this also shows that the time is read and
  // kept as 64 bits.
  EXPECT_EQ(r.stagePumps[0].endTime, 4000000000LL);
  EXPECT_EQ(r.effectCount, 1);
  // Mode 1 is the keyword ONCE. There is one mode more than effectCount, so a single effect fills
  // two entries.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(r.effectModes[i].playMode, 1) << i;
  EXPECT_EQ(r.effectTimings[0].a, 0);
  EXPECT_EQ(r.effectTimings[0].b, 1);
  EXPECT_EQ(r.effectTimings[0].c, 666666686LL);
  // The twelve motion files are consecutive entries, so their ids count up from the first; the
  // slot after them stays 0, the mark for no file.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(r.motionFiles[i], SongFileId("motion_b2.igb") + i) << i;
  EXPECT_EQ(r.motionFiles[12], 0);
  EXPECT_EQ(GetExtraMotionWord(r, 258), SongFileId("motion_b1.igb"));
  EXPECT_EQ(r.cameraFiles[0], SongFileId("camera.igb"));
  EXPECT_EQ(r.cameraFiles[1], 0);
  EXPECT_EQ(r.eyeTargetFiles[0], SongFileId("eyetarget.igb"));
  for (int d = 0; d < 4; ++d) EXPECT_EQ(r.scriptFiles[d], SongFileId("chart_d0.bin") + d) << d;
  EXPECT_EQ(r.hudFiles[0], SongFileId("hud.txt"));
  EXPECT_EQ(r.hudFiles[1], SongFileId("hud.png"));

  // Props: two named files, three rows, the third a clone of the first.
  EXPECT_EQ(r.namedCount, 2);
  EXPECT_EQ(r.propCount, 3);
  EXPECT_STREQ(extra.GetNamedFileName(0), "prop_a.igb");
  EXPECT_EQ(r.props[0].fileId, SongFileId("prop_a.igb"));
  EXPECT_EQ(r.props[0].cloneSource, -1);
  EXPECT_STREQ(r.props[0].parentNode, "prop_root_02");
  EXPECT_EQ(r.props[0].randomStart, 1);
  EXPECT_EQ(r.props[1].fileId, SongFileId("prop_b.igb"));
  EXPECT_EQ(r.props[1].billboard, 1);
  EXPECT_EQ(r.props[1].billboardMode, 3);
  EXPECT_EQ(r.props[2].cloneSource, 0);
  EXPECT_STREQ(r.props[2].parentNode, "prop_root_01");
  // An unused prop row is marked by slot -1, unlike the file arrays, where 0 means empty.
  EXPECT_EQ(r.props[3].stageSlot, -1);

  EXPECT_EQ(r.handItemFlag, 1);
  EXPECT_EQ(r.handItemFiles[0], SongFileId("hand_a.igb"));
  EXPECT_EQ(r.handItemFiles[1], 0);
  EXPECT_STREQ(r.lyrics[0], "");
  // The seven lines are stored from index 1 on, with index 0 and the first one past the end left
  // empty.
  EXPECT_STREQ(r.lyrics[1], "EXTRA LINE ONE");
  EXPECT_STREQ(r.lyrics[7], "EXTRA LINE SEVEN");
  EXPECT_STREQ(r.lyrics[8], "");
}

TEST_F(ExtraContentLoaderTest, CountsAreClampedToTheirFieldsAndTextsCut) {
  std::string pumps, modes, rows, lyrics;
  // Each row starts with its own number, so reading 25 from the last kept row proves that rows are
  // neither skipped nor shifted.
  for (int i = 0; i < 40; ++i) pumps += std::to_string(i) + "\n1\n2\n";
  // Three lines a row: the mode, then 7 and 0. The 7 is no plain 0 or 1, and the check on flagA
  // below expects it to be stored as 1.
  for (int i = 0; i < 40; ++i) modes += "LOOP\n7\n0\n";
  // Seven lines a row, with a parent name of 60 letters that must be cut to 36. The 50-letter name
  // matches no file, so the props find nothing to refer to.
  for (int i = 0; i < 120; ++i) rows += "0\n" + std::string(60, 'p') + "\n-1\n" + std::string(50, 'n') + "\n0\n1\n0\n";
  for (int i = 0; i < 120; ++i) lyrics += std::string(80, 'L') + "\n";
  std::vector<ExtraEntry> files = {
      {0, "m.ogg", "music"}, {1, "a.txt", "99\n"}, {1, "p.txt", pumps},   {1, "s.igb", "s"}, {2, "b.txt", "99\n"},
      {2, "m.txt", modes},   {2, "bb.txt", modes}, {2, "t.txt", modes},   {2, "e.igb", "e"}, {7, "c.txt", "500\n500\n"},
      {7, "r.txt", rows},    {8, "h.txt", "1\n"},  {10, "l.txt", lyrics},
  };
  // Inserted before the last entry, the lyric table. Thirty files per group are more than the last
  // motion and hand item slots checked below, 23 and 19.
  for (int i = 0; i < 30; ++i) files.insert(files.end() - 1, {3, "mo.igb", "m"});
  for (int i = 0; i < 30; ++i) files.insert(files.end() - 1, {8, "hand.igb", "h"});
  // The inserts broke the group order that the header relies on. The sort must be stable, because
  // within a group the position tells a table from the files after it, such as h.txt before the
  // hand items.
  std::stable_sort(files.begin(), files.end(),
                   [](const ExtraEntry& a, const ExtraEntry& b) { return a.group < b.group; });
  PutPackage('B', 3, Bytes(SongEntries(3, files)));
  CExtraContentLoader extra;
  ASSERT_TRUE(LoadSong(extra, 3));
  ASSERT_FALSE(extra.IsFailed());
  const ExtraSongRecord& r = extra.GetRecord();
  EXPECT_EQ(r.stageCount, 26);
  EXPECT_EQ(r.stagePumps[25].first, 25);
  EXPECT_EQ(r.effectCount, 17);
  // The table asked for 99 effects and 17 are kept, but the modes run one further, so index 17
  // must be filled as well.
  EXPECT_EQ(r.effectModes[17].playMode, 3);
  EXPECT_EQ(r.effectModes[17].flagA, 1);
  EXPECT_EQ(r.namedCount, 100);
  EXPECT_EQ(r.propCount, 100);
  EXPECT_EQ(std::strlen(r.props[99].parentNode), 36u);
  // No named file is there: every prop keeps file 0.
  EXPECT_EQ(r.props[99].fileId, 0);
  EXPECT_NE(r.motionFiles[23], 0);
  EXPECT_NE(r.handItemFiles[19], 0);
  EXPECT_EQ(std::strlen(r.lyrics[99]), 40u);
  // What follows the fields is untouched.
  EXPECT_EQ(r.cameraFiles[0], 0);
}

// A failed load still has to finish its polling; only IsFailed tells it from a good one. The
// packages cover a missing table, bad headers, missing groups and no package at all.
TEST_F(ExtraContentLoaderTest, EachFailureEndsTheLoadFailed) {
  std::string missingTable, damagedMusic, message;
  ASSERT_TRUE(koru2::discgen::writeBrokenExtraSong(DataFolder("B000"), koru2::discgen::BrokenExtraSong::kMissingTable,
                                                   missingTable, message))
      << message;
  PutPackage('B', 1, missingTable);
  std::vector<ExtraEntry> tooManyGroups = SongEntries(2, {{0, "m.ogg", "x"}});
  // Entry 9 is the header. It claims 21 groups of one file each, with all 21 count bytes present,
  // so the number of groups is the only thing wrong with it.
  tooManyGroups[9].bytes = std::string(1, static_cast<char>(21)) + std::string(21, '\1');
  PutPackage('B', 2, Bytes(tooManyGroups));
  std::vector<ExtraEntry> shortHeader = SongEntries(4, {{0, "m.ogg", "x"}});
  // Announces five groups, but the entry ends before the first count byte.
  shortHeader[9].bytes = std::string(1, static_cast<char>(5));
  PutPackage('B', 4, Bytes(shortHeader));
  // Without the stage tables, and without music.
  PutPackage('B', 5, Bytes(SongEntries(5, {{0, "m.ogg", "x"}})));
  PutPackage('B', 6, Bytes(SongEntries(6, {{1, "a.txt", "1\n"}})));

  struct Case {
    int32_t item;
    const char* why;
  };
  const Case cases[] = {{-1, "no item"},        {1, "no lyric table"}, {2, "21 groups"}, {4, "a short header"},
                        {5, "no stage tables"}, {6, "no music"},       {9, "no package"}};
  for (const Case& c : cases) {
    // A new loader for each case, so a failure seen here cannot be left over from the one before.
    CExtraContentLoader extra;
    ASSERT_TRUE(LoadSong(extra, c.item)) << c.why;
    EXPECT_TRUE(extra.IsFailed()) << c.why;
  }
}

TEST_F(ExtraContentLoaderTest, AModuleGivesItsBodyAndHeadToOneSinger) {
  PutPackage('C', 0, Bytes(GeneratedEntries("C000")));
  CExtraContentLoader extra;
  // The arguments are the item and the singer. Only singer 1 receives the files, which the check
  // on singer 0 below confirms.
  ASSERT_GT(Drive([&] { return extra.LoadExtraModule(0, 1); }), 0);
  ASSERT_FALSE(extra.IsFailed());
  constexpr int32_t kModuleBase = 1000000 + 2 * 255000;
  // The body is entry 6 and the head entry 7 of the module package, counted from the base of
  // category C.
  EXPECT_EQ(extra.GetBodyFile(1), kModuleBase + 6);
  EXPECT_EQ(extra.GetHeadFile(1), kModuleBase + 7);
  EXPECT_EQ(extra.GetBodyFile(0), 0);
  CExtraContentLoader missing;
  // Item 4 was never put on the stick, so the polling must end here too, with the failure flag
  // set.
  ASSERT_GT(Drive([&] { return missing.LoadExtraModule(4, 0); }), 0);
  EXPECT_TRUE(missing.IsFailed());
}

}  // namespace
}  // namespace stage
