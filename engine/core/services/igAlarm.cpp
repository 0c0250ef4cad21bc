#include "engine/core/services/igAlarm.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igSoftwareAlarm.h"

namespace Gap::Core {

namespace {

void setupAlarmFields() {
  igMetaObject* meta = igAlarm::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igUnsignedLongMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 3);
  static const char* const names[] = {"_seconds", "_function", "_arg"};
  const int offsets[] = {igOffsetOf(&igAlarm::_seconds), igOffsetOf(&igAlarm::_function),
                         igOffsetOf(&igAlarm::_arg)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igSoftwareAlarm>;
}

}  // namespace

IG_DEFINE_META(igAlarm, igObject, .abstract = true, .fieldSetup = &setupAlarmFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
