/*
 * Gives a record of memory pool counters its reflected fields, a way to clear it and a text dump
 * to standard output. The field table is passed to the class's meta definition, while reset and
 * print work on the members directly. Neither takes a lock or derives one counter from another, so
 * a dump shows the figures as they were last stored.
 */
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"

#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

// Entries follow the order in which the class declares its members. Only the flag states a value
// here, and it agrees with the member's initializer.
IG_FIELDS(igMemoryPoolStatisticsInfo) = {
    IG_FIELD(igUnsignedIntMetaField, _allocated),
    IG_FIELD(igUnsignedIntMetaField, _freed),
    IG_FIELD(igUnsignedIntMetaField, _netAllocated),
    IG_FIELD(igUnsignedIntMetaField, _netAllocatedHigh),
    IG_FIELD(igUnsignedIntMetaField, _allocatedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _freedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _netAllocatedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _netAllocatedWithOverheadHigh),
    IG_FIELD(igUnsignedIntMetaField, _allocationCount),
    IG_FIELD(igUnsignedIntMetaField, _freeCount),
    IG_FIELD(igUnsignedIntMetaField, _netAllocationCount),
    IG_FIELD(igUnsignedIntMetaField, _netAllocationCountHigh),
    IG_FIELD(igUnsignedIntMetaField, _fixedSize),
    IG_FIELD(igUnsignedIntMetaField, _dynamicSize),
    IG_FIELD(igUnsignedIntMetaField, _maxSize),
    IG_FIELD(igUnsignedIntMetaField, _preSize),
    IG_FIELD(igUnsignedIntMetaField, _minimumIncrement),
    IG_FIELD(igUnsignedIntMetaField, _lowMemory),
    IG_FIELD(igUnsignedIntMetaField, _highMemory),
    IG_FIELD(igBoolMetaField, _updateStatistics).value(true),
};

IG_DEFINE_META(igMemoryPoolStatisticsInfo, igInfo, .fields = &igMemoryPoolStatisticsInfo::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igMemoryPoolStatisticsInfo::reset() {
  _allocated = _freed = _netAllocated = _netAllocatedHigh = 0;
  _allocatedWithOverhead = _freedWithOverhead = _netAllocatedWithOverhead = _netAllocatedWithOverheadHigh = 0;
  _allocationCount = _freeCount = _netAllocationCount = _netAllocationCountHigh = 0;
  _fixedSize = _dynamicSize = _maxSize = _preSize = _minimumIncrement = 0;
  // A new object holds 0 here, which would win every minimum, so a sum has to start from reset:
  // min(0xFFFFFFFF, 0x1000) gives 0x1000.
  _lowMemory = 0xFFFFFFFFu;
  _highMemory = 0;
  // A new object has this flag true, so a reset record differs from a new one here too.
  _updateStatistics = false;
}

void igMemoryPoolStatisticsInfo::print() {
  // Each format must consume exactly one int-sized argument. The flush after each line pushes it
  // out before the next is formatted.
  auto line = [](const char* format, unsigned int value) {
    igStdOutPrintf(format, value);
    igStdOutFlush();
  };
  // The name is text and cannot go through the helper, which takes a number, so it is printed and
  // flushed separately.
  igStdOutPrintf("igMemoryPoolStatisticsInfo:    %s\n", igTextOf(_name));
  igStdOutFlush();
  line("_allocated:                    %d\n", _allocated);
  line("_netAllocated:                 %d\n", _netAllocated);
  line("_netAllocatedHigh:             %d\n", _netAllocatedHigh);
  line("_allocatedWithOverhead:        %d\n", _allocatedWithOverhead);
  line("_netAllocatedWithOverhead:     %d\n", _netAllocatedWithOverhead);
  line("_netAllocatedWithOverheadHigh: %d\n", _netAllocatedWithOverheadHigh);
  line("_allocationCount:              %d\n", _allocationCount);
  line("_netAllocationCount:           %d\n", _netAllocationCount);
  line("_netAllocationCountHigh:       %d\n", _netAllocationCountHigh);
  line("_freed:                        %d\n", _freed);
  line("_freedWithOverhead:            %d\n", _freedWithOverhead);
  line("_freeCount:                    %d\n", _freeCount);
  line("_updateStatistics:             %d\n", _updateStatistics ? 1u : 0u);
  line("_fixedSize:                    %d\n", _fixedSize);
  line("_dynamicSize:                  %d\n", _dynamicSize);
  line("_maxSize:                      %d\n", _maxSize);
  line("_preSize:                      %d\n", _preSize);
  line("_minimumIncrement:             %d\n", _minimumIncrement);
  // Straight after reset the range prints as 0xffffffff and 0x00000000; a lowest address above the
  // highest means no addresses were recorded.
  line("_lowMemory:                    0x%08x\n", _lowMemory);
  line("_highMemory:                   0x%08x\n", _highMemory);
}

}  // namespace Gap::Core
