#include "engine/core/object/igRawRefArrayMetaField.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupRawRefArrayFields() {
  igMetaObject* meta = igRawRefArrayMetaField::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static_cast<igIntMetaField*>(meta->getMetaField(first))->setDefault(1);
  static const char* const names[] = {"_num"};
  const int offsets[] = {igOffsetOf(&igRawRefArrayMetaField::_num)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igRawRefArrayMetaField, igRawRefMetaField, .fieldSetup = &setupRawRefArrayFields,
               .initializer = &igRawRefArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igRawRefArrayMetaField* igRawRefArrayMetaField::_typeInstance = nullptr;

igMetaField* igRawRefArrayMetaField::getTypeInstance() { return _typeInstance; }

unsigned short igRawRefArrayMetaField::getSize() { return referenceRowSize(_num); }

int igRawRefArrayMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, getSize() / 4);
}

int igRawRefArrayMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  return readReferences(memory, buffer, directory, swap, getSize() / 4, -1);
}

igRawRefArrayMetaField* igRawRefArrayMetaField::getClassTypeInstance() {
  if (!_typeInstance) registerClass();
  return _typeInstance;
}

void igRawRefArrayMetaField::createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

}  // namespace Gap::Core
