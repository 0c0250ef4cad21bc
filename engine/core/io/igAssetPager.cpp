#include "engine/core/io/igAssetPager.h"

#include "engine/core/io/igAssetManager.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

void setupAssetPagerFields() {
  igMetaObject* meta = igAssetPager::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* manager = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  manager->_metaObject = igAssetManager::getClassMetaStorage();
  manager->_refCounted = false;
  static const char* const names[] = {"_assetManager"};
  const int offsets[] = {igOffsetOf(&igAssetPager::_assetManager)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kAssetPagerDependencies[] = {&igAssetManager::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igAssetPager, igObject, .abstract = true, .fieldSetup = &setupAssetPagerFields,
               .dependencies = kAssetPagerDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
