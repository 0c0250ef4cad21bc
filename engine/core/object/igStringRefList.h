// The Core's data list of pooled strings: 4-byte igStringRef elements in a
// data list's block. The list holds one count on each pooled entry; entries
// beyond the count are always 0 (no text). Entries compare by their word
// with bit 0 cleared, never by text.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringRefList : public igDataList {
  IG_DECLARE_META(igStringRefList)

 public:
  static constexpr int kElementSize = 4;

  // A fresh list has no block.
  void userConstruct(bool fresh) override;
  // The copied words each take a count of their own.
  void userDeepCopy(igObject* source) override;
  void userShallowCopy(igObject* source) override;
  // Releases every entry and empties the list.
  void userRelease() override;
  // With the flag set, the same emptying.
  void userReset(bool fresh) override;
  void trimMemory() override;
  // A string list is trimmed before it is written.
  void userPreWrite() override;
  int getElementSize() override;

  const igStringRef& get(int index) const { return entries()[index]; }

  // The first index >= start whose entry equals the reference, or -1.
  int find(const igStringRef& ref, int start = 0) const;
  using igDataList::setCount;
  // Growing adds entries without text; shrinking releases the dropped ones.
  // 0 done, 1 when the block cannot grow.
  int setCount(int n);
  // Stores the reference (retained) at the index, releasing the old entry;
  // an index outside the entries does nothing.
  void set(int index, const igStringRef& ref);
  // Inserts the reference (retained) at the index, 0 <= index <= count.
  // 0 done, 1 when the index is outside or the block cannot grow.
  int insert(int index, const igStringRef& ref);
  int append(const igStringRef& ref) { return insert(_count, ref); }
  // The index of an equal entry (nothing retained), else the index at which
  // the reference was appended (retained); -1 when the list cannot grow.
  int appendUnique(const igStringRef& ref);
  // Removes the first equal entry from the start index on, releasing it:
  // 0 removed, 1 absent.
  int remove(const igStringRef& ref, int start = 0);
  // Releases every entry; the count becomes 0.
  void clear();

  // For a list kept in ascending order of the pooled texts' header addresses
  // (unsigned; no text therefore sorts after every string): the index of the
  // key, or where it goes to keep the order.
  int findSortedInsertIndex(const igStringRef& key) const;

 private:
  igStringRef* entries() const { return static_cast<igStringRef*>(_data); }
  // Takes a count on each of the first `_count` entries.
  void retainAll();
};

static_assert(sizeof(igStringRefList) == 20, "no members of its own");

}  // namespace Gap::Core
