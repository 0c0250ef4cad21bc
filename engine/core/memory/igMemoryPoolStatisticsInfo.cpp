#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"

#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

using Info = igMemoryPoolStatisticsInfo;

void setupMemoryPoolStatisticsInfoFields() {
  igMetaObject* meta = Info::_Meta;
  const int first = meta->getMetaFieldCount();
  using UInt = igUnsignedIntMetaField;
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,
      &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 20);
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 19))->setDefault(true);
  static const char* const names[] = {"_allocated",
                                      "_freed",
                                      "_netAllocated",
                                      "_netAllocatedHigh",
                                      "_allocatedWithOverhead",
                                      "_freedWithOverhead",
                                      "_netAllocatedWithOverhead",
                                      "_netAllocatedWithOverheadHigh",
                                      "_allocationCount",
                                      "_freeCount",
                                      "_netAllocationCount",
                                      "_netAllocationCountHigh",
                                      "_fixedSize",
                                      "_dynamicSize",
                                      "_maxSize",
                                      "_preSize",
                                      "_minimumIncrement",
                                      "_lowMemory",
                                      "_highMemory",
                                      "_updateStatistics"};
  const int offsets[] = {igOffsetOf(&Info::_allocated),
                         igOffsetOf(&Info::_freed),
                         igOffsetOf(&Info::_netAllocated),
                         igOffsetOf(&Info::_netAllocatedHigh),
                         igOffsetOf(&Info::_allocatedWithOverhead),
                         igOffsetOf(&Info::_freedWithOverhead),
                         igOffsetOf(&Info::_netAllocatedWithOverhead),
                         igOffsetOf(&Info::_netAllocatedWithOverheadHigh),
                         igOffsetOf(&Info::_allocationCount),
                         igOffsetOf(&Info::_freeCount),
                         igOffsetOf(&Info::_netAllocationCount),
                         igOffsetOf(&Info::_netAllocationCountHigh),
                         igOffsetOf(&Info::_fixedSize),
                         igOffsetOf(&Info::_dynamicSize),
                         igOffsetOf(&Info::_maxSize),
                         igOffsetOf(&Info::_preSize),
                         igOffsetOf(&Info::_minimumIncrement),
                         igOffsetOf(&Info::_lowMemory),
                         igOffsetOf(&Info::_highMemory),
                         igOffsetOf(&Info::_updateStatistics)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igMemoryPoolStatisticsInfo, igInfo, .fieldSetup = &setupMemoryPoolStatisticsInfoFields,
               .libraryGuard = &igCoreLibraryGuard)

void igMemoryPoolStatisticsInfo::reset() {
  _allocated = _freed = _netAllocated = _netAllocatedHigh = 0;
  _allocatedWithOverhead = _freedWithOverhead = _netAllocatedWithOverhead = _netAllocatedWithOverheadHigh = 0;
  _allocationCount = _freeCount = _netAllocationCount = _netAllocationCountHigh = 0;
  _fixedSize = _dynamicSize = _maxSize = _preSize = _minimumIncrement = 0;
  _lowMemory = 0xFFFFFFFFu;
  _highMemory = 0;
  _updateStatistics = false;
}

void igMemoryPoolStatisticsInfo::print() {
  auto line = [](const char* format, unsigned int value) {
    igStdOutPrintf(format, value);
    igStdOutFlush();
  };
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
  line("_lowMemory:                    0x%08x\n", _lowMemory);
  line("_highMemory:                   0x%08x\n", _highMemory);
}

}  // namespace Gap::Core
