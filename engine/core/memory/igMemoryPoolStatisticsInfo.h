// A snapshot of one pool's statistics, or the sum over the pools of a
// context.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Core {

class igMemoryPoolStatisticsInfo : public igInfo {
  IG_DECLARE_META(igMemoryPoolStatisticsInfo)

 public:
  // Counters and sizes 0, no statistics, and an empty address range (lowest
  // 0xFFFFFFFF, highest 0) so that summing takes the extremes. Not the object
  // model's trimMemory, which runs before copies, dumps and field walks and
  // would empty the snapshot being copied or shown.
  void reset();

  // --- Virtual operation after igInfo's -----------------------------------
  virtual void print();

  // Reflected fields, after igInfo's.
  unsigned int _allocated = 0;
  unsigned int _freed = 0;
  unsigned int _netAllocated = 0;
  unsigned int _netAllocatedHigh = 0;
  unsigned int _allocatedWithOverhead = 0;
  unsigned int _freedWithOverhead = 0;
  unsigned int _netAllocatedWithOverhead = 0;
  unsigned int _netAllocatedWithOverheadHigh = 0;
  unsigned int _allocationCount = 0;
  unsigned int _freeCount = 0;
  unsigned int _netAllocationCount = 0;
  unsigned int _netAllocationCountHigh = 0;
  unsigned int _fixedSize = 0;
  unsigned int _dynamicSize = 0;
  unsigned int _maxSize = 0;
  unsigned int _preSize = 0;
  unsigned int _minimumIncrement = 0;
  unsigned int _lowMemory = 0;
  unsigned int _highMemory = 0;
  bool _updateStatistics = true;
};

static_assert(sizeof(igMemoryPoolStatisticsInfo) == 20 + 19 * 4 + 4, "igInfo, nineteen counters and a flag");

}  // namespace Gap::Core
