#include "engine/core/services/igLocationTable.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

void constructedRef(igMetaObject* meta, int index, igMetaObject* target) {
  auto* field = static_cast<igObjectRefMetaField*>(meta->getMetaField(index));
  field->_metaObject = target;
  field->_construct = true;
}

void setupLocationTableFields() {
  igMetaObject* meta = igLocationTable::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igIntMetaField>,       &igCreateMetaField<igIntMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 6);
  constructedRef(meta, first + 2, igUnsignedIntListNoClean::getClassMetaStorage());
  constructedRef(meta, first + 3, igIntListNoClean::getClassMetaStorage());
  constructedRef(meta, first + 4, igStringTable::getClassMetaStorage());
  constructedRef(meta, first + 5, igStringTable::getClassMetaStorage());
  static const char* const names[] = {"_capacity",  "_hashCapacity", "_locations",
                                      "_hashIndex", "_symbolNames",  "_sourceFileNames"};
  using T = igLocationTable;
  const int offsets[] = {igOffsetOf(&T::_capacity),  igOffsetOf(&T::_hashCapacity), igOffsetOf(&T::_locations),
                         igOffsetOf(&T::_hashIndex), igOffsetOf(&T::_symbolNames),  igOffsetOf(&T::_sourceFileNames)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kLocationTableDependencies[] = {
    &igUnsignedIntListNoClean::registerClass, &igIntListNoClean::registerClass, &igStringTable::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igLocationTable, igObject, .fieldSetup = &setupLocationTableFields,
               .dependencies = kLocationTableDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
