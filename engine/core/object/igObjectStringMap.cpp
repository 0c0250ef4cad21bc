#include "engine/core/object/igObjectStringMap.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNamedObjectList.h"

namespace Gap::Core {

namespace {

// Byte comparison, with ASCII letters folded to one case when asked.
bool sameKey(const char* a, const char* b, bool caseSensitive) {
  if (caseSensitive) return std::strcmp(a, b) == 0;
  for (;; ++a, ++b) {
    char x = *a;
    char y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

// Entry i of the list takes the place of entry `index`; the last slot is
// emptied and dropped. Counts balance also when index is the last entry.
void moveLastInto(igObjectList* list, int index) {
  const int last = list->getCount() - 1;
  list->set(index, list->get(last));
  list->set(last, nullptr);
  list->removeLast();
}

// The lists of a map read from a file need not hold what the map expects
// (missing, or of different lengths): entries are looked at only where
// both exist.
bool isIndexOf(const igObjectList* list, int index) { return list && index >= 0 && index < list->getCount(); }

}  // namespace

IG_FIELDS(igObjectStringMap) = {
    IG_FIELD(igObjectRefMetaField, _names).constructed(),
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
    IG_FIELD(igBoolMetaField, _caseSensitive).value(true),
};

IG_DEFINE_META(igObjectStringMap, igObject, .fields = &igObjectStringMap::_fields, .libraryGuard = &igCoreLibraryGuard)

void igObjectStringMap::add(const char* name, igObject* object) {
  if (!_names || !_data) return;
  auto* key = igNamedObject::instantiateFromPool(getMemoryPool());
  if (!key) return;
  key->setName(name);
  _names->append(key);
  _data->append(object);
  key->release();
}

int igObjectStringMap::indexOf(const char* name) {
  if (!name) name = "";
  const int count = getCount();
  for (int i = 0; i < count; ++i) {
    const char* key = getNameAt(i);
    if (sameKey(key ? key : "", name, _caseSensitive)) return i;
  }
  return -1;
}

igObject* igObjectStringMap::find(const char* name) {
  const int index = indexOf(name);
  return index >= 0 ? getObjectAt(index) : nullptr;
}

int igObjectStringMap::getCount() const { return _names ? _names->getCount() : 0; }

igObject* igObjectStringMap::getObjectAt(int index) const {
  return isIndexOf(_data, index) ? _data->get(index) : nullptr;
}

const char* igObjectStringMap::getNameAt(int index) const {
  igObject* key = isIndexOf(_names, index) ? _names->get(index) : nullptr;
  if (!key) return nullptr;
  // A key of another class (from a file) has no name.
  const char* text = key->isOfType(igNamedObject::_Meta) ? static_cast<igNamedObject*>(key)->getName() : nullptr;
  return text ? text : "";
}

int igObjectStringMap::remove(const char* name) {
  const int index = indexOf(name);
  if (index < 0) return 1;
  removeAt(index);
  return 0;
}

void igObjectStringMap::removeAt(int index) {
  if (!isIndexOf(_names, index) || !isIndexOf(_data, index)) return;
  moveLastInto(_data, index);
  moveLastInto(_names, index);
}

void igObjectStringMap::clear() {
  if (_names) _names->clear();
  if (_data) _data->clear();
}

void igObjectStringMap::copyFrom(igObjectStringMap* other) {
  if (!other || other == this || !_names || !_data || !other->_names || !other->_data) return;
  _names->copy(other->_names, 1);
  _data->copy(other->_data, 1);
}

}  // namespace Gap::Core
