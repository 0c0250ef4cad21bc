/*
 * Records and looks up objects by name through one list. Export and lookup both try the list first
 * and fall back to igInfo, so objects outside the list keep the base behaviour.
 */
#include "engine/core/io/igNamedObjectInfo.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObjectList.h"

namespace Gap::Core {

IG_FIELDS(igNamedObjectInfo) = {
    IG_FIELD(igObjectRefMetaField, _objects).constructed(),
};

IG_DEFINE_META(igNamedObjectInfo, igInfo, .fields = &igNamedObjectInfo::_fields, .libraryGuard = &igCoreLibraryGuard)

bool igNamedObjectInfo::exportReference(igDirectory* directory, igObject* object) {
  // A null object, a missing list and an object outside the list all take the base path, so the
  // cast below sees list elements only.
  if (!object || !_objects || _objects->indexOf(object) < 0) return igInfo::exportReference(directory, object);
  // Only named objects are elements of the list.
  const char* name = static_cast<igNamedObject*>(object)->getName();
  return directory && directory->addExternalInfoEntry(this, name ? name : "", object);
}

igObject* igNamedObjectInfo::findReference(const char* key, igDirectory* directory) {
  // Null elements and unnamed ones are skipped, and with duplicate names the lowest index wins.
  if (!key) return nullptr;
  if (_objects)
    for (int i = 0; i < _objects->getCount(); ++i) {
      auto* named = static_cast<igNamedObject*>(_objects->get(i));
      if (named && named->getName() && std::strcmp(named->getName(), key) == 0) return named;
    }
  return igInfo::findReference(key, directory);
}

}  // namespace Gap::Core
