/*
 * Creates the texture manager from registry settings and binds it to the default visual context.
 * createFromSettings works in a fixed order: read the settings, create the manager, attach the
 * pager, apply the sizes, initialise, then register the loaders. The manager class is abstract, so
 * creation goes through a proxy set during field setup.
 */
#include "engine/gfx/texture/igTextureManager.h"

#include "engine/core/io/igAssetPagerFifo.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPTextureManager.h"
#include "engine/gfx/texture/igTextureLoader.h"
#include "engine/gfx/texture/igTextureLoaderPng.h"
#include "engine/gfx/texture/igTextureLoaderTga.h"

namespace Gap::Gfx {

namespace {

// Makes createInstance on the abstract class produce an igPSPTextureManager. Without a proxy no
// object would result, and createFromSettings would return null.
void setupTextureManagerClass() { igTextureManager::_Meta->_abstractProxy = &Core::igProxyTo<igPSPTextureManager>; }

// The registry's predefined section "GFX".
constexpr int kGfxRegistrySection = 4;

// Registers a loader of the class for the extension; a class that yields no
// loader (no platform class) registers nothing.
void registerTextureLoader(igTextureManager* manager, Core::igMetaObject* loaderMeta, const char* extension,
                           Core::igMemoryPool* pool) {
  auto* loader = static_cast<Core::igAssetLoader*>(Core::igMetaObject::createInstance(loaderMeta, pool));
  if (!loader) return;
  manager->registerLoader(loader, Core::igPooledString(extension));
  // Drops the creation count, so from here the loader lives only as long as its registration keeps
  // it.
  loader->release();
}

}  // namespace

// Uncounted: the manager does not keep the context alive, and shutdown only clears the pointer
// without releasing it.
IG_FIELDS(igTextureManager) = {
    IG_FIELD(Core::igObjectRefMetaField, _visualContext).uncounted(),
};

IG_DEFINE_META(igTextureManager, Core::igAssetManager, .abstract = true, .fields = &igTextureManager::_fields,
               .fieldSetup = &setupTextureManagerClass, .libraryGuard = &igGfxLibraryGuard)

int igTextureManager::initialize() {
  Core::igAssetManager::initialize();
  _visualContext = igVisualContext::getDefault();
  return 1;
}

int igTextureManager::shutdown() {
  // The context stays set while the base class shuts down and is cleared only afterwards.
  Core::igAssetManager::shutdown();
  _visualContext = nullptr;
  return 1;
}

void igTextureManager::preparePlaceholder(Core::igAsset*) {}

igTextureManager* igTextureManager::createFromSettings(Core::igMemoryPool* pool) {
  Core::igCoreState* core = Core::igCoreState::getInstance();
  Core::igRegistry* registry = core ? core->_registry : nullptr;
  if (!registry) return nullptr;
  bool enabled = false;
  registry->getBoolValue(kGfxRegistrySection, "enableTextureManager", enabled, false, false);
  if (!enabled) return nullptr;
  int logicalNameCount = 5000;
  int assetCount = 1000;
  int unloadPerUpdateCount = 10;
  // Each default appears twice, as the variable's starting value and as the argument for a missing
  // key, so both must be kept equal.
  registry->getIntValue(kGfxRegistrySection, "textureExpectedLogicalNameCount", logicalNameCount, 5000, false);
  registry->getIntValue(kGfxRegistrySection, "textureExpectedAssetCount", assetCount, 1000, false);
  registry->getIntValue(kGfxRegistrySection, "textureUnloadPerUpdateCount", unloadPerUpdateCount, 10, false);

  auto* manager =
      static_cast<igTextureManager*>(Core::igMetaObject::createInstance(igTextureManager::getClassMeta(), pool));
  if (!manager) return nullptr;
  auto* pager = Core::igAssetPagerFifo::instantiateFromPool(pool);
  // A pager that cannot be created does not stop the set-up; the manager is then returned with no
  // pager assigned here.
  if (pager) {
    // The manager's pager field holds the creation count; the pager's back
    // reference is not counted.
    manager->_assetPager = pager;
    pager->_assetManager = manager;
  }
  manager->setLogicalNameBucketCount(logicalNameCount);
  manager->setCapacity(assetCount);
  manager->_unloadPerUpdateCount = unloadPerUpdateCount;
  manager->initialize();
  registerTextureLoader(manager, igTextureLoaderTga::getClassMeta(), "tga", pool);
  registerTextureLoader(manager, igTextureLoaderPng::getClassMeta(), "png", pool);
  // This class yields no object, so the call leaves the manager unchanged.
  registerTextureLoader(manager, igTextureLoaderTxb::getClassMeta(), "txb", pool);
  return manager;
}

}  // namespace Gap::Gfx
