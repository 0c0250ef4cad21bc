/*
 * Turns an object that an info holds into a text key, and such a key back into the object. Both
 * directions work from the class's reflected fields, so a subclass gets them for the reference
 * fields it registers. Exporting hands the key to the directory being written, while finding needs
 * only the key and the info's own name and fields.
 */
#include "engine/core/io/igInfo.h"

#include <cstdio>
#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

constexpr char kThisPrefix[] = "__this_";
// sizeof counts the closing zero, so this is 8 - 1 = 7 characters.
constexpr std::size_t kThisPrefixLength = sizeof kThisPrefix - 1;
// Keys are formatted into a buffer of this size, which limits info names to
// 1,016 characters.
constexpr std::size_t kKeySize = 1024;

const char* nameOrEmpty(const igInfo* info) {
  const char* name = info->getName();
  return name ? name : "";
}

igObject* firstPointerOf(igObject* holder, igMetaField* field) {
  igObject* pointer;
  std::memcpy(&pointer, field->getFieldAddress(holder), sizeof pointer);
  return pointer;
}

}  // namespace

IG_FIELDS(igInfo) = {
    IG_FIELD(igObjectRefMetaField, _directory).uncounted().transient(),
    IG_FIELD(igBoolMetaField, _resolveState).value(true),
};

IG_DEFINE_META(igInfo, igNamedObject, .fields = &igInfo::_fields, .libraryGuard = &igCoreLibraryGuard)

bool igInfo::exportReference(igDirectory* directory, igObject* object) {
  char key[kKeySize];
  if (object == this) {
    std::snprintf(key, sizeof key, "%s%s", kThisPrefix, nameOrEmpty(this));
    return directory && directory->addExternalInfoEntry(this, key, object);
  }
  igMetaObject* meta = getMeta();
  igMetaObject* refType = igRefMetaField::getClassMeta();
  for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    // The first match in field order gives the key, so an object held by two fields is recorded
    // once, under the earlier one.
    if (!field->isOfType(refType) || firstPointerOf(this, field) != object) continue;
    std::snprintf(key, sizeof key, "%s", field->getFieldName() ? field->getFieldName() : "");
    return directory && directory->addExternalInfoEntry(this, key, object);
  }
  return false;
}

igObject* igInfo::findReference(const char* key, igDirectory*) {
  if (!key) return nullptr;
  const char* fieldName = key;
  if (std::strncmp(key, kThisPrefix, kThisPrefixLength) == 0) {
    // When the rest is not this info's name it is still tried as a field name: "__this__directory"
    // leads to `_directory`.
    fieldName = key + kThisPrefixLength;
    if (std::strcmp(fieldName, nameOrEmpty(this)) == 0) return this;
  }
  // Only object references answer: any other field's bits are no object.
  igMetaField* field = getMeta()->getMetaFieldByName(fieldName);
  if (!field || !field->isOfType(igObjectRefMetaField::getClassMeta())) return nullptr;
  return firstPointerOf(this, field);
}

void igInfo::userInfoOperation() {}

}  // namespace Gap::Core
