#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupPSPAsynchronousDeviceArchiveFields() {
  igMetaObject* meta = igPSPAsynchronousDeviceArchive::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igBoolMetaField>,
                                                &igCreateMetaField<igUnsignedLongMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static const char* const names[] = {"_seekStarted", "_sleepTime"};
  const int offsets[] = {igOffsetOf(&igPSPAsynchronousDeviceArchive::_seekStarted),
                         igOffsetOf(&igPSPAsynchronousDeviceArchive::_sleepTime)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igPSPAsynchronousDeviceArchive, igAsynchronousDeviceArchive,
               .fieldSetup = &setupPSPAsynchronousDeviceArchiveFields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
