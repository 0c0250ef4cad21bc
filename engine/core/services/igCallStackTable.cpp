#include "engine/core/services/igCallStackTable.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

void setupCallStackTableFields() {
  igMetaObject* meta = igCallStackTable::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>, &igCreateMetaField<igIntMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  auto* stacks = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 2));
  stacks->_metaObject = igUnsignedIntListNoClean::getClassMetaStorage();
  stacks->_construct = true;
  auto* hashIndex = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 3));
  hashIndex->_metaObject = igIntListNoClean::getClassMetaStorage();
  static const char* const names[] = {"_capacity", "_hashCapacity", "_callStacks", "_hashIndex"};
  using T = igCallStackTable;
  const int offsets[] = {igOffsetOf(&T::_capacity), igOffsetOf(&T::_hashCapacity), igOffsetOf(&T::_callStacks),
                         igOffsetOf(&T::_hashIndex)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kCallStackTableDependencies[] = {&igUnsignedIntListNoClean::registerClass,
                                                       &igIntListNoClean::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igCallStackTable, igObject, .fieldSetup = &setupCallStackTableFields,
               .dependencies = kCallStackTableDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
