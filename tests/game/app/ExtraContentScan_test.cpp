// An edit's reads of the extra content: a table's items become the edit's
// extra rows in their layouts; an item's header becomes its file list.
#include "game/app/ExtraContentScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/DlcPackageFixture.h"

namespace {

using dlc_test::DlcPackageTest;

// Each test installs items on a made-up package and reads them through the scan the edit itself
// owns, so a load's results show in two places: the scan's own list and counts, and the rows of
// the edit's chart.
class ExtraContentScanTest : public DlcPackageTest {
 protected:
  // An item of `category` with `values` from entry 2 on, then `rest`.
  void putItem(int32_t category, int32_t number, const std::string& name, const std::vector<std::string>& values,
               const std::vector<std::string>& rest = {}) {
    // The check text is made from the same category and number the item is stored under, so the
    // two must be changed together.
    put(category, number, item(checkText(category, number), name, values, rest));
  }
  // Passes the load as a lambda, because it is spread over frames and has to be called again until
  // it ends. The tests take a result above 0 as the end, whether or not anything was found.
  int32_t loadRows(int32_t t) {
    return framesToEnd([&] { return LoadExtraRows(scan, t, *edit); });
  }

  // Must stay declared above scan: members are initialised in the order of their declaration, and
  // scan is bound through this pointer.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  ExtraContentScan& scan = *edit->GetExtraScan();
};

TEST_F(ExtraContentScanTest, EachTablesItemsBecomeItsRowsInTheirLayouts) {
  // The values begin with the cost; a motion's next two are its hand shapes, so 40, 3 and 4 come
  // back below as cost 40 and shapes 3 and 4.
  putItem(8, 7, "motion seven", {"40", "3", "4"});
  // A hand item's last value picks its hands: 2 for both, 1 for the right, 0 for the left. The
  // three items cover one case each.
  putItem(9, 2, "both hands", {"11", "6", "2"});
  putItem(9, 3, "right hand", {"12", "6", "1"});
  putItem(9, 4, "left hand", {"13", "6", "0"});
  putItem(10, 9, "stage nine", {"300"});
  putItem(11, 1, "effect one", {"50", "1", "77", "0"});
  // Module 30 is put before module 4 on purpose, so that the order of the rows checked at the end
  // cannot come from the order of installing.
  putItem(2, 30, "module thirty", {"900", "2", "3"});
  putItem(2, 4, "module four", {"800", "1", "0"});
  EditChart& chart = edit->GetChart();
  // What an earlier read left in a row goes first.
  std::strcpy(chart.userRows.motions[100].name, "stale");

  ASSERT_GT(loadRows(kExtraMotions), 0);
  EXPECT_EQ(scan.loadedTable, kExtraMotions);
  EXPECT_EQ(scan.found, 1);
  ASSERT_EQ(scan.entryCount, 1);
  EXPECT_STREQ(scan.entries[0].name, "motion seven");
  EXPECT_EQ(scan.entries[0].cost, 40);
  EXPECT_EQ(scan.entries[0].itemNumber, 7);
  const stage::MotionCatalogueRow& motion = chart.userRows.motions[7];
  EXPECT_EQ(motion.fileId, 7);
  EXPECT_STREQ(motion.name, "motion seven");
  EXPECT_EQ(motion.handShapes[0], 3);
  EXPECT_EQ(motion.handShapes[1], 4);
  EXPECT_EQ(motion.cost, 40);
  // No item 100 is installed, so its row shows that the load clears the table rather than just
  // overwriting the rows it fills.
  EXPECT_EQ(chart.userRows.motions[100].name[0], '\0');
  // Extra motions are looked up by 132 plus the item number, here 139 for item 7.
  EXPECT_NE(edit->FindMotionEntry(132 + 7), nullptr);

  ASSERT_GT(loadRows(kExtraHandItems), 0);
  struct Hands {
    int32_t number, left, right;
  };
  // An item for both hands uses its file 0 on the left and file 1 on the right. An item for one
  // hand has a single file, so that hand gets 0 and the other -1.
  for (const Hands& h : {Hands{2, 0, 1}, Hands{3, -1, 0}, Hands{4, 0, -1}}) {
    const stage::HandItemCatalogueRow& row = chart.userRows.handItems[h.number];
    EXPECT_EQ(row.leftFileId, h.left) << h.number;
    EXPECT_EQ(row.rightFileId, h.right) << h.number;
    EXPECT_EQ(row.kind, 6);
    // The costs put above are 11, 12 and 13 for items 2, 3 and 4, which is 9 plus the number.
    EXPECT_EQ(row.cost, 9 + h.number);
  }

  ASSERT_GT(loadRows(kExtraStages), 0);
  const stage::StageCatalogueRow& stageRow = chart.userRows.stages[9];
  EXPECT_EQ(stageRow.fileId, 9);
  EXPECT_STREQ(stageRow.name, "stage nine");
  EXPECT_EQ(stageRow.props, nullptr);
  EXPECT_EQ(stageRow.cost, 300);

  ASSERT_GT(loadRows(kExtraEffects), 0);
  // The effect row is checked by byte offset; memcpy reads its words without relying on alignment
  // or on the row's declared type.
  const auto* effect = reinterpret_cast<const uint8_t*>(&chart.userRows.effects[1]);
  int32_t word = 0;
  std::memcpy(&word, effect + 44, 4);
  EXPECT_EQ(word, 50) << "cost";
  EXPECT_EQ(effect[48], 1) << "value 3 set";
  std::memcpy(&word, effect + 52, 4);
  EXPECT_EQ(word, 77) << "value 4";
  EXPECT_EQ(effect[56], 0) << "value 5 clear";

  ASSERT_GT(loadRows(kExtraModules), 0);
  // Modules fill rows in the catalogue's order (ascending item numbers).
  EXPECT_STREQ(chart.extraModules[0].name, "module four");
  EXPECT_EQ(chart.extraModules[0].itemNumber, 4);
  EXPECT_EQ(chart.extraModules[1].itemNumber, 30);
  EXPECT_EQ(chart.extraModules[1].cost, 900);
  EXPECT_EQ(chart.extraModules[1].bodyType, 2);
  EXPECT_EQ(chart.extraModules[1].motionVariant, 3);
  // Modules are packed from row 0, unlike the other tables, whose row is the item number. The
  // lookup of 106 + 30 therefore gives row 1, the second module, and not 30.
  EXPECT_EQ(edit->FindExtraModule(106 + 30), 1);
}

TEST_F(ExtraContentScanTest, WithNothingInstalledTheRowsStayClearedAndNoTableIsLoaded) {
  std::strcpy(edit->GetChart().userRows.stages[3].name, "old");
  ASSERT_GT(loadRows(kExtraStages), 0);
  EXPECT_EQ(scan.found, 0);
  EXPECT_EQ(scan.entryCount, 0);
  // The load ends with a positive result even with nothing found, so loadedTable is what tells an
  // empty read from one that filled rows.
  EXPECT_EQ(scan.loadedTable, -1);
  EXPECT_EQ(edit->GetChart().userRows.stages[3].name[0], '\0');
  // Called directly, without the frame loop: a table number it does not know ends on the first
  // call.
  EXPECT_EQ(LoadExtraRows(scan, 5, *edit), 1) << "no such table";
}

TEST_F(ExtraContentScanTest, AnItemsHeaderBecomesItsFileList) {
  // The header gives the number of files in each group, so {2, 1} puts "a" and "b" in group 0 and
  // "c" in group 1.
  putItem(10, 6, "stage six", {"1"}, {discgen::dlcItemHeader({2, 1}), "a", "b", "c"});
  ASSERT_GT(framesToEnd([&] { return LoadExtraItemFiles(scan, kExtraStages, 6); }), 0);
  EXPECT_EQ(scan.missing, 0);
  ASSERT_EQ(scan.groupCount, 2);
  EXPECT_EQ(scan.fileCounts[0], 2);
  EXPECT_EQ(scan.fileCounts[1], 1);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  EXPECT_EQ(scan.fileIndexes[0][1], catalogue.GetFileIndex(0, 1));
  EXPECT_EQ(scan.fileIndexes[1][0], catalogue.GetFileIndex(1, 0));
  // Without this the comparison above would also pass if both sides were the same negative "not
  // found" index.
  EXPECT_GE(scan.fileIndexes[1][0], 0);

  // An item that is not there, and one whose header cannot be read.
  putItem(10, 8, "no header", {"1"});
  // Item 5 was never put; item 8 was put without the text that holds a header. Both must end the
  // same way.
  for (int32_t number : {5, 8}) {
    SCOPED_TRACE(number);
    ASSERT_GT(framesToEnd([&] { return LoadExtraItemFiles(scan, kExtraStages, number); }), 0);
    EXPECT_EQ(scan.missing, 1);
    EXPECT_EQ(scan.loadedTable, -1);
    EXPECT_EQ(scan.state, 0) << "ready to start again";
  }
}

}  // namespace
