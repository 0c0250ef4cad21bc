/*
 * Checks how memory pools are registered, ranked, searched by address, given raw memory,
 * configured, locked and reset. Tests build igTestMemoryPool objects through one fixture, whose
 * igPoolTables member supplies the bootstrap pool and the index and rank tables. The usual order
 * is create, set rank, flags or raw memory, register, then activate, because registration sorts by
 * rank and activation fixes the raw memory and creates the lock. Tests of messages install
 * ReportCapture first and read its shared static list afterwards. The last tests need no fixture
 * and check table slots and the keyword text helpers.
 */
#include "engine/core/memory/igMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSemaphore.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"
#include "tests/engine/core/object/igVTableSlot.h"

namespace Gap::Core {
namespace {

using testing::igPoolTables;
using testing::igTestMemoryPool;

// Collects the reports made during a test instead of printing them.
// Definition texts as static string references to even addresses (a pool
// test has no string pool to intern them in); valid while the object lives.
class igDefinitionTexts {
 public:
  // A null text adds nothing to the list and just releases the field, so a case table can use
  // nullptr for an option it leaves out.
  void set(igStringRef& field, const char* text) {
    if (!text) {
      field.release();
      return;
    }
    // Heap blocks start at even addresses; the block stays put when the
    // list grows.
    _texts.emplace_back(text, text + std::strlen(text) + 1);
    // The field refers to the copy held here, so this object has to outlive the info it fills. The
    // tests declare it before the igMemoryPoolInfo, which makes it the later of the two to be
    // destroyed.
    field.set(_texts.back().data());
  }

 private:
  // Character vectors rather than std::string: a short string may be stored inside the string
  // object itself and would move when the outer list grows, leaving fields with stale addresses.
  std::vector<std::vector<char>> _texts;
};

// Swaps in its own report handler for its lifetime. The handler is a plain function pointer
// without an object argument, so the reports go to a static list; two captures alive together
// would share it, and the first to end would clear it.
class ReportCapture {
 public:
  ReportCapture() { previous_ = igSetReportHandler(&ReportCapture::handle); }
  // Puts the old handler back and then empties the list, so the next test that captures starts
  // from zero reports.
  ~ReportCapture() {
    igSetReportHandler(previous_);
    reports().clear();
  }
  static std::vector<std::pair<int, std::string>>& reports() {
    static std::vector<std::pair<int, std::string>> all;
    return all;
  }

 private:
  // Copies the text into a std::string, so a report stays readable after the caller reuses its
  // buffer.
  static int handle(int level, const char* text) {
    reports().emplace_back(level, text);
    return 0;
  }
  igReportHandler previous_;
};

// Owns the pools a test makes. A new fixture is built for every test, so registrations do not
// carry over from one to the next.
class MemoryPoolTest : public ::testing::Test {
 protected:
  // Unregisters before destroying, since the tables would otherwise keep pointers to dead pools.
  // This also runs for pools that were never registered or that a test already unregistered, so
  // unregisterPool has to tolerate both. The members, tables_ included, are still alive while this
  // body runs.
  ~MemoryPoolTest() override {
    for (igTestMemoryPool* pool : pools_) {
      igMemoryPool::unregisterPool(pool);
      igTestMemoryPool::destroy(pool);
    }
  }
  // Neither registers nor activates the pool, for tests that must set raw memory, flags or a
  // pre-size first. Size 0 gives a pool without raw memory.
  igTestMemoryPool* makePool(unsigned int size, const char* name = "Test") {
    pools_.push_back(igTestMemoryPool::create(size, name));
    return pools_.back();
  }
  // The rank is written before registerPool because registration places the pool in the rank list
  // by that value; a later change needs sortPoolsByRank. A negative rank keeps the one the pool
  // was created with.
  igTestMemoryPool* registered(unsigned int size, int rank = -1) {
    igTestMemoryPool* pool = makePool(size);
    if (rank >= 0) pool->_poolRank = rank;
    igMemoryPool::registerPool(pool);
    pool->activate();
    return pool;
  }

  // Declared ahead of pools_, so the bootstrap pool and the tables exist before a test registers
  // anything.
  igPoolTables tables_;
  std::vector<igTestMemoryPool*> pools_;
};

TEST_F(MemoryPoolTest, ResetToDefaultsGivesTheDocumentedState) {
  igTestMemoryPool* pool = makePool(0);
  EXPECT_EQ(pool->getRefCount(), 1);
  EXPECT_EQ(pool->getMemPoolIndex(), 0);
  EXPECT_STREQ(pool->getName(), "Test");
  EXPECT_EQ(pool->_poolRank, 65535);
  EXPECT_EQ(pool->_alignment, 8u);
  EXPECT_EQ(pool->_maxSize, 0xFFFFFFFFu);
  // The low mark starts at the top of the 32-bit range, so the first range a pool receives lies
  // below it and becomes the new low mark.
  EXPECT_EQ(pool->_lowMemory, reinterpret_cast<void*>(0xFFFFFFFFu));
  EXPECT_EQ(pool->_poolOptionFlags, igMemoryPool::kZeroMemory);  // the default flags lose kAutoLock
  EXPECT_EQ(pool->_messageLevel, igMemoryPool::kErrorMessages);
  EXPECT_FALSE(pool->_isActive);
  EXPECT_TRUE(pool->_updateStatistics);
}

// Index 0 belongs to the bootstrap pool, so the first pool a test registers gets index 1. Looking
// up an unused or negative index gives null.
TEST_F(MemoryPoolTest, BootstrapIsEntryZeroOfBothTables) {
  EXPECT_EQ(igMemoryPool::getPoolByIndex(0), tables_.bootstrap);
  EXPECT_EQ(igMemoryPool::getRankList()->data[0], tables_.bootstrap);
  EXPECT_EQ(tables_.bootstrap->_poolIndex, 0);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(1), nullptr);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(-1), nullptr);
}

// Indices 1 to 199 are handed out first and 10 is freed. New pools are still appended as 200 to
// 255 until the table holds 256 entries; the next one takes 10, and the one after that, with no
// gap left, gets 256.
TEST_F(MemoryPoolTest, FreedIndicesAreReusedOnlyOnceTheTableHoldsMoreThan255) {
  std::vector<igTestMemoryPool*> pools;
  for (int i = 1; i < 200; ++i) pools.push_back(registered(0));
  // Element 9 is the tenth pool made, and its index is 10 because the bootstrap pool holds 0.
  igMemoryPool::unregisterPool(pools[9]);  // index 10 becomes free
  EXPECT_EQ(igMemoryPool::getPoolByIndex(10), nullptr);
  while (igMemoryPool::getPoolTable()->count < 256) {
    igTestMemoryPool* pool = registered(0);
    // The index being the last entry shows that the pool was appended although entry 10 is empty.
    EXPECT_EQ(pool->_poolIndex, igMemoryPool::getPoolTable()->count - 1);
  }
  igTestMemoryPool* reusing = registered(0);  // the 257th registration
  EXPECT_EQ(reusing->_poolIndex, 10);
  igTestMemoryPool* appended = registered(0);  // no free entry left
  EXPECT_EQ(appended->_poolIndex, 256);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(256), appended);
}

// Registered as 9000, 10, 500, 500 and expected as 10, 500, 500, 9000 with the bootstrap pool
// last. The equal pair must keep its order because the address search depends on it.
TEST_F(MemoryPoolTest, RankListIsSortedAndKeepsRegistrationOrderForEqualRanks) {
  igTestMemoryPool* high = registered(0, 9000);
  igTestMemoryPool* low = registered(0, 10);
  igTestMemoryPool* equalFirst = registered(0, 500);
  igTestMemoryPool* equalSecond = registered(0, 500);
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  std::vector<igMemoryPool*> order(ranks->data, ranks->data + ranks->count);
  EXPECT_EQ(order, (std::vector<igMemoryPool*>{low, equalFirst, equalSecond, high, tables_.bootstrap}));
  // Each pool stores its own position in the list, so an insertion or a sort has to renumber the
  // pools it moves.
  for (int i = 0; i < ranks->count; ++i) EXPECT_EQ(ranks->data[i]->_poolRankIndex, i);
}

TEST_F(MemoryPoolTest, FindPoolOfPointerAsksHigherRanksFirst) {
  igTestMemoryPool* outer = registered(4096);
  // A pool carved out of the outer pool's memory wins over its lender.
  igTestMemoryPool* inner = makePool(0);
  // Borrowing memory also sets the ranks: the borrower ends at 0x3001, one above the lender's
  // 0x3000. The inner pool is registered only after this, when its final rank is known.
  ASSERT_EQ(inner->createFixedSizeArenaFromPool(1000, outer), 0);
  EXPECT_EQ(inner->_poolRank, 0x3001);
  EXPECT_EQ(outer->_poolRank, 0x3000);
  igMemoryPool::registerPool(inner);
  inner->activate();
  void* block = inner->malloc(16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(igFindPoolOfPointer(block), inner);
  EXPECT_EQ(igFindPoolOfPointer(outer->getRawMemory()), outer);
  // The block still lies within the outer pool's memory, so once the inner pool drops out the same
  // address resolves to the lender.
  inner->deactivate();
  EXPECT_EQ(igFindPoolOfPointer(block), outer);  // inactive pools are skipped
  // A stack address lies in no pool's range, so the search must end with null rather than a
  // default.
  int local = 0;
  EXPECT_EQ(igFindPoolOfPointer(&local), nullptr);
}

// Equal ranks stay in registration order and the search runs from the high end of the list, so the
// later pool is met first.
TEST_F(MemoryPoolTest, EqualRanksAreSearchedLatestRegisteredFirst) {
  igTestMemoryPool* first = registered(4096);
  // Made without raw memory and left inactive, because setRawMemoryForPool refuses an active pool.
  igTestMemoryPool* second = makePool(0);
  // Both claim the same range; the later registration is asked first.
  second->setRawMemoryForPool(first->getRawMemory(), 4096, false);
  igMemoryPool::registerPool(second);
  second->activate();
  EXPECT_EQ(igFindPoolOfPointer(first->getRawMemory()), second);
}

// After the first call b moves up to the rank position a had. A second call that relied on a's old
// position would take b out instead; the two entries left must be b and the bootstrap pool.
TEST_F(MemoryPoolTest, UnregisteringTwiceLeavesOtherPoolsInPlace) {
  igTestMemoryPool* a = registered(0, 100);
  igTestMemoryPool* b = registered(0, 200);
  igMemoryPool::unregisterPool(a);
  igMemoryPool::unregisterPool(a);
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  ASSERT_EQ(ranks->count, 2);
  EXPECT_EQ(ranks->data[0], b);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(b->_poolIndex), b);
}

// The refusal shows in three ways: the result is 1, the raw memory is unchanged and exactly one
// error is reported. The message contains the pool's name, here makePool's default "Test".
TEST_F(MemoryPoolTest, SetRawMemoryOnAnActivePoolIsRefused) {
  ReportCapture capture;
  igTestMemoryPool* pool = registered(1024);
  char other[64];
  EXPECT_EQ(pool->setRawMemoryForPool(other, sizeof other, false), 1);
  EXPECT_NE(pool->getRawMemory(), other);
  ASSERT_EQ(ReportCapture::reports().size(), 1u);
  EXPECT_EQ(ReportCapture::reports()[0].first, kError);
  EXPECT_EQ(ReportCapture::reports()[0].second,
            "The setRawMemoryForPool function (called on pool Test) should only be called on a pool that is not "
            "activated.");
}

// The lender has already counted the borrowed block, so the borrower leaves the global statistics
// alone; otherwise the same bytes would be counted twice.
TEST_F(MemoryPoolTest, RawMemoryFromAnotherPoolIsNotCountedGloballyAndGoesBack) {
  igTestMemoryPool* lender = registered(4096);
  igTestMemoryPool* pool = makePool(0);
  ASSERT_EQ(pool->createFixedSizeArenaFromPool(100, lender), 0);
  // 100 is not a multiple of the 8-byte alignment, and the next multiple is 13 * 8 = 104. The span
  // below uses the rounded size too.
  EXPECT_EQ(pool->getFixedSize(), 104u);  // rounded to 8
  EXPECT_TRUE(pool->isOwnedMemory());
  EXPECT_TRUE(pool->isCorvaneMemory());
  EXPECT_FALSE(pool->_updateGlobalStatistics);
  EXPECT_EQ(pool->getLowMemory(), pool->getRawMemory());
  EXPECT_EQ(pool->getSpan(), 104u);
  // Kept aside because deleteArena clears the pool's pointer, and the address is needed to check
  // what the lender got back.
  void* raw = pool->getRawMemory();
  EXPECT_EQ(pool->deleteArena(), 0);
  EXPECT_EQ(lender->lastFreed, raw);
  EXPECT_EQ(pool->getRawMemory(), nullptr);
  EXPECT_FALSE(pool->isOwnedMemory());
  EXPECT_EQ(pool->deleteArena(), 1);  // nothing left to give back
}

// 10000 bytes need three pages of 4096, which gives 12288. Memory from the system has no lending
// pool that counted it, so global statistics stay on, unlike for a borrowed arena.
TEST_F(MemoryPoolTest, FixedSizeArenaFromSystemMemoryIsPageRoundedAndGoesBack) {
  igTestMemoryPool* pool = makePool(0);
  ASSERT_EQ(pool->createFixedSizeArenaFromSystem(10000), 0);
  EXPECT_EQ(pool->getFixedSize(), 12288u);
  EXPECT_TRUE(pool->isOwnedMemory());
  EXPECT_FALSE(pool->isCorvaneMemory());
  EXPECT_TRUE(pool->_updateGlobalStatistics);
  EXPECT_TRUE(pool->isRawMemoryFromSystem());
  // Saved as a number because the pool forgets the address in deleteArena, while the system memory
  // is asked about that range afterwards.
  const auto start = reinterpret_cast<uintptr_t>(pool->getRawMemory());
  EXPECT_EQ(start % 4096, 0u);
  EXPECT_EQ(pool->createFixedSizeArenaFromSystem(4096), 1);  // raw memory already set
  EXPECT_EQ(pool->deleteArena(), 0);
  EXPECT_EQ(pool->getRawMemory(), nullptr);
  igSystemMemory* system = igSystemMemory::ensureInstance();
  // Given back: either free for reuse or returned below the heap top.
  EXPECT_EQ(system->isRangeFree(start, 12288), system->getHeapTop() > start);
  // The raw memory has been cleared by now, so this refusal is not the "already set" one tested
  // above.
  EXPECT_EQ(pool->createFixedSizeArenaFromSystem(0x70000001u), 1);
}

// A pool without raw memory grows by ranges from the system. Its dynamic size and its low and high
// marks follow the range, with the high mark one past the last byte: start + 8192.
TEST_F(MemoryPoolTest, DynamicPoolsGrowFromSystemMemory) {
  igTestMemoryPool* pool = registered(0);
  void* range = pool->allocateFromSystem(nullptr, 8192);
  // Failure is signalled by kNoAddress and not by null, so a null check would miss it.
  ASSERT_NE(range, igMemoryPool::kNoAddress);
  EXPECT_EQ(pool->getDynamicSize(), 8192u);
  EXPECT_EQ(pool->getPoolSize(), 8192u);
  EXPECT_EQ(pool->getLowMemory(), range);
  EXPECT_EQ(pool->getHighMemory(), static_cast<char*>(range) + 8192);
  EXPECT_EQ(pool->freeToSystem(range, 8192), 0);
  EXPECT_EQ(pool->getDynamicSize(), 0u);
}

// Every refusal returns 1, and the pool without raw memory must still have none afterwards.
TEST_F(MemoryPoolTest, CreateFixedSizeArenaFromPoolGuards) {
  igTestMemoryPool* lender = registered(4096);
  igTestMemoryPool* withRaw = makePool(64);
  EXPECT_EQ(withRaw->createFixedSizeArenaFromPool(16, lender), 1);
  igTestMemoryPool* pool = makePool(0);
  EXPECT_EQ(pool->createFixedSizeArenaFromPool(16, nullptr), 1);
  EXPECT_EQ(pool->createFixedSizeArenaFromPool(0x70000001u, lender), 1);
  EXPECT_EQ(pool->createFixedSizeArenaFromPool(8192, lender), 1);  // the lender is too small
  EXPECT_EQ(pool->getRawMemory(), nullptr);
  // Only the 8192-byte request got as far as the lender, which counts the call although it failed.
  // The other three were turned down before asking it.
  EXPECT_EQ(lender->mallocCalls, 1);
}

// Sentinels and the two allocator choices cannot change while blocks exist in an active pool;
// delayed free, filling and the assert flags can. With two forbidden changes at once only one is
// reported, kSentinels in the combined case.
TEST_F(MemoryPoolTest, ActiveNonEmptyPoolRefusesLayoutFlagChanges) {
  ReportCapture capture;
  igTestMemoryPool* pool = registered(1024);
  ASSERT_NE(pool->malloc(8), nullptr);
  const int flags = pool->_poolOptionFlags;
  struct Case {
    int change;
    int result;
    const char* flagName;
  } cases[] = {
      {igMemoryPool::kSentinels, 1, "kSentinels"},
      {igMemoryPool::kPageAllocator, 1, "kPageAllocator"},
      {igMemoryPool::kPhysicalAllocator, 1, "kPhysicalAllocator"},
      {igMemoryPool::kSentinels | igMemoryPool::kPhysicalAllocator, 1, "kSentinels"},
      {igMemoryPool::kDelayFree, 0, nullptr},
      {igMemoryPool::kFillMemory, 0, nullptr},
      {igMemoryPool::kAssertOnMaxSizeReached | igMemoryPool::kAssertOnMemoryOperation, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ReportCapture::reports().clear();
    // Written directly, past the setter and its check, so that each case starts from the same
    // flags.
    pool->_poolOptionFlags = flags;
    EXPECT_EQ(pool->setPoolOptionFlags(flags | c.change), c.result);
    // A refusal is all or nothing: the flags stay exactly as they were.
    EXPECT_EQ(pool->_poolOptionFlags, c.result ? flags : flags | c.change);
    if (c.flagName) {
      ASSERT_EQ(ReportCapture::reports().size(), 1u);
      EXPECT_EQ(ReportCapture::reports()[0].second, std::string("igMemoryPool::setPoolOptionFlags(E111): You are not "
                                                                "allowed to change the ") +
                                                         c.flagName + " flag on an activated non-empty pool.");
    } else {
      EXPECT_TRUE(ReportCapture::reports().empty());
    }
  }
  // An empty or inactive pool takes any change.
  igTestMemoryPool* idle = makePool(0);
  EXPECT_EQ(idle->setPoolOptionFlags(igMemoryPool::kSentinels), 0);
}

// Keywords are found as substrings, so "zeroAUTOLOCKfill" yields three flags without separators.
// Options that are given replace the default flags: the third case does not name Zero and loses
// kZeroMemory, while the source text adds kPhysicalAllocator.
TEST_F(MemoryPoolTest, ApplyPoolInfoReadsKeywordsAnywhereAndInAnyCase) {
  struct Case {
    const char* options;
    const char* checking;
    const char* messages;
    const char* source;
    int flags;
    // With two keywords present, position does not decide: "heavychecking LightChecking" gives 1,
    // the light level, although heavy comes first.
    int check;
    // Runs from 0 for no messages through errors and warnings to 3 for notifications. Null text
    // leaves the default 1, and "NoMessages ErrorMessages" gives 0.
    int level;
  } cases[] = {
      {"zeroAUTOLOCKfill", nullptr, nullptr, nullptr,
       igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock | igMemoryPool::kFillMemory, 0, 1},
      {"xxAutoLockxx+zerO", "heavychecking LightChecking", "Notifications", nullptr,
       igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock, 1, 3},
      {"DelayFree UseGlobalLock", "none", "warningmessages", "PhysicalMemory",
       igMemoryPool::kDelayFree | igMemoryPool::kUseGlobalLock | igMemoryPool::kPhysicalAllocator, 0, 2},
      {"", "ModerateChecking", "NoMessages ErrorMessages", "", igMemoryPool::kZeroMemory, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    igTestMemoryPool* pool = makePool(0);
    igDefinitionTexts texts;
    igMemoryPoolInfo info;
    info._maxSize = 4096;
    info._minimumIncrement = 512;
    texts.set(info._releaseOptions, c.options);
    texts.set(info._releaseChecking, c.checking);
    texts.set(info._releaseMessages, c.messages);
    texts.set(info._source, c.source);
    EXPECT_EQ(pool->applyPoolInfo(&info), 0);
    EXPECT_EQ(pool->_poolOptionFlags, c.flags);
    EXPECT_EQ(pool->_heapIntegrityCheckLevel, c.check);
    EXPECT_EQ(pool->_messageLevel, c.level);
    EXPECT_EQ(pool->getMaxSize(), 4096u);
    EXPECT_EQ(pool->getMinimumIncrement(), 512u);
  }
}

// Tried both ways: "Sentinels Fill" on cleared flags adds just Fill, and "Zero" on a pool with
// sentinels keeps them and adds Zero.
TEST_F(MemoryPoolTest, ApplyPoolInfoCannotSwitchTheBootstrapSentinels) {
  igCoreState* state = igCoreState::createInstance();
  ASSERT_NE(state, nullptr);
  igMemoryPool* previous = state->_bootstrapPool;
  // Makes the fixture's pool the one the core state names as bootstrap for the length of this
  // test.
  state->_bootstrapPool = tables_.bootstrap;
  igDefinitionTexts texts;
  igMemoryPoolInfo info;
  texts.set(info._releaseOptions, "Sentinels Fill");
  tables_.bootstrap->_poolOptionFlags = 0;
  tables_.bootstrap->applyPoolInfo(&info);
  EXPECT_EQ(tables_.bootstrap->_poolOptionFlags, igMemoryPool::kFillMemory);
  tables_.bootstrap->_poolOptionFlags = igMemoryPool::kSentinels;
  texts.set(info._releaseOptions, "Zero");
  tables_.bootstrap->applyPoolInfo(&info);
  EXPECT_EQ(tables_.bootstrap->_poolOptionFlags, igMemoryPool::kSentinels | igMemoryPool::kZeroMemory);
  // The checks since the swap are EXPECTs, which carry on after a failure, so this line is
  // reached. An ASSERT would return early and leave the state pointing at a pool that dies with
  // the fixture.
  state->_bootstrapPool = previous;
}

// The info's maximum size is left untouched here; applying it must not replace the pool's 777 with
// 0.
TEST_F(MemoryPoolTest, ZeroMaxSizeInInfoKeepsTheLimit) {
  igTestMemoryPool* pool = makePool(0);
  pool->setMaxSize(777);
  igMemoryPoolInfo info;
  pool->applyPoolInfo(&info);
  EXPECT_EQ(pool->getMaxSize(), 777u);
}

// What is available is the limit minus the bytes in use, overhead included. The dynamic pool has
// the default limit 0xFFFFFFFF; in the fixed one an 8-byte block takes 16, leaving 1008 of 1024.
TEST_F(MemoryPoolTest, AvailableBytes) {
  igTestMemoryPool* dynamic = registered(0);
  dynamic->_localNetAllocatedWithOverhead = 100;
  EXPECT_EQ(dynamic->getAvailable(), 0xFFFFFFFFu - 100);
  EXPECT_EQ(dynamic->getLargestAvailable(), 0xFFFFFFFFu - 100);
  igTestMemoryPool* fixed = registered(1024);
  ASSERT_NE(fixed->malloc(8), nullptr);
  EXPECT_EQ(fixed->getAvailable(), 1024u - 16);
}

// At the default error level leftover blocks cause neither a report nor output, yet the local
// counters still go back to zero.
TEST_F(MemoryPoolTest, DeactivatingWithOutstandingBlocksAtErrorLevelIsSilentAndResets) {
  ReportCapture capture;
  igTestMemoryPool* pool = registered(1024);
  ASSERT_NE(pool->malloc(8), nullptr);
  ::testing::internal::CaptureStdout();
  pool->deactivate();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(ReportCapture::reports().empty());
  EXPECT_FALSE(pool->_isActive);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_EQ(pool->_localAllocated, 0u);
}

TEST_F(MemoryPoolTest, DeactivatingWithOutstandingBlocksAtNotificationLevelTellsSo) {
  ReportCapture capture;
  igTestMemoryPool* pool = registered(1024);
  pool->_messageLevel = igMemoryPool::kNotifications;
  ASSERT_NE(pool->malloc(8), nullptr);
  ::testing::internal::CaptureStdout();
  pool->deactivate();
  // Fetched before the ASSERT below, because a failing ASSERT returns from the test and would
  // leave the stdout capture running into later tests.
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_FALSE(ReportCapture::reports().empty());
  EXPECT_EQ(ReportCapture::reports()[0].first, kNotice);
  EXPECT_EQ(ReportCapture::reports()[0].second,
            "Deactivating a pool (Test index " + std::to_string(pool->_poolIndex) + ") that has 1 outstanding allocations.");
  // The report goes to the handler while the statistics go to stdout, so the two are checked
  // separately. The column spacing is part of the match.
  EXPECT_NE(printed.find("    Net allocation count:                 1\n"), std::string::npos);
}

// The pre-size is stored while the pool is inactive and used on activation, where it costs a
// dynamic pool one malloc call.
TEST_F(MemoryPoolTest, ActivationWithPreSizeGrowsADynamicPoolOnce) {
  igTestMemoryPool* dynamic = makePool(0);
  dynamic->setPreSize(4096);
  EXPECT_EQ(dynamic->mallocCalls, 0);  // not active yet
  dynamic->activate();
  EXPECT_EQ(dynamic->mallocCalls, 1);
  igTestMemoryPool* fixed = makePool(1024);
  fixed->setPreSize(4096);
  fixed->activate();
  EXPECT_EQ(fixed->mallocCalls, 0);  // fixed pools do not pre-grow
  fixed->setPreSize(8192);           // but a later setPreSize on an active pool does
  EXPECT_EQ(fixed->mallocCalls, 1);
  // Pre-sizing is a malloc followed by a free. The counters record calls rather than success: 8192
  // is more than this pool's 1024 bytes.
  EXPECT_EQ(fixed->freeCalls, 1);
}

// One block of 10 bytes, 16 with overhead, is entered in both the pool's and the global counters.
// A reset must subtract it from the global ones. It returns the raw size for a fixed pool and the
// result of an aggressive trim for a dynamic one.
TEST_F(MemoryPoolTest, ResetOfARawPoolTakesItsBlocksOutOfTheGlobalCounters) {
  igTestMemoryPool* pool = registered(1024);
  // A copy to compare against, since the global counters are static and need not be zero when the
  // test starts.
  const igMemoryPool::GlobalStatistics before = igMemoryPool::_globalStatistics;
  igUpdatePoolStatistics(pool, 10, 16, true);
  igUpdateGlobalPoolStatistics(10, 16, true);
  EXPECT_EQ(pool->reset(), 1024u);
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocated, before.netAllocated);
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocatedWithOverhead, before.netAllocatedWithOverhead);
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocationCount, before.netAllocationCount);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
  igTestMemoryPool* dynamic = registered(0);
  dynamic->trimResult = 1;
  EXPECT_EQ(dynamic->reset(), 1u);
  EXPECT_TRUE(dynamic->lastTrimAggressive);
}

// The result says whether the allocation should be tried again. A size limit, an exhausted fixed
// pool, a reached pre-size or an unknown reason such as 99 ends it at once.
TEST_F(MemoryPoolTest, HandleAllocationFailureByReason) {
  igTestMemoryPool* dynamic = registered(0);
  igTestMemoryPool* fixed = registered(64);
  struct Case {
    igTestMemoryPool* pool;
    int reason;
    // Matters when system memory runs out: a dynamic pool gets retries at 0 and 2 but not at 3,
    // which bounds the loop. A refused operation is still retried at 7.
    int attempt;
    bool retry;
  } cases[] = {
      {dynamic, igMemoryPool::kFailureMaxSize, 0, false},
      {dynamic, igMemoryPool::kFailureFixedPoolExhausted, 0, false},
      {dynamic, igMemoryPool::kFailurePreSizeReached, 0, false},
      {dynamic, 99, 0, false},
      {dynamic, igMemoryPool::kFailureOperationRefused, 7, true},
      {dynamic, igMemoryPool::kFailureSystemMemoryExhausted, 0, true},
      {dynamic, igMemoryPool::kFailureSystemMemoryExhausted, 2, true},
      {dynamic, igMemoryPool::kFailureSystemMemoryExhausted, 3, false},
      {fixed, igMemoryPool::kFailureSystemMemoryExhausted, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reason " << c.reason << " attempt " << c.attempt);
    EXPECT_EQ(c.pool->handleAllocationFailure(64, c.reason, c.attempt), c.retry);
  }
}

TEST_F(MemoryPoolTest, SystemMemoryFailureTrimsThisPoolThenAllPools) {
  igTestMemoryPool* dynamic = registered(0);
  igTestMemoryPool* other = registered(0);
  // This pool releases something: no other pool is asked.
  dynamic->trimResult = 1;
  dynamic->handleAllocationFailure(64, igMemoryPool::kFailureSystemMemoryExhausted, 0);
  EXPECT_EQ(other->trimCalls, 0);
  // Nothing anywhere: all pools mildly, then aggressively.
  dynamic->trimResult = 0;
  dynamic->trimCalls = 0;
  dynamic->handleAllocationFailure(64, igMemoryPool::kFailureSystemMemoryExhausted, 0);
  // One trim of the pool itself, then one in each of the two rounds over all pools makes 3; the
  // other pool sees just the two rounds.
  EXPECT_EQ(dynamic->trimCalls, 3);
  EXPECT_EQ(other->trimCalls, 2);
  EXPECT_TRUE(other->lastTrimAggressive);
}

// The idle pool is registered but not activated, so it is in the tables and must still be passed
// over. The result is true once a pool releases something.
TEST_F(MemoryPoolTest, TrimAllMemoryPoolsAsksOnlyActivePools) {
  igTestMemoryPool* active = registered(0);
  igTestMemoryPool* idle = makePool(0);
  igMemoryPool::registerPool(idle);
  EXPECT_FALSE(igTrimAllMemoryPools(true));
  active->trimResult = 1;
  EXPECT_TRUE(igTrimAllMemoryPools(false));
  EXPECT_EQ(active->trimCalls, 2);
  EXPECT_EQ(idle->trimCalls, 0);
}

TEST_F(MemoryPoolTest, AutoLockMakesASemaphoreInThePoolThatHoldsThePoolObject) {
  igTestMemoryPool* pool = makePool(1024);
  // Set ahead of activate, which is where the semaphore is made.
  pool->_poolOptionFlags |= igMemoryPool::kAutoLock;
  igMemoryPool::registerPool(pool);
  pool->activate();
  igSemaphore* lock = pool->_allocationLock;
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->isActive());
  // Pool objects built before the Core runs live in the Bootstrap pool's index.
  EXPECT_EQ(igFindPoolOfPointer(lock), tables_.bootstrap);
  pool->lock();
  // The count is 1 when the lock is free and 0 while it is held.
  EXPECT_EQ(lock->getCount(), 0);
  pool->unlock();
  EXPECT_EQ(lock->getCount(), 1);
  EXPECT_NE(pool->malloc(8), nullptr);  // allocations take and give back the lock
  EXPECT_EQ(lock->getCount(), 1);
  pool->deactivate();
  EXPECT_EQ(pool->_allocationLock, nullptr);
}

TEST_F(MemoryPoolTest, WithoutAutoLockLockingDoesNothing) {
  igTestMemoryPool* pool = registered(1024);
  EXPECT_EQ(pool->_allocationLock, nullptr);
  pool->lock();
  pool->lock();  // would block with a lock
  // The value passes through unchanged, so a method can unlock and return its result in one
  // statement.
  EXPECT_EQ(pool->unlockAndReturn(5), 5);
}

// With both lock flags the pool takes a reference on the core state's semaphore instead of making
// its own: the count goes from 1 to 2 on activation and back on deactivation, and the semaphore
// stays active.
TEST_F(MemoryPoolTest, GlobalLockIsSharedAndNotDestroyedByAPool) {
  igCoreState* state = igCoreState::createInstance();
  ASSERT_NE(state, nullptr);
  igSemaphore* global = igSemaphore::instantiateFromPool(tables_.bootstrap);
  ASSERT_EQ(global->create(), 0);
  igSemaphore* previous = state->_poolLock;
  state->_poolLock = global;
  igTestMemoryPool* pool = makePool(1024);
  pool->_poolOptionFlags |= igMemoryPool::kAutoLock | igMemoryPool::kUseGlobalLock;
  igMemoryPool::registerPool(pool);
  pool->activate();
  EXPECT_EQ(pool->_allocationLock, global);
  EXPECT_EQ(global->getRefCount(), 2);
  pool->deactivate();
  EXPECT_EQ(pool->_allocationLock, nullptr);
  EXPECT_EQ(global->getRefCount(), 1);
  EXPECT_TRUE(global->isActive());
  // Restored before the semaphore is destroyed, so the core state does not go on naming a dead
  // lock.
  state->_poolLock = previous;
  global->destroy();
}

// Combines deactivation with returning the arena; the lender's single free call shows that the
// borrowed block went back.
TEST_F(MemoryPoolTest, CleanupDeactivatesAndGivesRawMemoryBack) {
  igTestMemoryPool* lender = registered(4096);
  igTestMemoryPool* pool = makePool(0);
  ASSERT_EQ(pool->createFixedSizeArenaFromPool(256, lender), 0);
  igMemoryPool::registerPool(pool);
  pool->activate();
  EXPECT_EQ(pool->cleanup(), 0);
  EXPECT_FALSE(pool->_isActive);
  EXPECT_EQ(pool->getRawMemory(), nullptr);
  EXPECT_EQ(lender->freeCalls, 1);
}

// A longer name is shortened without an error, and a null name becomes an empty one, so getName
// can always be read as text here.
TEST_F(MemoryPoolTest, NamesAreCutAt63Characters) {
  igTestMemoryPool* pool = makePool(0);
  const std::string longName(100, 'n');
  pool->setName(longName.c_str());
  EXPECT_EQ(std::string(pool->getName()), longName.substr(0, 63));
  pool->setName(nullptr);
  EXPECT_STREQ(pool->getName(), "");
}

TEST_F(MemoryPoolTest, BaseAnswers) {
  igTestMemoryPool* pool = registered(1024);
  EXPECT_TRUE(pool->hasFixedCapacity());
  EXPECT_TRUE(pool->isPoolSizeKnown());
  EXPECT_EQ(pool->getPoolSize(), 1024u);
  EXPECT_EQ(pool->getArenaCount(), 0);
  EXPECT_EQ(pool->changeBlockPool(nullptr, pool), 1);
  EXPECT_FALSE(pool->canChangeBlockPool(pool));
  EXPECT_EQ(pool->getBlockPoolIndex(nullptr), -1);
  EXPECT_EQ(pool->allocateFromSystem(nullptr, 4096), igMemoryPool::kNoAddress);  // raw pools do not grow
  EXPECT_EQ(pool->freeToSystem(nullptr, 4096), 1);
  // The range is half open: offset 1023 is the last byte of the 1024, and 1024 is already outside.
  EXPECT_TRUE(pool->contains(static_cast<char*>(pool->getRawMemory()) + 1023));
  EXPECT_FALSE(pool->contains(static_cast<char*>(pool->getRawMemory()) + 1024));
  char* copy = pool->strdup("text");
  EXPECT_STREQ(copy, "text");
  pool->setElementSize(24);
  EXPECT_EQ(pool->getSize(pool->mallocElement()), 24u);
}

// Pins the position of virtual methods in the table. Adding, removing or reordering one shifts
// those after it, so the numbers checked at intervals show roughly where the layout changed.
TEST(MemoryPoolLayoutTest, OperationsSitInTheirTableSlots) {
  using testing::vtableSlotOf;
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::userDestruct), 2);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::getMeta), 18);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::malloc), 19);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::free), 32);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::trackEvent), 33);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::libraryFreeTracked), 48);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::getRawMemory), 49);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::activate), 61);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::setPoolOptionFlags), 86);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::printStatistics), 99);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::getPoolIndex), 110);
  EXPECT_EQ(vtableSlotOf(&igMemoryPool::onPoolUnregistered), 122);
}

// Gives the offset of the first match, or -1. In "aab" the word "ab" fails at 0 after one matching
// letter and must be tried again from 1.
TEST(MemoryPoolTextTest, FindTextNoCase) {
  struct Case {
    const char* text;
    const char* word;
    int at;
  } cases[] = {
      {"xxAutoLockxx", "autolock", 2}, {"AUTOLOCK", "AutoLock", 0}, {"Auto Lock", "AutoLock", -1},
      {"abc", "", 3},                   {"abc", nullptr, -1},        {nullptr, "a", -1},
      {"ab", "abc", -1},                {"aab", "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(igMemoryPool::findTextNoCase(c.text, c.word), c.at);
  }
}

TEST(MemoryPoolTextTest, FlagsAndEnumsToText) {
  char buffer[64];
  igMemoryPool::flagsToText(buffer, sizeof buffer, igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock,
                            kPoolOptionFlagKeywords);
  EXPECT_STREQ(buffer, "Zero AutoLock");
  // A size of 8 leaves room for 7 characters and the terminator, so "Sentinels" is cut to
  // "Sentine" and the second flag no longer fits.
  igMemoryPool::flagsToText(buffer, 8, igMemoryPool::kSentinels | igMemoryPool::kDelayFree, kPoolOptionFlagKeywords);
  EXPECT_STREQ(buffer, "Sentine");
  // The buffer still holds the previous text, so flags of 0 must write a terminator rather than
  // leave it alone.
  igMemoryPool::flagsToText(buffer, sizeof buffer, 0, kPoolOptionFlagKeywords);
  EXPECT_STREQ(buffer, "");
  igMemoryPool::enumToText(buffer, sizeof buffer, igMemoryPool::kModerateChecking, kHeapIntegrityCheckLevelKeywords);
  EXPECT_STREQ(buffer, "ModerateChecking");
  igMemoryPool::enumToText(buffer, 6, igMemoryPool::kNotifications, kMessageLevelKeywords);
  EXPECT_STREQ(buffer, "Notif");
}

}  // namespace
}  // namespace Gap::Core
