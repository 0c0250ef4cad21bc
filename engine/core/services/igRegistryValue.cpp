#include "engine/core/services/igRegistryValue.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

namespace {

void setupRegistryValueFields() {
  igMetaObject* meta = igRegistryValue::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 3);
  static_cast<igIntMetaField*>(meta->getMetaField(first))->setDefault(-1);
  for (int i = 1; i <= 2; ++i) {
    auto* text = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + i));
    text->_metaObject = igStringObj::getClassMetaStorage();
    text->_construct = true;
  }
  static const char* const names[] = {"_section", "_value", "_valueName"};
  const int offsets[] = {igOffsetOf(&igRegistryValue::_section), igOffsetOf(&igRegistryValue::_value),
                         igOffsetOf(&igRegistryValue::_valueName)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kRegistryValueDependencies[] = {&igStringObj::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igRegistryValue, igObject, .fieldSetup = &setupRegistryValueFields,
               .dependencies = kRegistryValueDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
