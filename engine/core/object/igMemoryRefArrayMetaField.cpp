#include "engine/core/object/igMemoryRefArrayMetaField.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupMemoryRefArrayFields() {
  igMetaObject* meta = igMemoryRefArrayMetaField::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static_cast<igIntMetaField*>(meta->getMetaField(first))->setDefault(1);
  static const char* const names[] = {"_num"};
  const int offsets[] = {igOffsetOf(&igMemoryRefArrayMetaField::_num)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igMemoryRefArrayMetaField, igMemoryRefMetaField, .fieldSetup = &setupMemoryRefArrayFields,
               .initializer = &igMemoryRefArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igMemoryRefArrayMetaField* igMemoryRefArrayMetaField::_typeInstance = nullptr;

igMetaField* igMemoryRefArrayMetaField::getTypeInstance() { return _typeInstance; }

igMemoryRefArrayMetaField* igMemoryRefArrayMetaField::getClassTypeInstance() {
  if (!_typeInstance) registerClass();
  return _typeInstance;
}

void igMemoryRefArrayMetaField::createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

unsigned short igMemoryRefArrayMetaField::getSize() { return referenceRowSize(_num); }

void igMemoryRefArrayMetaField::traverseReferences(void* object, igObject::FieldCallback callback, void* userData) {
  for (int i = 0, n = getSize() / 4; i < n; ++i) traverseBlock(getBlock(object, i), callback, userData);
}

int igMemoryRefArrayMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, getSize() / 4);
}

int igMemoryRefArrayMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  return readBlocks(memory, buffer, directory, swap, getSize() / 4);
}

}  // namespace Gap::Core
