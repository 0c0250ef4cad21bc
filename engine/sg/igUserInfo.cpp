/*
 * Implements property lookup by key in two ways over the same `_propertyList`. The simple kind
 * appends and scans, so it accepts equal keys and finds the earliest. The hashed kind depends on
 * the list staying sorted by compareUserInfoKeys, which both its search and its insertion use;
 * adding or reordering entries by another route would make searches miss. Removal keeps the order
 * of the rest.
 */
#include "engine/sg/igUserInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igProperty.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igPropertyKey* userInfoKeyOf(igObject* property) {
  return property ? static_cast<igProperty*>(property)->_key : nullptr;
}

// Orders a list's property by key against the search property: a property
// without key sorts first.
int compareUserInfoKeys(const void* element, const void* searched, void*) {
  igPropertyKey* mine = userInfoKeyOf(*static_cast<igObject* const*>(element));
  igPropertyKey* theirs = userInfoKeyOf(*static_cast<igObject* const*>(searched));
  // With a key missing, presence decides: mine null and theirs set gives 0 - 1 = -1, and two
  // missing keys compare equal.
  if (!mine || !theirs) return (mine ? 1 : 0) - (theirs ? 1 : 0);
  return mine->compare(theirs);
}

}  // namespace

IG_FIELDS(igUserInfo) = {
    IG_FIELD(igObjectRefMetaField, _propertyList).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igUserInfo, igGroup, .abstract = true, .fields = &igUserInfo::_fields, .libraryGuard = &igSgLibraryGuard)

int igUserInfo::getPropertyCount() const { return _propertyList ? _propertyList->getCount() : 0; }

igProperty* igUserInfo::getProperty(int index) const {
  return index >= 0 && index < getPropertyCount() ? _propertyList->getProperty(index) : nullptr;
}

void igUserInfo::removePropertyAt(int index) {
  if (index >= 0 && index < getPropertyCount()) _propertyList->removeRange(index, 1);
}

IG_DEFINE_META(igSimpleUserInfo, igUserInfo, .libraryGuard = &igSgLibraryGuard)

igProperty* igSimpleUserInfo::findProperty(igPropertyKey* key) {
  for (int i = 0; i < getPropertyCount(); ++i) {
    igProperty* property = _propertyList->getProperty(i);
    if (igPropertyKey::matches(userInfoKeyOf(property), key)) return property;
  }
  return nullptr;
}

int igSimpleUserInfo::removeProperty(igPropertyKey* key) {
  igProperty* property = findProperty(key);
  // A property was found, so `_propertyList` cannot be null here.
  return property ? _propertyList->remove(property) : 1;
}

int igSimpleUserInfo::addProperty(igProperty* property) {
  if (property && _propertyList) _propertyList->append(property);
  return 0;
}

IG_FIELDS(igHashedUserInfo) = {
    IG_FIELD(igObjectRefMetaField, _searchProperty).transient(),
};
IG_DEFINE_META(igHashedUserInfo, igUserInfo, .fields = &igHashedUserInfo::_fields, .libraryGuard = &igSgLibraryGuard)

int igHashedUserInfo::findIndex(igPropertyKey* key) {
  // The count is also 0 for a null list, so the search below has a list to work on.
  if (!key || getPropertyCount() == 0) return -1;
  if (!_searchProperty) _searchProperty = igProperty::instantiateFromPool(getMemoryPool());
  if (!_searchProperty) return -1;
  // The search property holds the key only for the search.
  key->addRef();
  // The plain assignment takes no reference, hence the addRef before it. The field is cleared
  // before the matching release, so the reused search property never keeps a key it does not hold.
  _searchProperty->_key = key;
  igObject* searched = _searchProperty;
  const int index = _propertyList->binarySearch(&searched, &compareUserInfoKeys, nullptr);
  _searchProperty->_key = nullptr;
  key->release();
  return index;
}

igProperty* igHashedUserInfo::findProperty(igPropertyKey* key) {
  const int index = findIndex(key);
  return index >= 0 ? _propertyList->getProperty(index) : nullptr;
}

int igHashedUserInfo::removeProperty(igPropertyKey* key) {
  const int index = findIndex(key);
  if (index < 0) return 1;
  _propertyList->removeRange(index, 1);
  return 0;
}

int igHashedUserInfo::addProperty(igProperty* property) {
  // The duplicate test runs before any reference is taken, so a rejected property is left as it
  // was.
  if (!property || !property->_key || !_propertyList || findIndex(property->_key) >= 0) return 0;
  igObject* element = property;
  const int at = _propertyList->findInsertionIndex(&element, &compareUserInfoKeys, nullptr);
  // The list's reference is taken before the insertion; if insertAt answers nonzero, the release
  // below gives it back.
  _propertyList->retainRange(0, 1, &element);
  if (_propertyList->insertAt(at, 1, &element) == 0) return 1;
  property->release();
  return 0;
}

}  // namespace Gap::Sg
