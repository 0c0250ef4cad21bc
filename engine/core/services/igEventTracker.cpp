#include "engine/core/services/igEventTracker.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

igObjectRefMetaField* objectRef(igMetaObject* meta, int index, igMetaObject* target, bool construct) {
  auto* field = static_cast<igObjectRefMetaField*>(meta->getMetaField(index));
  field->_metaObject = target;
  field->_construct = construct;
  return field;
}

void setupEventTrackerFields() {
  using Int = igIntMetaField;
  using Unsigned = igUnsignedIntMetaField;
  using Ref = igObjectRefMetaField;
  using Ints = igIntArrayMetaField;
  using Chars = igCharArrayMetaField;
  igMetaObject* meta = igEventTracker::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<Int>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Int>,
                                                &igCreateMetaField<Int>,
                                                &igCreateMetaField<Int>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Unsigned>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ints>,
                                                &igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<Ints>,
                                                &igCreateMetaField<Ints>,
                                                &igCreateMetaField<Ints>,
                                                &igCreateMetaField<Ints>,
                                                &igCreateMetaField<Chars>,
                                                &igCreateMetaField<Chars>,
                                                &igCreateMetaField<Int>,
                                                &igCreateMetaField<Chars>,
                                                &igCreateMetaField<Int>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<igBoolMetaField>,
                                                &igCreateMetaField<igBoolMetaField>};
  constexpr int kCount = sizeof creators / sizeof creators[0];
  static_assert(kCount == 35);
  meta->instantiateAndAppendMetaFields(creators, kCount);
  auto field = [&](int n) { return meta->getMetaField(first + n - 1); };  // numbered from 1, as listed
  for (int n = 2; n <= 6; ++n) static_cast<Unsigned*>(field(n))->setDefault(0xFFFFFFFFu);
  for (int n = 10; n <= 15; ++n) objectRef(meta, first + n - 1, igStringTable::getClassMetaStorage(), true);
  objectRef(meta, first + 15, igCallStackTable::getClassMetaStorage(), true);
  objectRef(meta, first + 16, igLocationTable::getClassMetaStorage(), true);
  objectRef(meta, first + 17, igCharListNoClean::getClassMetaStorage(), true);
  objectRef(meta, first + 18, igIntListNoClean::getClassMetaStorage(), true);
  objectRef(meta, first + 20, igCallStackTracer::getClassMetaStorage(), true);
  static_cast<Ints*>(field(22))->_num = igEventTracker::kEventTypeCount;
  static_cast<Ints*>(field(24))->_num = igEventTracker::kEventTypeCount;
  static_cast<Ints*>(field(25))->_num = igEventTracker::kMarkerTypeCount;
  static_cast<Ints*>(field(26))->_num = igEventTracker::kNotificationTypeCount;
  static_cast<Ints*>(field(27))->_num = igEventTracker::kNotificationCodeCount;
  static_cast<Chars*>(field(28))->_num = igEventTracker::kFormatBufferSize;
  static_cast<Chars*>(field(29))->_num = igEventTracker::kNameBufferSize;
  static_cast<Int*>(field(30))->setDefault(-1);
  static_cast<Chars*>(field(31))->_num = igEventTracker::kNameBufferSize;
  static_cast<Int*>(field(32))->setDefault(-1);
  objectRef(meta, first + 32, igSemaphore::getClassMetaStorage(), false);
  static_cast<igBoolMetaField*>(field(34))->setDefault(true);
  // Run-time state: not written with the tracker.
  for (int n : {9, 21, 23, 28, 29, 30, 31, 32, 33, 34, 35}) field(n)->_persistent = false;
  static const char* const names[] = {"_flags",
                                      "_eventTypeFilterFlags",
                                      "_memoryFieldFilterFlags",
                                      "_markerTypeFilterFlags",
                                      "_notificationTypeFilterFlags",
                                      "_notificationCodeFilterFlags",
                                      "_capacity",
                                      "_count",
                                      "_detachAllocationsCounter",
                                      "_names",
                                      "_groups",
                                      "_classNames",
                                      "_memberNames",
                                      "_annotations",
                                      "_sourceFileNames",
                                      "_callStacks",
                                      "_locations",
                                      "_eventRecords",
                                      "_hashIndex",
                                      "_codeReferenceAddress",
                                      "_callStackTracer",
                                      "_eventFormatOffsets",
                                      "_defaultMemoryEventFormat",
                                      "_eventTypeNameOffsets",
                                      "_markerTypeNameOffsets",
                                      "_notificationTypeNameOffsets",
                                      "_notificationCodeNameOffsets",
                                      "_formatBuffer",
                                      "_eventTag",
                                      "_eventTagOffset",
                                      "_eventClassName",
                                      "_eventClassNameOffset",
                                      "_lock",
                                      "_enableLock",
                                      "_useGlobalLock"};
  static_assert(sizeof names / sizeof names[0] == kCount);
  using E = igEventTracker;
  const int offsets[] = {igOffsetOf(&E::_flags),
                         igOffsetOf(&E::_eventTypeFilterFlags),
                         igOffsetOf(&E::_memoryFieldFilterFlags),
                         igOffsetOf(&E::_markerTypeFilterFlags),
                         igOffsetOf(&E::_notificationTypeFilterFlags),
                         igOffsetOf(&E::_notificationCodeFilterFlags),
                         igOffsetOf(&E::_capacity),
                         igOffsetOf(&E::_count),
                         igOffsetOf(&E::_detachAllocationsCounter),
                         igOffsetOf(&E::_names),
                         igOffsetOf(&E::_groups),
                         igOffsetOf(&E::_classNames),
                         igOffsetOf(&E::_memberNames),
                         igOffsetOf(&E::_annotations),
                         igOffsetOf(&E::_sourceFileNames),
                         igOffsetOf(&E::_callStacks),
                         igOffsetOf(&E::_locations),
                         igOffsetOf(&E::_eventRecords),
                         igOffsetOf(&E::_hashIndex),
                         igOffsetOf(&E::_codeReferenceAddress),
                         igOffsetOf(&E::_callStackTracer),
                         igOffsetOf(&E::_eventFormatOffsets),
                         igOffsetOf(&E::_defaultMemoryEventFormat),
                         igOffsetOf(&E::_eventTypeNameOffsets),
                         igOffsetOf(&E::_markerTypeNameOffsets),
                         igOffsetOf(&E::_notificationTypeNameOffsets),
                         igOffsetOf(&E::_notificationCodeNameOffsets),
                         igOffsetOf(&E::_formatBuffer),
                         igOffsetOf(&E::_eventTag),
                         igOffsetOf(&E::_eventTagOffset),
                         igOffsetOf(&E::_eventClassName),
                         igOffsetOf(&E::_eventClassNameOffset),
                         igOffsetOf(&E::_lock),
                         igOffsetOf(&E::_enableLock),
                         igOffsetOf(&E::_useGlobalLock)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kEventTrackerDependencies[] = {
    &igStringTable::registerClass,    &igCallStackTable::registerClass,
    &igLocationTable::registerClass,  &igCharListNoClean::registerClass,
    &igIntListNoClean::registerClass, &igCallStackTracer::registerClass,
    &igSemaphore::registerClass,      nullptr};

}  // namespace

IG_DEFINE_META(igEventTracker, igObject, .fieldSetup = &setupEventTrackerFields,
               .dependencies = kEventTrackerDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
