/*
 * Checks the stores behind call-stack capture and the text made from captured addresses. A stack
 * is a run of words ended by a zero word and is named by the offset of its first word; a location
 * is named by its index and carries symbol, offset, file and line. The fixture builds both tables
 * with capacities set before initialize(), so a test can choose the number of hash slots. The
 * tracer tests go from an address through an optional symbol provider in the Core state to a
 * format string, checking return codes, cut buffers and fallbacks on the way.
 */
#include "engine/core/services/igCallStackTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igLocationTable.h"
#include "tests/engine/core/services/igEventTrackerTestSupport.h"

namespace Gap::Core::testing {
namespace {

class CallStackTest : public EventTrackerTestBase {
 protected:
  igCallStackTable* stacks(int hashSlots) {
    auto* table = make<igCallStackTable>();
    table->setCapacity(4);
    table->setHashCapacity(hashSlots);
    table->initialize();
    return table;
  }
  igLocationTable* locations(int capacity, int hashSlots) {
    auto* table = make<igLocationTable>();
    table->setCapacity(capacity);
    table->setHashCapacity(hashSlots);
    table->initialize();
    return table;
  }
  // Formats into a buffer one byte longer than the size it passes on, filled with 'X', so a write
  // past the size shows in that last byte. The result is read up to its zero, so the formatter has
  // to end the text itself, and a text cut to fit still has to return 0.
  static std::string formatted(igCallStackTracer* tracer, unsigned int address, const char* symbol, int offset,
                               const char* file, int line, const char* format, int size = 256) {
    std::vector<char> out(static_cast<size_t>(size) + 1, 'X');
    EXPECT_EQ(tracer->formatLocation(address, symbol, offset, file, line, format, out.data(), size), 0);
    EXPECT_EQ(out[static_cast<size_t>(size)], 'X') << "wrote past the size";
    return out.data();
  }
};

// The offsets follow from the words stored: the empty stack takes word 0, {1, 2, 0} takes words 1
// to 3 and {2, 1, 0} words 4 to 6, so 7 is already past the end. Repeated adds return the first
// offset and leave the count at 3. The answers must be the same for each number of hash slots.
TEST_F(CallStackTest, StacksAreStoredOnceAndFoundByOffset) {
  for (int slots : {0, 1, 8}) {
    igCallStackTable* table = stacks(slots);
    const unsigned int empty[] = {0};
    const unsigned int two[] = {1, 2, 0};
    const unsigned int other[] = {2, 1, 0};
    EXPECT_EQ(table->add(empty), 0) << slots;
    EXPECT_EQ(table->add(empty), 0) << slots;
    EXPECT_EQ(table->add(two), 1) << slots;
    EXPECT_EQ(table->add(other), 4) << slots;
    EXPECT_EQ(table->add(two), 1) << slots;
    EXPECT_EQ(table->getCount(), 3) << slots;
    EXPECT_EQ(table->find(other), 4) << slots;
    const unsigned int missing[] = {1, 0};
    EXPECT_EQ(table->find(missing), -1) << slots;
    ASSERT_NE(table->getStack(1), nullptr);
    EXPECT_EQ(table->getStack(1)[1], 2u);
    EXPECT_EQ(table->getStack(2), nullptr) << "inside a stack";
    EXPECT_EQ(table->getStack(7), nullptr);
    EXPECT_EQ(table->getStack(-1), nullptr);
    // Offset 4 starts a stack, so the cut succeeds and drops `other`. Offset 2 lies inside {1, 2,
    // 0}, so that cut is refused and both remaining stacks stay.
    EXPECT_EQ(table->truncate(4), 1);
    EXPECT_EQ(table->truncate(2), 0);
    EXPECT_EQ(table->getCount(), 2);
    EXPECT_EQ(table->find(other), -1);
    EXPECT_EQ(table->find(two), 1);
  }
}

TEST_F(CallStackTest, AStackWithoutItsZeroWordIsNotRead) {
  igCallStackTable* table = stacks(4);
  const unsigned int two[] = {1, 2, 0};
  table->add(two);
  // As a table read from a file might be: the last word is not 0.
  static_cast<unsigned int*>(table->_callStacks->getData())[2] = 3;
  EXPECT_EQ(table->getStack(0), nullptr);
  EXPECT_EQ(table->find(two), -1);
  EXPECT_EQ(table->getCount(), 0);
  // Rebuilding the index reads no further and finds the stack no more.
  table->rebuildHashIndex(8);
  EXPECT_EQ(table->find(two), -1);
  EXPECT_EQ(table->getStack(0), nullptr);
}

// The count stays at 1 over the three captures because the tracer stores the same empty stack
// again, whatever the skip value.
TEST_F(CallStackTest, TheTracerCapturesTheEmptyStack) {
  auto* tracer = make<igCallStackTracer>();
  for (int skip : {-1, 0, 5}) {
    const unsigned int* stack = tracer->capture(18, skip);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack[0], 0u);
    EXPECT_EQ(tracer->getCount(), 1);
  }
}

TEST_F(CallStackTest, LocationsAreCachedWithTheirNames) {
  igLocationTable* table = locations(4, 4);
  EXPECT_TRUE(table->isEnabled());
  EXPECT_FALSE(make<igLocationTable>()->isEnabled());
  EXPECT_EQ(table->add(0x1234, "draw", 4, "src/draw.c", 9), 0);
  EXPECT_EQ(table->add(0x2000, nullptr, 0, "", 0), 1);
  // The address is already known, so its index 0 comes back and the new name is ignored; the
  // lookup below still reads "draw".
  EXPECT_EQ(table->findOrAdd(0x1234, "other", 0, nullptr, 0), 0);
  // Addresses 0x3000 to 0x3013 take indices 2 to 21, far beyond the capacity of 4 set above, so
  // the table has to grow and still find its entries.
  for (unsigned int a = 0; a < 20; ++a) table->add(0x3000 + a, "f", static_cast<int>(a), nullptr, 0);
  EXPECT_EQ(table->getCount(), 22);
  EXPECT_EQ(table->findIndex(0x3013), 21);
  char symbol[8];
  char file[64];
  int offset = 0;
  int line = 0;
  ASSERT_EQ(table->lookup(0x1234, symbol, sizeof symbol, &offset, file, sizeof file, &line), 0);
  EXPECT_STREQ(symbol, "draw");
  EXPECT_STREQ(file, "src/draw.c");
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(line, 9);
  ASSERT_EQ(table->lookup(0x2000, symbol, sizeof symbol, &offset, file, sizeof file, &line), 0);
  EXPECT_STREQ(symbol, "") << "no symbol";
  EXPECT_EQ(table->lookup(0x4000, symbol, sizeof symbol, &offset, file, sizeof file, &line), 1);
  // Indices run from 0 to 21, so 22 is the first one refused.
  EXPECT_EQ(table->getLocation(22, nullptr, symbol, sizeof symbol, nullptr, file, sizeof file, nullptr), 1);
  // Names cut to their buffers; offsets outside the names read as none.
  table->add(0x5000, "a_rather_long_symbol", 0, nullptr, 0);
  table->lookup(0x5000, symbol, sizeof symbol, &offset, file, sizeof file, &line);
  // Eight bytes hold seven characters and the zero.
  EXPECT_STREQ(symbol, "a_rathe");
  // Breaks the name offset of the first location. The lookup still succeeds, as the address is
  // known, but the symbol must read as empty instead of from outside the names.
  static_cast<unsigned int*>(table->_locations->getData())[1] = 100000;
  ASSERT_EQ(table->lookup(0x1234, symbol, sizeof symbol, &offset, file, sizeof file, &line), 0);
  EXPECT_STREQ(symbol, "");
}

// Without a provider the call returns 1 but still fills its outputs: the address as the symbol,
// here cut to four characters, and cleared file, offset and line. The starting values "junk" and 7
// show that they are really overwritten.
TEST_F(CallStackTest, SymbolizingWithoutAProviderGivesTheAddress) {
  auto* tracer = make<igCallStackTracer>();
  char symbol[5];
  char file[8] = "junk";
  int offset = 7;
  int line = 7;
  EXPECT_FALSE(tracer->canSymbolize(0x100, symbol, sizeof symbol, &offset, file, sizeof file, &line));
  EXPECT_EQ(tracer->symbolize(0x100, symbol, sizeof symbol, &offset, file, sizeof file, &line), 1);
  EXPECT_STREQ(symbol, "0x00");
  EXPECT_STREQ(file, "");
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(line, 0);
  char out[64];
  EXPECT_EQ(tracer->formatAddress(0x00000100, "", out, sizeof out), 1);
  EXPECT_STREQ(out, "0x00000100+0x0");
}

TEST_F(CallStackTest, AProviderNamesTheSymbolItsOffsetFileAndLine) {
  const char* names[] = {"main", "update"};
  igTestSymbolProvider provider;
  provider.names = names;
  provider.count = 2;
  igCoreState::getInstance()->_callStackData = static_cast<igSymbolProvider*>(&provider);
  auto* tracer = make<igCallStackTracer>();
  char out[64];
  // 0x1104 is 4 bytes into "update". The quoted text after `o` is a printf format for that value,
  // so 4 becomes " (4)", while `+`, the blank and `:` are copied as they stand.
  EXPECT_EQ(tracer->formatAddress(0x1104, "s+o' (%d)' f:l", out, sizeof out), 0);
  EXPECT_STREQ(out, "update+ (4) update.c:14");
  EXPECT_EQ(tracer->formatAddress(0x3000, nullptr, out, sizeof out), 1);
  EXPECT_STREQ(out, "0x00003000+0x0");
}

// A letter stands for a value, single quotes after it hold its printf format, and double quotes
// hold literal text. A format is used only if it takes exactly the one value: `%n` would write
// through an argument and `%*s` would read an extra one, so both give the default output.
TEST_F(CallStackTest, TheLocationFormatLanguage) {
  auto* tracer = make<igCallStackTracer>();
  struct Case {
    const char* format;
    const char* file;
    const char* expected;
  } cases[] = {
      {"f", "a/b\\c.src", "c.src"},
      {"f", "a\\b/c.src", "c.src"},
      {"p", "a/b.c", "a/b.c"},
      {"f|p", "", "|"},
      {"a o l", "x", "0x00000100 -3 12"},
      {"a'%x' o'%+d'", "x", "100 -3"},
      {"s'[%8s]'", "x", "[     sym]"},
      {"\"lit\\teral\" s\\n", "x", "lit\teral sym\n"},
      {"\\qs", "x", "sym"},
      // Printf formats that do not fit their value give the default.
      {"a'%s' s'%d' o'%n' l'%d%d' s'%*s' a'%lld' o'%99999d'", "x", "0x00000100 sym -3 12 sym 0x00000100 -3"},
      {"s'%%%s%%'", "x", "%sym%"},
      {"s'", "x", "sym"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatted(tracer, 0x100, "sym", -3, c.file, 12, c.format), c.expected) << c.format;
  // The full text would be "symbol symbol"; size 5 leaves room for "symb" and the zero.
  EXPECT_EQ(formatted(tracer, 0x100, "symbol", 0, "", 0, "s s", 5), "symb");
  EXPECT_EQ(formatted(tracer, 0x100, "s", 0, "", 0, "\"abcdef", 1), "");
}

}  // namespace
}  // namespace Gap::Core::testing
