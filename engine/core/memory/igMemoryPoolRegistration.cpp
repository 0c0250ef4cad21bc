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

igMetaEnum* makeMetaEnum(const char* name, const igEnumKeywords& keywords) {
  return igMetaEnum::create(name, keywords.names, keywords.values, keywords.count);
}

// The classes the pool's reference fields point to (the event tracker's
// class comes with the Core's event tracking).
const igClassFunction kMemoryPoolDependencies[] = {&igSemaphore::registerClass, &igPointerList::registerClass,
                                                   nullptr};

void setupMemoryPoolFields() {
  igMetaObject* meta = igMemoryPool::_Meta;
  const int first = meta->getMetaFieldCount();
  using Int = igIntMetaField;
  using UInt = igUnsignedIntMetaField;
  using Bool = igBoolMetaField;
  using Raw = igRawRefMetaField;
  using Object = igObjectRefMetaField;
  using Enum = igEnumMetaField;
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igCharArrayMetaField>,
      &igCreateMetaField<Int>,  &igCreateMetaField<Int>,    &igCreateMetaField<Int>,    &igCreateMetaField<Bool>,
      &igCreateMetaField<Object>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,   &igCreateMetaField<Int>,    &igCreateMetaField<UInt>,
      &igCreateMetaField<Raw>,  &igCreateMetaField<Raw>,    &igCreateMetaField<Raw>,
      &igCreateMetaField<Bool>, &igCreateMetaField<Bool>,
      &igCreateMetaField<Int>,  &igCreateMetaField<Enum>,   &igCreateMetaField<Enum>,
      &igCreateMetaField<Object>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,
      &igCreateMetaField<UInt>, &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,   &igCreateMetaField<UInt>,
      &igCreateMetaField<Bool>, &igCreateMetaField<Bool>,
      &igCreateMetaField<Object>};
  constexpr int kCount = sizeof creators / sizeof creators[0];
  meta->instantiateAndAppendMetaFields(creators, kCount);
  auto field = [&](int k) { return meta->getMetaField(first + k); };

  static_cast<igCharArrayMetaField*>(field(0))->_num = sizeof igMemoryPool::_poolName;
  static_cast<Int*>(field(1))->setDefault(-1);
  static_cast<Int*>(field(2))->setDefault(65535);
  static_cast<Int*>(field(3))->setDefault(-1);
  static_cast<Object*>(field(5))->_metaObject = igSemaphore::getClassMetaStorage();
  static_cast<UInt*>(field(7))->setDefault(8u);
  static_cast<UInt*>(field(10))->setDefault(0xFFFFFFFFu);
  static_cast<Int*>(field(19))->setDefault(igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock);
  auto* messageLevel = static_cast<Enum*>(field(20));
  messageLevel->_getMetaEnumFunction = &igMemoryPool::getMessageLevelMetaEnum;
  const int errors = igMemoryPool::kErrorMessages;
  messageLevel->setDefault(&errors);
  auto* checkLevel = static_cast<Enum*>(field(21));
  checkLevel->_getMetaEnumFunction = &igMemoryPool::getHeapIntegrityCheckLevelMetaEnum;
  const int checking = igMemoryPool::_defaultHeapIntegrityCheckLevel;
  checkLevel->setDefault(&checking);
  static_cast<Bool*>(field(35))->setDefault(true);
  static_cast<Bool*>(field(36))->setDefault(true);
  auto* delayedFreeList = static_cast<Object*>(field(37));
  delayedFreeList->_metaObject = igPointerList::getClassMetaStorage();
  delayedFreeList->_refCounted = false;

  static const char* const names[] = {"_poolName",
                                      "_poolIndex",
                                      "_poolRank",
                                      "_poolRankIndex",
                                      "_isActive",
                                      "_allocationLock",
                                      "_elementSize",
                                      "_alignment",
                                      "_fixedSize",
                                      "_dynamicSize",
                                      "_maxSize",
                                      "_preSize",
                                      "_poolPreSized",
                                      "_minimumIncrement",
                                      "_rawMemory",
                                      "_lowMemory",
                                      "_highMemory",
                                      "_isCorvaneMemory",
                                      "_isOwnedMemory",
                                      "_poolOptionFlags",
                                      "_messageLevel",
                                      "_heapIntegrityCheckLevel",
                                      "_eventTracker",
                                      "_localAllocated",
                                      "_localFreed",
                                      "_localNetAllocated",
                                      "_localNetAllocatedHigh",
                                      "_localAllocatedWithOverhead",
                                      "_localFreedWithOverhead",
                                      "_localNetAllocatedWithOverhead",
                                      "_localNetAllocatedWithOverheadHigh",
                                      "_localAllocationCount",
                                      "_localFreeCount",
                                      "_localNetAllocationCount",
                                      "_localNetAllocationCountHigh",
                                      "_updateStatistics",
                                      "_updateGlobalStatistics",
                                      "_delayedFreeList"};
  const int offsets[] = {igOffsetOf(&igMemoryPool::_poolName),
                         igOffsetOf(&igMemoryPool::_poolIndex),
                         igOffsetOf(&igMemoryPool::_poolRank),
                         igOffsetOf(&igMemoryPool::_poolRankIndex),
                         igOffsetOf(&igMemoryPool::_isActive),
                         igOffsetOf(&igMemoryPool::_allocationLock),
                         igOffsetOf(&igMemoryPool::_elementSize),
                         igOffsetOf(&igMemoryPool::_alignment),
                         igOffsetOf(&igMemoryPool::_fixedSize),
                         igOffsetOf(&igMemoryPool::_dynamicSize),
                         igOffsetOf(&igMemoryPool::_maxSize),
                         igOffsetOf(&igMemoryPool::_preSize),
                         igOffsetOf(&igMemoryPool::_poolPreSized),
                         igOffsetOf(&igMemoryPool::_minimumIncrement),
                         igOffsetOf(&igMemoryPool::_rawMemory),
                         igOffsetOf(&igMemoryPool::_lowMemory),
                         igOffsetOf(&igMemoryPool::_highMemory),
                         igOffsetOf(&igMemoryPool::_isCorvaneMemory),
                         igOffsetOf(&igMemoryPool::_isOwnedMemory),
                         igOffsetOf(&igMemoryPool::_poolOptionFlags),
                         igOffsetOf(&igMemoryPool::_messageLevel),
                         igOffsetOf(&igMemoryPool::_heapIntegrityCheckLevel),
                         igOffsetOf(&igMemoryPool::_eventTracker),
                         igOffsetOf(&igMemoryPool::_localAllocated),
                         igOffsetOf(&igMemoryPool::_localFreed),
                         igOffsetOf(&igMemoryPool::_localNetAllocated),
                         igOffsetOf(&igMemoryPool::_localNetAllocatedHigh),
                         igOffsetOf(&igMemoryPool::_localAllocatedWithOverhead),
                         igOffsetOf(&igMemoryPool::_localFreedWithOverhead),
                         igOffsetOf(&igMemoryPool::_localNetAllocatedWithOverhead),
                         igOffsetOf(&igMemoryPool::_localNetAllocatedWithOverheadHigh),
                         igOffsetOf(&igMemoryPool::_localAllocationCount),
                         igOffsetOf(&igMemoryPool::_localFreeCount),
                         igOffsetOf(&igMemoryPool::_localNetAllocationCount),
                         igOffsetOf(&igMemoryPool::_localNetAllocationCountHigh),
                         igOffsetOf(&igMemoryPool::_updateStatistics),
                         igOffsetOf(&igMemoryPool::_updateGlobalStatistics),
                         igOffsetOf(&igMemoryPool::_delayedFreeList)};
  static_assert(sizeof names / sizeof names[0] == kCount);
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Creating a plain pool creates an arena.
  meta->_abstractProxy = &igProxyTo<igArenaMemoryPool>;
}

// Files name arenas as plain pools.
void setupArenaMemoryPoolAttributes() { igArenaMemoryPool::_Meta->_writeProxy = &igMemoryPool::getClassMeta; }

}  // namespace

IG_DEFINE_META(igMemoryPool, igObject, .abstract = true, .fieldSetup = &setupMemoryPoolFields,
               .dependencies = kMemoryPoolDependencies, .libraryGuard = &igCoreLibraryGuard)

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
  if (!flags) flags = makeMetaEnum("PoolOptionFlags", kPoolOptionFlagKeywords);
  return flags;
}

igMetaEnum* igMemoryPool::getMessageLevelMetaEnum() {
  static igMetaEnum* levels = nullptr;
  if (!levels) levels = makeMetaEnum("MessageLevel", kMessageLevelKeywords);
  return levels;
}

igMetaEnum* igMemoryPool::getHeapIntegrityCheckLevelMetaEnum() {
  static igMetaEnum* levels = nullptr;
  if (!levels) levels = makeMetaEnum("HeapIntegrityCheckLevel", kHeapIntegrityCheckLevelKeywords);
  return levels;
}

}  // namespace Gap::Core
