/*
 * Checks igRegistry by writing texts or filling its lists directly and reading the result back,
 * covering section handles, typed values, merging and rebuilding from the persistent form. The
 * base fixture makes the registry on first use, so each test starts with no sections. Sections are
 * addressed either by a small predefined index or by a handle counted from 10. The last argument
 * of the typed getters decides whether a default is also stored; valueOf passes false there, so
 * checking a key never adds or rewrites it.
 */
#include "engine/core/services/igRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igRegistrySection.h"
#include "engine/core/services/igRegistrySectionList.h"
#include "engine/core/services/igRegistryValue.h"
#include "engine/core/services/igRegistryValueList.h"
#include "engine/core/services/igStringObjList.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Indexes of predefined sections, not handles: 2 reaches CORE and 4 reaches GFX, whatever handle
// the section received when it was created.
constexpr int kCore = 2;
constexpr int kGfx = 4;

// Flags kA = 1, kB = 2, kC = 4 and the report levels, for the enumeration readers.
igMetaEnum* testEnum() {
  // Built on the first call and shared by later tests. Values repeat on purpose of the lookup by
  // name: kA and kError are both 1, and kNotice is 5, the same bits as kA with kC.
  static igMetaEnum* made = [] {
    const igMetaEnumRow rows[] = {
        {"kA", 1}, {"kB", 2}, {"kC", 4}, {"kError", 1}, {"kWarning", 2}, {"kNotice", 5},
    };
    return igMetaEnum::create("RegistryTestEnum", rows);
  }();
  return made;
}

class RegistryTest : public RegistryTestBase {
 protected:
  // The Core keeps every meta enum: made before the count of live objects starts.
  void SetUp() override {
    // The model has to be registered before the enumeration is created. The base SetUp calls this
    // again, but a static flag there keeps the registry classes from being registered twice.
    igStartRegistryModel();
    testEnum();
    RegistryTestBase::SetUp();
  }
};

TEST_F(RegistryTest, AFreshRegistryGetsItsPredefinedSectionOnFirstUse) {
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
  int value = 0;
  // The read creates the predefined section even though it stores no key: the section count goes
  // from 0 to 1, and CORE, being the first, gets handle 10.
  EXPECT_FALSE(registry()->getIntValue(kCore, "x", value, 7, false));
  EXPECT_EQ(value, 7);
  ASSERT_EQ(registry()->_sectionList->getCount(), 1);
  EXPECT_EQ(registry()->getSectionHandle("CORE", false), 10);
  EXPECT_EQ(registry()->getValueCount(kCore), 0u) << "nothing added without addIfMissing";

  // Still false, because the key was absent when asked for, but now 7 is stored. The next read
  // finds it, so its own default of 9 is ignored.
  EXPECT_FALSE(registry()->getIntValue(kCore, "x", value, 7, true));
  EXPECT_EQ(valueOf(kCore, "x"), "7");
  value = 0;
  EXPECT_TRUE(registry()->getIntValue(kCore, "x", value, 9, true));
  EXPECT_EQ(value, 7);
}

TEST_F(RegistryTest, HandlesFollowCreationOrderFromTen) {
  EXPECT_EQ(registry()->getSectionHandle("first", false), -1);
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
  EXPECT_EQ(registry()->getSectionHandle("first", true), 10);
  EXPECT_EQ(registry()->getSectionHandle("GFX", true), 11);
  EXPECT_EQ(registry()->getSectionHandle("third", true), 12);
  EXPECT_EQ(registry()->getSectionHandle("FIRST", true), 10) << "names compare without case";
  EXPECT_EQ(registry()->getSectionHandle("gfx", false), 11);
  EXPECT_STREQ(registry()->getSectionName(11), "GFX");
  EXPECT_STREQ(registry()->getSectionName(kGfx), "GFX") << "the index names the same section";
  // A number that is neither a handle in use nor a valid index gives null instead of a name.
  EXPECT_EQ(registry()->getSectionName(99), nullptr);
  EXPECT_EQ(registry()->getSectionName(-1), nullptr);

  // A new section takes the largest handle present plus one.
  static_cast<igRegistrySection*>(registry()->_sectionList->get(0))->_handle = 40;
  // The handles present are now 40, 11 and 12, so the new one is 40 + 1 = 41. Counting sections,
  // or looking only at the last one, would give 13.
  EXPECT_EQ(registry()->getSectionHandle("fourth", true), 41);
}

TEST_F(RegistryTest, SectionNamesKeepTheirFirstForm) {
  // The section is created by name before its index is ever used. Index 2 must then find it by a
  // comparison without case and keep the spelling "core", not add a second section called CORE.
  registry()->setIntValue(registry()->getSectionHandle("core", true), "a", 1);
  int value = 0;
  EXPECT_TRUE(registry()->getIntValue(kCore, "a", value, 0, false));
  EXPECT_EQ(value, 1);
  EXPECT_STREQ(registry()->getSectionName(kCore), "core");
  EXPECT_EQ(registry()->_sectionList->getCount(), 1);
}

TEST_F(RegistryTest, IntegerTexts) {
  struct Case {
    const char* text;
    bool found;
    int value;
    const char* stored;  // the text afterwards (the default rewritten when it did not parse)
  };
  // Surrounding blanks and trailing letters are tolerated, and the prefix selects the base: 0x1F
  // is 16 + 15 = 31, and 010 is octal, so 8. Text without a leading number counts as not found.
  const Case cases[] = {
      {"  0x1F  ", true, 31, "  0x1F  "},
      {"12abc", true, 12, "12abc"},
      {"010", true, 8, "010"},
      {"-5", true, -5, "-5"},
      {"abc", false, 3, "3"},
      {"", false, 3, "3"},
  };
  for (const Case& c : cases) {
    registry()->setStringValue(kCore, "n", c.text);
    int value = -1;
    // Storing is on, so a failed parse replaces the bad text: "abc" becomes "3". A successful read
    // leaves the text exactly as written, blanks included.
    EXPECT_EQ(registry()->getIntValue(kCore, "n", value, 3, true), c.found) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(valueOf(kCore, "n"), c.stored) << c.text;
  }
}

TEST_F(RegistryTest, TruthAndFloatTexts) {
  struct Case {
    const char* text;
    bool found;
    bool value;
  };
  // Only these words, their first letters and the digits match, without regard to case. Unlike the
  // number readers, this one does not skip a leading blank, so " true" falls back to the default.
  const Case cases[] = {{"true", true, true},   {"T", true, true},  {"1", true, true},
                        {"False", true, false}, {"f", true, false}, {"0", true, false},
                        {"Yes", false, true},   {"", false, true},  {" true", false, true}};
  for (const Case& c : cases) {
    registry()->setStringValue(kCore, "b", c.text);
    bool value = false;
    EXPECT_EQ(registry()->getBoolValue(kCore, "b", value, true, false), c.found) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  registry()->setStringValue(kCore, "b", "maybe");
  bool value = false;
  // The key exists but does not parse, and with storing on its text "maybe" is replaced by the
  // default.
  registry()->getBoolValue(kCore, "b", value, true, true);
  EXPECT_EQ(valueOf(kCore, "b"), "true");

  float f = 0.0f;
  // Blanks and an exponent are accepted: 2.5 times 10 is 25.
  registry()->setStringValue(kCore, "f", " 2.5e1 ");
  EXPECT_TRUE(registry()->getFloatValue(kCore, "f", f, 1.0f, false));
  EXPECT_EQ(f, 25.0f);
  registry()->setStringValue(kCore, "f", "x");
  // The default is written with six decimals, so 1.5 comes back as "1.500000".
  EXPECT_FALSE(registry()->getFloatValue(kCore, "f", f, 1.5f, true));
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(valueOf(kCore, "f"), "1.500000");
}

TEST_F(RegistryTest, EnumerationTexts) {
  struct Case {
    const char* text;
    int value;  // -1: the caller's value stays
    int flags;
  };
  // The single reader takes the first word only, while the flags reader combines the words: "kA
  // kC" gives 1, but 1 | 4 = 5 as flags. Unknown words are skipped. A leading number ends the
  // reading: "12 kA" stays 12, where adding kA would give 13.
  const Case cases[] = {
      {"kNotice", 5, 5}, {"  kWarning  ", 2, 2}, {"3", 3, 3},
      {"0x10", 16, 16},  {"kBogus", -1, 0},      {"", -1, 0},
      {"kA kC", 1, 5},   {"kA kBogus kC", 1, 5}, {"kA\tkB  kC ", 1, 7},
      {"12 kA", 12, 12},
  };
  for (const Case& c : cases) {
    registry()->setStringValue(kCore, "e", c.text);
    int value = -1;
    // True means only that the key exists. For "kBogus" the caller's -1 stays and the default 9 is
    // not used, whereas the flags reader below writes 0 for the same text.
    EXPECT_TRUE(registry()->getEnumValue(kCore, "e", value, testEnum(), 9, true)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    int flags = -1;
    EXPECT_TRUE(registry()->getEnumFlagsValue(kCore, "e", flags, testEnum(), 9, true)) << c.text;
    EXPECT_EQ(flags, c.flags) << c.text;
    EXPECT_EQ(valueOf(kCore, "e"), c.text) << "found keys are never rewritten";
  }
  // One word of 300 characters matches no name; the key must still be reported as found and the
  // caller's value left alone.
  const std::string longWord(300, 'k');
  registry()->setStringValue(kCore, "e", longWord.c_str());
  int value = -1;
  EXPECT_TRUE(registry()->getEnumValue(kCore, "e", value, testEnum(), 9, false));
  EXPECT_EQ(value, -1);

  int missing = 0;
  // Here the key itself is absent, which is the case where the enumeration readers do use the
  // default.
  EXPECT_FALSE(registry()->getEnumValue(kCore, "absent", missing, testEnum(), 4, true));
  EXPECT_EQ(missing, 4);
  EXPECT_EQ(valueOf(kCore, "absent"), "4") << "the default is added as a number";
  EXPECT_FALSE(registry()->getEnumFlagsValue(kCore, "absent2", missing, testEnum(), 6, false));
  EXPECT_EQ(missing, 6);
}

TEST_F(RegistryTest, StringValuesShareTheRegistrysObject) {
  registry()->setStringValue(kGfx, "name", "first");
  igSmartPointer<igStringObj> value;
  EXPECT_TRUE(registry()->getStringValue(kGfx, "name", value, "default", false));
  EXPECT_STREQ(value->getText(), "first");
  // The pointer received is the stored object, not a copy, so changing its text changes the
  // registry without a setter call.
  value->set("changed");
  EXPECT_EQ(valueOf(kGfx, "name"), "changed");

  // On a miss the caller gets an object holding the default, but the registry gains no key until
  // the call is repeated with storing on.
  EXPECT_FALSE(registry()->getStringValue(kGfx, "other", value, "default", false));
  ASSERT_NE(value.get(), nullptr);
  EXPECT_STREQ(value->getText(), "default");
  EXPECT_TRUE(pool_->owns(value.get())) << "made in the registry's pool";
  EXPECT_EQ(valueOf(kGfx, "other"), "<missing>");
  EXPECT_FALSE(registry()->getStringValue(kGfx, "other", value, "default", true));
  EXPECT_EQ(valueOf(kGfx, "other"), "default");

  igStringRef ref;
  // This reader hands out the text as a pooled string reference instead of the shared string
  // object.
  EXPECT_TRUE(registry()->getStringRefValue(kGfx, "name", ref, "x", false));
  EXPECT_STREQ(ref.getString(), "changed");
  EXPECT_TRUE(ref.isPooled());
  EXPECT_FALSE(registry()->getStringRefValue(kGfx, "none", ref, "fallback", true));
  EXPECT_STREQ(ref.getString(), "fallback");
  EXPECT_EQ(valueOf(kGfx, "none"), "fallback");
  // A null default clears the reference, which still held "fallback" from the previous read.
  EXPECT_FALSE(registry()->getStringRefValue(kGfx, "none2", ref, nullptr, false));
  EXPECT_EQ(ref.getString(), nullptr);
}

TEST_F(RegistryTest, StringListValues) {
  // Commas separate the items, blanks around an item are dropped and an empty item is kept, so
  // this text yields four items. They replace the "default" entry the list held before.
  registry()->setStringValue(kCore, "list", "a, b ,,c");
  igStringRefList* list = stringList({"default"});
  EXPECT_TRUE(registry()->getStringListValue(kCore, "list", list, false));
  EXPECT_EQ(items(list), (std::vector<std::string>{"a", "b", "", "c"}));

  igStringRefList* kept = stringList({"x", "y"});
  // The list passed in is its own default: a miss leaves it unchanged, and with storing on its
  // items are joined by commas into "x,y".
  EXPECT_FALSE(registry()->getStringListValue(kCore, "missing", kept, false));
  EXPECT_EQ(valueOf(kCore, "missing"), "<missing>");
  EXPECT_FALSE(registry()->getStringListValue(kCore, "missing", kept, true));
  EXPECT_EQ(items(kept), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(valueOf(kCore, "missing"), "x,y");

  EXPECT_FALSE(registry()->getStringListValue(kCore, "empty", stringList(), true));
  EXPECT_EQ(valueOf(kCore, "empty"), "") << "an empty list still adds the key";
}

TEST_F(RegistryTest, KeyCaseFollowsTheFlag) {
  registry()->setIntValue(kCore, "Key", 1);
  // Key names are case-sensitive unless the flag is cleared, so this adds a second entry, and
  // "KEY" matches neither.
  registry()->setIntValue(kCore, "key", 2);
  EXPECT_EQ(registry()->getValueCount(kCore), 2u);
  EXPECT_EQ(valueOf(kCore, "KEY"), "<missing>");

  igRegistry* other = make<igRegistry>();
  // Cleared before the first key is written, so that the second set finds "Key" and overwrites 1
  // with 2 instead of adding an entry.
  other->_valueNameCaseSensitive = false;
  other->setIntValue(kCore, "Key", 1);
  other->setIntValue(kCore, "key", 2);
  EXPECT_EQ(other->getValueCount(kCore), 1u);
  int value = 0;
  EXPECT_TRUE(other->getIntValue(kCore, "KEY", value, 0, false));
  EXPECT_EQ(value, 2);
}

TEST_F(RegistryTest, NoSectionMeansNothingIsReadOrWritten) {
  // Two negative numbers and two handles that no section has. 10 is the first handle that would be
  // given out, yet naming it creates nothing, unlike a predefined index.
  for (int section : {-1, -7, 10, 55}) {
    int value = 0;
    EXPECT_FALSE(registry()->getIntValue(section, "a", value, 4, true)) << section;
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(registry()->setIntValue(section, "a", 1)) << section;
    EXPECT_FALSE(registry()->setStringValue(section, "a", "x")) << section;
    EXPECT_EQ(registry()->getValueCount(section), 0u);
    igSmartPointer<igRegistryValue> found;
    // Even with adding requested, the result is null, since there is no section to hold the value.
    registry()->findValue(found, section, "a", true);
    EXPECT_EQ(found.get(), nullptr);
  }
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
  EXPECT_FALSE(registry()->setIntValue(kCore, nullptr, 1));
}

TEST_F(RegistryTest, SettersWriteTheirTexts) {
  registry()->setIntValue(kCore, "i", -12);
  registry()->setFloatValue(kCore, "f", 0.25f);
  registry()->setBoolValue(kCore, "b", true);
  registry()->setStringValue(kCore, "s", "text");
  // A null text is stored as an empty one; the key exists and counts among the five below.
  registry()->setStringValue(kCore, "n", nullptr);
  EXPECT_EQ(valueOf(kCore, "i"), "-12");
  EXPECT_EQ(valueOf(kCore, "f"), "0.250000");
  EXPECT_EQ(valueOf(kCore, "b"), "true");
  EXPECT_EQ(valueOf(kCore, "s"), "text");
  EXPECT_EQ(valueOf(kCore, "n"), "");
  registry()->setBoolValue(kCore, "b", false);
  EXPECT_EQ(valueOf(kCore, "b"), "false");
  EXPECT_EQ(registry()->getValueCount(kCore), 5u) << "setting a key again replaces its text";

  igSmartPointer<igRegistryValue> value;
  registry()->findValue(value, kCore, "s", false);
  ASSERT_NE(value.get(), nullptr);
  // The value records its section's handle, 10, and not the index 2 it was set through.
  EXPECT_EQ(value->_section, 10);
  EXPECT_STREQ(value->_valueName->getText(), "s");
  // The value, its text object and that object's character buffer must all come from the
  // registry's pool.
  EXPECT_TRUE(pool_->owns(value.get()) && pool_->owns(value->_value) && pool_->owns(value->_value->_buffer));
}

TEST_F(RegistryTest, ValuesByIndexSkipNullSlotsWhichNewKeysReuse) {
  registry()->setIntValue(kCore, "a", 1);
  registry()->setIntValue(kCore, "b", 2);
  registry()->setIntValue(kCore, "c", 3);
  auto* section = static_cast<igRegistrySection*>(registry()->_sectionList->get(0));
  // Leaves a hole: the list still has three slots, but only two values count.
  section->set(0, nullptr);
  EXPECT_EQ(registry()->getValueCount(kCore), 2u);
  igSmartPointer<igStringObj> key;
  // The index counts live values, so 0 is slot 1 ("b") and 1 is slot 2 ("c"). getValue on the
  // section, used below, takes the raw slot number instead.
  EXPECT_TRUE(registry()->getValueByIndex(kCore, 0, key));
  EXPECT_STREQ(key->getText(), "b");
  EXPECT_EQ(key.get(), section->getValue(1)->_valueName) << "the registry's key object itself";
  EXPECT_TRUE(registry()->getValueByIndex(kCore, 1, key));
  EXPECT_STREQ(key->getText(), "c");
  EXPECT_FALSE(registry()->getValueByIndex(kCore, 2, key));
  EXPECT_STREQ(key->getText(), "c") << "untouched past the end";
  EXPECT_FALSE(registry()->getValueByIndex(kCore, -1, key));

  // The new key fills the hole at slot 0 instead of growing the list, so the order of values is
  // not always the order of creation.
  registry()->setIntValue(kCore, "d", 4);
  EXPECT_EQ(section->getCount(), 3);
  EXPECT_STREQ(section->getValue(0)->_valueName->getText(), "d");
}

TEST_F(RegistryTest, MergeMatchesSectionsByName) {
  igRegistry* other = make<igRegistry>();
  // Taking handle 10 here pushes CORE to 11 in this registry, while CORE is 10 in the other one.
  // Matching by handle would therefore put "extra" values into CORE.
  other->getSectionHandle("extra", true);  // handle 10 there
  other->setStringValue(other->getSectionHandle("extra", false), "a", "from other");
  other->setStringValue(kCore, "shared", "theirs");
  other->setStringValue(kCore, "new", "added");

  registry()->setStringValue(kCore, "shared", "ours");  // CORE is handle 10 here
  igRegistry* copy = make<igRegistry>();
  copy->merge(registry(), true);
  copy->merge(other, false);
  EXPECT_EQ(valueOf(kCore, "shared", copy), "ours") << "without overwrite, keys present stay";
  EXPECT_EQ(valueOf(kCore, "new", copy), "added");
  EXPECT_EQ(valueOf("EXTRA", "a", copy), "from other");
  copy->merge(other, true);
  EXPECT_EQ(valueOf(kCore, "shared", copy), "theirs");
  // Merging a registry into itself must neither duplicate nor lose keys: "shared" and "new"
  // remain.
  copy->merge(copy, true);
  EXPECT_EQ(copy->getValueCount(kCore), 2u);
  EXPECT_EQ(valueOf(kCore, "shared"), "ours") << "the source is left as it was";
}

TEST_F(RegistryTest, ClearDropsEverything) {
  registry()->setIntValue(kCore, "a", 1);
  registry()->setIntValue(registry()->getSectionHandle("x", true), "b", 2);
  registry()->_additionalSectionNames = make<igStringObjList>(false);
  registry()->clear();
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
  // The list gives up its storage too, not just its entries.
  EXPECT_EQ(registry()->_sectionList->getCapacity(), 0);
  EXPECT_EQ(registry()->_additionalSectionNames, nullptr);
  EXPECT_EQ(registry()->getSectionHandle("x", false), -1);
  EXPECT_EQ(registry()->getSectionHandle("y", true), 10) << "handles start again";
}

TEST_F(RegistryTest, ResolveRebuildsSectionsFromThePersistentForm) {
  registry()->_valueTable = make<igRegistryValueList>(false);
  registry()->_additionalSectionNames = make<igStringObjList>(false);
  // Extra names follow the ten predefined sections, so POOL_A takes position 10 and POOL_B
  // position 11.
  registry()->_additionalSectionNames->append(string("POOL_A"));
  registry()->_additionalSectionNames->append(string("POOL_B"));
  struct Stored {
    int section;
    const char* key;
    const char* value;
  };
  // The section numbers here are positions, not handles: 11 is POOL_B and 10 is POOL_A, listed out
  // of order with the same key to show that each value lands in its own section. The last two lie
  // outside the valid range of 0 to 11.
  const Stored stored[] = {{2, "defaultReportLevel", "kNotice"},
                           {11, "Size", "4096"},
                           {10, "Size", "16"},
                           {-1, "lost", "x"},
                           {2147483647, "far", "y"}};
  for (const Stored& s : stored) {
    auto* value = make<igRegistryValue>();
    value->_section = s.section;
    value->_valueName->set(s.key);
    value->_value->set(s.value);
    registry()->_valueTable->append(value);
  }
  registry()->resolve();
  EXPECT_EQ(registry()->_valueTable, nullptr);
  EXPECT_EQ(registry()->_additionalSectionNames, nullptr);
  // Ten predefined sections plus two extra names.
  ASSERT_EQ(registry()->_sectionList->getCount(), 12);
  // After a resolve all sections exist in order, so a handle is 10 plus the position: handle 10 is
  // position 0, APPS, while POOL_A at position 10 has handle 20.
  EXPECT_STREQ(registry()->getSectionName(10), "APPS");
  EXPECT_EQ(valueOf(kCore, "defaultReportLevel"), "kNotice");
  EXPECT_EQ(valueOf("POOL_A", "Size"), "16");
  EXPECT_EQ(valueOf("POOL_B", "Size"), "4096");
  unsigned int total = 0;
  // Twelve sections have the handles 10 to 21. Of the five stored values, those with sections -1
  // and 2147483647 are gone, which leaves 3.
  for (int handle = 10; handle < 22; ++handle) total += registry()->getValueCount(handle);
  EXPECT_EQ(total, 3u) << "values outside the sections are dropped";
}

TEST_F(RegistryTest, ResolveChecksTheClassesOfWhatAFileGave) {
  registry()->_valueTable = make<igRegistryValueList>(false);
  // The one valid entry. Its value text is never set, so it reads back as empty at the end.
  auto* sound = make<igRegistryValue>();
  sound->_section = 0;
  sound->_valueName->set("good");
  registry()->_valueTable->append(sound);
  auto* odd = make<igRegistryValue>();
  odd->_section = 0;
  // A key that is not a string object.
  odd->_valueName->release();
  igRefTestTarget* notAString = target(1);
  // The value holds a reference to its key, so the replacement needs one of its own in place of
  // the one just released.
  notAString->addRef();
  odd->_valueName = reinterpret_cast<igStringObj*>(notAString);
  registry()->_valueTable->append(odd);
  // This entry is not a registry value at all, whereas the previous one is a proper value with a
  // wrong key. Both must be skipped without spoiling the good one.
  registry()->_valueTable->append(target(2));
  registry()->_additionalSectionNames = make<igStringObjList>(false);
  registry()->_additionalSectionNames->append(target(3));
  registry()->resolve();
  // The extra name was not a string object, so it adds no eleventh section.
  EXPECT_EQ(registry()->_sectionList->getCount(), 10);
  EXPECT_EQ(registry()->getValueCount(0), 1u);
  EXPECT_EQ(valueOf(0, "good"), "");

  registry()->clear();
  // Now the table itself has the wrong class. It is dropped as a whole, and no sections are built,
  // not even the predefined ones.
  registry()->_valueTable = reinterpret_cast<igRegistryValueList*>(make<igStringObj>(false));
  registry()->resolve();
  EXPECT_EQ(registry()->_valueTable, nullptr) << "not a list: dropped";
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
}

TEST_F(RegistryTest, InitializationEmptiesOnlyFreshRegistries) {
  registry()->setIntValue(kCore, "a", 1);
  // With false, existing contents are thrown away at once.
  registry()->userInitialize(false);
  EXPECT_EQ(registry()->_sectionList->getCount(), 0);
  registry()->_valueTable = make<igRegistryValueList>(false);
  // With true, a table already in place survives, since its values have yet to be turned into
  // sections. userResolve then uses it up and leaves the pointer null.
  registry()->userInitialize(true);
  EXPECT_NE(registry()->_valueTable, nullptr) << "kept for resolve";
  registry()->userResolve();
  EXPECT_EQ(registry()->_valueTable, nullptr);
}

}  // namespace
}  // namespace Gap::Core::testing
