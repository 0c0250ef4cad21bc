/*
 * Answers what a gift does and writes its effects to the save record. Reactions come from constant
 * tables indexed by singer, and the gain follows from the reaction. Built-in items and extra
 * content take separate paths throughout: only built-in items have unlock bits and stock, while
 * extra content is always a favourite that adds no affinity. The functions do not call one
 * another's checks, so a caller tests obtained and stock first, decides the reaction, then gives
 * the present and stores its slot.
 */
#include "game/room/activities/PresentRules.h"

#include <iterator>
#include <span>

#include "game/app/CatalogueItems.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/activities/CVRExItemWindow.h"
#include "game/room/layout/PresentPlaces.h"
#include "game/room/layout/RoomItemCatalogue.h"

namespace LumisongRoom {
namespace {

// Matches the kind and index of a built-in PresentItem; an index in these tables must fit in
// int8_t, so at most 127.
struct ItemPair {
  int8_t kind;
  int8_t index;
};

// Each singer's favourite list, then the second list.
constexpr ItemPair kFavourites0[] = {{1, 0}, {2, 28}, {3, 34}, {1, 1}, {2, 42}, {3, 13}};
constexpr ItemPair kFavourites1[] = {{1, 0}, {2, 28}, {3, 34}, {1, 2}, {2, 24}, {2, 43}, {3, 7}};
constexpr ItemPair kFavourites2[] = {{1, 9}, {2, 27}, {3, 1}, {1, 5}, {2, 25}, {2, 44}, {3, 14}};
constexpr ItemPair kFavourites3[] = {{1, 0}, {2, 28}, {3, 34}, {2, 10}, {1, 3}, {2, 45}, {3, 26}};
constexpr ItemPair kFavourites4[] = {{1, 9}, {2, 27}, {3, 1}, {1, 6}, {2, 21}, {2, 46}, {3, 15}};
constexpr ItemPair kFavourites5[] = {{1, 0}, {2, 28}, {3, 34}, {2, 15}, {1, 12}, {2, 47}};
constexpr ItemPair kFavourites6[] = {{1, 0}, {2, 28}, {3, 34}, {2, 7}, {2, 48}, {3, 20}};
constexpr ItemPair kFavourites7[] = {{1, 0}, {2, 28}, {3, 34}, {2, 1}, {2, 49}, {3, 3}};
constexpr ItemPair kFavourites8[] = {{1, 0}, {2, 28}, {3, 34}, {2, 50}};
constexpr ItemPair kSeconds0[] = {{2, 27}, {2, 12}, {3, 2}};
constexpr ItemPair kSeconds1[] = {{2, 27}, {2, 31}, {3, 10}};
constexpr ItemPair kSeconds2[] = {{2, 28}, {1, 0}, {3, 17}};
constexpr ItemPair kSeconds3[] = {{2, 27}, {1, 10}, {3, 9}};
constexpr ItemPair kSeconds4[] = {{2, 28}, {3, 16}, {3, 34}};
constexpr ItemPair kSeconds5[] = {{2, 27}, {3, 14}, {3, 26}};
constexpr ItemPair kSeconds6[] = {{2, 27}, {2, 5}, {2, 16}};
constexpr ItemPair kSeconds7[] = {{2, 27}, {2, 36}};
constexpr ItemPair kSeconds8[] = {{2, 27}};

struct Preferences {
  std::span<const ItemPair> favourites;
  std::span<const ItemPair> seconds;
};
// The position in this table is the singer number, so the order of the rows matters. The lists
// differ in length, which is why spans are used.
constexpr Preferences kPreferences[] = {
    {kFavourites0, kSeconds0}, {kFavourites1, kSeconds1}, {kFavourites2, kSeconds2},
    {kFavourites3, kSeconds3}, {kFavourites4, kSeconds4}, {kFavourites5, kSeconds5},
    {kFavourites6, kSeconds6}, {kFavourites7, kSeconds7}, {kFavourites8, kSeconds8},
};
static_assert(std::size(kPreferences) == 9, "singers 0 to 8");

constexpr int32_t kPresentCountStep = 1;

// Ignores item.extra. Extra indices count within their own list and could match a built-in pair by
// chance, so callers must rule out extra items first.
bool Holds(std::span<const ItemPair> list, const PresentItem& item) {
  for (const ItemPair& pair : list) {
    if (pair.kind == item.kind && pair.index == item.index) return true;
  }
  return false;
}

}  // namespace

const char* GetPresentItemName(const PresentItem& item) {
  if (item.extra) return IsItemKind(item.kind) ? GetExItemLabel(item.kind - kItemKindFirst, item.index) : "";
  if (!IsItemKind(item.kind) || item.index < 0 || item.index >= GetBuiltInItemCount(item.kind)) return "";
  const char* lines[app::kCatalogueLineCount];
  app::GetCatalogueItemLines(item.kind - kItemKindFirst, item.index, lines);
  // Only the pointer to the first line is returned; the local array itself ends here.
  return lines[0];
}

int32_t DecidePresentReaction(int32_t singer, const PresentItem& item) {
  if (item.extra) return kReactionFavourite;
  if (singer < 0 || singer >= static_cast<int32_t>(std::size(kPreferences))) return kReactionPlain;
  // For singer 1, item {2, 24} is a favourite, {2, 31} is in the second list, and {1, 1} is in
  // neither and so plain.
  if (Holds(kPreferences[singer].favourites, item)) return kReactionFavourite;
  if (Holds(kPreferences[singer].seconds, item)) return kReactionLiked;
  return kReactionPlain;
}

// The gain rises with the reaction's number: 1 adds 10, 2 adds 15 and 3 adds 20, unless the
// favourite is extra content.
int32_t GetPresentAffinityGain(int32_t reaction, bool extra) {
  switch (reaction) {
    case kReactionFavourite:
      return extra ? 0 : 20;
    case kReactionPlain:
      return 15;
    case kReactionLiked:
      return 10;
    default:
      return 0;
  }
}

bool IsPresentObtained(const CKruSaveData& save, const PresentItem& item, int32_t extraCount) {
  if (item.extra) return item.index >= 0 && item.index < extraCount;
  UnlockKind kind{};
  // The save is asked only when the item kind maps to an unlock kind; otherwise `kind` would hold
  // just its zero value.
  return GetItemUnlockKind(item.kind, kind) && save.TestUnlockA(kind, item.index) != 0;
}

bool HasPresentInStock(const CKruSaveData& save, const PresentItem& item) {
  if (item.extra) return true;
  UnlockKind kind{};
  return GetItemUnlockKind(item.kind, kind) && save.GetOwnedCount(kind, item.index) > 0;
}

// Stock is not tested here, and `reaction` is taken as given. An extra-content favourite raises
// the present counter by one but leaves affinity and stock as they were.
void GivePresent(CKruSaveData& save, int32_t singer, const PresentItem& item, int32_t reaction) {
  save.AddAffection(singer, GetPresentAffinityGain(reaction, item.extra));
  save.AddSingerCounter(singer, kPresentCountStep);
  UnlockKind kind{};
  if (!item.extra && GetItemUnlockKind(item.kind, kind)) save.AddOwnedCount(kind, item.index, -1);
}

int32_t GetPresentItemId(const PresentItem& item) {
  // With 50 built-in items in a kind, extra entry 2 would get id 52. Changing a kind's built-in
  // count therefore shifts the meaning of extra ids already saved.
  return item.extra ? GetBuiltInItemCount(item.kind) + item.index : item.index;
}

void StorePresentSlot(CKruSaveData& save, int32_t singer, const PresentItem& item) {
  if (!IsItemKind(item.kind)) return;
  // Each kind has its own slot, so a new gift replaces only the shown one of the same kind; kind 2
  // goes to slot 9.
  SaveRoomSlot* slot = save.GetRoomSlot(singer, kPresentSlotBase + item.kind);
  if (slot == nullptr) return;
  slot->first = item.kind;
  slot->second = GetPresentItemId(item);
}

}  // namespace LumisongRoom
