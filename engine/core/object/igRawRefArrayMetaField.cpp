/*
 * Stores a row of plain pointers as consecutive directory indices, using the shared loops of
 * igRefMetaField with a count derived from the row's size.
 */
#include "engine/core/object/igRawRefArrayMetaField.h"

#include "engine/core/io/igDirEntry.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igRawRefArrayMetaField) = {
    IG_FIELD(igIntMetaField, _num).value(1),
};

IG_DEFINE_META(igRawRefArrayMetaField, igRawRefMetaField, .fields = &igRawRefArrayMetaField::_fields,
               .initializer = &igRawRefArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

unsigned short igRawRefArrayMetaField::getSize() { return referenceRowSize(_num); }

// Taking the count from getSize() rather than `_num` keeps it within the 16-bit field size: 3
// pointers give 12 / 4 = 3 indices, while 16384 give size 0 and nothing is written.
int igRawRefArrayMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, getSize() / 4);
}

int igRawRefArrayMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  return readReferences(memory, buffer, directory, swap, getSize() / 4, igDirEntry::kRawRef);
}

}  // namespace Gap::Core
