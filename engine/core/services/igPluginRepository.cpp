#include "engine/core/services/igPluginRepository.h"

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

void setupPluginRepositoryFields() {
  igMetaObject* meta = igPluginRepository::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igEnumMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  static_cast<igEnumMetaField*>(meta->getMetaField(first + 1))->_getMetaEnumFunction =
      &igPluginRepository::getLocationTypeMetaEnum;
  static const char* const names[] = {"_location", "_locationType"};
  const int offsets[] = {igOffsetOf(&igPluginRepository::_location),
                         igOffsetOf(&igPluginRepository::_locationType)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igPluginRepository, igNamedObject, .fieldSetup = &setupPluginRepositoryFields,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igPluginRepository::getLocationTypeMetaEnum() {
  static igMetaEnum* types = nullptr;
  if (!types) {
    static const char* const names[] = {"ABSOLUTE_BASE", "CORVANE_BASE", "APPLICATION_BASE"};
    static const int values[] = {ABSOLUTE_BASE, CORVANE_BASE, APPLICATION_BASE};
    types = igMetaEnum::create("LOCATION_TYPE", names, values, 3);
  }
  return types;
}

}  // namespace Gap::Core
