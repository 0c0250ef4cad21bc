#include "engine/core/io/igMemoryDirEntry.h"

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

void setupMemoryDirEntryFields() {
  igMetaObject* meta = igMemoryDirEntry::_Meta;
  const int first = meta->getMetaFieldCount();
  using Int = igIntMetaField;
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<Int>, &igCreateMetaField<Int>,  &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<Int>, &igCreateMetaField<igBoolMetaField>, &igCreateMetaField<Int>,
      &igCreateMetaField<Int>};
  meta->instantiateAndAppendMetaFields(creators, 7);
  static_cast<Int*>(meta->getMetaField(first + 1))->setDefault(-1);
  meta->getMetaField(first + 1)->_persistent = false;
  auto* memType = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 2));
  memType->_metaObject = igMetaField::getClassMetaStorage();
  memType->_refCounted = false;
  memType->_persistent = false;
  memType->setDefaultObject(igCharMetaField::getClassTypeInstance());
  static_cast<Int*>(meta->getMetaField(first + 3))->setDefault(-1);
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 4))->setDefault(true);
  static_cast<Int*>(meta->getMetaField(first + 5))->setDefault(-1);
  static_cast<Int*>(meta->getMetaField(first + 6))->setDefault(-1);
  static const char* const names[] = {"_memSize",    "_memTypeSize",        "_memType",         "_memTypeIndex",
                                      "_refCounted", "_alignmentTypeIndex", "_memoryPoolHandle"};
  const int offsets[] = {igOffsetOf(&igMemoryDirEntry::_memSize),
                         igOffsetOf(&igMemoryDirEntry::_memTypeSize),
                         igOffsetOf(&igMemoryDirEntry::_memType),
                         igOffsetOf(&igMemoryDirEntry::_memTypeIndex),
                         igOffsetOf(&igMemoryDirEntry::_refCounted),
                         igOffsetOf(&igMemoryDirEntry::_alignmentTypeIndex),
                         igOffsetOf(&igMemoryDirEntry::_memoryPoolHandle)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igMemoryDirEntry, igDirEntry, .fieldSetup = &setupMemoryDirEntryFields,
               .libraryGuard = &igCoreLibraryGuard)

void igMemoryDirEntry::userInitialize(bool fromFile) {
  igDirEntry::userInitialize(fromFile);
  _refType = kMemoryRef;
}

bool igMemoryDirEntry::hasReferences() { return _memType && _memType->isOfType(igRefMetaField::getClassMeta()); }

int igMemoryDirEntry::traverseReferences(ReferenceVisitor visitor, void* userData) {
  if (!hasReferences() || !_ref || !visitor) return 0;
  const int elementSize = _memType->_size;
  if (elementSize <= 0) return 0;
  int result = 0;
  for (int k = 0, n = _memSize / elementSize; k < n; ++k)
    result = visitor(static_cast<char*>(_ref) + 4 * k, _memType, userData);
  return result;
}

void igMemoryDirEntry::dump() {
  igStdOutPrintf("igMemoryDirEntry::dump:\n");
  igStdOutFlush();
  igDirEntry::dump();
}

void igMemoryDirEntry::setMemType(igMetaField* type) {
  _memType = type;
  if (!type) return;
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  if (!types) return;
  for (int i = 0; i < types->getCount(); ++i) {
    igObject* instance = types->get(i);
    if (instance && instance->getMeta() == type->getMeta()) {
      _memTypeIndex = i;
      return;
    }
  }
}

}  // namespace Gap::Core
