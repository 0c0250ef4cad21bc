// The unregistered base of the lists of 4-byte elements (object lists,
// object pools, hash tables): it answers igDataList's meta object.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igTDataList : public igDataList {
 public:
  igMetaObject* getMeta() override;
  void trimMemory() override;
  int getElementSize() override;

  // Stores the value only when 0 <= index < count.
  void set(int index, void* value);
  // The same searches as binarySearch and findInsertionIndex over a list of
  // addresses sorted in ascending (unsigned) order.
  int findSorted(const void* pointer) const;
  int findSortedInsertIndex(const void* pointer) const;
};

static_assert(sizeof(igTDataList) == 20, "no members of its own");

}  // namespace Gap::Core
