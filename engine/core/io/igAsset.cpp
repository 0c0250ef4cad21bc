#include "engine/core/io/igAsset.h"

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

namespace {

void setupAssetFields() {
  igMetaObject* meta = igAsset::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igStringMetaField>,    &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igStringMetaField>,    &igCreateMetaField<igUnsignedIntMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igIntMetaField>,
      &igCreateMetaField<igIntMetaField>,       &igCreateMetaField<igUnsignedIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 8);
  auto* usage = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  usage->_metaObject = igStringRefList::getClassMetaStorage();
  usage->_construct = true;
  auto* pool = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 4));
  pool->_metaObject = igMemoryPool::getClassMetaStorage();
  pool->_resetMethod = igMetaField::kResetFromDefaultBits;
  static const char* const names[] = {"_filename",
                                      "_logicalNameUsageList",
                                      "_placeholderLogicalName",
                                      "_placeholderHashValue",
                                      "_assetMemoryPool",
                                      "_assetSize",
                                      "_lastAccessTimestamp",
                                      "_accessCount"};
  using A = igAsset;
  const int offsets[] = {igOffsetOf(&A::_filename),
                         igOffsetOf(&A::_logicalNameUsageList),
                         igOffsetOf(&A::_placeholderLogicalName),
                         igOffsetOf(&A::_placeholderHashValue),
                         igOffsetOf(&A::_assetMemoryPool),
                         igOffsetOf(&A::_assetSize),
                         igOffsetOf(&A::_lastAccessTimestamp),
                         igOffsetOf(&A::_accessCount)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kAssetDependencies[] = {&igStringRefList::registerClass, &igMemoryPool::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igAsset, igObject, .fieldSetup = &setupAssetFields, .dependencies = kAssetDependencies,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
