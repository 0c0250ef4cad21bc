/*
 * Checks a table that finds the symbol at an address. The address range is split evenly over the
 * index slots; addSymbol enters a symbol at the slot of its start address, and findSymbol begins
 * at the slot of the wanted address and walks back to earlier ones. Each symbol takes four values
 * in one list, while its name and source file are stored once in two string tables. Capacity, slot
 * count and range are set before initialize, which sizes the lists from them.
 */
#include "engine/core/services/igSymbolTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringTable.h"
#include "tests/engine/core/services/igPooledStringTestBase.h"

namespace Gap::Core::testing {
namespace {

class SymbolTableTest : public PooledStringTestBase {
 protected:
  // The slot count goes in before the range, because the stretch of addresses per slot depends on
  // both. By default the range covers all 32-bit addresses.
  igSymbolTable* table(int capacity, int hashSlots, uint32_t low = 0, uint32_t high = 0xFFFFFFFFu) {
    auto* made = make<igSymbolTable>();
    made->setCapacity(capacity);
    made->setHashCapacity(hashSlots);
    made->setAddressRange(low, high);
    made->initialize();
    return made;
  }
  // A null file buffer of size 0 asks for no source file name. Names of 64 characters or more
  // would be cut to fit the buffer.
  static std::string nameOf(igSymbolTable* t, int index) {
    char name[64];
    uint32_t address, size;
    t->getSymbol(index, name, sizeof name, &address, &size, nullptr, 0);
    return name;
  }
};

TEST_F(SymbolTableTest, DefaultsAndInitialize) {
  // The lists and string tables exist before initialize is called; that call gives them their
  // sizes.
  auto* t = make<igSymbolTable>();
  EXPECT_EQ(t->_capacity, 0);
  EXPECT_EQ(t->_lowAddress, 0u);
  EXPECT_EQ(t->_highAddress, 0xFFFFFFFFu);
  EXPECT_EQ(t->_hashIncrement, 1u);
  ASSERT_NE(t->_symbols, nullptr);
  ASSERT_NE(t->_hashIndex, nullptr);
  ASSERT_NE(t->_symbolNames, nullptr);
  ASSERT_NE(t->_sourceFileNames, nullptr);

  igSymbolTable* ready = table(10, 16, 0x1000, 0x2000);
  // Ten symbols of four values make 40. The range of 0x1000 addresses over 16 slots gives 0x100
  // for each slot.
  EXPECT_EQ(ready->_symbols->getCapacity(), 40);
  EXPECT_EQ(ready->_hashIndex->getCount(), 16);
  EXPECT_EQ(ready->_hashIncrement, 0x100u);
  EXPECT_EQ(ready->_symbolNames->_strings->getCapacity(), 40);
  EXPECT_EQ(ready->_symbolNames->_hashCapacity, 10);
  EXPECT_EQ(ready->_sourceFileNames->_strings->getCapacity(), 4096);
  EXPECT_EQ(ready->_sourceFileNames->_hashCapacity, 256);
}

TEST_F(SymbolTableTest, AddressRangeSetsTheIncrementRoundedUp) {
  struct Case {
    int slots;
    uint32_t low, high, increment;
  };
  // 100 addresses over 3 slots give 34; with 33 the address 99 would fall in slot 3, past the last
  // one. The full range over 16 slots must round up without overflowing: adding 15 to 0xFFFFFFFF
  // first would wrap to 14. No slots leave the increment at 1, and an empty range gives 0.
  const Case cases[] = {{0, 0, 100, 1}, {10, 0, 100, 10}, {3, 0, 100, 34}, {16, 0, 0xFFFFFFFFu, 0x10000000u},
                        {4, 50, 50, 0}};
  for (const Case& c : cases) {
    auto* t = make<igSymbolTable>();
    t->setHashCapacity(c.slots);
    t->setAddressRange(c.low, c.high);
    EXPECT_EQ(t->_hashIncrement, c.increment) << c.slots << " slots over " << c.low << ".." << c.high;
  }
}

TEST_F(SymbolTableTest, ASymbolContainsItsRangeAndOneMore) {
  for (int hashSlots : {0, 8}) {
    igSymbolTable* t = table(4, hashSlots, 0, 1000);
    ASSERT_EQ(t->addSymbol("ranged", 100, 10, "a.c"), 0);
    ASSERT_EQ(t->addSymbol("empty", 500, 0, nullptr), 1);
    struct Case {
      uint32_t address;
      int expected;
    };
    // The end is inclusive: 100 plus 10 makes 110 the last address of "ranged". A size of 0 is
    // treated as 1, so "empty" holds 500 and 501 but not 502.
    const Case cases[] = {{99, -1}, {100, 0}, {105, 0}, {110, 0}, {111, -1}, {499, -1}, {500, 1}, {501, 1}, {502, -1}};
    for (const Case& c : cases)
      EXPECT_EQ(t->findSymbol(c.address), c.expected) << c.address << " with " << hashSlots << " slots";
  }
}

TEST_F(SymbolTableTest, GetSymbolCopiesNamesAndClearsOutOfRange) {
  igSymbolTable* t = table(4, 8, 0, 1000);
  t->addSymbol("main", 16, 32, "main.cpp");
  t->addSymbol("", 64, 4, "");
  // The buffers and numbers start with filler, so an empty name or a zero below must have been
  // written by the call. Five bytes are just enough for "main" and its zero byte.
  char name[5] = "xxxx";
  char file[16] = "xxxx";
  uint32_t address = 7, size = 7;
  EXPECT_EQ(t->getSymbol(0, name, sizeof name, &address, &size, file, sizeof file), 0);
  EXPECT_STREQ(name, "main");
  EXPECT_STREQ(file, "main.cpp");
  EXPECT_EQ(address, 16u);
  EXPECT_EQ(size, 32u);
  char small[3];
  EXPECT_EQ(t->getSymbol(0, small, sizeof small, &address, &size, nullptr, 0), 0);
  EXPECT_STREQ(small, "ma") << "cut to the buffer, always terminated";
  EXPECT_EQ(t->getSymbol(1, name, sizeof name, &address, &size, file, sizeof file), 0);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(file, "");
  // These are the nearest indexes on either side of the two symbols. The call returns 1 and clears
  // each output, so a caller does not see values left from an earlier symbol.
  for (int index : {-1, 2}) {
    address = size = 7;
    EXPECT_EQ(t->getSymbol(index, name, sizeof name, &address, &size, file, sizeof file), 1);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(file, "");
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(size, 0u);
  }
  uint32_t extra = 9;
  // Address 20 lies in "main", which starts at 16. The last output is set to 0 whether a symbol is
  // found or not.
  EXPECT_EQ(t->lookupSymbol(20, name, sizeof name, &address, &size, file, sizeof file, &extra), 0);
  EXPECT_EQ(extra, 0u);
  EXPECT_STREQ(name, "main");
  extra = 9;
  EXPECT_EQ(t->lookupSymbol(900, name, sizeof name, &address, &size, file, sizeof file, &extra), 1);
  EXPECT_EQ(extra, 0u);
}

TEST_F(SymbolTableTest, NamesAreStoredOnceAndSymbolsFoundOrAdded) {
  igSymbolTable* t = table(2, 8, 0, 800);
  EXPECT_EQ(t->findOrAddSymbol("f", 100, 50, "x.c"), 0);
  // The match is by address and not by name: 120 lies between 100 and 150, so f is returned and
  // "g" is not stored. The second "f" at 300 is a new symbol that shares the stored name, which
  // leaves one name for two symbols.
  EXPECT_EQ(t->findOrAddSymbol("g", 120, 5, "x.c"), 0) << "an address inside f";
  EXPECT_EQ(t->findOrAddSymbol("f", 300, 5, "x.c"), 1);
  EXPECT_EQ(t->getSymbolCount(), 2);
  EXPECT_EQ(t->_symbolNames->getStringCount(), 1);
  EXPECT_EQ(t->_sourceFileNames->getStringCount(), 1);
  // These seven start at 420 to 480, all in slot 4 of the first eight, and they outgrow the
  // capacity of 2 symbols; nine symbols need 36 values.
  for (int i = 2; i < 9; ++i) t->addSymbol(("s" + std::to_string(i)).c_str(), 400 + 10 * i, 4, nullptr);
  EXPECT_EQ(t->getSymbolCount(), 9);
  EXPECT_GE(t->_symbols->getCapacity(), 36);
  EXPECT_EQ(nameOf(t, 8), "s8");
  EXPECT_EQ(t->findSymbol(482), 8);
}

TEST_F(SymbolTableTest, ALongSymbolIsFoundFromALaterSlot) {
  // Ten slots of 100 addresses each.
  igSymbolTable* t = table(4, 10, 0, 1000);
  t->addSymbol("long", 120, 400, nullptr);
  t->addSymbol("short", 700, 4, nullptr);
  // "long" covers 120 to 520 but is entered at slot 1 alone, so a search for 450 starts at slot 4
  // and has to go back. Address 600 is past its end, so passing its slot must not count as a
  // match.
  EXPECT_EQ(t->hashAddress(450), 4u);
  EXPECT_EQ(t->findSymbol(450), 0) << "the walk back reaches slot 1";
  EXPECT_EQ(t->findSymbol(702), 1);
  EXPECT_EQ(t->findSymbol(600), -1);
  // A symbol entered at slot 0 is not reached by the walk back.
  igSymbolTable* first = table(4, 10, 0, 1000);
  first->addSymbol("atZero", 10, 400, nullptr);
  EXPECT_EQ(first->findSymbol(50), 0);
  EXPECT_EQ(first->findSymbol(350), -1);
}

TEST_F(SymbolTableTest, CrowdedSlotsDoubleTheIndex) {
  igSymbolTable* t = table(8, 2, 0, 1000);
  // Both symbols start in slot 0 of two slots of 500 addresses, so the second one makes the index
  // grow to 4 slots of 250. They still share slot 0 there, so growth alone does not part them, yet
  // both must be found.
  t->addSymbol("a", 10, 1, nullptr);
  t->addSymbol("b", 20, 1, nullptr);
  EXPECT_EQ(t->_hashCapacity, 4);
  EXPECT_EQ(t->_hashIndex->getCount(), 4);
  EXPECT_EQ(t->_hashIncrement, 250u);
  EXPECT_EQ(t->findSymbol(10), 0);
  EXPECT_EQ(t->findSymbol(21), 1);
}

TEST_F(SymbolTableTest, SetSymbolCount) {
  igSymbolTable* t = table(1, 4, 0, 100);
  // The count may exceed the capacity of 1, and the list grows to 3 times 4 values. A negative
  // count returns 0 and leaves the table as it is.
  EXPECT_EQ(t->setSymbolCount(3), 0);
  EXPECT_EQ(t->getSymbolCount(), 3);
  EXPECT_EQ(t->_symbols->getCount(), 12);
  EXPECT_EQ(t->setSymbolCount(-1), 0);
  EXPECT_EQ(t->getSymbolCount(), 3);
  EXPECT_EQ(t->setSymbolCount(1), 0);
  EXPECT_EQ(t->getSymbolCount(), 1);
}

}  // namespace
}  // namespace Gap::Core::testing
