// Groups that attach key-value properties to their place in the graph. The
// simple kind keeps its properties in insertion order and searches them one
// by one; the hashed kind keeps them sorted by key and halves its searches.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Sg {

class igProperty;
class igPropertyKey;
class igPropertyList;

class igUserInfo : public igGroup {
  IG_DECLARE_META(igUserInfo)

 public:
  // --- Virtual operations after igGroup's ------------------------------------
  // The property whose key matches; null when none (or no key).
  virtual igProperty* findProperty(igPropertyKey* key) = 0;
  // Removes the matching property: 0 when removed, 1 when none.
  virtual int removeProperty(igPropertyKey* key) = 0;
  // Adds the property; what the answer means is the subclass's.
  virtual int addProperty(igProperty* property) = 0;

  int getPropertyCount() const;
  // The property at the index; null outside the list.
  igProperty* getProperty(int index) const;
  // Releases and removes the property at the index (later ones move down);
  // an index outside the list changes nothing.
  void removePropertyAt(int index);

  // Reflected field, after igGroup's.
  igPropertyList* _propertyList;
};

class igSimpleUserInfo : public igUserInfo {
  IG_DECLARE_META(igSimpleUserInfo)

 public:
  // The first property whose key is of the key's kind and equal to it.
  igProperty* findProperty(igPropertyKey* key) override;
  // Removes the first such property.
  int removeProperty(igPropertyKey* key) override;
  // Appends the property (none is ignored); always 0.
  int addProperty(igProperty* property) override;
};

class igHashedUserInfo : public igUserInfo {
  IG_DECLARE_META(igHashedUserInfo)

 public:
  // A halving search of the sorted list with `_searchProperty` carrying the key.
  igProperty* findProperty(igPropertyKey* key) override;
  int removeProperty(igPropertyKey* key) override;
  // Inserts the property at its sorted place unless a property with an
  // equal key is there: 1 when the list grew, 0 when not (also for a
  // property without key).
  int addProperty(igProperty* property) override;

  // Reflected field, after igUserInfo's (not written to files).
  igProperty* _searchProperty;

 private:
  // The index of the property with an equal key, or -1.
  int findIndex(igPropertyKey* key);
};

}  // namespace Gap::Sg
