#include "engine/sg/igIniShaderManager.h"

#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderInfo.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The search path of the shader ini files, in the pool "Static".
igStringObj* searchPath = nullptr;

void setupIniShaderManagerClass() { igMetaObject::addCoreCallback(&igIniShaderManager::releaseClass); }

// Reads the search path; false when the files are off.
bool readSearchPath(igRegistry* registry, int section) {
  igSmartPointer<igStringObj> value;
  registry->getStringValue(section, igIniShaderManager::kSearchPathKey, value, igIniShaderManager::kNoSearchPath,
                           false);
  if (!value || std::strcmp(value->getText(), igIniShaderManager::kNoSearchPath) == 0) return false;
  igObject::releaseIfSet(searchPath);
  searchPath = igStringObj::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
  if (searchPath) searchPath->set(value->getText());
  return searchPath != nullptr;
}

void loadImplementation(igShaderInfo* info, const char* name) {
  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  if (!factory) return;
  factory->_implementationName.adopt(igInternShared(name));
  info->_factoryList->append(factory);
  factory->reload();
  factory->release();
}

}  // namespace

IG_DEFINE_META(igIniShaderManager, igObject, .fieldSetup = &setupIniShaderManagerClass,
               .initializer = &igIniShaderManager::loadShaderImplementations, .libraryGuard = &igSgLibraryGuard)

void igIniShaderManager::loadShaderImplementations() {
  igShaderInfo::registerClass();
  igCoreState* core = igCoreState::getInstance();
  igRegistry* registry = core ? core->_registry : nullptr;
  if (!registry) return;
  const int section = registry->getSectionHandle(kSection, false);
  if (section < 0 || !readSearchPath(registry, section)) return;
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  if (!info || !info->_factoryList) return;
  igSmartPointer<igStringRefList> names;
  names.adopt(igStringRefList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  if (!names || !registry->getStringListValue(section, kImplementationsKey, names.get(), false)) return;
  for (int i = 0; i < names->getCount(); ++i) {
    const char* name = names->get(i).getString();
    if (name && *name) loadImplementation(info, name);
  }
}

void igIniShaderManager::releaseClass() {
  igObject::releaseIfSet(searchPath);
  searchPath = nullptr;
}

igStringObj* igIniShaderManager::getSearchPath() { return searchPath; }

}  // namespace Gap::Sg
