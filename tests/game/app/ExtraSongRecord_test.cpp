// An extra song's record: its name, length and music file, and its tempo
// and signature pairs; pairs that would break a change list are dropped,
// and a song that cannot be read leaves the missing byte set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"
#include "tests/game/app/DlcPackageFixture.h"

namespace {

using dlc_test::DlcPackageTest;
using Pairs = std::vector<std::vector<int32_t>>;

// Loads one song at a time into record, while the name, length and music file go to the edit. A
// successful load leaves the file loader on the extra archives, so tests that load a song must
// switch it back.
class ExtraSongRecordTest : public DlcPackageTest {
 protected:
  // The default header describes three groups of one file each: music, tempos, signatures. A
  // shorter header hides the later groups even though their texts are still put, which is how the
  // tests below take a file away.
  void putSong(int32_t number, const std::string& tempos, const std::string& signatures,
               const std::vector<int>& header = {1, 1, 1}) {
    // The single value "64" is the song's length in measures.
    put(kExtraSongCategory, number,
        item(checkText(kExtraSongCategory, number), "song " + std::to_string(number), {"64"},
             {discgen::dlcItemHeader(header), "music", tempos, signatures}));
  }
  int32_t load(int32_t number) {
    // Cleared before each load, so pairs of an earlier case cannot be taken for pairs of this one.
    record = {};
    return framesToEnd([&] { return LoadExtraSongRecord(scan, number, *edit, record); });
  }
  // Collects the pairs in use from the ten slots; a measure of -1 marks an empty slot. Taking the
  // array by reference keeps its size part of the type.
  static Pairs kept(const int32_t (&pairs)[10][2]) {
    Pairs out;
    for (const auto& pair : pairs)
      if (pair[0] != -1) out.push_back({pair[0], pair[1]});
    return out;
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  ExtraContentScan& scan = *edit->GetExtraScan();
  EditExtraSong record{};
};

TEST_F(ExtraSongRecordTest, ASongGivesItsNameLengthMusicAndPairs) {
  // The texts hold one number a line, measure and value in turn: tempo 120 at measure 0, 150 at
  // measure 16, then an empty pair. The signatures are index 3 at measure 0 and index 2 at measure
  // 8.
  putSong(4, "0\n120\n16\n150\n-1\n0\n", "0\n3\n8\n2\n");
  ASSERT_GT(load(4), 0);
  EXPECT_EQ(scan.missing, 0);
  EXPECT_EQ(scan.state, 0);
  const EditExtraSong& song = edit->GetChart().extraSong;
  EXPECT_STREQ(song.name, "song 4");
  EXPECT_EQ(song.lengthMeasures, 64);
  // The music is the first file of the first group, hence (0, 0).
  EXPECT_EQ(edit->GetMusicFileIndex(), GetDlcCatalogue().GetFileIndex(0, 0));
  EXPECT_GE(edit->GetMusicFileIndex(), 0);
  EXPECT_EQ(kept(record.tempos), (Pairs{{0, 120}, {16, 150}}));
  EXPECT_EQ(record.tempos[2][0], -1);
  EXPECT_EQ(kept(record.signatures), (Pairs{{0, 3}, {8, 2}}));
  EXPECT_TRUE(GetKruFile().IsAltArchive()) << "the music is read from the song's package next";
  // The loader is shared by the whole process, so the switch would otherwise reach the next test.
  GetKruFile().SetLoaderExtraArchive(false);
}

// Each rule of a change list drops the pairs that break it.
TEST_F(ExtraSongRecordTest, PairsThatBreakTheListRulesAreDropped) {
  struct Case {
    const char* name;
    std::string tempos;
    std::string signatures;
    Pairs tempoPairs;
    Pairs signaturePairs;
  };
  // A pair is compared with the last one kept, not the last one read: after 16, measure 8 is
  // dropped but 20 stays, and 599 is still taken after the dropped 600. On a repeated measure the
  // first pair wins. Tempos must be above 0, signature indexes lie in 0 to 3, and measures end at
  // 599. A measure without a value is no pair.
  const Case cases[] = {
      {"back in time", "0\n120\n16\n150\n8\n90\n20\n100", "0\n3", {{0, 120}, {16, 150}, {20, 100}}, {{0, 3}}},
      {"same measure twice", "0\n120\n0\n130", "0\n3\n4\n1\n4\n2", {{0, 120}}, {{0, 3}, {4, 1}}},
      {"tempo 0 and below", "0\n120\n4\n0\n6\n-5\n8\n99", "0\n3", {{0, 120}, {8, 99}}, {{0, 3}}},
      {"past the last measure", "0\n120\n600\n130\n599\n140", "0\n3", {{0, 120}, {599, 140}}, {{0, 3}}},
      {"signature index 4 and -1", "0\n120", "0\n3\n2\n4\n3\n-1\n5\n0", {{0, 120}}, {{0, 3}, {5, 0}}},
      {"a pair cut short", "0\n120\n16", "0\n3", {{0, 120}}, {{0, 3}}},
      {"an empty pair between", "0\n120\n-1\n0\n16\n150", "0\n3", {{0, 120}, {16, 150}}, {{0, 3}}},
      {"numbers past int", "0\n120\n99999999999\n130", "0\n3", {{0, 120}}, {{0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Song 1 is put anew for each case, so only its texts differ between them.
    putSong(1, c.tempos, c.signatures);
    ASSERT_GT(load(1), 0);
    EXPECT_EQ(scan.missing, 0);
    EXPECT_EQ(kept(record.tempos), c.tempoPairs);
    EXPECT_EQ(kept(record.signatures), c.signaturePairs);
    GetKruFile().SetLoaderExtraArchive(false);
  }
}

TEST_F(ExtraSongRecordTest, ASongThatCannotBeReadIsMissing) {
  struct Case {
    const char* name;
    int32_t number;  // the song asked for; song 2 is on the stick
    std::string tempos;
    std::string signatures;
    std::vector<int> header;
  };
  // A header of {1} has the music alone and {1, 1} adds the tempos, so a group is missing in each.
  // The other cases have all the files, but a list without an entry at measure 0, which both lists
  // need; the empty texts have no pair at all.
  const Case cases[] = {
      {"another number", 3, "0\n120", "0\n3", {1, 1, 1}},
      {"no tempo file", 2, "0\n120", "0\n3", {1}},
      {"no signature file", 2, "0\n120", "0\n3", {1, 1}},
      {"no tempo at measure 0", 2, "4\n120", "0\n3", {1, 1, 1}},
      {"no signature at measure 0", 2, "0\n120", "1\n3", {1, 1, 1}},
      {"empty texts", 2, "", "", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putSong(2, c.tempos, c.signatures, c.header);
    ASSERT_GT(load(c.number), 0);
    EXPECT_EQ(scan.missing, 1);
    EXPECT_EQ(scan.state, 0);
    EXPECT_FALSE(GetKruFile().IsAltArchive()) << "the loader is back on the main archives";
  }
}

TEST_F(ExtraSongRecordTest, NoSongsInstalledIsMissing) {
  // The result is still above 0: a missing song is told by the missing byte, not by the return
  // value.
  ASSERT_GT(load(0), 0);
  EXPECT_EQ(scan.missing, 1);
}

}  // namespace
