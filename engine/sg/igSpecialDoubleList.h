// An ascending list of times (seconds).
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Sg {

// Kept in ascending order by its users (a time switch's end times).
class igSpecialDoubleList : public Core::igDoubleList {
  IG_DECLARE_META(igSpecialDoubleList)

 public:
  // The index of an element equal to `time` when the binary search meets
  // one, else the number of elements below `time` as far as the search
  // narrowed it; 0 for an empty list. [1, 3, 5]: 0, 2, 3, 4, 6 give 0, 1, 1,
  // 2, 3.
  static int findIndex(const igSpecialDoubleList* list, double time);
};

}  // namespace Gap::Sg
