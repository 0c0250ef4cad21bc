#include "engine/core/object/igHandlePool.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

void setupHandlePoolFields() {
  igMetaObject* meta = igHandlePool::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* freeList = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  freeList->_metaObject = igUnsignedShortList::getClassMetaStorage();
  freeList->_construct = true;
  static const char* const names[] = {"_freeList"};
  const int offsets[] = {igOffsetOf(&igHandlePool::_freeList)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kHandlePoolDependencies[] = {&igUnsignedShortList::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igHandlePool, igDataList, .fieldSetup = &setupHandlePoolFields,
               .dependencies = kHandlePoolDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
