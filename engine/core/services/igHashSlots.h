// Open-addressing hash indexes kept in an int list: each slot holds an
// element's index or offset, or kFreeHashSlot. Probes start at the element's
// home slot, walk forward and wrap at the end. Slots read from a file are not
// trusted: callers check each value before they use it.
#pragma once

#include <climits>

namespace Gap::Core {

class igIntListNoClean;
class igMemoryPool;

constexpr int kFreeHashSlot = -1;

inline int igNextHashSlot(int slot, int slots) { return slot + 1 == slots ? 0 : slot + 1; }

// Twice the slots, INT_MAX when that overflows.
inline int igDoubledHashSlots(int slots) { return slots <= INT_MAX / 2 ? slots * 2 : INT_MAX; }

// The first slot value from `home` on that `matches`; -1 at a free slot,
// after every slot, or for a home outside the slots (an index read from a
// file may be shorter than its modulus).
template <class Matches>
int igFindInHashSlots(const int* index, int slots, int home, Matches matches) {
  if (home < 0 || home >= slots) return -1;
  for (int visited = 0, slot = home; visited < slots && index[slot] != kFreeHashSlot; ++visited) {
    if (matches(index[slot])) return index[slot];
    slot = igNextHashSlot(slot, slots);
  }
  return -1;
}

// Puts `value` into the first of `probes` slots from `home` on that is free
// or whose value `replaces`; false when there is none.
template <class Replaces>
bool igPlaceInHashSlots(int* index, int slots, int home, int probes, int value, Replaces replaces) {
  if (home < 0 || home >= slots) return false;
  for (int probed = 0, slot = home; probed < probes; ++probed) {
    if (index[slot] == kFreeHashSlot || replaces(index[slot])) {
      index[slot] = value;
      return true;
    }
    slot = igNextHashSlot(slot, slots);
  }
  return false;
}

inline bool igPlaceInHashSlots(int* index, int slots, int home, int probes, int value) {
  return igPlaceInHashSlots(index, slots, home, probes, value, [](int) { return false; });
}

// The list for an index of `size` slots: made from the pool when missing.
// Null (and `index` released) for a size of 0 or less, or when it cannot be
// made.
igIntListNoClean* igHashSlotList(igIntListNoClean*& index, int size, igMemoryPool* pool);

// `slots` free slots; false, with no slots left, when the list cannot hold
// them.
bool igResetHashSlots(igIntListNoClean* index, int slots);

// Empties the index and frees its slots (nothing for no list).
void igFreeHashSlots(igIntListNoClean* index);

// Makes `size` free slots and enters every element through `enterAll`
// (false when one found no slot within its probes); when one did not fit,
// starts again with twice the slots, up to INT_MAX. `slotCapacity` follows
// the slots tried. A list that cannot hold the slots is left with none.
template <class EnterAll>
void igFillHashSlots(igIntListNoClean* index, int size, int& slotCapacity, EnterAll enterAll) {
  for (int slots = size;; slots = igDoubledHashSlots(slots)) {
    slotCapacity = slots;
    if (!igResetHashSlots(index, slots)) return;
    if (enterAll() || slots == INT_MAX) return;
  }
}

}  // namespace Gap::Core
