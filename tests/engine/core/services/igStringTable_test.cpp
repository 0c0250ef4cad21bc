/*
 * Checks a table that packs zero-terminated texts end to end in one character list and names each
 * by the offset of its first character. Texts go in through addString, which appends, or
 * findOrAddString, which first looks for an equal text; findString uses the hash index if it has
 * slots and scans the characters if not. The index holds offsets into the character list, so
 * truncating, clearing and rebuilding must keep the two in step. The tests read both lists
 * directly, which makes the storage layout part of what is checked.
 */
#include "engine/core/services/igStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/services/igPooledStringTestBase.h"

namespace Gap::Core::testing {
namespace {

class StringTableTest : public PooledStringTestBase {
 protected:
  // The slot count is set before initialize, which builds the index from it; with 0 slots lookups
  // scan the characters.
  igStringTable* table(int hashSlots = 0) {
    auto* made = make<igStringTable>();
    made->setHashCapacity(hashSlots);
    made->initialize();
    return made;
  }
  // A missing index and one whose storage was freed both count as 0 slots.
  static int slotCount(const igStringTable* t) { return t->_hashIndex ? t->_hashIndex->getCount() : 0; }
  // Needs a table that has an index. Each slot holds the offset of a text, or -1 when it is empty.
  static std::vector<int> slots(const igStringTable* t) {
    const int* data = static_cast<const int*>(t->_hashIndex->getData());
    return std::vector<int>(data, data + t->_hashIndex->getCount());
  }
};

TEST_F(StringTableTest, TextsArePackedAndAddressedByOffset) {
  igStringTable* t = table();
  EXPECT_EQ(t->addString("a"), 0);
  EXPECT_EQ(t->addString("bc"), 2);
  EXPECT_EQ(t->getCharacterCount(), 5);
  EXPECT_EQ(std::memcmp(t->_strings->getData(), "a\0bc\0", 5), 0);
  struct Case {
    int offset;
    const char* text;
    int next;
  };
  // "a" takes offsets 0 and 1 with its zero byte, "bc" takes 2 to 4. An offset is valid for
  // getString just where a text starts, so 1, 3 and 4 give null. getNextString still finds 2 from
  // offset 1, because the next text begins right after that zero byte.
  const Case cases[] = {{0, "a", 2}, {1, nullptr, 2}, {2, "bc", -1}, {3, nullptr, -1},
                        {4, nullptr, -1}, {5, nullptr, -1}, {-1, nullptr, -1}};
  for (const Case& c : cases) {
    const char* text = t->getString(c.offset);
    if (c.text)
      EXPECT_STREQ(text, c.text) << "offset " << c.offset;
    else
      EXPECT_EQ(text, nullptr) << "offset " << c.offset;
    EXPECT_EQ(t->getNextString(c.offset), c.next) << "offset " << c.offset;
  }
  EXPECT_EQ(t->getStringCount(), 2);
  EXPECT_EQ(t->addString(nullptr), -1);
}

TEST_F(StringTableTest, FindOrAddStoresATextOnce) {
  // The same expectations run without an index, by scanning, and with one of 8 slots.
  for (int hashSlots : {0, 8}) {
    igStringTable* t = table(hashSlots);
    const std::vector<std::string> texts = {"alpha", "beta", "", "gamma", "delta", "epsilon"};
    std::vector<int> offsets;
    for (const std::string& text : texts) offsets.push_back(t->findOrAddString(text.c_str()));
    const int characters = t->getCharacterCount();
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(t->findOrAddString(texts[i].c_str()), offsets[i]) << texts[i] << " with " << hashSlots << " slots";
      EXPECT_EQ(t->findString(texts[i].c_str()), offsets[i]);
    }
    EXPECT_EQ(t->getCharacterCount(), characters) << "nothing added";
    EXPECT_EQ(t->findString("zeta"), -1);
    EXPECT_EQ(t->findString("alph"), -1) << "a prefix is not the text";
    EXPECT_EQ(t->findString(nullptr), -1);
    // addString appends a second "alpha" at a new offset, so the count below is one more than the
    // number of distinct texts.
    EXPECT_NE(t->addString("alpha"), offsets[0]) << "adding does not look for the text";
    EXPECT_EQ(t->getStringCount(), static_cast<int>(texts.size()) + 1);
  }
}

TEST_F(StringTableTest, HashStringTreatsCharactersAsSigned) {
  igStringTable* t = table(11);
  struct Case {
    const char* text;
    uint32_t slot;
  };
  // With 11 slots "a" (97) falls in slot 9, the remainder of 97 by 11. "\xE9" is -23 as a signed
  // character, which wraps to 4,294,967,273 and leaves 3; as unsigned 233 it would leave 2. The
  // literal "\xE9" "a" is in two parts because the escape would otherwise take the 'a' as another
  // hex digit.
  const Case cases[] = {{"a", 9}, {"ab", 1}, {"hello", 2}, {"\xE9", 3}, {"\xE9" "a", 1}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(t->hashString(c.text), c.slot) << c.text;
  EXPECT_EQ(t->hashString(nullptr), 0u);
  EXPECT_EQ(table()->hashString("hello"), 0u) << "no slots";
}

TEST_F(StringTableTest, AFullProbeDoublesTheIndex) {
  igStringTable* t = table(2);
  ASSERT_EQ(slotCount(t), 2);
  // "a" and "ab" both hash to slot 1 of 2; one slot is probed.
  ASSERT_EQ(t->hashString("a"), 1u);
  ASSERT_EQ(t->hashString("ab"), 1u);
  const int a = t->addString("a");
  // Offset 0 is a real text, which is why an empty slot is marked by -1 and not by 0.
  EXPECT_EQ(slots(t), (std::vector<int>{-1, a}));
  // Slot 1 is taken, so the index grows to 4 slots and both texts are entered anew.
  const int ab = t->addString("ab");
  EXPECT_EQ(slotCount(t), 4);
  EXPECT_EQ(t->_hashCapacity, 4);
  EXPECT_EQ(t->findString("a"), a);
  EXPECT_EQ(t->findString("ab"), ab);
  // The text that caused the growth must not be entered once by the rebuild and once more by the
  // add itself.
  int entered = 0;
  for (int slot : slots(t)) entered += slot >= 0;
  EXPECT_EQ(entered, 2) << "each text entered once";
}

TEST_F(StringTableTest, TruncateKeepsTheFirstTexts) {
  igStringTable* t = table(8);
  for (const char* text : {"one", "two", "three"}) t->addString(text);
  // Asking for more texts than there are, or for a negative number, returns 1 and changes nothing.
  // Keeping two leaves "one" and "two" at 4 characters each, so 8 in all, and "three" must leave
  // the index as well.
  EXPECT_EQ(t->truncate(4), 1);
  EXPECT_EQ(t->getStringCount(), 3);
  EXPECT_EQ(t->truncate(-1), 1);
  EXPECT_EQ(t->truncate(2), 0);
  EXPECT_EQ(t->getStringCount(), 2);
  EXPECT_EQ(t->getCharacterCount(), 8);
  EXPECT_EQ(t->findString("three"), -1);
  EXPECT_EQ(t->findString("two"), 4);
  EXPECT_EQ(t->truncate(2), 0) << "as many texts as there are";
  // removeAll empties both lists but keeps the 8 slots, whereas clear gives up their storage.
  t->removeAll();
  EXPECT_EQ(t->getCharacterCount(), 0);
  EXPECT_EQ(t->findString("one"), -1);
  EXPECT_EQ(slotCount(t), 8);
  EXPECT_EQ(t->addString("four"), 0);
  EXPECT_EQ(t->findString("four"), 0);
}

TEST_F(StringTableTest, ClearFreesTheStorage) {
  igStringTable* t = table(8);
  t->addString("one");
  // The index object outlives clear with no slots, so the table still takes texts. rebuildHash(4)
  // enters the texts already stored, and rebuildHash(0) removes the object itself.
  t->clear();
  EXPECT_EQ(t->getCharacterCount(), 0);
  EXPECT_EQ(t->_strings->getData(), nullptr);
  EXPECT_EQ(slotCount(t), 0);
  EXPECT_EQ(t->_hashIndex->getData(), nullptr);
  EXPECT_EQ(t->addString("two"), 0);
  EXPECT_EQ(t->findString("two"), 0) << "found by scanning until the index is rebuilt";
  t->rebuildHash(4);
  EXPECT_EQ(slotCount(t), 4);
  EXPECT_EQ(t->findString("two"), 0);
  t->rebuildHash(0);
  EXPECT_EQ(t->_hashIndex, nullptr);
  EXPECT_EQ(t->findString("two"), 0);
}

TEST_F(StringTableTest, InitializeReservesCharactersAndGrowthDoubles) {
  auto* t = make<igStringTable>();
  t->setCapacity(6);
  t->initialize();
  EXPECT_EQ(t->_strings->getCapacity(), 6);
  EXPECT_EQ(t->_hashIndex, nullptr);
  // "abcd" takes 5 of the 6 characters. "ef" brings the total to 8, which does not fit, so the
  // capacity becomes 12.
  t->addString("abcd");
  t->addString("ef");
  EXPECT_EQ(t->_strings->getCapacity(), 12) << "doubled when the text does not fit";
  // This text needs 24 characters from offset 8, 32 in all, so doubling 12 once would not be
  // enough.
  t->addString("a very long text indeed");
  EXPECT_GE(t->_strings->getCapacity(), t->getCharacterCount());
  EXPECT_STREQ(t->getString(8), "a very long text indeed");
}

TEST_F(StringTableTest, CharactersWithoutAFinalZeroAreNotOverread) {
  igStringTable* t = table();
  t->addString("ab");
  // As characters read from a file might be: the last text unterminated.
  t->_strings->setCount(5, igCharList::kElementSize);
  // The bytes go in after setCount, which may move the storage. "cd" then fills offsets 3 and 4
  // with no zero byte inside the count, so it is neither found nor counted as a text, and no walk
  // may run on past the end to look for one.
  std::memcpy(static_cast<char*>(t->_strings->getData()) + 3, "cd", 2);
  EXPECT_EQ(t->findString("cd"), -1);
  EXPECT_EQ(t->findString("ab"), 0);
  EXPECT_EQ(t->getNextString(3), -1);
  EXPECT_EQ(t->getStringCount(), 1);
  t->rebuildHash(4);
  EXPECT_EQ(t->findString("ab"), 0);
}

}  // namespace
}  // namespace Gap::Core::testing
