// What a present does to the singer and the save record: the reaction from
// the singers' lists, the affinity gains and their cap, the present count's
// cap, the stock, and the slot that keeps the gift on show.
#include "game/room/activities/PresentRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveUnlocks.h"

namespace {

using namespace LumisongRoom;

// The present counts are 16-bit words from byte 246 of the record, one per
// singer; the reader shows at most 999, so the cap is read here.
constexpr int32_t kPresentCountOffset = 246;

int32_t StoredPresentCount(const CKruSaveData& save, int32_t singer) {
  uint16_t count = 0;
  std::memcpy(&count, reinterpret_cast<const uint8_t*>(&save) + kPresentCountOffset + 2 * singer, sizeof count);
  return count;
}

// A record whose singers all have their first module (affinity only grows
// for a singer the player has).
CKruSaveData OwnedSingers() {
  CKruSaveData save;
  save.SetDefaults();
  for (int32_t singer = 0; singer < 9; ++singer) UnlockModule(save, FirstModuleOfSinger(singer), 1);
  return save;
}

TEST(PresentRules, TheReactionComesFromTheSingersListsAndExtraContentIsAlwaysAFavourite) {
  struct Case {
    int32_t singer;
    PresentItem item;
    int32_t reaction;
  };
  constexpr Case kCases[] = {
      {0, {1, 0, false}, kReactionFavourite},
      {0, {3, 13, false}, kReactionFavourite},
      {0, {2, 27, false}, kReactionLiked},
      {0, {3, 2, false}, kReactionLiked},
      {0, {2, 0, false}, kReactionPlain},
      {0, {1, 2, false}, kReactionPlain},
      // One singer's favourite is another's second choice.
      {2, {1, 0, false}, kReactionLiked},
      {2, {1, 9, false}, kReactionFavourite},
      {4, {3, 34, false}, kReactionLiked},
      {1, {3, 34, false}, kReactionFavourite},
      {8, {2, 50, false}, kReactionFavourite},
      {8, {2, 27, false}, kReactionLiked},
      {8, {2, 49, false}, kReactionPlain},
      {7, {2, 49, false}, kReactionFavourite},
      // The same index in another kind is another item.
      {0, {2, 1, false}, kReactionPlain},
      {0, {5, 0, true}, kReactionFavourite},
      {3, {2, 4, true}, kReactionFavourite},
      {9, {1, 0, false}, kReactionPlain},
      {-1, {1, 0, false}, kReactionPlain},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DecidePresentReaction(c.singer, c.item), c.reaction)
        << "singer " << c.singer << " item " << c.item.kind << "/" << c.item.index << (c.item.extra ? " extra" : "");
  }
}

TEST(PresentRules, GainsOfTwentyFifteenTenAndNoneStopAtOneHundred) {
  struct Case {
    int32_t reaction;
    bool extra;
    int32_t gain;
  };
  constexpr Case kGains[] = {{kReactionFavourite, false, 20},
                             {kReactionPlain, false, 15},
                             {kReactionLiked, false, 10},
                             {kReactionFavourite, true, 0},
                             {kReactionNone, false, 0}};
  constexpr int32_t kStarts[] = {0, 79, 81, 85, 90, 99, 100};
  for (const Case& c : kGains) {
    ASSERT_EQ(GetPresentAffinityGain(c.reaction, c.extra), c.gain) << c.reaction;
    for (int32_t start : kStarts) {
      CKruSaveData save = OwnedSingers();
      save.SetAffection(3, static_cast<uint32_t>(start));
      const int32_t neighbour = save.GetAffection(2);
      const PresentItem item{2, 0, c.extra};
      GivePresent(save, 3, item, c.reaction);
      const int32_t expected = start + c.gain < 100 ? start + c.gain : 100;
      EXPECT_EQ(save.GetAffection(3), expected) << "reaction " << c.reaction << " from " << start;
      // The other singers are untouched.
      EXPECT_EQ(save.GetAffection(2), neighbour);
    }
  }
}

TEST(PresentRules, ThePresentCountStopsAtOneThousandOneHundredEleven) {
  struct Case {
    uint32_t before;
    int32_t after;
  };
  constexpr Case kCases[] = {{0, 1}, {998, 999}, {1109, 1110}, {1110, 1111}, {1111, 1111}};
  for (const Case& c : kCases) {
    CKruSaveData save = OwnedSingers();
    save.SetSingerCounter(5, c.before);
    GivePresent(save, 5, {3, 4, false}, kReactionPlain);
    EXPECT_EQ(StoredPresentCount(save, 5), c.after) << c.before;
    EXPECT_EQ(StoredPresentCount(save, 4), 0);
  }
}

TEST(PresentRules, ABuiltInGiftLeavesTheStockAndExtraContentLeavesNothing) {
  struct Case {
    PresentItem item;
    UnlockKind kind;
    int32_t owned;
    int32_t after;
  };
  const Case kCases[] = {
      {{1, 13, false}, UnlockKind::kLayoutTypes, 9, 8},     {{2, 50, false}, UnlockKind::kRoomItems, 1, 0},
      {{3, 48, false}, UnlockKind::kSecondRoomItems, 2, 1}, {{3, 0, false}, UnlockKind::kSecondRoomItems, 0, 0},
      {{2, 3, true}, UnlockKind::kRoomItems, 4, 4},
  };
  for (const Case& c : kCases) {
    CKruSaveData save = OwnedSingers();
    save.AddOwnedCount(c.kind, c.item.index, c.owned);
    // A neighbour's stock stays.
    save.AddOwnedCount(c.kind, c.item.index == 0 ? 1 : 0, 5);
    GivePresent(save, 0, c.item, kReactionPlain);
    EXPECT_EQ(save.GetOwnedCount(c.kind, c.item.index), c.after) << c.item.kind << "/" << c.item.index;
    EXPECT_EQ(save.GetOwnedCount(c.kind, c.item.index == 0 ? 1 : 0), 5);
  }
}

TEST(PresentRules, OnlyAnObtainedItemInStockCanBeGiven) {
  CKruSaveData save = OwnedSingers();
  const PresentItem shelf{2, 7, false};
  EXPECT_FALSE(IsPresentObtained(save, shelf, 0));
  EXPECT_FALSE(HasPresentInStock(save, shelf));
  UnlockRoomItem(save, 7, 1);
  EXPECT_TRUE(IsPresentObtained(save, shelf, 0));
  // Obtained once, but none left.
  EXPECT_FALSE(HasPresentInStock(save, shelf));
  save.AddOwnedCount(UnlockKind::kRoomItems, 7, 1);
  EXPECT_TRUE(HasPresentInStock(save, shelf));
  // Extra content: an entry of the loaded list, always in stock.
  EXPECT_TRUE(IsPresentObtained(save, {3, 1, true}, 2));
  EXPECT_FALSE(IsPresentObtained(save, {3, 2, true}, 2));
  EXPECT_FALSE(IsPresentObtained(save, {3, -1, true}, 2));
  EXPECT_TRUE(HasPresentInStock(save, {3, 2, true}));
  // Not an item kind.
  EXPECT_FALSE(IsPresentObtained(save, {4, 0, false}, 9));
  EXPECT_FALSE(HasPresentInStock(save, {0, 0, false}));
}

TEST(PresentRules, TheGiftOnShowIsKeptInTheSlotOfItsKind) {
  struct Case {
    PresentItem item;
    int32_t slot;
    int32_t id;
  };
  constexpr Case kCases[] = {
      {{1, 5, false}, 8, 5}, {{2, 28, false}, 9, 28}, {{3, 34, false}, 10, 34},
      {{1, 2, true}, 8, 16}, {{2, 0, true}, 9, 51},   {{3, 3, true}, 10, 52},
  };
  for (const Case& c : kCases) {
    CKruSaveData save = OwnedSingers();
    EXPECT_EQ(GetPresentItemId(c.item), c.id);
    StorePresentSlot(save, 6, c.item);
    const SaveRoomSlot* slot = save.GetRoomSlot(6, c.slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->first, c.item.kind);
    EXPECT_EQ(slot->second, c.id);
    // Another singer's slot stays empty.
    EXPECT_EQ(save.GetRoomSlot(5, c.slot)->second, -1);
  }
  CKruSaveData save = OwnedSingers();
  StorePresentSlot(save, 6, {4, 0, false});
  StorePresentSlot(save, 9, {1, 0, false});
  for (int32_t slot = 0; slot < kRoomSlotsPerSinger; ++slot) EXPECT_EQ(save.GetRoomSlot(6, slot)->second, -1);
}

}  // namespace
