// Interning: one pooled copy per distinct text, counted per reference, found
// through the sorted table, refused when too long to describe.
#include "engine/core/services/igStringRefPoolTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"
#include "tests/engine/core/services/igStringRefPoolFixture.h"

namespace Gap::Core {
namespace {

// Only names the fixture for these tests; the pool and the intern helper come from the base class.
class StringRefPoolTableTest : public igStringRefPoolFixture {};

TEST_F(StringRefPoolTableTest, EqualTextsShareOneCountedCopyUntilTheLastRelease) {
  // The two arrays hold equal text at different addresses, so a shared result can only come from a
  // lookup by content. The pooled address also differs from the caller's buffer, which shows that
  // the pool keeps its own copy.
  char first[] = "abc";
  char second[] = "abc";
  igStringRef a = intern(first);
  igStringRef b = intern(second);
  ASSERT_TRUE(a.isPooled());
  EXPECT_EQ(a.getString(), b.getString());
  EXPECT_NE(a.getString(), first);
  EXPECT_EQ(a.getHeader()->refCount, 2);
  EXPECT_EQ(pool->table->count, 1u);

  // Releasing one of two holders lowers the count from 2 to 1 and leaves the entry in place; the
  // release that reaches 0 takes the text out of the table.
  a.release();
  EXPECT_EQ(b.getHeader()->refCount, 1);
  b.release();
  EXPECT_EQ(pool->table->count, 0u);
  EXPECT_EQ(pool->firstContainer->freeList, pool->firstContainer->dataEnd);

  igStringRef again = intern("abc");
  EXPECT_EQ(again.getHeader()->refCount, 1);
  EXPECT_EQ(pool->table->count, 1u);
}

TEST_F(StringRefPoolTableTest, NullAndEmptyTextsDiffer) {
  // A null pointer gives no header and adds no entry, while the empty text is a real one with its
  // own header and table entry.
  EXPECT_EQ(pool->intern(nullptr), nullptr);
  EXPECT_EQ(pool->table->count, 0u);
  igStringRef empty = intern("");
  ASSERT_TRUE(empty.isPooled());
  EXPECT_STREQ(empty.getString(), "");
  EXPECT_EQ(pool->table->count, 1u);
}

TEST_F(StringRefPoolTableTest, EntriesStaySortedByUnsignedBytes) {
  const std::vector<std::string> texts = {"b", "ab", "\xC3\xA9t\xC3\xA9", "", "a", "B", "abc", "a b", "zz", "\x7F"};
  std::vector<igStringRef> refs;
  for (const std::string& text : texts) refs.push_back(intern(text.c_str()));
  std::vector<std::string> sorted = texts;
  // strcmp compares bytes as unsigned char, so the text that starts with 0xC3 belongs after "zz"
  // and "\x7F"; with signed bytes it would come before "B". The expected order is "", "B", "a", "a
  // b", "ab", "abc", "b", "zz", "\x7F" and then the accented text.
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& x, const std::string& y) { return std::strcmp(x.c_str(), y.c_str()) < 0; });
  ASSERT_EQ(pool->table->count, texts.size());
  // Nothing has been released yet, so the table has no gaps and entry i is the i-th text in order.
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_STREQ(pool->table->entries[i]->getText(), sorted[i].c_str());
  // Every text is found again, whatever its place.
  for (size_t i = 0; i < texts.size(); ++i) {
    // This second reference dies at the end of each pass, so the count of 2 stands for the one in
    // refs plus this one.
    igStringRef again = intern(texts[i].c_str());
    EXPECT_EQ(again.getString(), refs[i].getString()) << i;
    EXPECT_EQ(again.getHeader()->refCount, 2) << i;
  }
}

TEST_F(StringRefPoolTableTest, TableDoublesWhenFullAndStepFollowsTheCount) {
  struct Case {
    uint32_t count;
    uint32_t searchStep;
    uint32_t capacity;
  };
  // The step is the largest power of two not above the count, or 0 for an empty table: 3 gives 2,
  // 1023 gives 512, 1025 gives 1024. The capacity starts at 1024 and doubles when a text arrives
  // and the array is full, so 1024 texts still fit and the 1025th makes it 2048.
  const Case cases[] = {{0, 0, 1024},       {1, 1, 1024},       {2, 2, 1024},       {3, 2, 1024},
                        {4, 4, 1024},       {1023, 512, 1024},  {1024, 1024, 1024}, {1025, 1024, 2048},
                        {2047, 1024, 2048}, {2048, 2048, 2048}, {2049, 2048, 4096}};
  std::vector<igStringRef> refs;
  for (const Case& c : cases) {
    while (refs.size() < c.count) refs.push_back(intern(std::to_string(refs.size()).c_str()));
    SCOPED_TRACE(c.count);
    EXPECT_EQ(pool->table->count, c.count);
    EXPECT_EQ(pool->table->searchStep, c.searchStep);
    EXPECT_EQ(pool->table->capacity, c.capacity);
  }
  // Removal halves the step again; the capacity never shrinks.
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
    while (refs.size() > it->count) refs.pop_back();
    // pop_back destroys the single reference to its text, so the text is released at once and the
    // table is down to refs.size() texts.
    SCOPED_TRACE(it->count);
    EXPECT_EQ(pool->table->count, it->count);
    EXPECT_EQ(pool->table->searchStep, it->searchStep);
    EXPECT_EQ(pool->table->capacity, 4096u);
  }
  // The loop above ended at a count of 0, so each number is interned afresh; a count above 1 would
  // mean that a released text had stayed in the table.
  for (uint32_t i = 0; i < 2049; ++i) {
    igStringRef again = intern(std::to_string(i).c_str());
    EXPECT_EQ(again.getHeader()->refCount, 1);
  }
}

// Whatever the order of releases and interns, every held text is found as
// its one copy, no released text is found, and the slots in use (texts and
// the gaps released texts leave, marked by bit 0) stay in ascending order.
class StringRefPoolTableOrderTest : public StringRefPoolTableTest {
 protected:
  // Five digits with leading zeros make byte order agree with number order: "t00009" sorts before
  // "t00010", whereas "t9" would sort after "t10".
  static std::string textOf(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "t%05d", i);
    return text;
  }

  // The map is the model: its std::string keys are ordered by unsigned bytes, as the table is, so
  // walking it gives the expected order of the entries. The walk over the table runs up to slots
  // and not count, because gaps take up slots too.
  void expectTableMatches(const std::map<std::string, igStringRef>& held, const std::vector<std::string>& released) {
    igStringRefPoolTable* table = pool->table;
    ASSERT_EQ(table->count, held.size());
    // The step follows the number of held texts, not the slots. bit_floor(0) is 0, so the empty
    // table needs no case of its own.
    EXPECT_EQ(table->searchStep, std::bit_floor(table->count));
    std::vector<std::string> inSlots;
    for (uint32_t i = 0; i < table->slots; ++i) {
      // An entry with bit 0 set is a gap, not the address of a header, so it must not be followed
      // to a text.
      if ((reinterpret_cast<uintptr_t>(table->entries[i]) & 1u) == 0) inSlots.push_back(table->entries[i]->getText());
    }
    std::vector<std::string> expected;
    for (const auto& [text, ref] : held) expected.push_back(text);
    EXPECT_EQ(inSlots, expected);
    for (const auto& [text, ref] : held) {
      uint32_t index = 0;
      // find returns the header, so this checks that the entry is the very copy the model holds
      // and not just an equal text.
      EXPECT_EQ(table->find(text.c_str(), &index), ref.getHeader()) << text;
    }
    for (const std::string& text : released) {
      // The released list is not pruned when a text is interned again, so texts that are held now
      // are passed over.
      if (held.count(text)) continue;
      uint32_t index = 0;
      EXPECT_EQ(table->find(text.c_str(), &index), nullptr) << text;
    }
  }
};

TEST_F(StringRefPoolTableOrderTest, ReleasePatternsThenInternsBetween) {
  constexpr int kTexts = 3000;
  struct Case {
    const char* name;
    std::vector<int> releases;
  };
  std::vector<int> ascending(kTexts), descending(kTexts), evens, lowHalf, shuffled(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    ascending[i] = shuffled[i] = i;
    descending[i] = kTexts - 1 - i;
    if (i % 2 == 0) evens.push_back(i);
    if (i < kTexts / 2) lowHalf.push_back(i);
  }
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7u));
  // Two fifths of 3,000 is 1,200 releases, which leaves 1,800 held texts with gaps scattered among
  // them.
  std::vector<int> shuffledPart(shuffled.begin(), shuffled.begin() + kTexts * 2 / 5);
  const Case cases[] = {{"ascending", ascending},
                        {"descending", descending},
                        {"every other", evens},
                        {"lower half", lowHalf},
                        {"two fifths at random", shuffledPart},
                        {"all at random", shuffled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, igStringRef> held;
    std::vector<std::string> released;
    // The map has the single reference to each text, so erasing a key later releases that text
    // from the pool.
    for (int i = 0; i < kTexts; ++i) held[textOf(i)] = intern(textOf(i).c_str());
    for (size_t n = 0; n < c.releases.size(); ++n) {
      const std::string text = textOf(c.releases[n]);
      held.erase(text);
      released.push_back(text);
      // A comparison looks up each held and each released text, so it runs after releases 1, 701,
      // 1401 and so on, and once more when the pattern is done.
      if (n % 700 == 0) expectTableMatches(held, released);
    }
    expectTableMatches(held, released);
    // New texts land beside released and held ones ("t00012" < "t00012x" <
    // "t00013"), then released texts come back.
    for (int i = 0; i < kTexts; i += 3) {
      const std::string beside = textOf(i) + "x";
      held[beside] = intern(beside.c_str());
    }
    expectTableMatches(held, released);
    for (int i = 0; i < kTexts; i += 5) {
      // Some patterns leave texts held, such as the odd numbers in "every other". Those are
      // skipped, because interning them again would give a count of 2 and not the 1 of a new copy.
      if (!held.count(textOf(i))) {
        igStringRef back = intern(textOf(i).c_str());
        EXPECT_EQ(back.getHeader()->refCount, 1);
        held[textOf(i)] = back;
      }
    }
    expectTableMatches(held, released);
    // Emptying the map drops the last references. The gaps must go with the texts, so slots is 0
    // too, and the next case, which uses the same pool, starts from an empty table.
    held.clear();
    EXPECT_EQ(pool->table->count, 0u);
    EXPECT_EQ(pool->table->slots, 0u);
  }
}

TEST_F(StringRefPoolTableOrderTest, RandomInternsAndReleasesMatchAModel) {
  std::mt19937 random(11u);
  std::map<std::string, igStringRef> held;
  std::vector<std::string> released;
  for (int round = 0; round < 40; ++round) {
    // Rounds lean to interning, then to releasing, so the table grows and
    // shrinks through packing.
    const bool growing = (round / 10) % 2 == 0;
    for (int op = 0; op < 500; ++op) {
      const std::string text = textOf(static_cast<int>(random() % 4000));
      // In growing rounds (0 to 9 and 20 to 29) three operations in four want to intern; in the
      // others one in four does. An operation that does not apply, such as interning a text
      // already held, is skipped.
      const bool wantIntern = (random() % 4 != 0) == growing;
      if (wantIntern && !held.count(text)) {
        held[text] = intern(text.c_str());
      } else if (!wantIntern && held.count(text)) {
        held.erase(text);
        released.push_back(text);
      }
    }
    expectTableMatches(held, released);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_F(StringRefPoolTableTest, TextsTooLongForTheWordCountsAreRefused) {
  // The handler lambda captures nothing, so the levels it records live in a static vector. A
  // static outlasts the test, hence the clear.
  static std::vector<int> levels;
  levels.clear();
  const igReportHandler previous = igSetReportHandler([](int level, const char*) {
    levels.push_back(level);
    return 0;
  });
  struct Case {
    size_t length;
    bool pooled;
  };
  // The longest block is 65,535 words: 8 bytes of header, the text and its
  // zero byte.
  const Case cases[] = {{262131, true}, {262132, false}, {300000, false}};
  // 65,535 words of 4 bytes are 262,140 bytes; less 8 for the header and 1 for the zero byte, that
  // leaves 262,131 characters. One character more would need a 65,536th word.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    levels.clear();
    const std::string text(c.length, 'q');
    igStringRef ref = intern(text.c_str());
    EXPECT_EQ(ref.isPooled(), c.pooled);
    if (c.pooled) {
      EXPECT_EQ(ref.getHeader()->container->size, 65535u * 4);
      EXPECT_STREQ(ref.getString(), text.c_str());
      EXPECT_TRUE(levels.empty());
    } else {
      EXPECT_EQ(ref.getValue(), 0u);
      EXPECT_EQ(levels, std::vector<int>{kError});
    }
  }
  igSetReportHandler(previous);
  EXPECT_EQ(pool->table->count, 0u);
}

TEST_F(StringRefPoolTableTest, RunningOutOfMemoryGivesNoTextAndKeepsThePoolWhole) {
  // 1,024 short texts fill the entry array and leave room in the container.
  std::vector<igStringRef> refs;
  for (int i = 0; i < 1024; ++i) refs.push_back(intern(std::to_string(i).c_str()));
  igStringRefPoolContainer* first = pool->firstContainer;
  uint8_t* const freeBefore = first->freeList;
  const uint32_t freeWordsBefore = igStringRefPoolContainer::getFreeSize(freeBefore);
  // With the limit set to what is already handed out, the next allocation from the String pool
  // fails while the blocks in use stay valid.
  testContext.stringPool->limit = testContext.stringPool->outstanding;

  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"entry array cannot grow", "1024"},
      {"no new container", std::string(20000, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed intern must leave the count, the container list and the free block as they were, so
    // that the pool stays usable and the text can be tried again.
    EXPECT_EQ(pool->intern(c.text.c_str()), nullptr);
    EXPECT_EQ(pool->table->count, 1024u);
    EXPECT_EQ(pool->table->capacity, 1024u);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->freeList, freeBefore);
    EXPECT_EQ(igStringRefPoolContainer::getFreeSize(freeBefore), freeWordsBefore);
  }
  // Finding a text that is already pooled needs no memory, so it works even at the limit.
  igStringRef known = intern("512");
  EXPECT_EQ(known.getString(), refs[512].getString());

  // A limit of 0 lifts the restriction. The text that was refused above now goes in, and the entry
  // array doubles to take it.
  testContext.stringPool->limit = 0;
  igStringRef more = intern("1024");
  EXPECT_STREQ(more.getString(), "1024");
  EXPECT_EQ(pool->table->capacity, 2048u);
}

TEST_F(StringRefPoolTableTest, EveryBlockComesBack) {
  // The fixture's pool is destroyed first so that the count taken next covers just the blocks that
  // belong to others.
  delete pool;
  pool = nullptr;
  // Other String-pool blocks (the shared pool) are not this test's.
  const size_t others = testContext.stringPool->liveBlocks();
  renewPool();
  std::vector<igStringRef> refs;
  // Zero to 39 dashes vary the block sizes, and the number at the end keeps the texts distinct.
  for (int i = 0; i < 3000; ++i) refs.push_back(intern((std::string(i % 40, '-') + std::to_string(i)).c_str()));
  refs.push_back(intern(std::string(30000, 'L').c_str()));
  // Released texts leave the pool, its table, the entry array and one spare
  // container with its data block; destroying the pool returns those too.
  refs.clear();
  EXPECT_EQ(testContext.stringPool->liveBlocks(), others + 5);
  delete pool;
  pool = nullptr;
  EXPECT_EQ(testContext.stringPool->liveBlocks(), others);
}

}  // namespace
}  // namespace Gap::Core
