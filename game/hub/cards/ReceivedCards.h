// The list of up to 50 profile cards received from other consoles, kept in
// the system save record oldest first: new cards fill the first free slot
// and removals close the gap. A card's protected byte is the receiving
// player's choice, never the sender's.
#pragma once

#include <cstdint>

#include "game/app/save/CKruSaveData.h"

// 1 with the slot of the first stored card (0..49, empty slots included) of
// the same identity, and `isProtected` 1 when that card is protected; 0 and
// both left as they are when none matches.
int32_t FindReceivedCard(const CKruSaveData& save, const tagProfileCard& card, int32_t& slot, int32_t& isProtected);
// Removes a slot's card, moving the later cards up and freeing slot 49: 1.
// A slot outside 0..49, or a non-empty protected card without `force`: -1.
int32_t RemoveReceivedCard(CKruSaveData& save, int32_t slot, int32_t force);
// 1 when none of the 50 slots is empty.
int32_t IsReceivedCardListFull(const CKruSaveData& save);
// The first empty slot, or -1.
int32_t FindFreeReceivedCardSlot(const CKruSaveData& save);
// The number of non-empty received cards.
int32_t CountReceivedCards(const CKruSaveData& save);
// Stores a card that arrived from a peer: a stored card of the same identity
// is replaced (the new one moves to the end, protected when the old one was);
// a full list drops its oldest unprotected card. The arriving card's own
// protected byte is not kept, so a peer can neither take a protection slot
// nor jam the list. 1 when stored; 0 when every card is protected.
int32_t StoreReceivedCard(CKruSaveData& save, const tagProfileCard& received);
