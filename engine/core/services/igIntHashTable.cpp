#include "engine/core/services/igIntHashTable.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupIntHashTableFields() {
  igMetaObject* meta = igIntHashTable::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  static const char* const names[] = {"_hashItemCount"};
  const int offsets[] = {igOffsetOf(&igIntHashTable::_hashItemCount)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igIntHashTable, igIntHashBucketList, .fieldSetup = &setupIntHashTableFields,
               .libraryGuard = &igCoreLibraryGuard)

void igIntHashTable::userReset(bool fresh) {
  igIntHashBucketList::userReset(fresh);
  _reserved = 0;
}

}  // namespace Gap::Core
