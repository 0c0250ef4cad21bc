/*
 * Searches, shortens and fills the list of received cards inside the save record. Removal closes
 * the gap, so the used slots stay together and a lower slot holds an older card. StoreReceivedCard
 * relies on this to drop the oldest card and add the new one at the end.
 */
#include "game/hub/cards/ReceivedCards.h"

int32_t FindReceivedCard(const CKruSaveData& save, const tagProfileCard& card, int32_t& slot, int32_t& isProtected) {
  for (int32_t n = 0; n < kReceivedCards; ++n) {
    const tagProfileCard& stored = *save.GetReceivedCard(n);
    if (!stored.HasSameIdentity(card)) continue;
    slot = n;
    isProtected = stored.IsProtected() ? 1 : 0;
    return 1;
  }
  return 0;
}

int32_t RemoveReceivedCard(CKruSaveData& save, int32_t slot, int32_t force) {
  if (slot < 0 || slot >= kReceivedCards) return -1;
  const tagProfileCard& card = *save.GetReceivedCard(slot);
  // -1 here leaves the list untouched, which lets StoreReceivedCard try slot after slot.
  if (!card.IsEmpty() && card.IsProtected() && force == 0) return -1;
  // Copies upward from the removed slot: for slot 47, card 48 goes to 47 and 49 to 48. Slot 49
  // then holds a duplicate, which the lines below free.
  for (int32_t n = slot; n < kReceivedCards - 1; ++n) {
    CopyProfileCard(*save.GetReceivedCard(n), *save.GetReceivedCard(n + 1));
  }
  tagProfileCard& last = *save.GetReceivedCard(kReceivedCards - 1);
  last.SetProtected(0);
  last.SetName("");
  return 1;
}

int32_t IsReceivedCardListFull(const CKruSaveData& save) { return FindFreeReceivedCardSlot(save) < 0 ? 1 : 0; }

int32_t FindFreeReceivedCardSlot(const CKruSaveData& save) {
  for (int32_t n = 0; n < kReceivedCards; ++n) {
    if (save.GetReceivedCard(n)->IsEmpty()) return n;
  }
  return -1;
}

int32_t CountReceivedCards(const CKruSaveData& save) {
  int32_t count = 0;
  for (int32_t n = 0; n < kReceivedCards; ++n) count += save.GetReceivedCard(n)->IsEmpty() ? 0 : 1;
  return count;
}

int32_t StoreReceivedCard(CKruSaveData& save, const tagProfileCard& received) {
  int32_t slot = -1;
  int32_t wasProtected = 0;
  // Forced, so a protected card is replaced too; its protection is carried over in `wasProtected`.
  if (FindReceivedCard(save, received, slot, wasProtected) == 1) RemoveReceivedCard(save, slot, 1);
  if (IsReceivedCardListFull(save) == 1) {
    int32_t removed = -1;
    // Starts at the oldest card and stops at the first one that is not protected.
    for (int32_t n = 0; n < kReceivedCards && removed != 1; ++n) removed = RemoveReceivedCard(save, n, 0);
    if (removed != 1) return 0;
  }
  slot = FindFreeReceivedCardSlot(save);
  if (slot < 0) return 0;
  tagProfileCard& stored = *save.GetReceivedCard(slot);
  CopyProfileCard(stored, received);
  // Must follow the copy, to overwrite the protected byte that came with the card.
  stored.SetProtected(wasProtected != 0 ? 1 : 0);
  return 1;
}
