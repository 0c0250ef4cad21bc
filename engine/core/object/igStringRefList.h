// The Core's data list of pooled strings: 4-byte igStringRef elements in a
// data list's block (as every data list, it moves them as plain bytes).
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igStringRefList : public igDataList {
  IG_DECLARE_META(igStringRefList)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;
  // A string list is trimmed before it is written.
  void userPreWrite() override;
  int getElementSize() override;
};

static_assert(sizeof(igStringRefList) == 20, "no members of its own");

}  // namespace Gap::Core
