// Text storage of the string pool: first-fit allocation from the low end of
// free blocks, coalescing frees (also several at once), the spare container
// and exact-size containers for long texts.
#include "engine/core/services/igStringRefPoolContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "tests/engine/core/services/igStringRefPoolFixture.h"

namespace Gap::Core {
namespace {

// Free blocks of a container as (offset of their start, bytes), in list order.
using FreeBlocks = std::vector<std::pair<uint32_t, uint32_t>>;

FreeBlocks freeBlocksOf(const igStringRefPoolContainer* container) {
  FreeBlocks blocks;
  for (uint8_t* end = container->freeList; end; end = igStringRefPoolContainer::getNextFree(end)) {
    const uint32_t bytes = 4 * igStringRefPoolContainer::getFreeSize(end);
    blocks.emplace_back(static_cast<uint32_t>(end - container->data) - bytes, bytes);
  }
  return blocks;
}

uint32_t offsetOf(const igStringRefPoolContainer* container, const igStringRef& ref) {
  return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(ref.getHeader()) - container->data);
}

int chainLength(const igStringRefPool* pool) {
  int length = 0;
  for (auto* c = pool->firstContainer; c; c = c->next) ++length;
  return length;
}

class StringRefPoolContainerTest : public igStringRefPoolFixture {};

TEST_F(StringRefPoolContainerTest, BlocksAreHeaderTextAndZeroRoundedToWords) {
  struct Case {
    std::string text;
    uint32_t blockBytes;
  };
  const Case cases[] = {{"", 12}, {"abc", 12}, {"abcd", 16}, {"abcdefg", 16}, {"abcdefgh", 20}};
  igStringRefPoolContainer* first = pool->firstContainer;
  std::vector<igStringRef> refs;
  uint32_t offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    refs.emplace_back(intern(c.text.c_str()));
    // Each block is carved from the low end of the one free block.
    EXPECT_EQ(offsetOf(first, refs.back()), offset);
    offset += c.blockBytes;
    EXPECT_EQ(freeBlocksOf(first), (FreeBlocks{{offset, igStringRefPool::kContainerSize - offset}}));
  }
}

TEST_F(StringRefPoolContainerTest, FreedNeighboursCoalesceInEveryOrder) {
  // Three adjacent blocks: a [0,12), b [12,28), c [28,48); then free space.
  struct Case {
    const char* order;
    FreeBlocks after[3];
  };
  const uint32_t top = igStringRefPool::kContainerSize - 48;
  const Case cases[] = {
      {"abc", {{{0, 12}, {48, top}}, {{0, 28}, {48, top}}, {{0, 16384}}}},
      {"acb", {{{0, 12}, {48, top}}, {{0, 12}, {28, top + 20}}, {{0, 16384}}}},
      {"bac", {{{12, 16}, {48, top}}, {{0, 28}, {48, top}}, {{0, 16384}}}},
      {"bca", {{{12, 16}, {48, top}}, {{12, top + 36}}, {{0, 16384}}}},
      {"cab", {{{28, top + 20}}, {{0, 12}, {28, top + 20}}, {{0, 16384}}}},
      {"cba", {{{28, top + 20}}, {{12, top + 36}}, {{0, 16384}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    renewPool();
    igStringRef refs[3] = {intern("aaa"), intern("bbbbbbb"), intern("ccccccccccc")};
    igStringRefPoolContainer* first = pool->firstContainer;
    ASSERT_EQ(offsetOf(first, refs[2]), 28u);
    for (int step = 0; step < 3; ++step) {
      refs[c.order[step] - 'a'].release();
      EXPECT_EQ(freeBlocksOf(first), c.after[step]) << "after step " << step;
      EXPECT_EQ(first->isEmpty, step == 2);
    }
    EXPECT_EQ(pool->table->count, 0u);
    // The emptied first container stays as the spare.
    EXPECT_EQ(pool->firstContainer, first);
  }
}

TEST_F(StringRefPoolContainerTest, ReleasesMergeTogetherBeforeTheNextAllocation) {
  // Four adjacent blocks: a [0,12), b [12,28), c [28,48), d [48,60); then
  // free space. Nothing reads the list between the releases and the next
  // allocation, a block of 20 bytes (a text of 11 characters).
  struct Case {
    const char* released;
    uint32_t nextAt;
    FreeBlocks after;
  };
  const uint32_t top = igStringRefPool::kContainerSize - 60;
  const Case cases[] = {
      {"ab", 0, {{20, 8}, {60, top}}},
      {"ac", 28, {{0, 12}, {60, top}}},
      {"bd", 48, {{12, 16}, {68, top - 8}}},
      {"bcd", 12, {{32, top + 28}}},
      {"abcd", 0, {{20, igStringRefPool::kContainerSize - 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.released);
    renewPool();
    igStringRef refs[4] = {intern("aaa"), intern("bbbbbbb"), intern("ccccccccccc"), intern("ddd")};
    igStringRefPoolContainer* first = pool->firstContainer;
    ASSERT_EQ(offsetOf(first, refs[3]), 48u);
    for (const char* r = c.released; *r; ++r) refs[*r - 'a'].release();
    EXPECT_EQ(first->isEmpty, std::string(c.released) == "abcd");
    igStringRef next = intern("eeeeeeeeeee");
    EXPECT_EQ(offsetOf(first, next), c.nextAt);
    EXPECT_EQ(freeBlocksOf(first), c.after);
  }
}

TEST_F(StringRefPoolContainerTest, FirstFitTakesExactHolesWholeAndSplitsLargerOnes) {
  igStringRef a = intern("aaa");      // [0,12)
  igStringRef b = intern("bbbbbbb");  // [12,28)
  igStringRef c = intern("ccc");      // [28,40)
  igStringRefPoolContainer* first = pool->firstContainer;
  const uint32_t top = igStringRefPool::kContainerSize - 40;

  b.release();                    // a hole of 16 bytes
  igStringRef d = intern("ddd");  // 12 bytes: the low end of the hole
  EXPECT_EQ(offsetOf(first, d), 12u);
  EXPECT_EQ(freeBlocksOf(first), (FreeBlocks{{24, 4}, {40, top}}));

  igStringRef e = intern("");  // 12 bytes: too big for the 4-byte rest
  EXPECT_EQ(offsetOf(first, e), 40u);
  EXPECT_EQ(freeBlocksOf(first), (FreeBlocks{{24, 4}, {52, top - 12}}));

  a.release();  // a hole of exactly 12 bytes at the head of the list
  igStringRef f = intern("fff");
  EXPECT_EQ(offsetOf(first, f), 0u);
  EXPECT_EQ(freeBlocksOf(first), (FreeBlocks{{24, 4}, {52, top - 12}}));
}

TEST_F(StringRefPoolContainerTest, LongTextGetsAContainerOfExactlyItsSize) {
  // 16,500 characters: 16,501 bytes round to 16,504, plus the header.
  const std::string longText(16500, 'x');
  igStringRef longRef = intern(longText.c_str());
  igStringRefPoolContainer* first = pool->firstContainer;
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(longRef.getHeader()->container, first->next);
  EXPECT_EQ(first->next->size, 16512u);
  EXPECT_EQ(first->next->freeList, nullptr);
  EXPECT_STREQ(longRef.getString(), longText.c_str());

  igStringRef shortRef = intern("short");
  EXPECT_EQ(shortRef.getHeader()->container, first);
}

TEST_F(StringRefPoolContainerTest, AFullContainerRemembersItsLargestFreeBlock) {
  // 1,023 blocks of 16 bytes (texts of 7 characters) leave 16 bytes free.
  std::vector<igStringRef> refs;
  for (int i = 0; i < 1023; ++i) refs.emplace_back(intern(std::to_string(1000000 + i).c_str()));
  igStringRefPoolContainer* first = pool->firstContainer;
  ASSERT_EQ(freeBlocksOf(first), (FreeBlocks{{16368, 16}}));
  EXPECT_EQ(first->largestFree, -1);

  igStringRef wide = intern("a text too wide");  // 24 bytes
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(wide.getHeader()->container, first->next);
  EXPECT_EQ(first->largestFree, 16);

  igStringRef fits = intern("fits");  // 16 bytes: the first is still tried
  EXPECT_EQ(fits.getHeader()->container, first);
  EXPECT_EQ(first->freeList, nullptr);

  igStringRef tiny = intern("ab");  // the full first fails and learns 0
  EXPECT_EQ(tiny.getHeader()->container, first->next);
  EXPECT_EQ(first->largestFree, 0);
}

TEST_F(StringRefPoolContainerTest, OnlyTheFirstContainerToEmptyIsKept) {
  igStringRef small = intern("small");
  igStringRef large = intern(std::string(20000, 'y').c_str());
  igStringRefPoolContainer* first = pool->firstContainer;
  ASSERT_EQ(chainLength(pool), 2);

  small.release();  // the first to empty: kept as the spare
  EXPECT_EQ(pool->table->spareContainers, 1);
  EXPECT_EQ(chainLength(pool), 2);
  EXPECT_TRUE(first->isEmpty);

  large.release();  // a later one: freed
  EXPECT_EQ(chainLength(pool), 1);
  EXPECT_EQ(first->next, nullptr);

  // The spare is freed too should it fill and empty again; the pool then
  // starts a new chain on the next intern.
  igStringRef again = intern("again");
  EXPECT_EQ(again.getHeader()->container, first);
  again.release();
  EXPECT_EQ(pool->firstContainer, nullptr);
  igStringRef fresh = intern("fresh");
  ASSERT_NE(pool->firstContainer, nullptr);
  EXPECT_EQ(pool->firstContainer->size, igStringRefPool::kContainerSize);
  EXPECT_STREQ(fresh.getString(), "fresh");
}

}  // namespace
}  // namespace Gap::Core
