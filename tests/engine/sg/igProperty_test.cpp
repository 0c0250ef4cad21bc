/*
 * Checks how property keys compare and match, and what newly created property objects hold. String
 * keys are paired with other string keys, with a key of a foreign kind and with no key at all, and
 * each pair goes through the kind check, the ordering and the static match. Every test starts the
 * scene graph core first, because the objects are created by class name.
 */
#include "engine/sg/igProperty.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sg/igSgLibrary.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A key of another kind, for the kind checks.
class OtherKey : public igPropertyKey {
  IG_DECLARE_META(OtherKey)

 public:
  // It accepts any key and calls all equal, so if a string key left the decision to the other
  // side, the mixed row would wrongly match.
  bool isSameKind(igPropertyKey* other) override { return other != nullptr; }
  int compare(igPropertyKey*) override { return 0; }
};
IG_DEFINE_META(OtherKey, igPropertyKey, .libraryGuard = &igSgLibraryGuard)

namespace {

igStringKey* newKey(const char* text) {
  auto* key = createByName<igStringKey>("igStringKey");
  // A null text is passed on as it is, which gives a key without text. The caller releases the
  // key.
  key->setValue(text);
  return key;
}

// Only the sign of a comparison is checked, so its size is left open.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(igPropertyTest, KeyAndValueBasesAreAbstractAndNewObjectsHoldNothing) {
  startSgCore();
  EXPECT_EQ(createByName("igPropertyKey"), nullptr);
  EXPECT_EQ(createByName("igPropertyValue"), nullptr);

  auto* property = createByName<igProperty>("igProperty");
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->_key, nullptr);
  EXPECT_EQ(property->_value, nullptr);
  auto* key = createByName<igStringKey>("igStringKey");
  auto* value = createByName<igStringValue>("igStringValue");
  EXPECT_EQ(key->getValue(), nullptr);
  EXPECT_EQ(value->getValue(), nullptr);

  auto* list = createByName<igPropertyList>("igPropertyList");
  EXPECT_EQ(list->getElementMeta(), igProperty::_Meta);
  for (Core::igObject* object : {static_cast<Core::igObject*>(property), static_cast<Core::igObject*>(key),
                                 static_cast<Core::igObject*>(value), static_cast<Core::igObject*>(list)})
    object->release();
}

TEST(igPropertyTest, StringKeysCompareTheirTextsAndAreOfOneKind) {
  startSgCore();
  auto* other = OtherKey::instantiateFromPool(nullptr);
  const struct {
    const char* mine;
    const char* theirs;  // "<other>": a key of another kind; "<null>": no key
    bool sameKind;
    int order;
  } kCases[] = {
      {"a", "b", true, -1},
      {"b", "a", true, 1},
      {"name", "name", true, 0},
      {"", "", true, 0},
      {nullptr, "a", true, -1},  // no text sorts first
      {"a", nullptr, true, 1},
      {nullptr, nullptr, true, 0},
      {"a", "<other>", false, 1},  // another kind counts as no
                                   // text
      {"a", "<null>", false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << (c.mine ? c.mine : "(null)") << " vs " << (c.theirs ? c.theirs : "(null)"));
    igStringKey* mine = newKey(c.mine);
    igStringKey* theirsKey = nullptr;
    igPropertyKey* theirs = nullptr;
    // The null test must come first, since building a std::string from a null pointer is
    // undefined.
    if (c.theirs && std::string(c.theirs) == "<other>") {
      theirs = other;
    } else if (!c.theirs || std::string(c.theirs) != "<null>") {
      // A null text still makes a real key, unlike the "<null>" row, where the pointer itself
      // stays null.
      theirsKey = newKey(c.theirs);
      theirs = theirsKey;
    }
    EXPECT_EQ(mine->isSameKind(theirs), c.sameKind);
    EXPECT_EQ(sign(mine->compare(theirs)), c.order);
    // Order 0 alone is not enough for a match; the kinds must agree as well. Two keys without text
    // do match, whereas two null pointers, checked after the loop, do not.
    EXPECT_EQ(igPropertyKey::matches(mine, theirs), c.sameKind && c.order == 0);
    mine->release();
    // This stays null in the rows without a string key of their own, so the shared foreign key
    // survives the loop and is released once at the end.
    Core::igObject::releaseIfSet(theirsKey);
  }
  EXPECT_FALSE(igPropertyKey::matches(nullptr, nullptr));
  other->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
