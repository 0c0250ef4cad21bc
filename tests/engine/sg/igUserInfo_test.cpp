// User-info nodes: the simple kind keeps properties in insertion order, the
// hashed kind sorted by key without duplicates.
#include "engine/sg/igUserInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sg/igProperty.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// The caller owns the returned key and must release it or hand it on.
igStringKey* newKey(const char* text) {
  auto* key = createByName<igStringKey>("igStringKey");
  key->setValue(text);
  return key;
}

// A property whose key is the text; its value is the text with a '#' and
// the number, so equal keys stay told apart.
igProperty* newProperty(const char* text, int number) {
  auto* property = createByName<igProperty>("igProperty");
  // The creating reference passes to the property's field, so the key is not released here. The
  // value below is handed over in the same way.
  property->_key = newKey(text);
  auto* value = createByName<igStringValue>("igStringValue");
  value->setValue((std::string(text) + "#" + std::to_string(number)).c_str());
  property->_value = value;
  return property;
}

// Lists the value texts in stored order, so one comparison checks contents, order and count. It
// expects each value to be an igStringValue, as newProperty makes them.
std::vector<std::string> valuesOf(igUserInfo* info) {
  std::vector<std::string> values;
  for (int i = 0; i < info->getPropertyCount(); ++i)
    values.push_back(static_cast<igStringValue*>(info->_propertyList->getProperty(i)->_value)->getValue());
  return values;
}

// Searches with a freshly made key, so a hit shows that keys are compared by their text and not by
// address. A miss gives "(none)", which cannot be mistaken for a value because those contain a
// '#'.
std::string found(igUserInfo* info, const char* text) {
  igStringKey* key = newKey(text);
  igProperty* property = info->findProperty(key);
  key->release();
  return property ? static_cast<igStringValue*>(property->_value)->getValue() : "(none)";
}

// Passes on the result of removeProperty: 0 when a property was removed, 1 when no key matched.
int removed(igUserInfo* info, const char* text) {
  igStringKey* key = newKey(text);
  const int result = info->removeProperty(key);
  key->release();
  return result;
}

TEST(igUserInfoTest, TheAbstractBaseYieldsNothingAndNewInfosHoldAnEmptyPropertyList) {
  startSgCore();
  EXPECT_EQ(createByName("igUserInfo"), nullptr);
  for (const char* name : {"igSimpleUserInfo", "igHashedUserInfo"}) {
    SCOPED_TRACE(name);
    auto* info = createByName<igUserInfo>(name);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->_propertyList, nullptr);
    // Compares the meta object itself, so a list of a derived class would not do.
    EXPECT_EQ(info->_propertyList->getMeta(), igPropertyList::_Meta);
    EXPECT_EQ(info->getPropertyCount(), 0);
    EXPECT_EQ(found(info, "a"), "(none)");
    EXPECT_EQ(removed(info, "a"), 1);
    EXPECT_EQ(info->findProperty(nullptr), nullptr);
    info->release();
  }
}

TEST(igUserInfoTest, PropertiesAreAddedFoundAndRemovedByKey) {
  startSgCore();
  // The position in this array becomes the number in the value, so the two "c" entries turn into
  // c#1 and c#3 and stay distinguishable.
  const char* kAdded[] = {"m", "c", "x", "c"};
  const struct {
    const char* info;
    // The two kinds report differently. The simple one returns 0 for each of these additions
    // although the list grows; the hashed one returns 1 for growth and 0 for the refused
    // duplicate.
    std::vector<int> addResults;
    std::vector<std::string> afterAdding;
    std::vector<std::string> afterRemovingC;
  } kCases[] = {
      {"igSimpleUserInfo", {0, 0, 0, 0}, {"m#0", "c#1", "x#2", "c#3"}, {"m#0", "x#2", "c#3"}},
      // An equal key is refused and reported as no growth.
      {"igHashedUserInfo", {1, 1, 1, 0}, {"c#1", "m#0", "x#2"}, {"m#0", "x#2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.info);
    auto* info = createByName<igUserInfo>(c.info);
    for (int i = 0; i < 4; ++i) {
      igProperty* property = newProperty(kAdded[i], i);
      EXPECT_EQ(info->addProperty(property), c.addResults[i]) << kAdded[i];
      property->release();
    }
    EXPECT_EQ(valuesOf(info), c.afterAdding);
    EXPECT_EQ(found(info, "c"), "c#1") << "the first property with the key";
    EXPECT_EQ(found(info, "x"), "x#2");
    EXPECT_EQ(found(info, "q"), "(none)");
    // Removes one match, not each of them: the simple info loses c#1 and keeps c#3. The hashed
    // info never took c#3, so no "c" is left there.
    EXPECT_EQ(removed(info, "c"), 0);
    EXPECT_EQ(removed(info, "q"), 1);
    EXPECT_EQ(valuesOf(info), c.afterRemovingC);
    info->release();
  }
}

TEST(igUserInfoTest, PropertiesAreReadAndRemovedByIndex) {
  startSgCore();
  auto* info = createByName<igUserInfo>("igSimpleUserInfo");
  std::vector<igProperty*> added;
  for (int i = 0; i < 3; ++i) {
    // The test keeps its own reference to each property, so the counts and pointers can still be
    // read after the list lets go. The equal keys are no obstacle, as the simple kind accepts
    // duplicates.
    added.push_back(newProperty("k", i));
    info->addProperty(added.back());
  }
  EXPECT_EQ(info->getProperty(1), added[1]);
  EXPECT_EQ(info->getProperty(3), nullptr);
  EXPECT_EQ(info->getProperty(-1), nullptr);
  // One reference is the test's, the other the list's.
  EXPECT_EQ(added[1]->getRefCount(), 2);
  info->removePropertyAt(1);
  EXPECT_EQ(added[1]->getRefCount(), 1) << "released";
  EXPECT_EQ(valuesOf(info), (std::vector<std::string>{"k#0", "k#2"}));
  // Two properties are left, so index 2 is just past the end. It is ignored like -1, and the count
  // stays 2.
  info->removePropertyAt(2);
  info->removePropertyAt(-1);
  EXPECT_EQ(info->getPropertyCount(), 2);
  // Removes the last entry, k#2, which had moved from index 2 to 1 when the middle one was taken
  // out.
  info->removePropertyAt(1);
  EXPECT_EQ(valuesOf(info), std::vector<std::string>{"k#0"});
  // Reads the raw storage, because getProperty(1) returns null for an index past the count and
  // would hide a stale pointer.
  EXPECT_EQ(static_cast<Core::igObject**>(info->_propertyList->getData())[1], nullptr) << "the vacated slot is cleared";
  for (igProperty* property : added) property->release();
  info->release();
}

// The hashed kind orders and compares by key, so a property without one has no place in it. The
// refusal returns 0, as for a duplicate, and the count stays 0.
TEST(igUserInfoTest, HashedInfoRefusesAPropertyWithoutKey) {
  startSgCore();
  auto* info = createByName<igHashedUserInfo>("igHashedUserInfo");
  auto* keyless = createByName<igProperty>("igProperty");
  EXPECT_EQ(info->addProperty(keyless), 0);
  EXPECT_EQ(info->addProperty(nullptr), 0);
  EXPECT_EQ(info->getPropertyCount(), 0);
  keyless->release();
  info->release();
}

TEST(igUserInfoTest, PropertiesSurviveAFileInBothByteOrders) {
  startSgCore();
  for (const char* name : {"igSimpleUserInfo", "igHashedUserInfo"}) {
    for (bool swap : {false, true}) {
      SCOPED_TRACE(::testing::Message() << name << (swap ? " swapped" : ""));
      auto* info = createByName<igUserInfo>(name);
      for (int i = 0; i < 2; ++i) {
        // Added in descending key order, so the kinds differ: the simple one stores z#0, a#1 and
        // the hashed one a#1, z#0. The comparison after reading therefore checks that each order
        // survives.
        igProperty* property = newProperty(i == 0 ? "z" : "a", i);
        info->addProperty(property);
        property->release();
      }
      igSgRoundTrip trip(info, swap);
      ASSERT_GT(trip.read, 0);
      // The lookup in the read file needs the concrete class. The cast gives the first branch the
      // base type, since pointers to two sibling classes have no common type for the conditional.
      igUserInfo* read = info->getMeta() == igHashedUserInfo::_Meta
                             ? static_cast<igUserInfo*>(trip.get<igHashedUserInfo>())
                             : trip.get<igSimpleUserInfo>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(valuesOf(read), valuesOf(info));
      EXPECT_EQ(found(read, "a"), "a#1");
      EXPECT_EQ(found(read, "z"), "z#0");
      info->release();
    }
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
