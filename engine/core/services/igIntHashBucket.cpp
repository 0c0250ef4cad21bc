#include "engine/core/services/igIntHashBucket.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

void setupIntHashBucketFields() {
  igMetaObject* meta = igIntHashBucket::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* keys = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  keys->_metaObject = igIntList::getClassMetaStorage();
  keys->_construct = true;
  static const char* const names[] = {"_keyList"};
  const int offsets[] = {igOffsetOf(&igIntHashBucket::_keyList)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kIntHashBucketDependencies[] = {&igIntList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igIntHashBucket, igDataList, .fieldSetup = &setupIntHashBucketFields,
               .dependencies = kIntHashBucketDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
