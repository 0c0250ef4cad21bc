// The catalogue's lists: which goods each category lists (prices above 0,
// the singers' enable bits), the entry states, what a purchase gives per
// category, the stock limit and the points at exactly the price.
#include "game/hub/scenes/CatalogueLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/save/SaveUnlocks.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"

namespace hub {
namespace {

using namespace app;

constexpr int32_t kCategories = app::kCatalogueCategories;

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(1000);
    platform::rtc::fixStartTime(1700000000);
    data.Reset();
  }
  void TearDown() override {
    data.Reset();
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
  }
  CKruSaveData& Save() { return data.GetSaveData(); }
  void SetSingers(uint32_t mask) {
    for (int32_t singer = 0; singer < 9; ++singer)
      Save().SetUnlockA(UnlockKind::kSingers, singer, (mask >> singer) & 1);
  }
  std::vector<int16_t> Listed(const CatalogueLists& lists, int32_t category) const {
    return {lists.ids[category], lists.ids[category] + lists.counts[category]};
  }

  CGameData& data = GetGameData();
  std::unique_ptr<CatalogueLists> lists = std::make_unique<CatalogueLists>();
};

// The save kind a test reaches a category's flags through.
UnlockKind KindOf(int32_t category) {
  constexpr UnlockKind kKinds[] = {UnlockKind::kLayoutTypes, UnlockKind::kRoomItems, UnlockKind::kSecondRoomItems,
                                   UnlockKind::kSixKind,     UnlockKind::kNineKind,  UnlockKind::kLayoutCategories};
  return category < 6 ? kKinds[category] : UnlockKind::kModules;
}

TEST_F(Catalogue, ListsHoldThePricedGoodsOfTheEnabledSingers) {
  // Counts per category for a set of singer-enable bits: categories 7 to 14
  // wait for bits 1 to 8; category 6 (singer 0) and 0 to 5 never do.
  const std::vector<int32_t> base = {14, 51, 49, 6, 8, 7, 60};
  const struct {
    uint32_t singers;
    std::vector<int32_t> modules;  // categories 7 to 14
  } cases[] = {
      {0x1FF, {7, 5, 7, 6, 6, 2, 2, 2}}, {0x000, {0, 0, 0, 0, 0, 0, 0, 0}}, {0x001, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x002, {7, 0, 0, 0, 0, 0, 0, 0}}, {0x100, {0, 0, 0, 0, 0, 0, 0, 2}}, {0x0AA, {7, 0, 7, 0, 6, 0, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.singers);
    SetSingers(c.singers);
    BuildCatalogueLists(Save(), *lists);
    for (int32_t category = 0; category < kCategories; ++category) {
      const int32_t expected = category < 7 ? base[category] : c.modules[category - 7];
      ASSERT_EQ(lists->counts[category], expected) << category;
      const std::vector<int16_t> ids = Listed(*lists, category);
      EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << category;
      for (int16_t id : ids) EXPECT_GT(GetCataloguePrice(category, id), 0) << category;
      for (int32_t slot = expected; slot < app::kCatalogueSlots; ++slot) {
        EXPECT_EQ(lists->ids[category][slot], -1);
        EXPECT_EQ(lists->states[category][slot], kCatalogueUnknown);
      }
    }
  }
  SetSingers(0x1FF);
  BuildCatalogueLists(Save(), *lists);
  EXPECT_EQ(Listed(*lists, 4).front(), 1);  // singer 0's room is free
  EXPECT_EQ(Listed(*lists, 5).front(), 9);  // the singers' own themes are
  EXPECT_EQ(Listed(*lists, 6).front(), 1);  // module 0
  EXPECT_EQ(Listed(*lists, 14), (std::vector<int16_t>{1, 2}));
}

TEST_F(Catalogue, StatesFollowTheOfferedAndKnownFlags) {
  // A good not in the defaults of each category; flags set through the
  // save kind: B (offered, with its new mark) and C (known).
  const struct {
    int32_t category, candidate;
  } goods[] = {{0, 5}, {1, 7}, {2, 3}, {3, 2}, {4, 3}, {5, 10}, {6, 2}, {9, 1}, {14, 1}};
  const struct {
    int32_t offered, known;
    CatalogueState state;
  } flags[] = {
      {0, 0, kCatalogueUnknown}, {0, 1, kCatalogueKnown}, {1, 0, kCatalogueOffered}, {1, 1, kCatalogueOffered}};
  for (const auto& g : goods) {
    const int32_t id = GetCatalogueSaveId(g.category, g.candidate);
    for (const auto& f : flags) {
      SCOPED_TRACE(testing::Message() << g.category << " " << g.candidate << " " << f.offered << f.known);
      Save().SetUnlockB(KindOf(g.category), id, f.offered);
      Save().SetUnlockC(KindOf(g.category), id, f.known);
      EXPECT_EQ(GetCatalogueState(Save(), g.category, g.candidate), f.state);
      BuildCatalogueLists(Save(), *lists);
      const std::vector<int16_t> ids = Listed(*lists, g.category);
      const std::ptrdiff_t row = std::find(ids.begin(), ids.end(), g.candidate) - ids.begin();
      ASSERT_LT(row, static_cast<std::ptrdiff_t>(ids.size()));
      EXPECT_EQ(lists->states[g.category][row], f.state);
      EXPECT_EQ(app::GetCatalogueSnapshot().offered[g.category][g.candidate], f.offered);
    }
  }
  EXPECT_EQ(GetCatalogueState(Save(), 0, 14), kCatalogueUnknown);
  EXPECT_EQ(GetCatalogueState(Save(), 15, 0), kCatalogueUnknown);
}

TEST_F(Catalogue, BuyGivesEachCategoryItsGood) {
  // The good, and where the save record shows it bought.
  const struct {
    int32_t category, candidate;
    bool obtainedBit;  // set A of the category's kind
  } goods[] = {{0, 5, true},  {1, 7, true}, {2, 40, true}, {3, 2, false}, {4, 3, true},
               {5, 10, true}, {6, 2, true}, {9, 1, true},  {14, 1, true}};
  for (const auto& g : goods) {
    SCOPED_TRACE(testing::Message() << g.category << " " << g.candidate);
    data.Reset();
    const int32_t id = GetCatalogueSaveId(g.category, g.candidate);
    const int32_t price = GetCataloguePrice(g.category, g.candidate);
    OfferKind(Save(), KindOf(g.category), id, 1);
    BuildCatalogueLists(Save(), *lists);
    Save().SetPoints(100000);
    EXPECT_EQ(DecideCatalogueRow(Save(), g.category, g.candidate).mode, kCatalogueConfirm);
    ASSERT_TRUE(PurchaseCatalogueGood(data, g.category, g.candidate));
    EXPECT_EQ(Save().GetPoints(), 100000u - static_cast<uint32_t>(price));
    EXPECT_EQ(GetCatalogueOwnedCount(Save(), g.category, g.candidate), 1);
    EXPECT_TRUE(IsCatalogueOwned(Save(), g.category, g.candidate));
    EXPECT_EQ(Save().TestUnlockA(KindOf(g.category), id), g.obtainedBit ? 1 : 0);
    // The snapshot keeps the entry's flags until the next entry.
    EXPECT_EQ(app::GetCatalogueSnapshot().owned[g.category][g.candidate], 0);
    RefillCatalogueSnapshot(Save());
    EXPECT_EQ(app::GetCatalogueSnapshot().owned[g.category][g.candidate], 1);
    // One-off goods are sold out after one purchase; stocked ones after nine.
    const int32_t limit = IsCatalogueStocked(g.category) ? 9 : 1;
    for (int32_t n = 1; n < limit; ++n) ASSERT_TRUE(PurchaseCatalogueGood(data, g.category, g.candidate));
    EXPECT_EQ(GetCatalogueOwnedCount(Save(), g.category, g.candidate), limit);
    EXPECT_TRUE(IsCatalogueSoldOut(Save(), g.category, g.candidate));
    const uint32_t points = Save().GetPoints();
    EXPECT_EQ(DecideCatalogueRow(Save(), g.category, g.candidate).mode, kCatalogueSoldOut);
    EXPECT_FALSE(PurchaseCatalogueGood(data, g.category, g.candidate));
    EXPECT_EQ(Save().GetPoints(), points);
    EXPECT_EQ(GetCatalogueOwnedCount(Save(), g.category, g.candidate), limit);
  }
  EXPECT_TRUE(Save().IsModuleOwned(GetCatalogueSaveId(14, 1)));
  data.Reset();
  OfferSecondRoomItem(Save(), 40, 1);
  Save().SetPoints(5000);
  ASSERT_TRUE(PurchaseCatalogueGood(data, 2, 40));
  EXPECT_TRUE(Save().IsCollectionOwned(40 + 158));  // through the game data's unlock
}

TEST_F(Catalogue, ExactlyThePriceBuysAndLeavesNoPoints) {
  const struct {
    int32_t category, candidate;
  } goods[] = {{0, 1}, {1, 42}, {2, 2}, {3, 3}, {4, 8}, {5, 15}, {6, 1}, {11, 1}};
  const struct {
    int32_t offset;  // points - price
    CataloguePurchaseMode mode;
  } points[] = {{-1, kCatalogueShortOfPoints}, {0, kCatalogueConfirm}, {1, kCatalogueConfirm}};
  for (const auto& g : goods) {
    const int32_t price = GetCataloguePrice(g.category, g.candidate);
    ASSERT_GT(price, 0);
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << g.category << " " << g.candidate << " " << p.offset);
      data.Reset();
      OfferKind(Save(), KindOf(g.category), GetCatalogueSaveId(g.category, g.candidate), 1);
      Save().SetPoints(static_cast<uint32_t>(price + p.offset));
      EXPECT_EQ(DecideCatalogueRow(Save(), g.category, g.candidate).mode, p.mode);
      EXPECT_EQ(PurchaseCatalogueGood(data, g.category, g.candidate), p.offset >= 0);
      EXPECT_EQ(Save().GetPoints(), static_cast<uint32_t>(p.offset >= 0 ? p.offset : price + p.offset));
      EXPECT_EQ(GetCatalogueOwnedCount(Save(), g.category, g.candidate), p.offset >= 0 ? 1 : 0);
    }
  }
}

TEST_F(Catalogue, DecidingClearsTheNewMarkEvenWhenRefused) {
  const UnlockKind kind = KindOf(1);
  // Not offered: refused at once, the marks untouched.
  Save().SetUnlockC(kind, 7, 1);
  CatalogueDecision decision = DecideCatalogueRow(Save(), 1, 7);
  EXPECT_FALSE(decision.decidable);
  EXPECT_FALSE(decision.markCleared);
  // Offered and new, short of points: the mark goes, the refusal stays.
  OfferRoomItem(Save(), 7, 1);
  ASSERT_TRUE(IsCatalogueNew(Save(), 1, 7));
  Save().SetPoints(0);
  decision = DecideCatalogueRow(Save(), 1, 7);
  EXPECT_TRUE(decision.decidable);
  EXPECT_TRUE(decision.markCleared);
  EXPECT_EQ(decision.mode, kCatalogueShortOfPoints);
  EXPECT_FALSE(IsCatalogueNew(Save(), 1, 7));
  EXPECT_TRUE(IsCatalogueOffered(Save(), 1, 7));
  // A second decision has no mark to clear.
  EXPECT_FALSE(DecideCatalogueRow(Save(), 1, 7).markCleared);
  // Outside the table: refused, nothing read.
  EXPECT_FALSE(DecideCatalogueRow(Save(), 15, 0).decidable);
  EXPECT_FALSE(DecideCatalogueRow(Save(), 0, 64).decidable);
  EXPECT_FALSE(PurchaseCatalogueGood(data, -1, 0));
}

}  // namespace
}  // namespace hub
