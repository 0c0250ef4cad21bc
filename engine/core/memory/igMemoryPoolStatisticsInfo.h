// A snapshot of one pool's statistics, or the sum over several pools.
// (Its info base class, printing and registration join it with the pool
// information records.)
#pragma once

#include "engine/core/object/igObject.h"

namespace Gap::Core {

class igMemoryPoolStatisticsInfo : public igObject {
 public:
  // The reset: counters and sizes 0, no statistics, and an empty address range
  // (lowest 0xFFFFFFFF, highest 0) so that summing takes the extremes.
  void trimMemory() override {
    _allocated = _freed = _netAllocated = _netAllocatedHigh = 0;
    _allocatedWithOverhead = _freedWithOverhead = _netAllocatedWithOverhead = _netAllocatedWithOverheadHigh = 0;
    _allocationCount = _freeCount = _netAllocationCount = _netAllocationCountHigh = 0;
    _fixedSize = _dynamicSize = _maxSize = _preSize = _minimumIncrement = 0;
    _lowMemory = 0xFFFFFFFFu;
    _highMemory = 0;
    _updateStatistics = false;
  }

  // Reflected fields, in registration order.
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

}  // namespace Gap::Core
