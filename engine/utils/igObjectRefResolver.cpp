/*
 * Looks up an object by symbol name and then reads an object reference out of one of its reflected
 * fields. The caller must set `_loadedSymbols` before resolve. Each failing check returns before
 * `_resolvedObject` is touched, so an earlier result survives.
 */
#include "engine/utils/igObjectRefResolver.h"

#include <cstring>
#include <string>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igObjectRefResolver) = {
    IG_FIELD(igObjectRefMetaField, _loadedSymbols).uncounted().transient(),
    IG_FIELD(igObjectRefMetaField, _resolvedObject).transient(),
};
IG_DEFINE_META(igObjectRefResolver, igNamedObject, .fields = &igObjectRefResolver::_fields)

bool igObjectRefResolver::resolve() { return false; }

IG_FIELDS(igFieldRefResolver) = {
    IG_FIELD(igStringMetaField, _symbol),
    IG_FIELD(igStringMetaField, _key),
};
IG_DEFINE_META(igFieldRefResolver, igObjectRefResolver, .fields = &igFieldRefResolver::_fields)

bool igFieldRefResolver::resolve() {
  const char* symbol = _symbol.getString();
  const char* key = _key.getString();
  if (!symbol || !*symbol || !key || !*key || !_loadedSymbols) return false;
  igObject* object = _loadedSymbols->find(symbol);
  if (!object) return false;
  igMetaObject* meta = object->getMeta();
  if (!meta) return false;
  igMetaField* field = meta->getMetaFieldByName(key);
  if (!field) {
    // A key such as "value" is tried as written first, then as "_value"; a key that already has
    // the underscore is looked up unchanged.
    const std::string second = key[0] == '_' ? std::string(key) : "_" + std::string(key);
    field = meta->getMetaFieldByName(second.c_str());
  }
  if (!field || !field->isOfType(igObjectRefMetaField::getClassMeta())) return false;
  igObject* held;
  std::memcpy(&held, reinterpret_cast<char*>(object) + field->_offset, sizeof held);
  // The new object is counted before the old one is released, so resolving to the same object
  // again cannot destroy it in between.
  addRefIfSet(held);
  releaseIfSet(_resolvedObject);
  _resolvedObject = held;
  return true;
}

}  // namespace Gap::Utils
