#include "engine/core/services/igDriverVersion.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupDriverVersionFields() {
  igMetaObject* meta = igDriverVersion::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igUnsignedShortMetaField>, &igCreateMetaField<igUnsignedShortMetaField>,
      &igCreateMetaField<igUnsignedShortMetaField>, &igCreateMetaField<igUnsignedShortMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  static const char* const names[] = {"_v1", "_v2", "_v3", "_v4"};
  const int offsets[] = {igOffsetOf(&igDriverVersion::_v1), igOffsetOf(&igDriverVersion::_v2),
                         igOffsetOf(&igDriverVersion::_v3), igOffsetOf(&igDriverVersion::_v4)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igDriverVersion, igObject, .fieldSetup = &setupDriverVersionFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
