// Registration of the pool base class (its fields, its three meta enums, the
// arena as the class created in its place) and of the arena kind.
//
// Pools built before the Core runs (the built-in pools, from raw memory) keep
// being built by their constructors and resetToDefaults; the registration only
// describes them, and lets pools be created through their classes once the
// Core runs.
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolKeywords.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igSemaphore.h"

namespace Gap::Core {

namespace {

// Creating a plain pool creates an arena.
void setupMemoryPoolClass() { igMemoryPool::_Meta->_abstractProxy = &igProxyTo<igArenaMemoryPool>; }

// Files name arenas as plain pools.
void setupArenaMemoryPoolAttributes() { igArenaMemoryPool::_Meta->_writeProxy = &igMemoryPool::getClassMeta; }

}  // namespace

IG_FIELDS(igMemoryPool) = {
    IG_FIELD(igCharArrayMetaField, _poolName),
    IG_FIELD(igIntMetaField, _poolIndex).value(-1),
    IG_FIELD(igIntMetaField, _poolRank).value(65535),
    IG_FIELD(igIntMetaField, _poolRankIndex).value(-1),
    IG_FIELD(igBoolMetaField, _isActive),
    IG_FIELD(igObjectRefMetaField, _allocationLock),
    IG_FIELD(igUnsignedIntMetaField, _elementSize),
    IG_FIELD(igUnsignedIntMetaField, _alignment).value(8u),
    IG_FIELD(igUnsignedIntMetaField, _fixedSize),
    IG_FIELD(igUnsignedIntMetaField, _dynamicSize),
    IG_FIELD(igUnsignedIntMetaField, _maxSize).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _preSize),
    IG_FIELD(igIntMetaField, _poolPreSized),
    IG_FIELD(igUnsignedIntMetaField, _minimumIncrement),
    IG_FIELD(igRawRefMetaField, _rawMemory),
    IG_FIELD(igRawRefMetaField, _lowMemory),
    IG_FIELD(igRawRefMetaField, _highMemory),
    IG_FIELD(igBoolMetaField, _isCorvaneMemory),
    IG_FIELD(igBoolMetaField, _isOwnedMemory),
    IG_FIELD(igIntMetaField, _poolOptionFlags).value(igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock),
    IG_FIELD(igEnumMetaField, _messageLevel)
        .metaEnum(&igMemoryPool::getMessageLevelMetaEnum, igMemoryPool::kErrorMessages),
    IG_FIELD(igEnumMetaField, _heapIntegrityCheckLevel)
        .metaEnum(&igMemoryPool::getHeapIntegrityCheckLevelMetaEnum, 0)
        .finish([](igMetaField* field) {
          // The default follows the process-wide level at registration.
          const int level = igMemoryPool::_defaultHeapIntegrityCheckLevel;
          field->setDefault(&level);
        }),
    // The event tracker's class comes with the Core's event tracking.
    IG_FIELD(igObjectRefMetaField, _eventTracker).anyTarget(),
    IG_FIELD(igUnsignedIntMetaField, _localAllocated),
    IG_FIELD(igUnsignedIntMetaField, _localFreed),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocated),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocatedHigh),
    IG_FIELD(igUnsignedIntMetaField, _localAllocatedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _localFreedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocatedWithOverhead),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocatedWithOverheadHigh),
    IG_FIELD(igUnsignedIntMetaField, _localAllocationCount),
    IG_FIELD(igUnsignedIntMetaField, _localFreeCount),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocationCount),
    IG_FIELD(igUnsignedIntMetaField, _localNetAllocationCountHigh),
    IG_FIELD(igBoolMetaField, _updateStatistics).value(true),
    IG_FIELD(igBoolMetaField, _updateGlobalStatistics).value(true),
    IG_FIELD(igObjectRefMetaField, _delayedFreeList).uncounted(),
};

IG_DEFINE_META(igMemoryPool, igObject, .abstract = true, .fields = &igMemoryPool::_fields,
               .fieldSetup = &setupMemoryPoolClass, .libraryGuard = &igCoreLibraryGuard)

IG_FIELDS(igArenaMemoryPool) = {
    // The arena state is the pool's own record in system memory, made by the
    // construction hook: a field reset (the one of creation among them) must
    // not drop it.
    IG_FIELD(igRawRefMetaField, _arenaState).transient().reset(igMetaField::kResetNothing),
    IG_FIELD(igUnsignedIntMetaField, _smallestChunkSize).value(16u),
};

IG_DEFINE_META(igArenaMemoryPool, igMemoryPool, .fields = &igArenaMemoryPool::_fields,
               .fieldSetup = &setupArenaMemoryPoolAttributes, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igMemoryPool::getPoolOptionFlagsMetaEnum() {
  static igMetaEnum* flags = nullptr;
  if (!flags) flags = igMetaEnum::create("PoolOptionFlags", kPoolOptionFlagKeywords);
  return flags;
}

igMetaEnum* igMemoryPool::getMessageLevelMetaEnum() {
  static igMetaEnum* levels = nullptr;
  if (!levels) levels = igMetaEnum::create("MessageLevel", kMessageLevelKeywords);
  return levels;
}

igMetaEnum* igMemoryPool::getHeapIntegrityCheckLevelMetaEnum() {
  static igMetaEnum* levels = nullptr;
  if (!levels) levels = igMetaEnum::create("HeapIntegrityCheckLevel", kHeapIntegrityCheckLevelKeywords);
  return levels;
}

}  // namespace Gap::Core
