// A data list of dependency pairs {`_before`, `_after`}: two raw pointers,
// 8 bytes per element, described by the dependency record kind.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igDependencyList : public igDataList {
  IG_DECLARE_META(igDependencyList)

 public:
  static constexpr int kElementSize = 8;

  void trimMemory() override;
  int getElementSize() override;
};

static_assert(sizeof(igDependencyList) == 20, "no members of its own");

}  // namespace Gap::Core
