/*
 * Checks how the shader info lives in the "system" directory, how it finds shader factories by
 * name, and how a directory being written refers to a factory through it. Registration puts one
 * info there, releaseClass takes it out, and factories are appended to its _factoryList. That list
 * serves both the search by name and exportReference, which adds an external entry holding the
 * factory's name and the info's name. The infos and factories are shared through the core, so each
 * test begins with startSgCore.
 */
#include "engine/sg/igShaderInfo.h"

#include <gtest/gtest.h>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igResource.h"
#include "engine/sg/igShaderFactory.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// Counts by type and not by name, so an extra info under another name would show up too. The
// directory is released after the walk to give back the reference obtained with it.
int shaderInfoCount() {
  Core::igDirectory* system = Core::igResource::getInstance()->getDirectory("system");
  int count = 0;
  for (int i = 0; i < system->getInfoCount(); ++i)
    if (system->getInfo(i)->isOfType(igShaderInfo::getClassMeta())) ++count;
  system->release();
  return count;
}

TEST(igShaderInfoTest, RegistrationPutsOneEmptyShaderInfoIntoSystem) {
  startSgCore();
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->getName(), "shaderInfo");
  ASSERT_NE(info->_factoryList, nullptr);
  EXPECT_EQ(info->_factoryList->getCount(), 0);
  igRegisterSgClasses();
  EXPECT_EQ(shaderInfoCount(), 1) << "registering again makes no second info";
}

TEST(igShaderInfoTest, TheCleanUpTakesTheInfoOutOfSystem) {
  startSgCore();
  ASSERT_NE(igShaderInfo::getShaderInfo(), nullptr);
  // Other tests expect an info again after their own startSgCore, so the removal must not outlast
  // this test.
  igShaderInfo::releaseClass();
  EXPECT_EQ(igShaderInfo::getShaderInfo(), nullptr);
  EXPECT_EQ(shaderInfoCount(), 0);
}

TEST(igShaderInfoTest, FactoriesAreFoundByName) {
  startSgCore();
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  ASSERT_NE(info, nullptr);
  // The name toon lands at indexes 0 and 2, so a search from the end of the list would return a
  // different object.
  for (const char* name : {"toon", "gloss", "toon"}) {
    igShaderFactory* factory = igShaderFactory::instantiateFromPool(nullptr);
    factory->setName(name);
    info->_factoryList->append(factory);
    // The list holds its own reference, so the factory lives on after this release.
    factory->release();
  }
  EXPECT_EQ(info->findFactory("toon"), info->_factoryList->get(0)) << "the first of that name";
  EXPECT_EQ(info->findFactory("gloss"), info->_factoryList->get(1));
  EXPECT_EQ(info->findFactory("wood"), nullptr);
  EXPECT_EQ(info->findFactory(nullptr), nullptr);
}

TEST(igShaderInfoTest, AWrittenDirectoryReachesTheFactoriesThroughTheInfoUnlessTheyKeepTheirFiles) {
  startSgCore();
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  ASSERT_NE(info, nullptr);
  struct Factory {
    const char* name;
    igShaderFactory::FILE_CACHING_MODE mode;
    bool recorded;
  };
  // A factory is recorded when it has a name and its mode is not PERSISTENT_CACHE. The second row
  // fails on the mode, the last on the null name although its mode would allow it.
  const Factory factories[] = {
      {"toon", igShaderFactory::GLOBAL_CACHE, true},
      {"gloss", igShaderFactory::PERSISTENT_CACHE, false},
      {"wood", igShaderFactory::NO_CACHING, true},
      {nullptr, igShaderFactory::GLOBAL_CACHE, false},
  };
  for (const Factory& f : factories) {
    igShaderFactory* factory = igShaderFactory::instantiateFromPool(nullptr);
    if (f.name) factory->setName(f.name);
    factory->_fileCachingMode = f.mode;
    info->_factoryList->append(factory);
    factory->release();
  }
  Core::igDirectory* directory = Core::igDirectory::instantiateFromPool(nullptr);
  // Index i means the same factory in the table and in the info's list, because the list starts
  // empty and is filled in table order.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Core::igObject* factory = info->_factoryList->get(i);
    EXPECT_EQ(info->exportReference(directory, factory), factories[i].recorded);
    if (factories[i].recorded) { EXPECT_EQ(info->findReference(factories[i].name, nullptr), factory); }
    Core::igExternalInfoEntry* found = nullptr;
    // Entries of earlier factories stay in the directory, so the entry is matched by the object it
    // refers to. When wood is looked up at i = 2, the entry for toon is already there.
    for (int e = 0; e < directory->getEntryCount(); ++e) {
      Core::igDirEntry* entry = directory->getEntry(e);
      if (entry->isOfType(Core::igExternalInfoEntry::getClassMeta()) && directory->getRef(e) == factory)
        found = static_cast<Core::igExternalInfoEntry*>(entry);
    }
    ASSERT_EQ(found != nullptr, factories[i].recorded);
    // The assertion above has already confirmed that a missing entry is expected here.
    if (!found) continue;
    EXPECT_STREQ(found->_key.getString(), factories[i].name);
    EXPECT_STREQ(found->_infoName.getString(), "shaderInfo");
  }
  directory->release();
}

TEST(igShaderFactoryTest, ANewFactoryCachesGloballyWithEmptyAttributeNameLists) {
  startSgCore();
  igShaderFactory* factory = igShaderFactory::instantiateFromPool(nullptr);
  EXPECT_EQ(factory->_fileCachingMode, igShaderFactory::GLOBAL_CACHE);
  ASSERT_NE(factory->_attrNames, nullptr);
  ASSERT_NE(factory->_attrTypes, nullptr);
  // Names and types need a list each; one shared list would mix the two.
  EXPECT_NE(factory->_attrNames, factory->_attrTypes);
  EXPECT_EQ(factory->getInterfaceValue("anything"), nullptr);
  factory->setFileCachingMode(igShaderFactory::NO_CACHING);
  EXPECT_EQ(factory->_fileCachingMode, igShaderFactory::NO_CACHING);
  factory->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
