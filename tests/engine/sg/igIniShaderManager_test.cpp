/*
 * Checks how settings in the registry turn into the shader info's list of factories, and when a
 * factory empties its file cache. The first test starts the core with one implementation, then for
 * each row wipes the manager, the factory list and the registry, writes new settings, loads again
 * and compares the search path and the factory names. The second test puts one factory through a
 * series of steps, each starting from a cache with a single entry. Both work on shared objects, so
 * the resets at the top of each loop keep the rows independent.
 */
#include "engine/sg/igIniShaderManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igShaderInfo.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

struct SettingsCase {
  const char* name;
  bool section;
  const char* pathValue;             // null: no key
  const char* implementationsValue;  // null: no key
  const char* searchPath;            // null: the shader files are off
  // The expected factory names, in the order in which the setting lists them.
  std::vector<std::string> implementations;
};

// Without a usable search path nothing loads, however many implementations are named. The word
// "null" as the path counts as no path at all.
const SettingsCase kSettings[] = {
    {"no section", false, nullptr, nullptr, nullptr, {}},
    {"no search path", true, nullptr, "toon.ini, gloss.ini", nullptr, {}},
    {"search path null", true, "null", "toon.ini", nullptr, {}},
    {"two implementations", true, "shaders/", "toon.ini, gloss.ini", "shaders/", {"toon.ini", "gloss.ini"}},
    {"no implementations", true, "shaders/", nullptr, "shaders/", {}},
};

TEST(igIniShaderManagerTest, TheShadersSectionNamesTheFactoriesOfShaderInfo) {
  startSgCore("[Shaders]\nshaderFilePath = start/\nimplementations = first.ini\n");
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  ASSERT_NE(info, nullptr) << "the manager registers the shader info first";
  ASSERT_EQ(info->_factoryList->getCount(), 1) << "registration loaded the settings";
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  for (const SettingsCase& c : kSettings) {
    SCOPED_TRACE(c.name);
    // The class still holds the search path of the row before, so it is released along with
    // clearing the list and the registry. Otherwise a row that expects nothing could see old
    // settings.
    igIniShaderManager::releaseClass();
    info->_factoryList->clear();
    registry->clear();
    if (c.section) {
      const int section = registry->getSectionHandle(igIniShaderManager::kSection, true);
      // A null value leaves the key out altogether, which tests a missing key rather than an empty
      // one.
      if (c.pathValue) registry->setStringValue(section, igIniShaderManager::kSearchPathKey, c.pathValue);
      if (c.implementationsValue)
        registry->setStringValue(section, igIniShaderManager::kImplementationsKey, c.implementationsValue);
    }
    igIniShaderManager::loadShaderImplementations();
    Core::igStringObj* path = igIniShaderManager::getSearchPath();
    if (c.searchPath) {
      ASSERT_NE(path, nullptr);
      EXPECT_STREQ(path->getText(), c.searchPath);
    } else {
      EXPECT_EQ(path, nullptr);
    }
    std::vector<std::string> loaded;
    for (int i = 0; i < info->_factoryList->getCount(); ++i) {
      auto* factory = static_cast<igIniShaderFactory*>(info->_factoryList->get(i));
      // The cast is unchecked, so the class is asserted before the name is read.
      ASSERT_EQ(factory->getMeta(), igIniShaderFactory::getClassMeta());
      loaded.push_back(factory->_implementationName.getString());
    }
    EXPECT_EQ(loaded, c.implementations);
  }
  igIniShaderManager::releaseClass();
  EXPECT_EQ(igIniShaderManager::getSearchPath(), nullptr);
}

TEST(igIniShaderFactoryTest, TheFileCacheEmptiesUnlessItPersists) {
  startSgCore();
  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  EXPECT_EQ(factory->_interfaceSection, -1);
  EXPECT_NE(factory->_cachedObjects, nullptr);
  ASSERT_NE(factory->_fileCache, nullptr);
  Core::igObject* file = igIniShaderFactory::instantiateFromPool(nullptr);
  // run is a plain function pointer, so the steps capture nothing and get the factory as an
  // argument.
  struct Step {
    const char* name;
    igShaderFactory::FILE_CACHING_MODE mode;
    void (*run)(igIniShaderFactory*);
    int cached;
  };
  // Only the persistent mode keeps its entry through resolving and trimming. Turning caching off
  // empties the cache, but setting the mode it already has changes nothing, so that entry stays.
  const Step steps[] = {
      {"resolve, persistent", igShaderFactory::PERSISTENT_CACHE, [](igIniShaderFactory* f) { f->userResolve(); }, 1},
      {"trim, persistent", igShaderFactory::PERSISTENT_CACHE, [](igIniShaderFactory* f) { f->trimMemory(); }, 1},
      {"resolve, global", igShaderFactory::GLOBAL_CACHE, [](igIniShaderFactory* f) { f->userResolve(); }, 0},
      {"trim, non-persistent", igShaderFactory::NON_PERSISTENT_CACHE, [](igIniShaderFactory* f) { f->trimMemory(); },
       0},
      {"caching turned off", igShaderFactory::PERSISTENT_CACHE,
       [](igIniShaderFactory* f) { f->setFileCachingMode(igShaderFactory::NO_CACHING); }, 0},
      {"the same mode again", igShaderFactory::NO_CACHING,
       [](igIniShaderFactory* f) { f->setFileCachingMode(igShaderFactory::NO_CACHING); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Some steps leave their entry behind, so the cache is refilled from empty and the expected
    // count is simply 1 for kept and 0 for dropped.
    factory->_fileCache->clear();
    factory->_fileCache->add("toon.ini", file);
    // Written straight to the field, because setFileCachingMode can itself empty the cache and
    // would spoil the step before it runs.
    factory->_fileCachingMode = step.mode;
    step.run(factory);
    EXPECT_EQ(factory->_fileCache->getCount(), step.cached);
  }
  file->release();
  factory->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
