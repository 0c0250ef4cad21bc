// Interning: one pooled copy per distinct text, counted per reference, found
// through the sorted table, refused when too long to describe.
#include "engine/core/services/igStringRefPoolTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

class StringRefPoolTableTest : public igStringRefPoolFixture {};

TEST_F(StringRefPoolTableTest, EqualTextsShareOneCountedCopyUntilTheLastRelease) {
  char first[] = "abc";
  char second[] = "abc";
  igStringRef a = intern(first);
  igStringRef b = intern(second);
  ASSERT_TRUE(a.isPooled());
  EXPECT_EQ(a.getString(), b.getString());
  EXPECT_NE(a.getString(), first);
  EXPECT_EQ(a.getHeader()->refCount, 2);
  EXPECT_EQ(pool->table->count, 1u);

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
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& x, const std::string& y) { return std::strcmp(x.c_str(), y.c_str()) < 0; });
  ASSERT_EQ(pool->table->count, texts.size());
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_STREQ(pool->table->entries[i]->getText(), sorted[i].c_str());
  // Every text is found again, whatever its place.
  for (size_t i = 0; i < texts.size(); ++i) {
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
    SCOPED_TRACE(it->count);
    EXPECT_EQ(pool->table->count, it->count);
    EXPECT_EQ(pool->table->searchStep, it->searchStep);
    EXPECT_EQ(pool->table->capacity, 4096u);
  }
  for (uint32_t i = 0; i < 2049; ++i) {
    igStringRef again = intern(std::to_string(i).c_str());
    EXPECT_EQ(again.getHeader()->refCount, 1);
  }
}

TEST_F(StringRefPoolTableTest, TextsTooLongForTheWordCountsAreRefused) {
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
    EXPECT_EQ(pool->intern(c.text.c_str()), nullptr);
    EXPECT_EQ(pool->table->count, 1024u);
    EXPECT_EQ(pool->table->capacity, 1024u);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->freeList, freeBefore);
    EXPECT_EQ(igStringRefPoolContainer::getFreeSize(freeBefore), freeWordsBefore);
  }
  igStringRef known = intern("512");
  EXPECT_EQ(known.getString(), refs[512].getString());

  testContext.stringPool->limit = 0;
  igStringRef more = intern("1024");
  EXPECT_STREQ(more.getString(), "1024");
  EXPECT_EQ(pool->table->capacity, 2048u);
}

TEST_F(StringRefPoolTableTest, EveryBlockComesBack) {
  delete pool;
  pool = nullptr;
  // Other String-pool blocks (the shared pool) are not this test's.
  const size_t others = testContext.stringPool->liveBlocks();
  renewPool();
  std::vector<igStringRef> refs;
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
