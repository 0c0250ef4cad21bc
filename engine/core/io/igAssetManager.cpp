#include "engine/core/io/igAssetManager.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoaderList.h"
#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringAssetHashTable.h"

namespace Gap::Core {

namespace {

void objectRef(igMetaObject* meta, int index, igMetaObject* target, bool construct) {
  auto* field = static_cast<igObjectRefMetaField*>(meta->getMetaField(index));
  field->_metaObject = target;
  field->_construct = construct;
}

void setupAssetManagerFields() {
  using Ref = igObjectRefMetaField;
  igMetaObject* meta = igAssetManager::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<igIntMetaField>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igUnsignedIntMetaField>,
                                                &igCreateMetaField<Ref>,
                                                &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 15);
  objectRef(meta, first, igStringAssetHashTable::getClassMetaStorage(), true);
  objectRef(meta, first + 1, igStringAssetHashTable::getClassMetaStorage(), true);
  objectRef(meta, first + 2, igAssetPager::getClassMetaStorage(), false);
  objectRef(meta, first + 3, igStringRefList::getClassMetaStorage(), true);
  objectRef(meta, first + 4, igAssetLoaderList::getClassMetaStorage(), true);
  objectRef(meta, first + 5, igAssetRequestList::getClassMetaStorage(), true);
  objectRef(meta, first + 6, igAssetList::getClassMetaStorage(), true);
  objectRef(meta, first + 7, igBoolList::getClassMetaStorage(), true);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 8))->setDefault(1);
  objectRef(meta, first + 9, igAssetRequestPool::getClassMetaStorage(), true);
  objectRef(meta, first + 10, igAssetPool::getClassMetaStorage(), true);
  objectRef(meta, first + 13, igAsset::getClassMetaStorage(), false);
  static const char* const names[] = {"_logicalNameHashTable",
                                      "_filenameHashTable",
                                      "_assetPager",
                                      "_assetLoaderExtensionList",
                                      "_assetLoaderList",
                                      "_assetRequestList",
                                      "_assetUnloadList",
                                      "_assetUnloadPurgeList",
                                      "_unloadPerUpdateCount",
                                      "_assetRequestPool",
                                      "_assetPool",
                                      "_catchallPlaceholderLogicalName",
                                      "_catchallPlaceholderHashValue",
                                      "_defaultCatchallPlaceholder",
                                      "_activated"};
  using M = igAssetManager;
  const int offsets[] = {igOffsetOf(&M::_logicalNameHashTable),
                         igOffsetOf(&M::_filenameHashTable),
                         igOffsetOf(&M::_assetPager),
                         igOffsetOf(&M::_assetLoaderExtensionList),
                         igOffsetOf(&M::_assetLoaderList),
                         igOffsetOf(&M::_assetRequestList),
                         igOffsetOf(&M::_assetUnloadList),
                         igOffsetOf(&M::_assetUnloadPurgeList),
                         igOffsetOf(&M::_unloadPerUpdateCount),
                         igOffsetOf(&M::_assetRequestPool),
                         igOffsetOf(&M::_assetPool),
                         igOffsetOf(&M::_catchallPlaceholderLogicalName),
                         igOffsetOf(&M::_catchallPlaceholderHashValue),
                         igOffsetOf(&M::_defaultCatchallPlaceholder),
                         igOffsetOf(&M::_activated)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kAssetManagerDependencies[] = {&igStringAssetHashTable::registerClass,
                                                     &igAssetPager::registerClass,
                                                     &igStringRefList::registerClass,
                                                     &igAssetLoaderList::registerClass,
                                                     &igAssetRequestList::registerClass,
                                                     &igAssetList::registerClass,
                                                     &igBoolList::registerClass,
                                                     &igAssetRequestPool::registerClass,
                                                     &igAssetPool::registerClass,
                                                     &igAsset::registerClass,
                                                     nullptr};

}  // namespace

IG_DEFINE_META(igAssetManager, igObject, .abstract = true, .fieldSetup = &setupAssetManagerFields,
               .dependencies = kAssetManagerDependencies, .libraryGuard = &igCoreLibraryGuard)

void igAssetManager::userRelease() {
  if (_activated) shutdown();
  igObject::userRelease();
}

}  // namespace Gap::Core
