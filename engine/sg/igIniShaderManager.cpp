/*
 * Turns registry settings into shader factories while the class registers, and keeps one
 * file-scope folder for the description files. The initializer stores the folder first and only
 * then passes the listed names to registerImplementations, so the search path is already settled
 * when the factories load. registerImplementations then puts each loaded factory into the list of
 * the igShaderInfo it is given. The folder keeps one reference until another replaces it or the
 * core clean-up callback drops it.
 */
#include "engine/sg/igIniShaderManager.h"

#include <strings.h>

#include "engine/core/io/igFolder.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderInfo.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The folder of the shader description files, in the pool "Static".
igFolder* searchFolder = nullptr;

void setupIniShaderManagerClass() { igMetaObject::addCoreCallback(&igIniShaderManager::releaseClass); }

// Takes the new reference before dropping the old one, so passing the folder already held cannot
// free it in between.
void setSearchFolder(igFolder* folder) {
  igObject::addRefIfSet(folder);
  igObject::releaseIfSet(searchFolder);
  searchFolder = folder;
}

}  // namespace

IG_DEFINE_META(igIniShaderManager, igObject, .fieldSetup = &setupIniShaderManagerClass,
               .initializer = &igIniShaderManager::loadShaderImplementations, .libraryGuard = &igSgLibraryGuard)

void igIniShaderManager::loadShaderImplementations() {
  igShaderInfo::registerClass();
  igFolder::registerClass();
  igStringObj::registerClass();
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  igCoreState* core = igCoreState::getInstance();
  igRegistry* registry = core ? core->_registry : nullptr;
  if (!info || !registry) return;
  // A negative handle means there is no such section. Both reads below test for it, so the folder
  // is then dropped and no name is registered.
  const int section = registry->getSectionHandle(kSection, false);
  igSmartPointer<igStringObj> path;
  const bool present = section >= 0 && registry->getStringValue(section, kSearchPathKey, path, "", false);
  if (present && path && strcasecmp(path->getText(), kNoSearchPath) == 0) return;
  if (present && path) {
    igSmartPointer<igFolder> folder;
    folder.adopt(igFolder::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic)));
    if (folder) folder->setFolderName(path->getText());
    // setSearchFolder takes its own reference, so the folder outlives this block's smart pointer.
    // A failed allocation passes null.
    setSearchFolder(folder.get());
  } else {
    setSearchFolder(nullptr);
  }
  igSmartPointer<igStringRefList> names;
  names.adopt(igStringRefList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  if (!names) return;
  if (section >= 0) registry->getStringListValue(section, kImplementationsKey, names.get(), false);
  registerImplementations(info, names.get());
}

void igIniShaderManager::registerImplementations(igShaderInfo* info, igStringRefList* names) {
  if (!info || !info->_factoryList || !names) return;
  for (int i = 0; i < names->getCount(); ++i) {
    const char* name = names->get(i).getString();
    igSmartPointer<igIniShaderFactory> factory;
    factory.adopt(igIniShaderFactory::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic)));
    // Skips the entry before the list is touched, so a failed load leaves an older factory of that
    // name in use.
    if (!factory || !name || !factory->loadImplementation(name)) continue;
    if (igShaderFactory* old = info->findFactory(factory->getName())) {
      // The entries must move before the old factory is removed, since the removal may free it and
      // its cache.
      if (old->_fileCachingMode == igShaderFactory::GLOBAL_CACHE &&
          factory->_fileCachingMode == igShaderFactory::GLOBAL_CACHE &&
          old->isOfType(igIniShaderFactory::getClassMeta()) && factory->_fileCache) {
        factory->_fileCache->clear();
        igObjectStringMap* oldCache = static_cast<igIniShaderFactory*>(old)->_fileCache;
        for (int e = 0; oldCache && e < oldCache->getCount(); ++e)
          factory->_fileCache->add(oldCache->getNameAt(e), oldCache->getObjectAt(e));
      }
      info->_factoryList->remove(old);
    }
    // A replacement goes to the end of the list, not into the old factory's place.
    info->_factoryList->append(factory.get());
  }
}

void igIniShaderManager::releaseClass() { setSearchFolder(nullptr); }

igFolder* igIniShaderManager::getSearchFolder() { return searchFolder; }

}  // namespace Gap::Sg
