/*
 * Checks how the plugin helper turns the PLUGINS section of a settings text into a list of
 * repositories, each with a group, a location and a type that says what the location is relative
 * to. The fixture puts the test's registry in the core state, so that text parsed by read() is
 * what readRepositories finds there. The list is then copied into plain Repository values that can
 * be compared whole. Other tests add repositories directly or look up the names of the location
 * types.
 */
#include "engine/core/services/igPluginHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igPSPModuleLoader.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igLibrary.h"
#include "engine/core/services/igLibraryList.h"
#include "engine/core/services/igLibraryLoader.h"
#include "engine/core/services/igPluginRepositoryList.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {
namespace {

// What one repository says, for comparison.
struct Repository {
  std::string group;
  std::string location;
  // The expected tables write the type as a number: 0 for a location taken as it stands, 1 after
  // $(CorvaneRoot), 2 after $(ApplicationRoot).
  int type;
  bool operator==(const Repository&) const = default;
};

// Lets a failed comparison show the three fields; gtest would print the raw bytes of the struct
// instead.
std::ostream& operator<<(std::ostream& out, const Repository& r) {
  return out << "{" << r.group << ", " << r.location << ", " << r.type << "}";
}

class PluginHelperTest : public RegistryTestBase {
 protected:
  void SetUp() override {
    igStartRegistryModel();
    igEnumMetaField::registerClass();
    igPluginHelper::registerClass();
    igPluginRepository::registerClass();
    // Asked for only so that the enumeration exists before the base SetUp: the Core keeps meta
    // enums, and one first made inside a test would look like an object left behind.
    igPluginRepository::getLocationTypeMetaEnum();
    igPSPModuleLoader::registerClass();
    RegistryTestBase::SetUp();
    // The helper reads the core registry: the test's own for the test.
    savedRegistry_ = igCoreState::getInstance()->_registry;
    igCoreState::getInstance()->_registry = registry();
  }
  void TearDown() override {
    // Put back before the base tears down, so that the core state does not go on pointing at the
    // test's registry.
    igCoreState::getInstance()->_registry = savedRegistry_;
    RegistryTestBase::TearDown();
  }

  // The repositories the helper reads from the settings text.
  std::vector<Repository> read(const std::string& text) {
    parse(text);
    auto* helper = make<igPluginHelper>();
    helper->readRepositories();
    return repositoriesOf(helper);
  }
  static std::vector<Repository> repositoriesOf(igPluginHelper* helper) {
    std::vector<Repository> result;
    for (int i = 0; i < helper->_repositoryList->getCount(); ++i) {
      auto* repository = static_cast<igPluginRepository*>(helper->_repositoryList->get(i));
      const char* location = repository->_location.getString();
      result.push_back({repository->getName(), location ? location : "<null>", repository->_locationType});
    }
    return result;
  }

  igRegistry* savedRegistry_ = nullptr;
};

// Expected after the repositories read from the text, and only when the text gave the group
// Corvane no location; an empty "Corvane =" counts as none.
const Repository kDefault{"Corvane", "plugins", igPluginRepository::CORVANE_BASE};

TEST_F(PluginHelperTest, IsMadeWithItsListsAndWithoutALoader) {
  auto* helper = make<igPluginHelper>();
  EXPECT_STREQ(helper->_pluginExtension.getString(), ".so");
  ASSERT_NE(helper->_repositoryList, nullptr);
  ASSERT_NE(helper->_loadedPlugins, nullptr);
  EXPECT_EQ(helper->_loadedPlugins->getCount(), 0);
  EXPECT_EQ(helper->_libraryLoader, nullptr) << "no library loader exists on this console";
  EXPECT_EQ(igLibraryLoader::getClassMeta()->_abstractState, true);
  EXPECT_EQ(igLibrary::getClassMeta()->_abstractState, true);
}

TEST_F(PluginHelperTest, WithoutASectionMakesItAndAddsOnlyTheDefaultRepository) {
  EXPECT_EQ(read(""), std::vector<Repository>{kDefault});
  // With false the section is only looked for, so a handle of 0 or more shows that reading made
  // it.
  EXPECT_GE(registry()->getSectionHandle("PLUGINS", false), 0);
}

// Locations are split at commas, and a leading base prefix is cut off and decides the type:
// "$(CorvaneRoot)/extra, /abs" gives /extra with type 1 and /abs with type 0. A prefix in the
// wrong case or without its closing bracket stays in the location as plain text. Keys that begin
// with loadOrder, in either case of the first letter, make no repository, while myloadOrder and
// loadOrde do.
TEST_F(PluginHelperTest, ReadsEachGroupsLocationsWithTheirBases) {
  struct Case {
    const char* text;
    std::vector<Repository> expected;
  };
  const Case cases[] = {
      {"[PLUGINS]\nCorvane = $(CorvaneRoot)/extra, /abs\n",
       {{"Corvane", "/extra", 1}, {"Corvane", "/abs", 0}}},
      {"[PLUGINS]\nTools = $(ApplicationRoot)bin\n", {{"Tools", "bin", 2}, kDefault}},
      {"[PLUGINS]\nloadOrder = a\nLoadOrderFirst = b\nmyloadOrder = c\nloadOrde = d\n",
       {{"myloadOrder", "c", 0}, {"loadOrde", "d", 0}, kDefault}},
      {"[PLUGINS]\nCorvane =\n", {kDefault}},
      // Only the exact key names the default group; prefixes are compared
      // with case.
      {"[PLUGINS]\ncorvane = x\n", {{"corvane", "x", 0}, kDefault}},
      {"[PLUGINS]\nA = $(corvaneroot)x, $(CorvaneRoot), $(ApplicationRoot\n",
       {{"A", "$(corvaneroot)x", 0}, {"A", "", 1}, {"A", "$(ApplicationRoot", 0}, kDefault}},
      {"[PLUGINS]\nB = one\nCorvane = two\nC = three\n",
       {{"B", "one", 0}, {"Corvane", "two", 0}, {"C", "three", 0}}},
  };
  for (const Case& c : cases) {
    // Parsing adds to what the registry holds, so without this the groups of the earlier case
    // would be read again.
    registry()->clear();
    EXPECT_EQ(read(c.text), c.expected) << c.text;
  }
}

// With a type given, the location is kept unchanged, prefix included. Without one, the prefix is
// cut off and sets the type, so $(ApplicationRoot)/x becomes /x with type 2.
TEST_F(PluginHelperTest, AddsRepositoriesOfAGivenTypeAsWritten) {
  auto* helper = make<igPluginHelper>();
  helper->addRepositoryOfType("G", "$(CorvaneRoot)kept", igPluginRepository::APPLICATION_BASE);
  helper->addRepository("H", "$(ApplicationRoot)/x");
  EXPECT_EQ(repositoriesOf(helper), (std::vector<Repository>{{"G", "$(CorvaneRoot)kept", 2}, {"H", "/x", 2}}));
  auto* repository = static_cast<igPluginRepository*>(helper->_repositoryList->get(0));
  EXPECT_EQ(repository->getRefCount(), 1) << "held by the list only";
  EXPECT_EQ(repository->getMemoryPool(), helper->getMemoryPool());
}

TEST_F(PluginHelperTest, RepositoryTypesAreTheEnumerationLocationType) {
  igMetaEnum* types = igPluginRepository::getLocationTypeMetaEnum();
  EXPECT_STREQ(types->_name.getString(), "LOCATION_TYPE");
  const char* const names[] = {"ABSOLUTE_BASE", "CORVANE_BASE", "APPLICATION_BASE"};
  for (int value = 0; value < 3; ++value) {
    // Starts outside the range 0 to 2, so a lookup that sets nothing cannot pass for
    // ABSOLUTE_BASE.
    int found = -1;
    EXPECT_EQ(types->getValue(names[value], &found), 0);
    EXPECT_EQ(found, value);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
