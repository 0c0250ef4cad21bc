// The catalogue's goods: the price tables with every value given, the
// modules in the singers' order, and the lookups outside the table.
#include "game/app/CatalogueGoods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CatalogueItems.h"
#include "game/app/save/ContentTables.h"

namespace app {
namespace {

// Pins the catalogue's prices and save ids through the lookup functions, then the generated price
// rows those prices must agree with. Categories 0 to 5 are checked by count, lowest and highest
// price and number of free goods, and three of them price by price as well. From category 6 on,
// each category belongs to one singer, numbered category - 6, and its save ids are module numbers.
TEST(CatalogueGoods, PriceTablesKeepTheGivenValues) {
  const struct {
    int32_t category, count, low, high, zeros;
  } ranges[] = {
      {0, 14, 500, 1500, 0}, {1, 51, 500, 2500, 0}, {2, 49, 500, 1500, 0},
      {3, 6, 1000, 3000, 0}, {4, 9, 0, 10000, 1},   {5, 16, 0, 20000, 9},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.category);
    ASSERT_EQ(GetCatalogueCandidateCount(r.category), r.count);
    std::vector<int32_t> prices;
    for (int32_t n = 0; n < r.count; ++n) prices.push_back(GetCataloguePrice(r.category, n));
    EXPECT_EQ(*std::min_element(prices.begin(), prices.end()), r.low);
    EXPECT_EQ(*std::max_element(prices.begin(), prices.end()), r.high);
    EXPECT_EQ(std::count(prices.begin(), prices.end(), 0), r.zeros);
  }
  const std::vector<int32_t> stock = {1000, 1000, 1500, 3000, 1000, 1500};
  const std::vector<int32_t> rooms = {0, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
  for (int32_t n = 0; n < 6; ++n) EXPECT_EQ(GetCataloguePrice(3, n), stock[n]);
  for (int32_t n = 0; n < 9; ++n) EXPECT_EQ(GetCataloguePrice(4, n), rooms[n]);
  for (int32_t n = 0; n < 16; ++n) EXPECT_EQ(GetCataloguePrice(5, n), n < 9 ? 0 : 20000);
  // Modules: the singers' module order, 0 to 50,000, the first module of
  // each singer free (nine in all).
  const std::vector<int32_t> head = {0, 46, 57, 50, 53, 44, 52, 43, 42, 56};
  for (int32_t n = 0; n < 10; ++n) EXPECT_EQ(GetCatalogueSaveId(6, n), head[n]);
  EXPECT_EQ(GetCatalogueSaveId(13, 1), 101);
  EXPECT_EQ(GetCatalogueSaveId(13, 2), 102);
  EXPECT_EQ(GetCatalogueSaveId(14, 2), 105);
  std::vector<bool> seen(106, false);
  int32_t zeros = 0, high = 0;
  for (int32_t category = 6; category < kCatalogueCategories; ++category) {
    for (int32_t n = 0; n < GetCatalogueCandidateCount(category); ++n) {
      const int32_t module = GetCatalogueSaveId(category, n);
      // The range test comes first so that a bad id, such as the -1 given outside the table, ends
      // the test before it indexes seen.
      ASSERT_TRUE(module >= 0 && module < 106 && !seen[module]) << category << " " << n;
      seen[module] = true;
      EXPECT_EQ(ModuleSinger(module), category - 6);
      const int32_t price = GetCataloguePrice(category, n);
      if (price == 0) {
        ++zeros;
        // A free module must be its singer's first, and no module comes twice, so the total of
        // nine below means one free module for each of nine singers.
        EXPECT_EQ(module, FirstModuleOfSinger(category - 6));
      }
      high = std::max(high, price);
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 106);
  EXPECT_EQ(zeros, 9);
  EXPECT_EQ(high, 50000);
  // {0, 14} lies one past category 0's last candidate. A price of 0 also means a free good, so
  // only the save id of -1 tells these pairs from real ones.
  const struct { int32_t category, candidate; } outside[] = {{-1, 0}, {15, 0}, {0, 14}, {6, 61}, {14, -1}};
  for (const auto& o : outside) {
    EXPECT_EQ(GetCataloguePrice(o.category, o.candidate), 0);
    EXPECT_EQ(GetCatalogueSaveId(o.category, o.candidate), -1);
  }
}

TEST(CatalogueGoods, PriceRowsWalkTheCategoriesInOrder) {
  // The generated rows of the first six categories: each candidate once, in
  // category then candidate order, so no good is priced twice or missed.
  int32_t category = 0, candidate = 0;
  for (const stage::GoodPriceRow& row : stage::kGoodPriceRows) {
    // A full category must be followed by candidate 0 of the next: after category 0's 14 rows, the
    // 15th must be {1, 0}.
    if (candidate == GetCatalogueCandidateCount(category)) {
      ++category;
      candidate = 0;
    }
    ASSERT_EQ(row.category, category);
    ASSERT_EQ(row.candidate, candidate);
    EXPECT_EQ(GetCataloguePrice(category, candidate), row.price);
    ++candidate;
  }
  // Rows that stop early would pass the loop, so the last category must also be reached and
  // filled.
  EXPECT_EQ(category, 5);
  EXPECT_EQ(candidate, GetCatalogueCandidateCount(5));
}

}  // namespace
}  // namespace app
