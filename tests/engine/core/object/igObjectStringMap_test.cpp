/*
 * Tests a map from names to objects that is kept as two parallel lists, key objects in _names and
 * values in _data, where one index addresses both halves of an entry. Lookups scan for the first
 * matching name, and removal fills the hole with the last entry, so indices and order do not
 * survive a removal. The tests build small maps, compare them as "name=value" texts, and check
 * that keys and values gain and lose their counts together.
 */
#include "engine/core/object/igObjectStringMap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Values made by target() keep a creation count outside the map, so a value in one map stands at 2
// and falls to 1 when its entry goes.
class ObjectStringMapTest : public ObjectListTestBase {
 protected:
  // Adds the pairs in the order given, without merging equal names, so entry i is pair i until
  // something is removed.
  igObjectStringMap* mapOf(std::initializer_list<std::pair<const char*, int>> entries) {
    auto* map = make<igObjectStringMap>();
    for (const auto& [name, value] : entries) map->add(name, target(value));
    return map;
  }
  // "name=value" per entry, in entry order.
  static std::vector<std::string> entries(igObjectStringMap* map) {
    // The values are cast without a check, so this suits maps of igRefTestTarget or null values; a
    // null value reads as "-".
    std::vector<std::string> result;
    for (int i = 0; i < map->getCount(); ++i) {
      auto* value = static_cast<igRefTestTarget*>(map->getObjectAt(i));
      const char* name = map->getNameAt(i);
      result.push_back(std::string(name ? name : "<null>") + "=" + (value ? std::to_string(value->_value) : "-"));
    }
    return result;
  }
};

TEST_F(ObjectStringMapTest, ANewMapHasItsListsAndComparesCaseSensitively) {
  auto* map = make<igObjectStringMap>();
  ASSERT_NE(map->_names, nullptr);
  ASSERT_NE(map->_data, nullptr);
  EXPECT_EQ(map->_names->getMeta(), igNamedObjectList::_Meta);
  EXPECT_EQ(map->_data->getMeta(), igObjectList::_Meta);
  EXPECT_TRUE(map->_caseSensitive);
  EXPECT_EQ(map->getCount(), 0);
}

// Covers both settings with equal, differently cased and partly matching names. The bracket and
// brace are 0x5B and 0x7B, apart by the same 0x20 as upper and lower case letters, so folding by
// that bit alone would wrongly match them.
TEST_F(ObjectStringMapTest, KeysCompareByTheCaseSetting) {
  struct Case {
    bool caseSensitive;
    const char* key;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {true, "png", "png", true},   {true, "png", "PNG", false}, {false, "png", "PNG", true},
      {false, "pNg", "PnG", true},  {false, "png", "pn", false}, {false, "png", "pngx", false},
      {false, "[", "{", false},  // only letters fold
      {true, "", "", true},
  };
  for (const Case& c : cases) {
    igObjectStringMap* map = mapOf({{c.key, 1}});
    // Set after the key was added: the setting takes effect at lookup, not when the entry is
    // stored.
    map->_caseSensitive = c.caseSensitive;
    EXPECT_EQ(map->find(c.name) != nullptr, c.found) << c.key << " / " << c.name;
    EXPECT_EQ(map->indexOf(c.name), c.found ? 0 : -1);
  }
}

TEST_F(ObjectStringMapTest, KeysAreNotUniqueAndTheFirstWins) {
  igObjectStringMap* map = mapOf({{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(static_cast<igRefTestTarget*>(map->find("a"))->_value, 1);
  // Returns 0 when an entry was removed. The hole at index 0 is filled by the second "a", which
  // therefore becomes the one that find returns.
  EXPECT_EQ(map->remove("a"), 0);
  EXPECT_EQ(entries(map), (std::vector<std::string>{"a=3", "b=2"})) << "the last entry fills the hole";
  EXPECT_EQ(static_cast<igRefTestTarget*>(map->find("a"))->_value, 3);
}

TEST_F(ObjectStringMapTest, RemovalMovesTheLastEntryAndBalancesEveryCount) {
  struct Case {
    int index;
    std::vector<std::string> left;
  };
  // Removing index 0 or 1 moves "c" into the hole; removing index 2 takes away the last entry
  // itself and moves nothing.
  const Case cases[] = {{0, {"c=3", "b=2"}}, {1, {"a=1", "c=3"}}, {2, {"a=1", "b=2"}}};
  for (const Case& c : cases) {
    igObjectStringMap* map = mapOf({{"a", 1}, {"b", 2}, {"c", 3}});
    std::vector<igObject*> values;
    for (int i = 0; i < 3; ++i) values.push_back(map->getObjectAt(i));
    igObject* removed = values[c.index];
    igObject* removedKey = map->_names->get(c.index);
    // Keeps the key alive after its entry is gone, so that its count can still be read.
    removedKey->addRef();

    map->removeAt(c.index);
    EXPECT_EQ(entries(map), c.left) << c.index;
    // The moved value must stay at 2 like the untouched one: changing its index may neither add
    // nor lose a count.
    for (igObject* value : values) EXPECT_EQ(value->getRefCount(), value == removed ? 1 : 2) << c.index;
    EXPECT_EQ(removedKey->getRefCount(), 1) << "the key is released with its entry";
    removedKey->release();
    EXPECT_EQ(map->_names->getCount(), map->_data->getCount());
  }
}

TEST_F(ObjectStringMapTest, AbsentNamesAndBadIndicesFindNothing) {
  igObjectStringMap* map = mapOf({{"a", 1}});
  EXPECT_EQ(map->find("z"), nullptr);
  EXPECT_EQ(map->indexOf("z"), -1);
  // A result of 1 means that no entry had the name.
  EXPECT_EQ(map->remove("z"), 1);
  EXPECT_EQ(map->getObjectAt(1), nullptr);
  EXPECT_EQ(map->getNameAt(-1), nullptr);
  // An index past the end is ignored and leaves the map unchanged.
  map->removeAt(5);
  EXPECT_EQ(map->getCount(), 1);
}

// Distinguishes three kinds of missing name: an entry added with null reads as empty text and is
// found by either form, a null key object gives a null name, and a key of another class gives
// empty text.
TEST_F(ObjectStringMapTest, AnEntryWithoutNameReadsAsTheEmptyText) {
  igObjectStringMap* map = mapOf({{nullptr, 1}, {"b", 2}});
  EXPECT_STREQ(map->getNameAt(0), "");
  EXPECT_EQ(map->indexOf(""), 0);
  EXPECT_EQ(map->indexOf(nullptr), 0);

  // Writes to the key list directly, to put the entry into states that the calls above do not
  // produce.
  map->_names->set(1, nullptr);
  EXPECT_EQ(map->getNameAt(1), nullptr) << "a missing key object has no text at all";
  map->_names->set(1, target(5));
  EXPECT_STREQ(map->getNameAt(1), "") << "a key that is no named object has no name";
}

// add does not look for an existing name, so the old entry is removed first. That moves "b" to
// index 0, and the new "a" goes to the end.
TEST_F(ObjectStringMapTest, ReplacingAValueIsRemoveThenAdd) {
  igObjectStringMap* map = mapOf({{"a", 1}, {"b", 2}});
  map->remove("a");
  map->add("a", target(9));
  EXPECT_EQ(entries(map), (std::vector<std::string>{"b=2", "a=9"}));
}

TEST_F(ObjectStringMapTest, ClearReleasesKeysAndValues) {
  igObjectStringMap* map = mapOf({{"a", 1}, {"b", 2}});
  igObject* value = map->getObjectAt(0);
  map->clear();
  EXPECT_EQ(map->getCount(), 0);
  EXPECT_EQ(map->_data->getCount(), 0);
  // What remains is the creation count kept outside the map.
  EXPECT_EQ(value->getRefCount(), 1);
}

TEST_F(ObjectStringMapTest, CopyFromCopiesBothListsDeeply) {
  igObjectStringMap* source = mapOf({{"a", 1}, {"b", 2}});
  igObjectStringMap* copy = mapOf({{"old", 5}});
  // The previous entry "old" is replaced, not kept beside the copied ones.
  copy->copyFrom(source);
  EXPECT_EQ(entries(copy), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_NE(copy->getObjectAt(0), source->getObjectAt(0)) << "values are copied, not shared";
  EXPECT_NE(copy->_names->get(0), source->_names->get(0));
  // Still the creation count and the source map's own; a shared value would stand at 3.
  EXPECT_EQ(source->getObjectAt(0)->getRefCount(), 2);
}

TEST_F(ObjectStringMapTest, DestroyingTheMapReleasesEverything) {
  // With false, the test itself gives up the map, which it does below with release.
  auto* map = make<igObjectStringMap>(false);
  igRefTestTarget* value = target(1);
  map->add("a", value);
  map->add("b", igNewTarget(pool_->get(), 2));
  // Returns the creation count of the second value, so the map is its only owner and must destroy
  // it.
  map->getObjectAt(1)->release();
  map->release();
  EXPECT_EQ(value->getRefCount(), 1);
  // TearDown checks that the keys, the lists and the second value are gone.
}

}  // namespace
}  // namespace Gap::Core::testing
