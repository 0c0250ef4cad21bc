#include "engine/core/services/igStringHashBucket.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

namespace {

void setupStringHashBucketFields() {
  igMetaObject* meta = igStringHashBucket::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* keys = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  keys->_metaObject = igStringRefList::getClassMetaStorage();
  keys->_construct = true;
  static const char* const names[] = {"_keyList"};
  const int offsets[] = {igOffsetOf(&igStringHashBucket::_keyList)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kStringHashBucketDependencies[] = {&igStringRefList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igStringHashBucket, igDataList, .fieldSetup = &setupStringHashBucketFields,
               .dependencies = kStringHashBucketDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
