#include "engine/core/services/igLibrary.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"

namespace Gap::Core {

namespace {

void setupLibraryFields() {
  igMetaObject* meta = igLibrary::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igRawRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  // A function address means nothing in a file.
  meta->getMetaField(first)->_persistent = false;
  static const char* const names[] = {"_registerFunction"};
  const int offsets[] = {igOffsetOf(&igLibrary::_registerFunction)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igLibrary, igObject, .abstract = true, .fieldSetup = &setupLibraryFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
