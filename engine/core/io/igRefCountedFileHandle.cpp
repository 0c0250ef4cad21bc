#include "engine/core/io/igRefCountedFileHandle.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupRefCountedFileHandleFields() {
  igMetaObject* meta = igRefCountedFileHandle::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igRawRefMetaField>,
                                                &igCreateMetaField<igUnsignedIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static const char* const names[] = {"_fileHandle", "_fileHandleRefCount"};
  const int offsets[] = {igOffsetOf(&igRefCountedFileHandle::_fileHandle),
                         igOffsetOf(&igRefCountedFileHandle::_fileHandleRefCount)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igRefCountedFileHandle, igObject, .fieldSetup = &setupRefCountedFileHandleFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
