/*
 * Translates between meta fields and the text names by which a file can refer to them, in both
 * directions. Export builds a field's unique name, tests that it can be resolved, and only then
 * hands it to the directory; lookup strips the prefix and searches either the registered classes
 * or the type instance list. Both searches read process-wide lists, so a name resolves only once
 * its class or type instance has been entered there.
 */
#include "engine/core/object/igMetaFieldInfo.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core {

namespace {

constexpr char kPrefix[] = "__MF_";
// sizeof counts the terminating null, so 6 - 1 leaves the 5 characters to compare and skip.
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;

// The field of a registered class: every class whose name begins the text
// is asked, and the last one that has the field answers.
igMetaField* findClassField(const char* classAndField, const char* fieldName) {
  const igCoreState* state = igCoreState::getInstance();
  __internalObjectList* classes = state ? state->_metaObjects : nullptr;
  if (!classes) return nullptr;
  igMetaField* found = nullptr;
  for (int i = 0; i < classes->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(classes->get(i));
    const char* name = meta ? meta->getName() : nullptr;
    // The text still carries "::" and the field name, so only as many characters as the class name
    // has are compared.
    if (!name || std::strncmp(classAndField, name, std::strlen(name)) != 0) continue;
    if (igMetaField* field = meta->getMetaFieldByName(fieldName)) found = field;
  }
  return found;
}

igObject* findTypeInstance(const char* fieldName) {
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  if (!types) return nullptr;
  for (int i = 0; i < types->getCount(); ++i) {
    auto* type = static_cast<igMetaField*>(types->get(i));
    const char* name = type ? type->getFieldName() : nullptr;
    // The first name match ends the search, even when getTypeInstance answers null, as the base
    // class does.
    if (name && std::strcmp(name, fieldName) == 0) return type->getTypeInstance();
  }
  return nullptr;
}

bool isRegistered(igMetaObject* meta) {
  const igCoreState* state = igCoreState::getInstance();
  __internalObjectList* classes = state ? state->_metaObjects : nullptr;
  if (!classes || !meta) return false;
  for (int i = 0; i < classes->getCount(); ++i)
    if (classes->get(i) == meta) return true;
  return false;
}

}  // namespace

IG_DEFINE_META(igMetaFieldInfo, igInfo, .libraryGuard = &igCoreLibraryGuard)

igObject* igMetaFieldInfo::findReference(const char* key, igDirectory*) {
  if (!key || std::strncmp(key, kPrefix, kPrefixLength) != 0) return nullptr;
  const char* rest = key + kPrefixLength;
  // "__MF_A::b" leaves "A::b" and looks up field "b"; "__MF_b" has no separator and is sought
  // among the type instances.
  if (const char* separator = std::strstr(rest, "::")) return findClassField(rest, separator + 2);
  return findTypeInstance(rest);
}

bool igMetaFieldInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!object || !object->isOfType(igMetaField::getClassMeta())) return false;
  // Held for the call: recording it must not be its last reference.
  object->addRef();
  auto* field = static_cast<igMetaField*>(object);
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  char* name = field->getUniqueName(temporary);
  bool recorded = false;
  if (name) {
    // A positive offset means the name is class-qualified, so a registered parent class is enough
    // and the lookup is skipped.
    const bool foundAgain = field->_offset > 0 ? isRegistered(field->_parentMetaObject) || findReference(name, nullptr)
                                               : findReference(name, nullptr) != nullptr;
    if (foundAgain) recorded = directory && directory->addExternalInfoEntry(this, name, object);
    // A non-null name implies a pool, because getUniqueName answers null without one.
    temporary->free(name);
  }
  object->release();
  return recorded;
}

}  // namespace Gap::Core
