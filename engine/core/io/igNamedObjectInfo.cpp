#include "engine/core/io/igNamedObjectInfo.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

void setupNamedObjectInfoFields() {
  igMetaObject* meta = igNamedObjectInfo::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* objects = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  objects->_metaObject = igNamedObjectList::getClassMetaStorage();
  objects->_construct = true;
  static const char* const names[] = {"_objects"};
  const int offsets[] = {igOffsetOf(&igNamedObjectInfo::_objects)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kNamedObjectInfoDependencies[] = {&igNamedObjectList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igNamedObjectInfo, igInfo, .fieldSetup = &setupNamedObjectInfoFields,
               .dependencies = kNamedObjectInfoDependencies, .libraryGuard = &igCoreLibraryGuard)

bool igNamedObjectInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!object || !_objects || _objects->indexOf(object) < 0) return igInfo::exportReference(directory, object);
  // Only named objects are elements of the list.
  const char* name = static_cast<igNamedObject*>(object)->getName();
  return directory && directory->addExternalInfoEntry(this, name ? name : "", object);
}

igObject* igNamedObjectInfo::findReference(const char* key) {
  if (!key) return nullptr;
  if (_objects)
    for (int i = 0; i < _objects->getCount(); ++i) {
      auto* named = static_cast<igNamedObject*>(_objects->get(i));
      if (named && named->getName() && std::strcmp(named->getName(), key) == 0) return named;
    }
  return igInfo::findReference(key);
}

}  // namespace Gap::Core
