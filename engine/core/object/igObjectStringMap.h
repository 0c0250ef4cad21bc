// A map from names to objects kept as two parallel object lists: entry i is
// the key `_names` element i (a named object) and the value `_data`
// element i. Keys are not unique; lookups are linear and the first entry of
// a name wins. Removal moves the last entry into the hole.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igNamedObjectList;
class igObjectList;

class igObjectStringMap : public igObject {
  IG_DECLARE_META(igObjectStringMap)

 public:
  // Appends an entry (both lists retain); an entry of that name may exist.
  void add(const char* name, igObject* object);
  // The first entry whose key equals the name, or -1.
  int indexOf(const char* name);
  // The value of that entry (not retained for the caller), or null.
  igObject* find(const char* name);
  int getCount() const;
  igObject* getObjectAt(int index) const;
  // Null when the key object is missing; "" for a key without a name.
  const char* getNameAt(int index) const;
  // 0 removed, 1 absent.
  int remove(const char* name);
  // The last entry takes the place of entry index; order is not kept.
  void removeAt(int index);
  void clear();
  // Deep copies of the other map's two lists into this map's.
  void copyFrom(igObjectStringMap* other);

  // Reflected fields, in registration order.
  igNamedObjectList* _names;
  igObjectList* _data;
  bool _caseSensitive;
};

static_assert(sizeof(igObjectStringMap) == 20, "header, two lists and a flag");

}  // namespace Gap::Core
