// Ini shader factories load their implementation and interface files from
// the search folder, declare the interface's attributes and keep what they
// read in the file cache the caching mode names.
#include "engine/sg/igIniShaderFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igFolder.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "tests/engine/sg/igIniShaderTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// File-wide because the report handler is a plain function and can carry no state. A test has to
// clear it before installing the handler.
std::vector<std::string> reported;

int keepReport(int, const char* text) {
  reported.emplace_back(text);
  return 0;
}

// Keeps the list's order, so comparisons with it also test the order of declaration. The cast is
// unchecked: the list may hold named objects only.
std::vector<std::string> namesOf(Core::igNamedObjectList* list) {
  std::vector<std::string> names;
  for (int i = 0; i < list->getCount(); ++i)
    names.emplace_back(static_cast<Core::igNamedObject*>(list->get(i))->getName());
  return names;
}

// Null unless exactly one factory is registered, so a non-null result also proves the count. The
// pointer is borrowed from the shader info's list and must not be released.
igIniShaderFactory* onlyFactory() {
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  if (!info || info->_factoryList->getCount() != 1) return nullptr;
  return static_cast<igIniShaderFactory*>(info->_factoryList->get(0));
}

// Points the manager at another folder through the "Shaders" section.
void setShaderSettings(const char* path, const char* implementations) {
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  // The new settings take effect when loadShaderImplementations runs next; writing them changes
  // nothing in the manager by itself.
  const int section = registry->getSectionHandle(igIniShaderManager::kSection, true);
  registry->setStringValue(section, igIniShaderManager::kSearchPathKey, path);
  registry->setStringValue(section, igIniShaderManager::kImplementationsKey, implementations);
}

TEST(igIniShaderFactoryTest, TheShadersSectionLoadsTheListedImplementations) {
  ShaderFiles files("gloss.ini");
  igIniShaderFactory* factory = onlyFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_STREQ(factory->getName(), "Gloss") << "named after its interface section";
  EXPECT_STREQ(factory->_implementationName.getString(), "gloss.ini");
  EXPECT_STREQ(factory->_interfaceFileName.getString(), "gloss_interface.ini");
  EXPECT_NE(factory->_interface, factory->_implementation) << "the interface has its own file";
  // The interface also lists "untyped", which has no type and is therefore left out. The report
  // checked further down shows it.
  EXPECT_EQ(namesOf(factory->_attrNames), (std::vector<std::string>{"glossiness", "passes"}));
  EXPECT_EQ(namesOf(factory->_attrTypes), (std::vector<std::string>{"float", "int"}));
  EXPECT_STREQ(factory->getInterfaceValue("description"), "base texture with a scrolling gloss");
  // A key the interface section lacks gives null.
  EXPECT_EQ(factory->getInterfaceValue("colour"), nullptr);
  EXPECT_STREQ(factory->getConfigurationFileName(), "gloss.cfg");

  reported.clear();
  Core::igReportHandler previous = Core::igSetReportHandler(&keepReport);
  EXPECT_EQ(factory->loadImplementation("gloss.ini"), 1) << "loading again";
  // The old handler goes back before the expectations, so later reports do not land in this test's
  // list.
  Core::igSetReportHandler(previous);
  EXPECT_EQ(reported, std::vector<std::string>{"attr \"untyped\" has no type. Ignoring."});
  EXPECT_EQ(namesOf(factory->_attrNames), (std::vector<std::string>{"glossiness", "passes"}))
      << "a declared name is declared again in place";
}

TEST(igIniShaderFactoryTest, TheSearchPathNullLoadsNothingAndKeepsTheFolder) {
  // The keyword is taken in either case: "NULL" here, "null" further down.
  ShaderFiles files("gloss.ini", "NULL");
  EXPECT_EQ(igShaderInfo::getShaderInfo()->_factoryList->getCount(), 0);
  EXPECT_EQ(igIniShaderManager::getSearchFolder(), nullptr);

  // A real folder with no implementations listed: the folder gets set and no factory is made. The
  // next step needs that folder to show that it is kept.
  setShaderSettings(files.folder(), "");
  igIniShaderManager::loadShaderImplementations();
  Core::igFolder* folder = igIniShaderManager::getSearchFolder();
  ASSERT_NE(folder, nullptr);
  EXPECT_STREQ(folder->getFolderName(), files.folder());
  setShaderSettings("null", "gloss.ini");
  igIniShaderManager::loadShaderImplementations();
  EXPECT_EQ(igIniShaderManager::getSearchFolder(), folder) << "the folder is kept";
  EXPECT_EQ(igShaderInfo::getShaderInfo()->_factoryList->getCount(), 0) << "the list is not read";

  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  // Clearing removes the path altogether, which differs from the path "null": there the earlier
  // folder stayed, here it has to go.
  registry->clear();
  registry->setStringValue(registry->getSectionHandle(igIniShaderManager::kSection, true),
                           igIniShaderManager::kImplementationsKey, "gloss.ini");
  igIniShaderManager::loadShaderImplementations();
  EXPECT_EQ(igIniShaderManager::getSearchFolder(), nullptr) << "no path: no folder";
  EXPECT_EQ(igShaderInfo::getShaderInfo()->_factoryList->getCount(), 0) << "nothing resolves";
  igIniShaderManager::releaseClass();
}

TEST(igIniShaderFactoryTest, ALaterImplementationOfTheInterfaceReplacesTheEarlierOneAndTakesItsFiles) {
  ShaderFiles files("gloss.ini, missing.ini, gloss_flat.ini");
  igIniShaderFactory* factory = onlyFactory();
  // The missing file stands between the two others, so this also shows that a failed entry does
  // not stop the rest of the list.
  ASSERT_NE(factory, nullptr) << "the missing file made no factory";
  EXPECT_STREQ(factory->_implementationName.getString(), "gloss_flat.ini");
  EXPECT_EQ(factory->_interface, factory->_implementation) << "interface in the implementation's own file";
  EXPECT_EQ(namesOf(factory->_attrNames), std::vector<std::string>{"glossiness"});
  // The second implementation has its interface in its own file and does not need
  // gloss_interface.ini, so finding that name in its cache means it was taken over from the
  // factory it replaced.
  for (const char* file : {"gloss.ini", "gloss_interface.ini"})
    EXPECT_GE(factory->_fileCache->indexOf(file), 0) << file << " came from the first factory's cache";
}

TEST(igIniShaderFactoryTest, CachedRegistryFilesAreReadOnceAndHandedOutAsCopies) {
  ShaderFiles files("");
  struct Case {
    igShaderFactory::FILE_CACHING_MODE mode;
    bool readOnce;
  };
  // The first two modes must serve the second load from the cache; the last has to go back to the
  // disk.
  for (const Case& c : {Case{igShaderFactory::NON_PERSISTENT_CACHE, true}, Case{igShaderFactory::GLOBAL_CACHE, true},
                        Case{igShaderFactory::NO_CACHING, false}}) {
    SCOPED_TRACE(c.mode);
    // Written anew in each round, since the round itself removes it.
    files.write("flat.ini", "[Interface]\nsection = Flat\n[Flat]\nattrs = a\na.type = int\n");
    igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
    factory->_fileCachingMode = c.mode;
    Core::igRegistry* first = factory->loadRegistryFile("flat.ini");
    ASSERT_NE(first, nullptr);
    // With the file gone, a second load can succeed only from the cache.
    files.remove("flat.ini");
    Core::igRegistry* second = factory->loadRegistryFile("flat.ini");
    if (c.readOnce) {
      ASSERT_NE(second, nullptr) << "the second load read the cache";
      EXPECT_NE(first, second);
      // A section handle belongs to its registry, so each copy is asked for its own.
      const int a = first->getSectionHandle("Flat", false);
      const int b = second->getSectionHandle("Flat", false);
      EXPECT_STREQ(igIniShaderFactory::valueText(first, a, "a.type"), "int");
      EXPECT_STREQ(igIniShaderFactory::valueText(second, b, "a.type"), "int");
      EXPECT_EQ(first->getValueCount(a), second->getValueCount(b));
      // Changes the first copy from int to float. A third load must still say int, or the copies
      // would share their values with the cache.
      first->setStringValue(a, "a.type", "float");
      Core::igRegistry* third = factory->loadRegistryFile("flat.ini");
      EXPECT_STREQ(igIniShaderFactory::valueText(third, third->getSectionHandle("Flat", false), "a.type"), "int")
          << "changes to a copy never reach the cache";
      third->release();
    } else {
      EXPECT_EQ(second, nullptr) << "without a cache the file is read again";
      EXPECT_EQ(factory->_fileCache->getCount(), 0);
    }
    first->release();
    // Null in the round without caching, hence the form that accepts it.
    Core::igObject::releaseIfSet(second);
    factory->release();
  }
}

TEST(igIniShaderFactoryTest, PreloadingReadsTheNamedFilesUnlessCachingIsOff) {
  ShaderFiles files("");
  for (auto mode : {igShaderFactory::NON_PERSISTENT_CACHE, igShaderFactory::NO_CACHING}) {
    SCOPED_TRACE(mode);
    igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
    ASSERT_EQ(factory->loadImplementation("gloss.ini"), 1);
    // The mode is written straight into the field and the cache is emptied by hand, so that
    // whatever stands in it afterwards was put there by preloadFiles.
    factory->_fileCachingMode = mode;
    factory->clearFileCache();
    factory->preloadFiles();
    std::vector<std::string> cached;
    for (int i = 0; i < factory->_fileCache->getCount(); ++i) cached.emplace_back(factory->_fileCache->getNameAt(i));
    if (mode == igShaderFactory::NO_CACHING) {
      EXPECT_TRUE(cached.empty());
    } else {
      // The implementation and its interface file are not read again, because the factory already
      // holds them as registries. Only the configuration file they name is left to fetch.
      EXPECT_EQ(cached, std::vector<std::string>{"gloss.cfg"}) << "the registries are loaded already";
    }
    factory->release();
  }
}

TEST(igIniShaderFactoryTest, TextFilesAreReadWholeOrNotAtAll) {
  ShaderFiles files("");
  files.write("empty.txt", "");
  // The explicit length is needed because the text has a zero byte inside: 3 + 1 + 5 characters,
  // the zero, then 5 more make 15. Without it the string would end at the zero and the file would
  // be cut short.
  files.write("words.txt", std::string("two\nlines\0after", 15));
  // A folder under a file's name exists but cannot be read as text, so it must give null like an
  // absent file.
  files.makeFolder("folder.txt");
  struct Case {
    const char* name;
    const char* text;  // null: nothing
  };
  // An empty file gives an object with empty text, while null is kept for files that could not be
  // read. The expected text of words.txt stops at the zero byte, because the comparison does too.
  const Case cases[] = {
      {"empty.txt", ""},
      {"words.txt", "two\nlines"},
      {"folder.txt", nullptr},
      {"absent.txt", nullptr},
  };
  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  // Without caching, each row is read from the disk.
  factory->_fileCachingMode = igShaderFactory::NO_CACHING;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::igStringObj* text = factory->loadTextFile(c.name);
    if (!c.text) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getText(), c.text);
    text->release();
  }
  factory->release();
}

TEST(igIniShaderFactoryTest, ImplementationsWithoutAUsableInterfaceFail) {
  ShaderFiles files("");
  struct Case {
    const char* name;
    const char* text;
    int loaded;
  };
  // Each row gets a little further than the one before until the last one loads. A row without
  // fileName looks for its section in the implementation's own file. An attribute without a type
  // is only skipped: in the last row b is dropped, a is kept and the load still returns 1.
  const Case cases[] = {
      {"no interface section", "[configuration]\nimplementation = x\n", 0},
      {"no section key", "[Interface]\nfileName = other.ini\n", 0},
      {"interface file missing", "[Interface]\nfileName = gone.ini\nsection = S\n", 0},
      {"section absent", "[Interface]\nsection = S\n", 0},
      {"no attrs", "[Interface]\nsection = S\n[S]\nkey = 1\n", 0},
      {"attrs", "[Interface]\nsection = S\n[S]\nattrs = a, b\na.type = int\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.write("case.ini", c.text);
    igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
    // Every row rewrites case.ini under the same name, so a cached text from an earlier row would
    // spoil the result.
    factory->_fileCachingMode = igShaderFactory::NO_CACHING;
    EXPECT_EQ(factory->loadImplementation("case.ini"), c.loaded);
    if (c.loaded) { EXPECT_EQ(namesOf(factory->_attrNames), std::vector<std::string>{"a"}) << "b has no type"; }
    factory->release();
  }
}

TEST(igIniShaderFactoryTest, AttributesAreDeclaredOncePerName) {
  startSgCore();
  igShaderFactory* factory = igShaderFactory::instantiateFromPool(nullptr);
  factory->addAttribute("tint", "vec4");
  factory->addAttribute("gloss", "float");
  // The second "tint" changes the type in place: it stays at index 0 and turns from vec4 to int.
  // Names and types are parallel lists, so a changed order in one would pair them wrongly.
  factory->addAttribute("tint", "int");
  EXPECT_EQ(namesOf(factory->_attrNames), (std::vector<std::string>{"tint", "gloss"}));
  EXPECT_EQ(namesOf(factory->_attrTypes), (std::vector<std::string>{"int", "float"}));
  factory->release();
}

TEST(igIniShaderFactoryTest, TheFileCacheEmptiesUnlessItPersists) {
  startSgCore();
  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  // No interface section is known until an implementation has been loaded.
  EXPECT_EQ(factory->_interfaceSection, -1);
  EXPECT_NE(factory->_cachedObjects, nullptr);
  ASSERT_NE(factory->_fileCache, nullptr);
  // Any object will do as cached content, since only the number of entries is checked.
  Core::igObject* file = igIniShaderFactory::instantiateFromPool(nullptr);
  struct Step {
    const char* name;
    igShaderFactory::FILE_CACHING_MODE mode;
    void (*run)(igIniShaderFactory*);
    int cached;
  };
  // Resolving and trimming empty the cache unless the mode is persistent; even the global mode
  // does not keep it. Turning caching off empties it at once. The last row sets the mode already
  // in force, which does nothing, so the entry stays although caching is off.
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
    factory->_fileCache->clear();
    factory->_fileCache->add("toon.ini", file);
    // Written to the field directly, because setFileCachingMode could empty the cache before the
    // step under test runs.
    factory->_fileCachingMode = step.mode;
    step.run(factory);
    EXPECT_EQ(factory->_fileCache->getCount(), step.cached);
  }
  file->release();
  factory->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
