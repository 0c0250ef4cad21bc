// What a present does: how much the room singer likes an item (each
// singer's favourite and second lists), what a gift changes in the save
// record (affinity, present count, the owned stock, the present slot) and
// where the gift goes on show. The present scene applies them; they hold
// no state of their own.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace LumisongRoom {

// The singer's reaction to a gift.
enum PresentReaction : int32_t {
  kReactionNone = 0,
  kReactionLiked = 1,      // in the singer's second list
  kReactionPlain = 2,      // any other built-in item
  kReactionFavourite = 3,  // in the favourite list, and every extra-content item
};

// An item chosen as a gift: item kind 1-3 and its index within the kind's
// built-in table or (extra) within the kind's extra-content list.
struct PresentItem {
  int32_t kind;
  int32_t index;
  bool extra;
};

// The reaction of `singer` (0-8) to the item. A singer outside 0-8 has no
// lists: plain for any built-in item.
int32_t DecidePresentReaction(int32_t singer, const PresentItem& item);
// The affinity a reaction adds: 20, 15, 10, 0 for none; an extra-content
// favourite adds nothing.
int32_t GetPresentAffinityGain(int32_t reaction, bool extra);

// Whether the item may be chosen: obtained (an extra-content entry below
// the loaded list's count, else the kind's obtained bit) and in stock (a
// built-in item's owned count above 0; extra content always).
bool IsPresentObtained(const CKruSaveData& save, const PresentItem& item, int32_t extraCount);
bool HasPresentInStock(const CKruSaveData& save, const PresentItem& item);

// A gift given: the affinity gain of the reaction (kept within 0..100), one
// more present (at most 1,111), and a built-in item leaves the stock (not
// below 0).
void GivePresent(CKruSaveData& save, int32_t singer, const PresentItem& item, int32_t reaction);

// The item's name: the catalogue's name of a built-in item, the entry's
// name in the loaded extra-content list; "" for none.
const char* GetPresentItemName(const PresentItem& item);

// The gift's item id as a slot stores it: a built-in index, or the kind's
// built-in count plus the extra-content index.
int32_t GetPresentItemId(const PresentItem& item);
// The gift on show: saved slot 7 + kind of `singer` holds its kind and id.
void StorePresentSlot(CKruSaveData& save, int32_t singer, const PresentItem& item);

}  // namespace LumisongRoom
