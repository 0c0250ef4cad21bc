// A data list of statistic descriptions (igStatisticData, 24 bytes each): a
// library's statistics as it installs them in the statistics context.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/services/igStatisticData.h"

namespace Gap::Core {

class igStatisticDataList : public igDataList {
  IG_DECLARE_META(igStatisticDataList)

 public:
  static constexpr int kElementSize = 24;

  void trimMemory() override;
  int getElementSize() override;

  using igDataList::setCount;
  // setCount for descriptions; new ones are not initialised.
  int setCount(int n) { return setCount(n, kElementSize); }
  igStatisticData* getElements() const { return static_cast<igStatisticData*>(_data); }
};

static_assert(sizeof(igStatisticDataList) == 20, "no members of its own");

}  // namespace Gap::Core
