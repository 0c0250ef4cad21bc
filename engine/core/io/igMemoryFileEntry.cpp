#include "engine/core/io/igMemoryFileEntry.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupMemoryFileEntryFields() {
  igMetaObject* meta = igMemoryFileEntry::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igRawRefMetaField>,
                                                &igCreateMetaField<igUnsignedIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static const char* const names[] = {"_buffer", "_size"};
  const int offsets[] = {igOffsetOf(&igMemoryFileEntry::_buffer), igOffsetOf(&igMemoryFileEntry::_size)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igMemoryFileEntry, igNamedObject, .fieldSetup = &setupMemoryFileEntryFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
