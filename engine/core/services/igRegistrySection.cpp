#include "engine/core/services/igRegistrySection.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igRegistryValue.h"

namespace Gap::Core {

namespace {

void setupRegistrySectionFields() {
  igMetaObject* meta = igRegistrySection::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static const char* const names[] = {"_name", "_handle"};
  const int offsets[] = {igOffsetOf(&igRegistrySection::_name), igOffsetOf(&igRegistrySection::_handle)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kRegistrySectionDependencies[] = {&igRegistryValue::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igRegistrySection, igObjectList, .fieldSetup = &setupRegistrySectionFields,
               .dependencies = kRegistrySectionDependencies, .libraryGuard = &igCoreLibraryGuard)

igMetaObject* igRegistrySection::getElementMeta() { return igRegistryValue::_Meta; }

igRegistryValue* igRegistrySection::getValue(int index) const { return static_cast<igRegistryValue*>(get(index)); }

}  // namespace Gap::Core
