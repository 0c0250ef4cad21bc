#include "engine/core/object/igNamedObject.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

void setupNamedObjectFields() {
  igMetaObject* meta = igNamedObject::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igStringMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static const char* const names[] = {"_name"};
  const int offsets[] = {igOffsetOf(&igNamedObject::_name)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igNamedObject, igObject, .fieldSetup = &setupNamedObjectFields, .libraryGuard = &igCoreLibraryGuard)

void igNamedObject::setName(const char* text) {
  // Interned before the old name is let go, so renaming to the same text
  // never frees it.
  igStringRefPool* pool = igGetSharedStringTable();
  _name.adopt(text && pool ? pool->intern(text) : nullptr);
}

}  // namespace Gap::Core
