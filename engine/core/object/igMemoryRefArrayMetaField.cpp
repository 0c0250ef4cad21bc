/*
 * Extends the single-block descriptor to a row of `_num` pointers by handing a slot count, derived
 * from getSize, to the base class's helpers for walking, writing and reading.
 */
#include "engine/core/object/igMemoryRefArrayMetaField.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igMemoryRefArrayMetaField) = {
    IG_FIELD(igIntMetaField, _num).value(1),
};

IG_DEFINE_META(igMemoryRefArrayMetaField, igMemoryRefMetaField, .fields = &igMemoryRefArrayMetaField::_fields,
               .initializer = &igMemoryRefArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

unsigned short igMemoryRefArrayMetaField::getSize() { return referenceRowSize(_num); }

void igMemoryRefArrayMetaField::traverseReferences(void* object, igObject::FieldCallback callback, void* userData) {
  // With `_num` 3, getSize gives 12 and blocks 0 to 2 are walked; a size of 0 walks none.
  for (int i = 0, n = getSize() / 4; i < n; ++i) traverseBlock(getBlock(object, i), callback, userData);
}

int igMemoryRefArrayMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, getSize() / 4);
}

int igMemoryRefArrayMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  // If `_memType` is unset, the first slot whose entry is a memory entry can supply it.
  return readBlocks(memory, buffer, directory, swap, getSize() / 4);
}

}  // namespace Gap::Core
