/*
 * Exercises CDlcList against generated packages: a test puts items on the disc, polls a load until
 * it stops answering busy, then reads the entries or file ids through the getter of that category.
 * Load fills a list for one category, LoadItem needs such a list and picks from it by number, and
 * LoadCategoryItem goes straight to one item and drops the list. Failures, releases and repeated
 * loads are checked for what they leave of the list and the selection.
 */
#include "game/ui/CDlcList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "tests/game/app/DlcPackageFixture.h"

namespace {

// gtest builds a new fixture for each test, so the list starts empty every time, while the
// catalogue it binds is the shared one from GetDlcCatalogue().
class DlcListTest : public dlc_test::DlcPackageTest {
 protected:
  // An item whose header has `fileCounts` and whose files are "f<entry>".
  std::vector<discgen::DlcEntry> filedItem(int32_t category, int32_t number, const std::string& name,
                                           const std::vector<int>& fileCounts,
                                           const std::vector<std::string>& firstFiles = {}) {
    // The header goes in front of the files it counts, so the first file's entry number depends on
    // how many entries the category has before it: 6 in category 2, 4 in categories 3 and 4, 5 in
    // category 6.
    std::vector<std::string> rest{discgen::dlcItemHeader(fileCounts)};
    int total = 0;
    for (int files : fileCounts) total += files;
    // Files are numbered straight through the groups: with counts {1, 1, 1}, firstFiles[1] is the
    // only file of the second group.
    for (int file = 0; file < total; ++file)
      rest.push_back(file < static_cast<int>(firstFiles.size()) ? firstFiles[file] : "f" + std::to_string(file));
    return goodItem(category, number, name, rest);
  }
  // The extra-content id of `entry` of item `number` of `category`.
  static int32_t fileId(int32_t category, int32_t number, int32_t entry) {
    // Entry 6 of item 4 in category 2 is 1000000 + 510000 + 4000 + 6 = 1514006.
    return 1000000 + category * 255000 + number * 1000 + entry;
  }
  // Repeats the same call until it answers something other than kBusy and returns that last
  // answer. The check inside is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  template <typename Operation>
  static int32_t run(Operation operation) {
    int32_t result = 0;
    EXPECT_GT(framesToEnd([&] { return (result = operation()) != CDlcList::kBusy; }), 0);
    return result;
  }

  CDlcList list;
};

TEST_F(DlcListTest, ALoadedListHoldsEachCategorysEntries) {
  put(2, 4, item(checkText(2, 4), "module", {"7", "3.9", "-2.7"}));
  put(3, 9, item(checkText(3, 9), "track", {"2"}));
  put(5, 1, item(checkText(5, 1), "five", {"99999", "-99998.9"}));
  put(1, 2, goodItem(1, 2, "song"));
  put(8, 6, goodItem(8, 6, "only counted"));
  EXPECT_EQ(list.GetCount(), -1) << "before any list";
  EXPECT_EQ(list.GetCategory(), -1);

  // Five packages are on the disc, but only the one of category 2 may be counted.
  ASSERT_EQ(run([&] { return list.Load(2); }), CDlcList::kLoaded);
  EXPECT_EQ(list.GetCategory(), 2);
  EXPECT_EQ(list.GetCount(), 1);
  ASSERT_NE(list.GetEntry2(0), nullptr);
  EXPECT_EQ(list.GetEntry2(0)->number, 4);
  EXPECT_STREQ(list.GetEntry2(0)->name, "module");
  EXPECT_EQ(list.GetEntry2(0)->value3, 3) << "truncated";
  EXPECT_EQ(list.GetEntry2(0)->value4, -2);
  EXPECT_EQ(list.GetEntry2(1), nullptr) << "beyond the count";
  EXPECT_EQ(list.GetEntry2(-1), nullptr);
  EXPECT_EQ(list.GetEntry1(0), nullptr) << "another category";
  EXPECT_EQ(list.IndexOfNumber(4), 0);
  EXPECT_EQ(list.IndexOfNumber(5), -1);

  ASSERT_EQ(run([&] { return list.Load(3); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetSongEntry(0), nullptr);
  EXPECT_EQ(list.GetSongEntry(0)->value2, 2);
  // Loading category 3 replaced the earlier list, so its entry can no longer be reached.
  EXPECT_EQ(list.GetEntry2(0), nullptr);

  ASSERT_EQ(run([&] { return list.Load(5); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetEntry5(0), nullptr);
  // Values up to the catalogue's bound, truncated toward zero.
  EXPECT_EQ(list.GetEntry5(0)->value2, 99999);
  EXPECT_EQ(list.GetEntry5(0)->value3, -99998);
  EXPECT_EQ(list.GetEntry6(0), nullptr);

  ASSERT_EQ(run([&] { return list.Load(1); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetEntry1(0), nullptr);
  EXPECT_STREQ(list.GetEntry1(0)->name, "song");

  ASSERT_EQ(run([&] { return list.Load(8); }), CDlcList::kLoaded);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.IndexOfNumber(6), -1) << "no entries are stored";

  list.ClearSelection();
  EXPECT_EQ(list.GetCount(), -1);
  EXPECT_EQ(list.GetCategory(), -1);
}

TEST_F(DlcListTest, TheSameCategoryLoadsOnceAndFailuresAreTold) {
  put(4, 0, goodItem(4, 0, "zero"));
  ASSERT_EQ(run([&] { return list.Load(4); }), CDlcList::kLoaded);
  EXPECT_EQ(list.GetSongEntry(0), nullptr) << "a category-4 list";
  ASSERT_NE(list.GetEntry4(0), nullptr);
  put(4, 1, goodItem(4, 1, "one"));
  // Called without run, so the very first call has to answer kLoaded; the item just put stays
  // uncounted until the list is discovered anew.
  EXPECT_EQ(list.Load(4), CDlcList::kLoaded) << "at once, without a discovery";
  EXPECT_EQ(list.GetCount(), 1);

  // The failed load also costs the category-4 list that was held before it.
  EXPECT_EQ(run([&] { return list.Load(6); }), CDlcList::kFailed) << "nothing found";
  EXPECT_EQ(list.GetCategory(), -1);
  EXPECT_FALSE(list.IsListLoaded());
  // Items before an unreadable package: the discovery ended abnormally.
  put(7, 1, goodItem(7, 1, "fine"));
  put(7, 2, item(checkText(7, 2), "short", {}));
  EXPECT_EQ(run([&] { return list.Load(7); }), CDlcList::kFailed);
  EXPECT_EQ(run([&] { return list.Load(12); }), CDlcList::kFailed);
}

TEST_F(DlcListTest, AnItemOfTheListLoadsItsFileIds) {
  put(2, 4, filedItem(2, 4, "module", {1, 2}));
  put(4, 3, filedItem(4, 3, "seven", {7}));
  put(3, 8, filedItem(3, 8, "track", {1}));
  // LoadItem depends on a loaded list, even though the package itself is on the disc.
  EXPECT_EQ(list.LoadItem(4), CDlcList::kFailed) << "no list";

  ASSERT_EQ(run([&] { return list.Load(2); }), CDlcList::kLoaded);
  ASSERT_EQ(run([&] { return list.LoadItem(4); }), CDlcList::kLoaded);
  EXPECT_TRUE(list.IsItemLoaded());
  EXPECT_TRUE(list.IsListLoaded());
  // The selection holds the item's number, not its index, which is 0 here.
  EXPECT_EQ(list.selectedItem, 4);
  ASSERT_NE(list.GetLoadedItem2(), nullptr);
  // Counts {1, 2} put the first group's file at entry 6 and start the second group at entry 7.
  EXPECT_EQ(list.GetLoadedItem2()->file00, fileId(2, 4, 6));
  EXPECT_EQ(list.GetLoadedItem2()->file10, fileId(2, 4, 7));
  EXPECT_EQ(list.GetLoadedSong(), nullptr);

  ASSERT_EQ(run([&] { return list.LoadCategoryItem(4, 3); }), CDlcList::kLoaded);
  EXPECT_FALSE(list.IsListLoaded()) << "a category item discards the list";
  EXPECT_EQ(list.GetCategory(), 4);
  ASSERT_NE(list.GetLoadedItem4(), nullptr);
  // All seven files are in one group, at entries 4 to 10, so the ids run from 2023004 to 2023010.
  for (int32_t file = 0; file < 7; ++file) EXPECT_EQ(list.GetLoadedItem4()->files[file], fileId(4, 3, 4 + file));

  ASSERT_EQ(run([&] { return list.LoadCategoryItem(3, 8); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetLoadedSong(), nullptr);
  EXPECT_EQ(list.GetLoadedSong()->music, fileId(3, 8, 4));
}

TEST_F(DlcListTest, AFailedItemLoadClearsTheSelection) {
  put(2, 4, filedItem(2, 4, "module", {1}));
  // goodItem without further entries has no file header, so this item can be listed but its files
  // cannot be loaded.
  put(2, 5, goodItem(2, 5, "no header"));
  ASSERT_EQ(run([&] { return list.Load(2); }), CDlcList::kLoaded);
  ASSERT_EQ(run([&] { return list.LoadItem(4); }), CDlcList::kLoaded);
  EXPECT_EQ(run([&] { return list.LoadItem(5); }), CDlcList::kFailed);
  EXPECT_FALSE(list.IsListLoaded()) << "the list goes too";
  EXPECT_FALSE(list.IsItemLoaded());
  EXPECT_EQ(list.selectedItem, -1);

  // A number the category cannot hold leaves the earlier selection, whose
  // header must not pass for it.
  ASSERT_EQ(run([&] { return list.Load(2); }), CDlcList::kLoaded);
  ASSERT_EQ(run([&] { return list.LoadItem(4); }), CDlcList::kLoaded);
  // Items are 1000 ids apart and categories 255000, so item 300 of category 2 would start at
  // 1810000, the same id as item 45 of category 3.
  EXPECT_EQ(run([&] { return list.LoadItem(300); }), CDlcList::kFailed);
  EXPECT_EQ(run([&] { return list.LoadCategoryItem(2, 9); }), CDlcList::kFailed) << "missing";
  EXPECT_EQ(list.GetCategory(), -1);
  EXPECT_EQ(list.GetLoadedItem2(), nullptr);
}

// The first line of a table is its count and the texts follow. A count of 5 is cut to 2 and -3
// becomes 0, while a count of 2 with one text stays 2 and leaves the second text empty.
TEST_F(DlcListTest, TextTablesGiveAtMostTwoTextsAndTheirFileId) {
  struct TextCase {
    const char* table;
    int32_t count;
    std::string first, second;
  };
  const std::string longText(40, 'L');
  const TextCase cases[] = {
      {"5\r\none\r\ntwo\r\nthree\r\n", 2, "one", "two"},
      {"1\r\n"
       "solo\r\n",
       1, "solo", ""},
      {"0\r\nunused\r\n", 0, "", ""},
      {"-3\r\nunused\r\n", 0, "", ""},
      {"2\r\n"
       "a\r\n",
       2, "a", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.table);
    // Each pass rewrites the same item, so the load has to read it again; an answer kept from the
    // previous pass would fail.
    put(6, 2, filedItem(6, 2, "texts", {1, 1, 1}, {"music", c.table, "extra"}));
    ASSERT_EQ(run([&] { return list.LoadCategoryItem(6, 2); }), CDlcList::kLoaded);
    const DlcLoadedItem5* loaded = list.GetLoadedItem6();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->file00, fileId(6, 2, 5));
    EXPECT_EQ(loaded->textCount, c.count);
    EXPECT_STREQ(loaded->texts[0], c.first.c_str());
    EXPECT_STREQ(loaded->texts[1], c.second.c_str());
    // The third group's file is at entry 7 in every case, yet its id is expected to be 0 when the
    // table gives no texts.
    EXPECT_EQ(loaded->file20, c.count ? fileId(6, 2, 7) : 0);
    EXPECT_FALSE(GetKruFile().IsAltArchive()) << "the loader is back on the normal archives";
  }
  // A text of 37 bytes or more keeps its terminating zero.
  put(5, 3, filedItem(5, 3, "long", {1, 1, 1}, {"music", "1\r\n" + longText + "\r\n", "extra"}));
  ASSERT_EQ(run([&] { return list.LoadCategoryItem(5, 3); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetLoadedItem5(), nullptr);
  // 40 letters are cut to 36, which with the zero fill 37 bytes.
  EXPECT_EQ(std::string(list.GetLoadedItem5()->texts[0]), std::string(36, 'L'));
  // An item without a text table has no texts.
  put(7, 4, filedItem(7, 4, "bare", {1}));
  ASSERT_EQ(run([&] { return list.LoadCategoryItem(7, 4); }), CDlcList::kLoaded);
  ASSERT_NE(list.GetLoadedItem7(), nullptr);
  EXPECT_EQ(list.GetLoadedItem7()->textCount, 0);
}

TEST_F(DlcListTest, ReleaseUnbindsAndResetsTheCatalogue) {
  put(3, 1, goodItem(3, 1, "one"));
  ASSERT_EQ(run([&] { return list.Load(3); }), CDlcList::kLoaded);
  list.Release();
  EXPECT_EQ(list.catalogue, nullptr);
  EXPECT_EQ(GetDlcCatalogue().category, -1);
  EXPECT_EQ(GetDlcCatalogue().GetCount(), 0);
  EXPECT_EQ(list.GetCount(), -1);
  // The category is the same as before, but after Release the list must be loaded again rather
  // than taken as still held.
  ASSERT_EQ(run([&] { return list.Load(3); }), CDlcList::kLoaded) << "a load binds it again";
  EXPECT_EQ(list.catalogue, &GetDlcCatalogue());
}

}  // namespace
