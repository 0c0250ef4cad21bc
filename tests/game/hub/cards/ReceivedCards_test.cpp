/*
 * Checks the save data's list of cards received from other consoles: storing, finding, counting,
 * protecting and removing. The list stays packed from slot 0 with the oldest card first; a new
 * card takes the first free slot, and a full list gives up its oldest unprotected card. Sent
 * builds a card from an id, Receive stores a run of them, and Ids reads the ids back from the
 * creation times, so a test can compare the whole list with one built by Range.
 */
#include "game/hub/cards/ReceivedCards.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using save_test::SaveTest;

// A card another console sends: its identity from `id`, its name naming it.
tagProfileCard Sent(int32_t id, const char* name = nullptr) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(1000 + static_cast<uint64_t>(id));
  // The id fills a single byte, so identities stay distinct for ids 0 to 255; the tests go up to
  // 60.
  const uint8_t identity[8] = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(id), 0, 0};
  card.SetConsoleIdentity(identity);
  card.SetName(name != nullptr ? name : ("card " + std::to_string(id)).c_str());
  return card;
}

class ReceivedCards : public SaveTest {
 protected:
  void Receive(int32_t first, int32_t count) {
    // Cards arrive in rising id order, so in a list filled this way a lower id means an older
    // card.
    for (int32_t id = first; id < first + count; ++id) ASSERT_EQ(StoreReceivedCard(*save, Sent(id)), 1) << id;
  }
  // Names a place, not a card: after a store or a removal the same number can refer to another
  // card.
  tagProfileCard& Slot(int32_t n) { return *save->GetReceivedCard(n); }
  // The ids of the list's cards in slot order, -1 for an empty slot.
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (int32_t n = 0; n < kReceivedCards; ++n) {
      ids.push_back(Slot(n).IsEmpty() ? -1 : static_cast<int32_t>(Slot(n).creationTime - 1000));
    }
    return ids;
  }
  // The ids first..first+count-1, then -1 up to 50 entries.
  static std::vector<int32_t> Range(std::vector<int32_t> ids, int32_t first, int32_t count) {
    for (int32_t id = first; id < first + count; ++id) ids.push_back(id);
    ids.resize(kReceivedCards, -1);
    return ids;
  }
};

TEST_F(ReceivedCards, NewCardsFillTheFirstFreeSlots) {
  EXPECT_EQ(FindFreeReceivedCardSlot(*save), 0);
  Receive(0, 3);
  EXPECT_EQ(Ids(), Range({}, 0, 3));
  EXPECT_EQ(CountReceivedCards(*save), 3);
  EXPECT_EQ(FindFreeReceivedCardSlot(*save), 3);
  EXPECT_EQ(IsReceivedCardListFull(*save), 0);
  Receive(3, 47);
  EXPECT_EQ(IsReceivedCardListFull(*save), 1);
  EXPECT_EQ(FindFreeReceivedCardSlot(*save), -1);
  int32_t slot = -1;
  int32_t isProtected = -1;
  EXPECT_EQ(FindReceivedCard(*save, Sent(17), slot, isProtected), 1);
  EXPECT_EQ(slot, 17);
  EXPECT_EQ(isProtected, 0);
  // The marker value -7 shows that a failed search leaves both outputs untouched.
  slot = isProtected = -7;
  EXPECT_EQ(FindReceivedCard(*save, Sent(60), slot, isProtected), 0);
  EXPECT_EQ(slot, -7);
  EXPECT_EQ(isProtected, -7);
}

TEST_F(ReceivedCards, ACardReceivedAgainReplacesItselfAtTheEnd) {
  struct Case {
    const char* name;
    uint8_t storedProtection;
    uint8_t protectionAtArrival;
    uint8_t expected;
  };
  const Case cases[] = {
      {"unprotected stays unprotected", 0, 0, 0},
      {"protection survives an update", 1, 0, 1},
      {"the sender's byte is not kept", 0, 1, 0},
      {"any non-zero byte counts as protected", 0xFF, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one save, so each starts by emptying the list.
    save->SetDefaults();
    Receive(0, 3);
    Slot(0).SetProtected(c.storedProtection);
    // The same id gives the same creation time and identity, so this counts as card 0 again
    // although its name differs.
    tagProfileCard again = Sent(0, "new name");
    again.SetProtected(c.protectionAtArrival);
    again.SetPoints(1234);
    EXPECT_EQ(StoreReceivedCard(*save, again), 1);
    EXPECT_EQ(Ids(), Range({1, 2}, 0, 1));
    EXPECT_EQ(Slot(2).GetName(), "new name");
    EXPECT_EQ(Slot(2).points, 1234u);
    EXPECT_EQ(Slot(2).protectedFlag, c.expected);
    // Card 1 has moved up into slot 0. The protection must travel with card 0 to slot 2 and not
    // stay behind in the slot.
    EXPECT_FALSE(Slot(0).IsProtected());
  }
}

TEST_F(ReceivedCards, AFullListDropsItsOldestUnprotectedCard) {
  Receive(0, 50);
  Slot(0).SetProtected(1);
  Slot(1).SetProtected(1);
  EXPECT_EQ(StoreReceivedCard(*save, Sent(50)), 1);
  // Card 2 is the oldest unprotected one: 0 and 1 stay, 3 to 49 move up one slot, and 50 takes
  // slot 49.
  EXPECT_EQ(Ids(), Range({0, 1}, 3, 48));
  EXPECT_TRUE(Slot(0).IsProtected());
  EXPECT_TRUE(Slot(1).IsProtected());
  EXPECT_FALSE(Slot(2).IsProtected());
  EXPECT_EQ(Slot(49).GetName(), "card 50");
}

TEST_F(ReceivedCards, AListOfProtectedCardsDropsTheNewOne) {
  Receive(0, 50);
  for (int32_t n = 0; n < kReceivedCards; ++n) Slot(n).SetProtected(1);
  // The whole save is copied, so a refused card is shown to change nothing, in the list or
  // elsewhere.
  std::vector<uint8_t> before(sizeof(CKruSaveData));
  std::memcpy(before.data(), Bytes(), before.size());
  EXPECT_EQ(StoreReceivedCard(*save, Sent(50)), 0);
  EXPECT_EQ(0, std::memcmp(before.data(), Bytes(), before.size()));
}

TEST_F(ReceivedCards, APeerCannotProtectItsCards) {
  // Fifty cards that arrive protected neither use the player's protection
  // slots nor jam the list.
  for (int32_t id = 0; id < 50; ++id) {
    tagProfileCard card = Sent(id);
    card.SetProtected(1);
    ASSERT_EQ(StoreReceivedCard(*save, card), 1);
  }
  EXPECT_FALSE(save->IsProtectLimitReached());
  EXPECT_EQ(StoreReceivedCard(*save, Sent(50)), 1);
  // Card 0 could only make room because its protection was cleared on arrival.
  EXPECT_EQ(Ids(), Range({}, 1, 50));
}

TEST_F(ReceivedCards, TheProtectLimitCountsTheProtectedCards) {
  Receive(0, 12);
  for (int32_t n = 0; n < 9; ++n) Slot(n).SetProtected(1);
  EXPECT_FALSE(save->IsProtectLimitReached());
  // Updating a protected card keeps the count.
  EXPECT_EQ(StoreReceivedCard(*save, Sent(4)), 1);
  // Card 4 moved to slot 11 and kept its protection, so the protected cards now lie in slots 0 to
  // 7 and 11, still nine.
  EXPECT_FALSE(save->IsProtectLimitReached());
  EXPECT_TRUE(Slot(11).IsProtected());
  // Slot 9 holds the unprotected card 10 here, so this protects a tenth card and reaches the
  // limit.
  Slot(9).SetProtected(1);
  EXPECT_TRUE(save->IsProtectLimitReached());
}

TEST_F(ReceivedCards, RemovalClosesTheGap) {
  struct Case {
    const char* name;
    // A protectedSlot of -1 protects none. The result is 1 for a removal and also for an empty
    // slot, where nothing changes; it is -1 for a refused card or a slot outside the list, which
    // force does not override.
    int32_t cards, slot, force, protectedSlot;
    int32_t result;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"slot 49 only frees slot 49", 50, 49, 0, -1, 1, Range({}, 0, 49)},
      {"slot 0 moves 49 cards up", 50, 0, 0, -1, 1, Range({}, 1, 49)},
      {"a middle slot", 5, 2, 0, -1, 1, Range({0, 1}, 3, 2)},
      {"an empty slot", 5, 7, 0, -1, 1, Range({}, 0, 5)},
      {"a protected card is refused", 5, 2, 0, 2, -1, Range({}, 0, 5)},
      {"unless forced", 5, 2, 1, 2, 1, Range({0, 1}, 3, 2)},
      {"a negative slot", 5, -1, 1, -1, -1, Range({}, 0, 5)},
      {"past the list", 5, 50, 1, -1, -1, Range({}, 0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save->SetDefaults();
    Receive(0, c.cards);
    if (c.protectedSlot >= 0) Slot(c.protectedSlot).SetProtected(1);
    EXPECT_EQ(RemoveReceivedCard(*save, c.slot, c.force), c.result);
    EXPECT_EQ(Ids(), c.ids);
    // Slot 49 is empty after each case, so no protection may linger there once the cards have
    // moved up.
    EXPECT_FALSE(Slot(49).IsProtected());
  }
}

TEST_F(ReceivedCards, StoredCardsAreBoundedByTheCopy) {
  tagProfileCard card = Sent(3);
  // The fields are written directly, not through the setters, so that StoreReceivedCard itself
  // meets texts without a terminator and numbers out of range.
  std::memset(card.name, 'n', sizeof card.name);
  std::memset(card.memo, 'm', sizeof card.memo);
  card.points = 100000000;
  card.overallRate = 150.0f;
  card.singerChoice = 1000;
  // Such a card is accepted, not refused: its texts are cut, its points and rate are lowered to
  // their maximum, and its unknown singer yields no portrait.
  EXPECT_EQ(StoreReceivedCard(*save, card), 1);
  EXPECT_EQ(Slot(0).GetName(), std::string(30, 'n'));
  EXPECT_EQ(Slot(0).name[30], 0);
  EXPECT_EQ(Slot(0).memo[60], 0);
  EXPECT_EQ(Slot(0).points, 99999999u);
  EXPECT_EQ(Slot(0).overallRate, 100.0f);
  EXPECT_EQ(Slot(0).GetSingerPortrait(), -1);
}

}  // namespace
