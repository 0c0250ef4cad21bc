/*
 * Keeps the engine's statistics in ten groups and gives each statistic a number in one consecutive
 * range. initialize must come first, because it makes the lists that the other methods fill and
 * skip when null. setGroupStatistics then stores a group's list and count and calls updateOffsets,
 * which turns the counts into first numbers and resizes the two value lists. The counts in
 * _maxIndexList are the source, while _offsetIndexList and _maxIndex are derived from them.
 * getTime stands apart and touches only a static call counter.
 */
#include "engine/core/services/igStatisticContext.h"

#include <atomic>
#include <cstring>

#include "engine/core/object/igBoolListList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "platform/kernel/time.h"

namespace Gap::Core {

namespace {

// igBoolList is named here because setGroupStatistics creates such lists at run time. The null
// entry ends the array.
const igClassFunction kStatisticContextDependencies[] = {&igBoolList::registerClass, nullptr};

// Stores a new object in a counted field, letting the old one go.
template <class T>
void replace(T*& field, T* made) {
  // The field takes over the creation reference of `made`, so no reference is added. A null `made`
  // leaves the field empty.
  igObject::releaseIfSet(field);
  field = made;
}

// A new list of `count` cleared unsigned ints, or null.
igUnsignedIntList* makeZeros(igMemoryPool* pool, int count) {
  igUnsignedIntList* list = igUnsignedIntList::instantiateFromPool(pool);
  if (!list) return nullptr;
  // A nonzero answer means the list could not be sized, so its only reference is dropped here.
  if (list->setCount(count) != 0) {
    list->release();
    return nullptr;
  }
  std::memset(list->getData(), 0, static_cast<size_t>(count) * igUnsignedIntList::kElementSize);
  return list;
}

// The list must not be null, so callers test it first.
unsigned int* elementsOf(igUnsignedIntList* list) { return static_cast<unsigned int*>(list->getData()); }

// IG_STATISTIC_GROUP_MAX_COUNT (10) is the number of groups and is itself refused.
bool isGroup(int group) { return group >= 0 && group < igStatisticContext::kGroupCount; }

}  // namespace

// The numbering, the capture state and the frame values are worked out again
// by each run.
IG_FIELDS(igStatisticContext) = {
    IG_FIELD(igObjectRefMetaField, _groupStatisticList),
    IG_FIELD(igBoolMetaField, _configured).transient(),
    IG_FIELD(igIntMetaField, _maxIndex).transient(),
    IG_FIELD(igObjectRefMetaField, _maxIndexList).transient(),
    IG_FIELD(igObjectRefMetaField, _offsetIndexList).transient(),
    IG_FIELD(igUnsignedIntMetaField, _captureState).transient(),
    IG_FIELD(igObjectRefArrayMetaField, _internalStatisticList),
    IG_FIELD(igObjectRefMetaField, _internalStatisticStateList),
    IG_FIELD(igFloatMetaField, _lastCachedFrameCount).value(1.0f).transient(),
    IG_FIELD(igBoolMetaField, _frameCountCapability).transient(),
};

IG_DEFINE_META(igStatisticContext, igObject, .fields = &igStatisticContext::_fields,
               .dependencies = kStatisticContextDependencies, .libraryGuard = &igCoreLibraryGuard)

alignas(8) int64_t igStatisticContext::_getTimeCount = 0;

// igStatisticDataList's field setup stores a pointer to this function instead of the enumeration,
// so the enumeration is not needed until somebody asks for it.
igMetaEnum* igStatisticContext::getStatisticGroupMetaEnum() {
  static igMetaEnum* groups = nullptr;
  if (!groups) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(IG_STATISTIC_GROUP_USER),        IG_ENUMERATOR(IG_STATISTIC_GROUP_GFX),
        IG_ENUMERATOR(IG_STATISTIC_GROUP_SCENEGRAPH),  IG_ENUMERATOR(IG_STATISTIC_GROUP_ATTRIBUTE),
        IG_ENUMERATOR(IG_STATISTIC_GROUP_VISTREL),     IG_ENUMERATOR(IG_STATISTIC_GROUP_CORE),
        IG_ENUMERATOR(IG_STATISTIC_GROUP_DISPLAY),     IG_ENUMERATOR(IG_STATISTIC_GROUP_SOUND),
        IG_ENUMERATOR(IG_STATISTIC_GROUP_SCENEGRAPH2), IG_ENUMERATOR(IG_STATISTIC_GROUP_ANIM),
        IG_ENUMERATOR(IG_STATISTIC_GROUP_MAX_COUNT),
    };
    groups = igMetaEnum::create("IG_STATISTIC_GROUP", rows);
  }
  return groups;
}

void igStatisticContext::initialize(int userCapacity) {
  if (userCapacity < 0 || userCapacity > kMaxStatisticCount) {
    igReportError(
        "igStatisticContext::initialize - a user statistic capacity of %d does not fit (0 to %d); 0 is used\n",
        userCapacity, kMaxStatisticCount);
    userCapacity = 0;
  }
  igMemoryPool* pool = getMemoryPool();
  igStatisticDataListList* lists = igStatisticDataListList::instantiateFromPool(pool);
  // The ten slots must exist before setGroupStatistics stores into one by its group index.
  if (lists) lists->setCount(kGroupCount);
  replace(_groupStatisticList, lists);
  replace(_maxIndexList, makeZeros(pool, kGroupCount));
  // The capacity is recorded even if the user list cannot be made below, so the next updateOffsets
  // still reserves these numbers.
  if (_maxIndexList) elementsOf(_maxIndexList)[IG_STATISTIC_GROUP_USER] = static_cast<unsigned int>(userCapacity);
  replace(_offsetIndexList, makeZeros(pool, kGroupCount));
  for (igLongList*& values : _internalStatisticList) replace(values, igLongList::instantiateFromPool(pool));
  igBoolListList* flags = igBoolListList::instantiateFromPool(pool);
  if (flags) flags->setCount(kGroupCount);
  replace(_internalStatisticStateList, flags);
  // With a capacity of 0 nothing is numbered here; that waits for the first group installed.
  if (userCapacity != 0) {
    if (igStatisticDataList* user = igStatisticDataList::instantiateFromPool(pool)) {
      setGroupStatistics(user, IG_STATISTIC_GROUP_USER, userCapacity);
      // The group list holds its own reference, so the one from creation is given up.
      user->release();
    }
  }
  _configured = true;
}

// The checks come before the first write, so a refused call leaves the lists and numbers as they
// were.
void igStatisticContext::setGroupStatistics(igStatisticDataList* list, int group, int count) {
  if (!isGroup(group) || count < 0) return;
  if (_maxIndexList) {
    // The group's present count is left out of the sum, because the new count takes its place when
    // a group is installed again.
    unsigned int others = 0;
    for (int other = 0; other < kGroupCount; ++other)
      if (other != group) others += elementsOf(_maxIndexList)[other];
    if (others > static_cast<unsigned int>(kMaxStatisticCount - count)) return;
  }
  if (_groupStatisticList) _groupStatisticList->set(group, list);
  if (_maxIndexList) elementsOf(_maxIndexList)[group] = static_cast<unsigned int>(count);
  // This must follow the new count. It also clears the values of all groups, not just this one,
  // and shifts the first numbers of the groups behind it.
  updateOffsets();
  if (group == IG_STATISTIC_GROUP_GFX) _frameCountCapability = true;
  igBoolList* flags = igBoolList::instantiateFromPool(getMemoryPool());
  if (!flags) return;
  if (flags->setCount(count, igBoolList::kElementSize) == 0) {
    // The clear takes one byte per flag.
    std::memset(flags->getData(), 0, static_cast<size_t>(count));
    if (_internalStatisticStateList) _internalStatisticStateList->set(group, flags);
  }
  flags->release();
}

igBoolList* igStatisticContext::getGroupStateList(int group) {
  if (!isGroup(group) || !_internalStatisticStateList || group >= _internalStatisticStateList->getCount())
    return nullptr;
  auto* flags = static_cast<igBoolList*>(_internalStatisticStateList->get(group));
  // The added reference belongs to the caller, who has to release it.
  igObject::addRefIfSet(flags);
  return flags;
}

// With counts of 4 for the user group, 10 for graphics and 0 for the rest, the first numbers are
// 0, 4, 14, 14 and so on, and _maxIndex becomes 14.
void igStatisticContext::updateOffsets() {
  if (!_maxIndexList || !_offsetIndexList) return;
  unsigned int total = 0;
  for (int group = 0; group < kGroupCount; ++group) {
    elementsOf(_offsetIndexList)[group] = total;
    total += elementsOf(_maxIndexList)[group];
  }
  _maxIndex = static_cast<int>(total);
  for (igLongList* values : _internalStatisticList) {
    // A value list that is missing or cannot be resized is passed over, and the other one is still
    // handled.
    if (!values || values->setCount(_maxIndex, igLongList::kElementSize) != 0) continue;
    std::memset(values->getData(), 0, static_cast<size_t>(_maxIndex) * igLongList::kElementSize);
  }
}

// Relaxed order is enough, since the counter only tallies calls and orders no other data.
void igStatisticContext::getTime(int64_t& time) {
  // A 64-bit step on a 32-bit machine: atomic, so that threads never tear it.
  std::atomic_ref<int64_t>(_getTimeCount).fetch_add(1, std::memory_order_relaxed);
  time = sceKernelGetSystemTimeWide();
}

}  // namespace Gap::Core
