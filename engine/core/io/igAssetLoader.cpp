#include "engine/core/io/igAssetLoader.h"

#include "engine/core/io/igAssetManager.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

void setupAssetLoaderFields() {
  igMetaObject* meta = igAssetLoader::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 1);
  auto* manager = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  manager->_metaObject = igAssetManager::getClassMetaStorage();
  manager->_refCounted = false;
  manager->_resetMethod = igMetaField::kResetFromDefaultBits;
  static const char* const names[] = {"_assetManager"};
  const int offsets[] = {igOffsetOf(&igAssetLoader::_assetManager)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kAssetLoaderDependencies[] = {&igAssetManager::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igAssetLoader, igObject, .abstract = true, .fieldSetup = &setupAssetLoaderFields,
               .dependencies = kAssetLoaderDependencies, .libraryGuard = &igCoreLibraryGuard)

void igAssetLoader::onRegister() {}

void igAssetLoader::onUnregister() {}

}  // namespace Gap::Core
