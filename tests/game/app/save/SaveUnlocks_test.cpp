/*
 * Checks the operations that unlock or offer content in the save record and the effects that
 * follow from them. An unlock writes sets A, B and C while an offer writes only B and C, and a
 * newly set bit also raises a "new" mark. Further tests follow the consequences: collection ids,
 * percentages, news for the caller, and affection that waits for a singer's first module. The
 * fixture gives each test a fresh record, but calls within a test build on one another.
 */
#include "game/app/save/SaveUnlocks.h"

#include "game/app/save/ContentTables.h"
#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using save_test::SaveTest;
using SaveUnlocks = SaveTest;

TEST_F(SaveUnlocks, UnlockWritesThreeSetsAndOfferTwo) {
  using Operation = int32_t (*)(CKruSaveData&, int32_t, int32_t);
  // Each kind through the general operations and through its named ones.
  struct Case {
    UnlockKind kind;
    int32_t id;
    Operation unlock, offer;
  };
  const Case cases[] = {
      {UnlockKind::kModules, 105, nullptr, nullptr},
      {UnlockKind::kNineKind, 8, nullptr, nullptr},
      {UnlockKind::kLayoutCategories, 15, nullptr, nullptr},
      {UnlockKind::kLayoutTypes, 13, nullptr, nullptr},
      {UnlockKind::kRoomItems, 50, nullptr, nullptr},
      {UnlockKind::kSecondRoomItems, 1, nullptr, nullptr},
      {UnlockKind::kModules, 104, &UnlockModule, &OfferModule},
      {UnlockKind::kNineKind, 7, &UnlockNineKind, &OfferNineKind},
      {UnlockKind::kLayoutCategories, 14, &UnlockLayoutCategory, &OfferLayoutCategory},
      {UnlockKind::kLayoutTypes, 12, &UnlockLayoutType, &OfferLayoutType},
      {UnlockKind::kRoomItems, 49, &UnlockRoomItem, &OfferRoomItem},
      {UnlockKind::kSecondRoomItems, 2, &UnlockSecondRoomItem, &OfferSecondRoomItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const auto unlock = [&](int32_t value) {
      // A null pointer in the case selects the general operation with the kind as argument;
      // otherwise the named one is called, and both must behave alike.
      return c.unlock != nullptr ? c.unlock(*save, c.id, value) : UnlockKindAll(*save, c.kind, c.id, value);
    };
    const auto offer = [&](int32_t value) {
      return c.offer != nullptr ? c.offer(*save, c.id, value) : OfferKind(*save, c.kind, c.id, value);
    };
    // All twelve cases share one record, so each starts again from the defaults.
    save->SetDefaults();
    EXPECT_EQ(offer(1), 1);
    EXPECT_EQ(save->TestUnlockA(c.kind, c.id), 0);
    EXPECT_EQ(save->TestUnlockB(c.kind, c.id), 1);
    EXPECT_EQ(save->TestUnlockC(c.kind, c.id), 1);
    EXPECT_EQ(save->IsNewB(c.kind, c.id), 1);
    EXPECT_EQ(save->GetNewsFlag(), 1);
    // The set-B mark clears alone and stays clear while the bit stays set.
    save->SetNewMarkB(c.kind, c.id, 0);
    EXPECT_EQ(save->IsNewB(c.kind, c.id), 0);
    EXPECT_EQ(save->TestUnlockB(c.kind, c.id), 1);
    EXPECT_EQ(offer(1), 0);
    EXPECT_EQ(save->IsNewB(c.kind, c.id), 0);
    // The offer has already set B and C, so this 1 can come only from the new bit in A.
    EXPECT_EQ(unlock(1), 1);  // A answers
    EXPECT_EQ(save->IsNewA(c.kind, c.id), 1);
    EXPECT_EQ(unlock(1), 0);
    // Clearing answers 0 as well, so the line below has to read the three sets to show that the
    // bits are gone.
    EXPECT_EQ(unlock(0), 0);
    EXPECT_EQ(save->TestUnlockA(c.kind, c.id) | save->TestUnlockB(c.kind, c.id) | save->TestUnlockC(c.kind, c.id), 0);
  }
}

TEST_F(SaveUnlocks, SecondRoomItemsFrom37AreCollected) {
  EXPECT_EQ(UnlockSecondRoomItem(*save, 36, 1), 1);
  // An item's collection id is its own id plus 158, but only from item 37 on: 37 gives 195 and 48
  // gives 206, while 36 leaves 194 unset.
  EXPECT_FALSE(save->IsCollectionOwned(36 + 158));
  EXPECT_EQ(UnlockSecondRoomItem(*save, 37, 1), 1);
  EXPECT_TRUE(save->IsCollectionOwned(195));
  // An offer is enough for the collection; the item need not be unlocked.
  EXPECT_EQ(OfferSecondRoomItem(*save, 48, 1), 1);
  EXPECT_TRUE(save->IsCollectionOwned(206));
  // The card's rate is current without a separate refresh. Ids 195 and 206 are two of the 13; the
  // other eleven were owned in the fresh record.
  EXPECT_FLOAT_EQ(save->GetOwnCard().collectionRate, 13.0f / 207.0f * 100.0f);
}

TEST_F(SaveUnlocks, SongsAndCollections) {
  SaveNotes notes;
  EXPECT_EQ(UnlockSong(*save, notes, 46, 1), 0);  // owned by default
  EXPECT_EQ(notes.songNews, 0);
  EXPECT_FALSE(save->AnySongNew(0));
  EXPECT_EQ(UnlockSong(*save, notes, 0, 1), 1);
  // News is reported through the caller's notes, and only for a song that was not yet owned.
  EXPECT_EQ(notes.songNews, 1);
  EXPECT_TRUE(save->IsSongNew(0));
  EXPECT_TRUE(save->AnySongNew(1));
  EXPECT_FALSE(save->AnySongNew(2));
  // The totals agree with the groups below: 5 of 46 in group 1 leaves 10 of 10 for group 0,
  // together 15 of 56.
  EXPECT_FLOAT_EQ(save->SongPercent(), 15.0f / 56.0f * 100.0f);
  EXPECT_FLOAT_EQ(save->SongPercentOfGroup(0), 100.0f);
  EXPECT_FLOAT_EQ(save->SongPercentOfGroup(1), 5.0f / 46.0f * 100.0f);
  EXPECT_FLOAT_EQ(save->SongPercentOfGroup(2), 0.0f);  // nothing to count

  // A range answers 1 if at least one of its bits is new.
  EXPECT_EQ(UnlockCollectionRange(*save, 0, 3, 1), 1);  // 1 was not set
  EXPECT_EQ(UnlockCollectionRange(*save, 0, 3, 1), 0);
  EXPECT_EQ(Unlock103Kind(*save, 102, 1), 1);
  EXPECT_EQ(Unlock103Kind(*save, 103, 1), 1);  // within the width, not counted
  EXPECT_EQ(Unlock103Kind(*save, 104, 1), 0);  // past the width
  // Id 103 is stored but left out of the rate, so the count is 2 and not 3.
  EXPECT_FLOAT_EQ(save->TitlePercent(), 2.0f / 102.0f * 100.0f);
}

TEST_F(SaveUnlocks, ModuleNewMarksPerSinger) {
  EXPECT_FALSE(save->AnyModuleNewForSinger(3));
  UnlockModule(*save, 76, 1);
  EXPECT_TRUE(save->AnyModuleNewForSinger(3));
  EXPECT_FALSE(save->AnyModuleNewForSinger(4));
  EXPECT_EQ(OfferModule(*save, 84, 1), 1);
  EXPECT_FALSE(save->AnyModuleNewForSinger(4));  // B marks are not A marks
  // Affection moves only once the singer's first module is owned.
  save->AddAffection(4, 5);
  EXPECT_EQ(save->GetAffection(4), 50);
  UnlockModule(*save, FirstModuleOfSinger(4), 1);
  save->AddAffection(4, 5);
  // The earlier 5 points were dropped, not held back: the value is 55, not 60.
  EXPECT_EQ(save->GetAffection(4), 55);
}

}  // namespace
