/*
 * Implements properties as pairs of a key object and a value object, with string versions of both.
 * Keys are matched by content, not by address: matches asks for the same kind first and only then
 * compares. String keys and values both take their text from the shared string pool.
 */
#include "engine/sg/igProperty.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_META(igPropertyKey, igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

bool igPropertyKey::matches(igPropertyKey* a, igPropertyKey* b) {
  // A null on either side ends the test, so two null keys do not match.
  return a && b && a->isSameKind(b) && a->compare(b) == 0;
}

IG_FIELDS(igStringKey) = {
    IG_FIELD(igStringMetaField, _value),
};
IG_DEFINE_META(igStringKey, igPropertyKey, .fields = &igStringKey::_fields, .libraryGuard = &igSgLibraryGuard)

bool igStringKey::isSameKind(igPropertyKey* other) { return other && other->getMeta() == getMeta(); }

int igStringKey::compare(igPropertyKey* other) {
  const char* mine = getValue();
  const char* theirs = nullptr;
  if (other && other->isOfType(igStringKey::_Meta)) theirs = static_cast<igStringKey*>(other)->getValue();
  // strcmp cannot take a null, so missing text is ordered here, below any text; a key of another
  // type counts as missing too. Text against null gives 1 - 0 = 1, and null against null gives 0 -
  // 0 = 0, so two string keys without text match.
  if (!mine || !theirs) return (mine ? 1 : 0) - (theirs ? 1 : 0);
  return std::strcmp(mine, theirs);
}

void igStringKey::setValue(const char* text) { _value.adopt(igInternShared(text)); }

IG_DEFINE_META(igPropertyValue, igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igStringValue) = {
    IG_FIELD(igStringMetaField, _value),
};
IG_DEFINE_META(igStringValue, igPropertyValue, .fields = &igStringValue::_fields, .libraryGuard = &igSgLibraryGuard)

void igStringValue::setValue(const char* text) { _value.adopt(igInternShared(text)); }

IG_FIELDS(igProperty) = {
    IG_FIELD(igObjectRefMetaField, _key),
    IG_FIELD(igObjectRefMetaField, _value),
};
IG_DEFINE_META(igProperty, igObject, .fields = &igProperty::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igPropertyList, igObjectList, igProperty)

}  // namespace Gap::Sg
