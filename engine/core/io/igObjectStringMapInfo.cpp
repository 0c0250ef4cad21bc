#include "engine/core/io/igObjectStringMapInfo.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igObjectStringMap.h"

namespace Gap::Core {

namespace {

void setupObjectStringMapInfoFields() {
  igMetaObject* meta = igObjectStringMapInfo::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* map = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  map->_metaObject = igObjectStringMap::getClassMetaStorage();
  map->_construct = true;
  static const char* const names[] = {"_objectStringMap"};
  const int offsets[] = {igOffsetOf(&igObjectStringMapInfo::_objectStringMap)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kObjectStringMapInfoDependencies[] = {&igObjectStringMap::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igObjectStringMapInfo, igInfo, .fieldSetup = &setupObjectStringMapInfoFields,
               .dependencies = kObjectStringMapInfoDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
