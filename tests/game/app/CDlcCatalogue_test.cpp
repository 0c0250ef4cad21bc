/*
 * Exercises the catalogue of downloadable packages from its construction to reading a file out of
 * a selected item. A test writes packages to the emulated memory stick, then either runs the
 * discovery of one category over several frames or selects an item directly. Selecting sets the
 * package as archive 3 of the shared file loader, and loading its header gives the file counts
 * from which file ids are computed. The catalogue, the loader and the pad state are shared
 * objects, so the order of scan, select, header and file request matters throughout.
 */
#include "game/app/CDlcCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/main/Singletons.h"
#include "platform/io/memory_stick.h"
#include "tests/game/app/DlcPackageFixture.h"

namespace {

TEST(DlcCatalogue, ConstructionSelectsNothingAndClearsEveryRecord) {
  // Built over dirty storage, so that every field must be set.
  alignas(CDlcCatalogue) unsigned char storage[sizeof(CDlcCatalogue)];
  // A nonzero fill, so a field that the constructor forgets shows up instead of passing as a lucky
  // zero.
  std::memset(storage, 0xA5, sizeof storage);
  const CDlcCatalogue& catalogue = *new (storage) CDlcCatalogue;
  EXPECT_EQ(catalogue.category, -1);
  for (int32_t counter : {catalogue.number, catalogue.scanNumber, catalogue.foundCount, catalogue.headerStep,
                          catalogue.scanStep, catalogue.entryStep, catalogue.entryCount, catalogue.entryIndex}) {
    EXPECT_EQ(counter, 0);
  }
  for (uint8_t flag :
       {catalogue.headerLoaded, catalogue.foundAny, catalogue.groupCount, catalogue.belongs, catalogue.aborted}) {
    EXPECT_EQ(flag, 0);
  }
  for (int8_t count : catalogue.fileCounts) EXPECT_EQ(count, 0);
  for (const DlcItemRecord& item : catalogue.items) {
    for (char c : item.name) ASSERT_EQ(c, 0);
    for (float value : item.values) ASSERT_EQ(value, 0.0f);
  }
  for (int32_t number : catalogue.foundList) ASSERT_EQ(number, 0);
  // Placement new does not own the storage, so the destructor is called by hand and nothing is
  // deleted.
  catalogue.~CDlcCatalogue();
}

TEST(DlcCatalogue, CreateSingletonsBuildsTheLoaderAndTheCatalogueOnce) {
  CreateSingletons();
  CDlcCatalogue* catalogue = &GetDlcCatalogue();
  File::CKruFile* loader = &GetKruFile();
  // The second call must keep the existing objects, because other code may already hold references
  // to them.
  CreateSingletons();
  EXPECT_EQ(&GetDlcCatalogue(), catalogue);
  EXPECT_EQ(&GetKruFile(), loader);
  EXPECT_EQ(loader, File::CKruFile::GetInstance());
}

}  // namespace

namespace {

using dlc_test::DlcPackageTest;

TEST(DlcCatalogueTables, EachCategoryHasItsLetterLimitAndEntries) {
  struct Row {
    int32_t category;
    char letter;
    int32_t limit, entries, header, firstFile, key;
  };
  // In each row with a letter but the first, the header follows directly on the entries read by
  // discovery, and the files follow the header. Category 1 reads entries 0 to 8, has its header at
  // 9 and its files from 10. Category 0 has only the two text entries, so its header, file and key
  // columns are -1.
  const Row rows[] = {
      {0, 'A', 255, 2, -1, -1, -1},   {1, 'B', 100, 9, 9, 10, -1},    {2, 'C', 255, 5, 5, 6, 2},
      {3, 'D', 255, 3, 3, 4, -1},     {4, 'E', 255, 3, 3, 4, -1},     {5, 'F', 255, 4, 4, 5, -1},
      {6, 'G', 255, 4, 4, 5, -1},     {7, 'H', 255, 4, 4, 5, -1},     {8, 'I', 255, 5, 5, 6, 2},
      {9, 'J', 255, 5, 5, 6, 2},      {10, 'K', 255, 3, 3, 4, 2},     {11, 'L', 255, 6, 6, 7, 2},
      {-1, '\0', -1, -1, -1, -1, -1}, {12, '\0', -1, -1, -1, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.category);
    EXPECT_EQ(CDlcCatalogue::GetLetter(row.category), row.letter);
    EXPECT_EQ(CDlcCatalogue::GetNumberLimit(row.category), row.limit);
    EXPECT_EQ(CDlcCatalogue::GetEntryCount(row.category), row.entries);
    EXPECT_EQ(CDlcCatalogue::GetHeaderEntry(row.category), row.header);
    EXPECT_EQ(CDlcCatalogue::GetFirstFileEntry(row.category), row.firstFile);
    EXPECT_EQ(CDlcCatalogue::GetKeyValueEntry(row.category), row.key);
    // Each valid category has its check text in entry 0 and its name in entry 1. The rows without
    // a letter are the invalid categories and expect -1.
    EXPECT_EQ(CDlcCatalogue::GetCheckEntry(row.category), row.letter ? 0 : -1);
    EXPECT_EQ(CDlcCatalogue::GetNameEntry(row.category), row.letter ? 1 : -1);
  }
}

TEST_F(DlcPackageTest, MakeDlcPathBuildsThePackagePathAndTestsTheFile) {
  put(1, 7, goodItem(1, 7, "seven"));
  char path[CDlcCatalogue::kPathSize];
  // Marks every byte, so the check of the last one shows that the whole buffer was cleared, not
  // just the part the path covers.
  std::memset(path, '#', sizeof path);
  EXPECT_TRUE(MakeDlcPath(1, 7, path, sizeof path));
  EXPECT_STREQ(path, "ms0:/PSP/GAME/KRUA00012/B/007.EDAT");
  EXPECT_EQ(path[sizeof path - 1], '\0') << "zeroed first";
  // A missing file gives false, but the path is still written, so callers can use it in either
  // case.
  EXPECT_FALSE(MakeDlcPath(11, 254, path, sizeof path));
  EXPECT_STREQ(path, "ms0:/PSP/GAME/KRUA00012/L/254.EDAT");
  struct Refused {
    int32_t category, number, length;
    bool buffer;
  };
  // Each case breaks one argument: the category below and above its range, a negative number, a
  // null buffer, and a length of zero or less.
  for (const Refused& c : {Refused{-1, 7, 36, true}, Refused{12, 7, 36, true}, Refused{1, -1, 36, true},
                           Refused{1, 7, 36, false}, Refused{1, 7, 0, true}, Refused{1, 7, -1, true}}) {
    SCOPED_TRACE(testing::Message() << c.category << "/" << c.number << "/" << c.length);
    // A refusal has to come before the buffer is cleared, so the two marks must survive the call.
    char untouched[4] = "##";
    EXPECT_FALSE(MakeDlcPath(c.category, c.number, c.buffer ? untouched : nullptr, c.length));
    EXPECT_STREQ(untouched, "##");
  }
}

TEST_F(DlcPackageTest, DiscoveryListsTheItemsOfOneCategoryInNumberOrder) {
  // Stored out of order on purpose: the found list must follow the item numbers, not the order of
  // creation.
  put(2, 10, goodItem(2, 10, "ten"));
  put(2, 3, item(checkText(2, 3), "three", {"1.25", "-2", "0.5"}));
  put(2, 254, goodItem(2, 254, "last"));
  put(1, 4, goodItem(1, 4, "another category"));
  scan(2);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  EXPECT_EQ(found(), (std::vector<int32_t>{3, 10, 254}));
  EXPECT_TRUE(catalogue.IsFoundAny());
  EXPECT_STREQ(catalogue.GetItemName(0), "three");
  EXPECT_STREQ(catalogue.GetItemName(2), "last");
  EXPECT_EQ(catalogue.GetItemNumber(1), 10);
  // The second argument is the entry number inside the package, not a position among the values.
  // Entries 0 and 1 are texts, so the first value, 1.25, is entry 2, and asking for entry 0 below
  // gives zero.
  EXPECT_EQ(catalogue.GetItemValue(0, 2), 1.25f);
  EXPECT_EQ(catalogue.GetItemValue(0, 3), -2.0f);
  EXPECT_EQ(catalogue.GetItemValue(0, 4), 0.5f);
  EXPECT_EQ(catalogue.GetItemValue(0, 0), 0.0f);
  // The key value of this category is entry 2, so it equals the first value of the item.
  EXPECT_EQ(catalogue.GetItemKeyValue(0), 1.25f);
  EXPECT_EQ(catalogue.GetItemKeyValue(1), 2.5f);
  // Out of range.
  for (int32_t position : {-1, 3}) {
    // Positions count found items, so with three found the valid ones are 0 to 2. Each getter has
    // its own answer for the others: null, 0, 0.0 and, for the key value, -1.0.
    EXPECT_EQ(catalogue.GetItemName(position), nullptr);
    EXPECT_EQ(catalogue.GetItemNumber(position), 0);
    EXPECT_EQ(catalogue.GetItemValue(position, 2), 0.0f);
    EXPECT_EQ(catalogue.GetItemKeyValue(position), -1.0f);
  }
  // No category reads more than entries 0 to 8, so entry 9 has no value.
  EXPECT_EQ(catalogue.GetItemValue(0, 9), 0.0f);
  EXPECT_EQ(GetKruFile().GetArchive(3)->bound, 0) << "discovery unbinds after each item";
}

TEST_F(DlcPackageTest, DiscoveryTestsOnlyTheNumbersBelowTheCategoryLimit) {
  put(1, 99, goodItem(1, 99, "last song"));
  // The limit of this category is 100 and is exclusive: 99 is the last number tested, and package
  // 100 stays unseen although its file exists.
  put(1, 100, goodItem(1, 100, "beyond"));
  scan(1);
  EXPECT_EQ(found(), (std::vector<int32_t>{99}));
  EXPECT_EQ(GetDlcCatalogue().GetItemKeyValue(0), -1.0f) << "category B has no key value";
}

TEST_F(DlcPackageTest, PackagesThatDoNotBelongAreSkipped) {
  // A package belongs when its check text holds the letter of its folder, a line break and the
  // number of its file. Each package up to number 9 varies or breaks one part of that.
  put(3, 1, item("C\n1", "other letter", {"1"}));
  put(3, 2, item("D\n5", "other number", {"1"}));
  put(3, 3, item("D", "no number line", {"1"}));
  put(3, 4, item("D\nfour", "no digits", {"1"}));
  put(3, 5, item("", "empty check", {"1"}));
  put(3, 6, item("D\n6\r\n", "ends in CR LF", {"1"}));
  // The number is read from its first 32 characters only.
  put(3, 7, item("D\n" + std::string(32, '0') + "7", "long number", {"1"}));
  // With 31 zeros the 8 is the 32nd character and is still read. In the package before, the 7 is
  // the 33rd, so the text reads as 0 and does not match.
  put(3, 8, item("D\n" + std::string(31, '0') + "8", "32 characters", {"1"}));
  devices.put("ms0/PSP/GAME/KRUA00012/D/009.EDAT", "not a container");
  put(3, 10, goodItem(3, 10, "fine"));
  scan(3);
  // Numbers 6, 8 and 10 come after refused packages, which shows that a package that does not
  // belong is passed over without ending the scan.
  EXPECT_EQ(found(), (std::vector<int32_t>{6, 8, 10}));
  EXPECT_TRUE(GetDlcCatalogue().IsFoundAny());
}

// A value no item of the game has (infinite, not a number, or beyond
// +-99,999) marks the package damaged: discovery skips that item and lists
// the others, so no reader ever converts it to a whole number.
TEST_F(DlcPackageTest, AnItemWithAValueOutOfRangeIsSkippedAsDamaged) {
  struct Case {
    const char* value;
    bool listed;
  };
  // The limit itself is allowed: 99999 and -99999 are listed, 100000 is not. Exponents are
  // understood, so 2.5e4 is listed as 25000.
  const Case cases[] = {{"1e30", false}, {"-1e30", false},  {"nan", false},       {"inf", false},
                        {"-inf", false}, {"100000", false}, {"99999", true},      {"-99999", true},
                        {"8", true},     {"2.5e4", true},   {"2147483648", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A song whose hardest level says `value`, between two sound songs.
    put(1, 1, goodItem(1, 1, "before"));
    // The seven values fill entries 2 to 8, so the tested one, fifth in the list, is entry 6.
    put(1, 2, item(checkText(1, 2), "song", {"1", "2", "4", "6", c.value, "22", "-1"}));
    put(1, 3, goodItem(1, 3, "after"));
    scan(1);
    const CDlcCatalogue& catalogue = GetDlcCatalogue();
    EXPECT_TRUE(catalogue.IsFoundAny());
    if (c.listed) {
      EXPECT_EQ(found(), (std::vector<int32_t>{1, 2, 3}));
      // Position 1 is item 2 here, because items 1 and 3 are listed around it.
      EXPECT_EQ(catalogue.GetItemValue(1, 6), static_cast<float>(std::strtod(c.value, nullptr)));
    } else {
      EXPECT_EQ(found(), (std::vector<int32_t>{1, 3}));
      for (float value : catalogue.items[2].values) EXPECT_EQ(value, 0.0f);
    }
    EXPECT_EQ(GetKruFile().GetArchive(3)->bound, 0);
  }
}

TEST_F(DlcPackageTest, EntryTextsAreReadWithinTheirBytes) {
  // The name is cut to 36 characters. The value has its only nonzero digit after 32 zeros, so it
  // reads as 0.
  put(3, 0, item(checkText(3, 0), std::string(50, 'N'), {std::string(32, '0') + "9"}));
  // The number ends at the first space. The 7 stands behind 40 of them, past the characters that
  // are read, and must not join the value.
  put(3, 1, item(checkText(3, 1), "x", {"12.5" + std::string(40, ' ') + "7"}));
  scan(3);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_EQ(catalogue.GetCount(), 2);
  EXPECT_EQ(std::string(catalogue.GetItemName(0)), std::string(36, 'N'));
  EXPECT_EQ(catalogue.GetItemValue(0, 2), 0.0f) << "the 33rd character is not read";
  EXPECT_EQ(catalogue.GetItemValue(1, 2), 12.5f);
}

TEST_F(DlcPackageTest, AnEntryThatCannotBeReadEndsTheDiscoveryWithNothingFound) {
  put(2, 1, goodItem(2, 1, "one"));
  // Category 2 reads five entries, and this package holds only the first three. Unlike a package
  // that does not belong, an entry that cannot be read stops the whole scan, so item 3 is never
  // reached.
  put(2, 2, item(checkText(2, 2), "short", {"1"}));  // entries 3 and 4 missing
  put(2, 3, goodItem(2, 3, "three"));
  scan(2);
  // The flag and the list can disagree: the flag stays clear after a scan that was cut short, even
  // with items already listed. Code that needs a complete list must test the flag.
  EXPECT_FALSE(GetDlcCatalogue().IsFoundAny());
  EXPECT_EQ(found(), (std::vector<int32_t>{1})) << "the items before it stay listed";
  EXPECT_EQ(GetKruFile().GetArchive(3)->bound, 0);
}

TEST_F(DlcPackageTest, AFullCategoryIsAFoundOne) {
  // Category B reads nine entries: two of text and seven values.
  for (int32_t number = 0; number < 100; ++number)
    put(1, number, item(checkText(1, number), "s", {"1", "2", "3", "4", "5", "6", "7"}));
  scan(1);
  EXPECT_EQ(GetDlcCatalogue().GetCount(), 100);
  EXPECT_TRUE(GetDlcCatalogue().IsFoundAny());
  // Item 0 is a valid item, so the hundredth place of the list holds number 99.
  EXPECT_EQ(GetDlcCatalogue().foundList[99], 99);
}

TEST_F(DlcPackageTest, AnEmptyCategoryOrNoneFindsNothing) {
  scan(4);
  EXPECT_EQ(GetDlcCatalogue().GetCount(), 0);
  EXPECT_FALSE(GetDlcCatalogue().IsFoundAny());
  GetDlcCatalogue().Reset();
  // With no category there is nothing to do, so the scan reports its end on the first call instead
  // of keeping the caller waiting.
  EXPECT_TRUE(ScanDlc()) << "no category selected";
  EXPECT_FALSE(GetDlcCatalogue().IsFoundAny());
  EXPECT_FALSE(GetDlcCatalogue().SetCategory(12));
  // A refused category leaves the selection as it was, here none after the reset.
  EXPECT_EQ(GetDlcCatalogue().category, -1);
}

TEST_F(DlcPackageTest, CrossOrAPulledStickEndsTheDiscoveryAtTheNextPackageTest) {
  for (int32_t number : {1, 2}) put(2, number, goodItem(2, number, "item"));
  for (bool cross : {true, false}) {
    SCOPED_TRACE(cross);
    ASSERT_TRUE(GetDlcCatalogue().SetCategory(2));
    // Runs frames only until the first item is listed, so the interruption below falls between two
    // packages.
    ASSERT_GT(framesToEnd([] { return ScanDlc() || GetDlcCatalogue().GetCount() == 1; }), 0);
    ASSERT_EQ(GetDlcCatalogue().scanNumber, 2) << "item 1 found, item 2 not yet tested";
    if (cross) {
      GetPadState()->current = 1 << kPadCross;
    } else {
      platform::io::pullMemoryStick();
    }
    EXPECT_GT(framesToEnd([] { return ScanDlc(); }), 0);
    // Only Cross counts as an abort by the player. A pulled stick ends the scan too but leaves
    // this flag at 0, so callers can tell the two apart.
    EXPECT_EQ(GetDlcCatalogue().aborted, cross ? 1 : 0);
    EXPECT_FALSE(GetDlcCatalogue().IsFoundAny());
    EXPECT_EQ(found(), (std::vector<int32_t>{1}));
    // Both interruptions are undone, because the pad state and the stick outlive this round of the
    // loop.
    GetPadState()->current = 0;
    platform::io::insertMemoryStick();
  }
}

TEST_F(DlcPackageTest, SelectingAnItemSetsItsPackageAsArchive3) {
  put(1, 7, goodItem(1, 7, "seven"));
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_TRUE(catalogue.SetCategory(1));
  EXPECT_TRUE(catalogue.SelectNumber(7));
  EXPECT_STREQ(GetKruFile().GetArchive(3)->path, "ms0:/PSP/GAME/KRUA00012/B/007.EDAT");
  // An item outside its range is refused before anything changes. The checks after the three
  // refusals show that category, number and archive path still belong to item 7.
  EXPECT_FALSE(catalogue.SelectItem(1, 100)) << "beyond category B's limit";
  EXPECT_FALSE(catalogue.SelectItem(12, 0));
  EXPECT_FALSE(catalogue.SelectListItem(0)) << "nothing found";
  EXPECT_EQ(catalogue.category, 1);
  EXPECT_EQ(catalogue.number, 7);
  EXPECT_STREQ(GetKruFile().GetArchive(3)->path, "ms0:/PSP/GAME/KRUA00012/B/007.EDAT");
  // A valid item whose file is missing is handled differently: the call fails, but the category
  // has moved on and the archive path is emptied, so the previous package is no longer set.
  EXPECT_FALSE(catalogue.SelectItem(2, 7)) << "missing";
  EXPECT_EQ(catalogue.category, 2);
  EXPECT_STREQ(GetKruFile().GetArchive(3)->path, "");
  scan(1);
  // Takes a position in the found list, not an item number: position 0 leads to number 7.
  EXPECT_TRUE(catalogue.SelectListItem(0));
  EXPECT_EQ(catalogue.number, 7);
  catalogue.Reset();
  EXPECT_STREQ(GetKruFile().GetArchive(3)->path, "");
}

TEST_F(DlcPackageTest, TheHeaderAddressesTheItemsFilesByGroup) {
  std::vector<std::string> files;
  for (int i = 0; i < 7; ++i) files.push_back("file " + std::to_string(i));
  // The header entry gives three groups of 2, 1 and 4 files, which matches the seven files that
  // follow it.
  std::vector<std::string> rest{discgen::dlcItemHeader({2, 1, 4})};
  rest.insert(rest.end(), files.begin(), files.end());
  put(1, 7, goodItem(1, 7, "seven", rest));
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_TRUE(catalogue.SelectItem(1, 7));
  ASSERT_TRUE(loadHeader());
  EXPECT_EQ(GetKruFile().GetArchive(3)->bound, 1) << "left bound for the loaders";
  EXPECT_EQ(catalogue.GetGroupCount(), 3);
  // A file id is 1000000 plus 255000 for each category, 1000 for each item number and the entry.
  // Group 1 starts after the two files of group 0, so its first file is entry 10 + 2 = 12.
  EXPECT_EQ(catalogue.GetFileIndex(1, 0), 1000000 + 255000 + 7000 + 12);
  struct FileCase {
    int32_t group, file, entry;  // entry -1: none
  };
  // Group 2 starts at entry 10 + 2 + 1 = 13, so its file 3 is entry 16, the last one. One file
  // further, a group past the last and negative arguments give -1.
  for (const FileCase& c : {FileCase{0, 0, 10}, FileCase{0, 1, 11}, FileCase{0, 2, -1}, FileCase{2, 3, 16},
                            FileCase{2, 4, -1}, FileCase{3, 0, -1}, FileCase{-1, 0, -1}, FileCase{1, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << c.group << "/" << c.file);
    EXPECT_EQ(catalogue.GetFileIndex(c.group, c.file), c.entry < 0 ? -1 : 1262000 + c.entry);
  }
  EXPECT_EQ(catalogue.GetFileCount(2), 4);
  EXPECT_EQ(catalogue.GetFileCount(3), -1);
  // The id reads that file through the loader.
  GetKruFile().SetLoaderExtraArchive(true);
  // File 1 of group 2 is entry 14, and as the files start at entry 10 it must contain the text
  // "file 4".
  ASSERT_EQ(GetKruFile().RequestAlt(catalogue.GetFileIndex(2, 1)), 0);
  ASSERT_GT(framesToEnd([] { return GetKruFile().IsDone(); }), 0);
  EXPECT_EQ(std::string(static_cast<const char*>(GetKruFile().GetData()), GetKruFile().GetSize()), "file 4");
}

TEST_F(DlcPackageTest, AHeaderIsTakenOnlyWithItsFileCountsAndAtMost20Groups) {
  struct HeaderCase {
    const char* what;
    std::string header;
    bool loaded;
    int32_t groups;
  };
  // A header is one byte with the number of groups, then one byte for each group with its file
  // count. Three groups need four bytes, so the short case, cut to three, lacks its last count. A
  // single zero byte is complete and valid, with no groups.
  const HeaderCase cases[] = {
      {"20 groups in 21 bytes", discgen::dlcItemHeader(std::vector<int>(20, 1)), true, 20},
      {"21 groups", discgen::dlcItemHeader(std::vector<int>(21, 1)), false, 0},
      {"short", discgen::dlcItemHeader({1, 2, 3}).substr(0, 3), false, 0},
      {"empty", "", false, 0},
      {"no groups", std::string(1, '\0'), true, 0},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    put(2, 5, goodItem(2, 5, "five", {c.header, "file"}));
    CDlcCatalogue& catalogue = GetDlcCatalogue();
    catalogue.Reset();
    ASSERT_TRUE(catalogue.SelectItem(2, 5));
    EXPECT_EQ(loadHeader(), c.loaded);
    EXPECT_EQ(catalogue.GetGroupCount(), c.groups);
    // A refused header also unbinds the package. Only a loaded one leaves it bound for reading
    // files.
    EXPECT_EQ(GetKruFile().GetArchive(3)->bound, c.loaded ? 1 : 0);
    // The 19 groups before group 19 hold one file each, so its file is entry 6 + 19 = 25. The id
    // comes from the counts alone: the package has just one file after its header.
    EXPECT_EQ(catalogue.GetFileIndex(19, 0), c.groups == 20 ? 1000000 + 2 * 255000 + 5000 + 6 + 19 : -1);
    EXPECT_EQ(catalogue.GetFileIndex(20, 0), -1);
  }
}

TEST_F(DlcPackageTest, HeaderlessCategoriesAndNegativeCountsGiveNoFiles) {
  put(0, 1, goodItem(0, 1, "a"));
  // File counts are signed bytes, so 0x80 reads as -128.
  put(2, 1, goodItem(2, 1, "c", {discgen::dlcItemHeader({1, 0x80, 1})}));
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_TRUE(catalogue.SelectItem(0, 1));
  EXPECT_FALSE(loadHeader());
  EXPECT_EQ(GetKruFile().GetArchive(3)->bound, 0);
  ASSERT_TRUE(catalogue.SelectItem(2, 1));
  ASSERT_TRUE(loadHeader());
  EXPECT_EQ(catalogue.GetFileCount(1), -128);
  EXPECT_EQ(catalogue.GetFileIndex(0, 0), 1000000 + 2 * 255000 + 1000 + 6);
  // The start of a group is the sum of the counts before it, here 1 - 128, which addresses no
  // entry. Group 0 lies before the negative count and still gets its id.
  EXPECT_EQ(catalogue.GetFileIndex(2, 0), -1) << "after a negative count";
  ASSERT_TRUE(catalogue.SelectItem(2, 1));
  // Selecting the same item again is enough: the header must be loaded anew after every selection.
  EXPECT_FALSE(catalogue.IsHeaderLoaded()) << "a new selection clears the flag";
}

}  // namespace
