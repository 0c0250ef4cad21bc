// Save entries and the extra-song record filled from the catalogue's found
// items: the item number, the position, the name cut to its field and the
// values truncated toward zero; a position outside the list leaves them reset.
#include "game/app/FillFromCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/save/SaveRecords.h"

namespace {

class FillFromCatalogueTest : public ::testing::Test {
 protected:
  // Two found items: 7 ("A song name longer than twenty-four bytes") and 3.
  void SetUp() override {
    CDlcCatalogue& catalogue = GetDlcCatalogue();
    catalogue = CDlcCatalogue();
    catalogue.foundCount = 2;
    catalogue.foundList[0] = 7;
    catalogue.foundList[1] = 3;
    std::strcpy(catalogue.items[7].name, "A song name longer than twenty-four bytes");
    for (int k = 2; k < 9; ++k) catalogue.items[7].values[k] = static_cast<float>(k) + 0.75f;
    catalogue.items[7].values[4] = -2.9f;
  }
  void TearDown() override { GetDlcCatalogue() = CDlcCatalogue(); }
};

TEST_F(FillFromCatalogueTest, AnEntryTakesNumberPositionNameAndThreeValues) {
  SaveEntry entry;
  ASSERT_EQ(FillEntryFromCatalogue(entry, 0), 1);
  EXPECT_EQ(entry.contentId, 7);
  EXPECT_EQ(entry.catalogueIndex, 0);
  EXPECT_STREQ(entry.name, "A song name longer than ");
  EXPECT_EQ(entry.values[0], 2);
  EXPECT_EQ(entry.values[1], 3);
  EXPECT_EQ(entry.values[2], -2);
  for (int32_t n : {-1, 2}) {
    EXPECT_EQ(FillEntryFromCatalogue(entry, n), 0) << n;
    EXPECT_EQ(entry.contentId, -1);
    EXPECT_EQ(entry.catalogueIndex, -1);
    EXPECT_STREQ(entry.name, "");
  }
}

TEST_F(FillFromCatalogueTest, TheExtraSongTakesA36ByteNameAndValuesTwoToEight) {
  SongSelection record;
  ASSERT_EQ(FillExtraSong(record, 0), 1);
  EXPECT_EQ(record.firstId, 7);
  EXPECT_EQ(record.secondId, 0);
  EXPECT_EQ(std::strlen(record.name), 36u);
  const int32_t values[7] = {2, 3, -2, 5, 6, 7, 8};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(record.values[k], values[k]) << k;
  EXPECT_EQ(FillExtraSong(record, 5), 0);
  EXPECT_EQ(record.firstId, -1);
  EXPECT_EQ(record.values[6], -1);
}

}  // namespace
