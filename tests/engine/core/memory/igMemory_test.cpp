/*
 * Checks the global allocation calls, the hex dump and the dictionary that maps addresses to
 * pools. Most allocation tests hold an igMainMemoryContext, which makes a set of pools current for
 * its lifetime; without one igMalloc returns null. Allocations go to the Default pool or a named
 * one, while size, reallocation and free first find the pool that owns the block. Dumps are
 * compared through captured stdout, with a guarded page to expose reads past the range. The
 * dictionary is tested directly in a small table and then through its global calls.
 */
#include "engine/core/memory/igMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/memory/igMemoryDictionary.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igSystemMemory.h"
#include "tests/engine/core/memory/igMainMemoryContext.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"

namespace Gap::Core {
namespace {

using testing::igMainMemoryContext;
using testing::igTestMemoryPool;

// The null last argument is the file name, which sends the dump to stdout where the capture picks
// it up.
std::string dump(int unitSize, int unitsPerLine, int addressDigits, const void* start, uint64_t length) {
  ::testing::internal::CaptureStdout();
  igDumpMemory(unitSize, unitsPerLine, addressDigits, start, length, nullptr);
  return ::testing::internal::GetCapturedStdout();
}

// Two pages, the second inaccessible: whatever reads past the first faults.
class GuardedPage {
 public:
  GuardedPage() {
    _size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, 2 * _size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    _base = map == MAP_FAILED ? nullptr : static_cast<unsigned char*>(map);
    // Protection works on whole pages, so data that must not be overrun has to end exactly at the
    // page border; tail places it there.
    if (_base) mprotect(_base + _size, _size, PROT_NONE);
  }
  ~GuardedPage() {
    if (_base) munmap(_base, 2 * _size);
  }
  // A copy would unmap the same two pages a second time.
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;
  // The last n bytes before the guard.
  unsigned char* tail(std::size_t n) const { return _base + _size - n; }
  bool ok() const { return _base != nullptr; }

 private:
  unsigned char* _base;
  std::size_t _size;
};

// ---------------------------------------------------------------- allocation calls

TEST(GlobalAllocation, CallsGoToTheDefaultPoolAndTheOwner) {
  // Separate pools are needed because the checks below tell owners apart; if the Default and
  // String handles gave one pool they would prove nothing.
  igMainMemoryContext memory(igMemoryPoolContext::kSeparatePools);
  igMemoryPool* defaultPool = igGetDefaultMemoryPool();
  igMemoryPool* string = igGetMemoryPool(kIGMemoryPoolHandleString);
  ASSERT_NE(defaultPool, string);
  const unsigned int defaultBytes = defaultPool->getNetAllocated();

  void* block = igMalloc(24);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(igGetPoolOfPointer(block), defaultPool);
  EXPECT_EQ(igGetSize(block), 24u);

  void* aligned = igMallocAlignedFromPool(100, 64, string);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  EXPECT_EQ(igGetPoolOfPointer(aligned), string);

  // Reallocation stays with the owning pool, whatever the current context.
  std::memset(aligned, 0x5A, 100);
  void* grown = igReallocAligned(aligned, 3000, 64);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(igGetPoolOfPointer(grown), string);
  // Index 99 is the last byte of the old block, so its value shows that all 100 bytes reached the
  // new place.
  EXPECT_EQ(static_cast<unsigned char*>(grown)[99], 0x5A);

  void* copy = igDuplicateInPool(block, string);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(igGetPoolOfPointer(copy), string);
  EXPECT_EQ(igGetSize(copy), 24u);

  const unsigned int stringBlocks = string->_localNetAllocationCount;
  igFree(copy);
  igFreeNonNull(grown);
  // The baseline was taken with both grown and copy alive, so freeing them lowers the count by 2.
  EXPECT_EQ(string->_localNetAllocationCount, stringBlocks - 2);
  igOperatorDelete(block);
  EXPECT_EQ(defaultPool->getNetAllocated(), defaultBytes);
}

// igFree reads the owner from the Default pool's block header only where no
// other pool could claim the block: a pool of another kind ranked above the
// Default pool, or a header naming another pool, leaves it to the search.
TEST(GlobalAllocation, FreesGoToTheOwnerTheSearchNames) {
  igMainMemoryContext memory(igMemoryPoolContext::kSeparatePools);
  igMemoryPool* defaultPool = igGetDefaultMemoryPool();
  ASSERT_TRUE(igArenaMemoryPool::isPlain(defaultPool));
  enum Owner { kDefault, kOther, kNone };
  const struct {
    const char* what;
    bool otherClaims;  // the other pool's range holds the block
    // Added to the Default pool's rank: 1 makes the search ask the other pool first, -1 makes it
    // ask the Default pool first.
    int rankStep;      // the other pool's rank against the Default pool's
    bool relabelled;   // the block's header names the other pool
    Owner owner;
  } cases[] = {
      {"claimed by a pool ranked above", true, 1, false, kOther},
      {"claimed by a pool ranked below", true, -1, false, kDefault},
      {"header naming another pool", false, 1, true, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    void* block = igMalloc(32);
    ASSERT_NE(block, nullptr);
    igTestMemoryPool* other = igTestMemoryPool::create(0, "Other");
    // The other pool's range is the block itself, so two pools claim one address and rank alone
    // decides.
    if (c.otherClaims) other->setRawMemoryForPool(block, 32, false);
    igMemoryPool::registerPool(other);
    other->_poolRank = defaultPool->_poolRank + c.rankStep;
    other->activate();
    // The rank was changed after registration, so the list has to be sorted again before the
    // search can use it.
    igMemoryPool::sortPoolsByRank();
    // Now the header names a pool whose range does not hold the block, and the Default pool no
    // longer claims it. The search finds no owner, and igFree leaves the block alone.
    if (c.relabelled) { ASSERT_EQ(defaultPool->changeBlockPool(block, other), 0); }
    const unsigned int frees = defaultPool->_localFreeCount;
    EXPECT_EQ(igGetPoolOfPointer(block), c.owner == kDefault ? defaultPool : c.owner == kOther ? other : nullptr);
    igFree(block);
    EXPECT_EQ(defaultPool->_localFreeCount - frees, c.owner == kDefault ? 1u : 0u);
    EXPECT_EQ(other->freeCalls, c.owner == kOther ? 1 : 0);
    // Taken out before the clean-up free below, so the search can reach the Default pool again.
    igMemoryPool::unregisterPool(other);
    igTestMemoryPool::destroy(other);
    // In this case the Default pool has already freed the block. In the other two it is still
    // allocated there and is freed below, after its header is put right if it was relabelled.
    if (c.owner == kDefault) continue;
    if (c.relabelled) { ASSERT_EQ(defaultPool->changeBlockPool(block, defaultPool), 0); }
    igFree(block);
    EXPECT_EQ(defaultPool->_localFreeCount - frees, 1u);
  }
}

// Freeing null does nothing, and reallocating null acts as a fresh allocation from the Default
// pool, with the alignment respected.
TEST(GlobalAllocation, NullBlocks) {
  igMainMemoryContext memory;
  igFree(nullptr);
  igOperatorDelete(nullptr);
  void* block = igRealloc(nullptr, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(igGetPoolOfPointer(block), igGetDefaultMemoryPool());
  EXPECT_EQ(igGetSize(block), 16u);
  void* aligned = igReallocAligned(nullptr, 16, 32);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 32, 0u);
  igFree(aligned);
  igFree(block);
}

TEST(GlobalAllocation, BlocksNoPoolOwnsAreLeftAlone) {
  igMainMemoryContext memory;
  igMemoryPool* defaultPool = igGetDefaultMemoryPool();
  const unsigned int frees = defaultPool->_localFreeCount;
  // An address outside every pool. Arenas read the word before an address as
  // a block header; this one names pool 255, which does not exist.
  alignas(8) uint32_t words[16] = {};
  // This is the word just before words[2], the address under test. The pool index sits from bit 21
  // up, so the value is 0x1FE00000.
  words[1] = 0xFFu << 21;
  void* outside = &words[2];
  EXPECT_EQ(igGetPoolOfPointer(outside), nullptr);
  EXPECT_EQ(igGetSize(outside), 0u);
  EXPECT_EQ(igRealloc(outside, 128), nullptr);
  EXPECT_EQ(igReallocAligned(outside, 128, 16), nullptr);
  igFree(outside);
  igFreeNonNull(outside);
  EXPECT_EQ(defaultPool->_localFreeCount, frees);
  EXPECT_EQ(igDuplicateInPool(outside, nullptr), nullptr);
}

TEST(GlobalAllocation, WithoutAContextNothingIsAllocated) {
  // A precondition: a context left current by another test would make the calls below succeed.
  ASSERT_EQ(igMemoryPoolContext::getCurrent(), nullptr);
  EXPECT_EQ(igMalloc(16), nullptr);
  EXPECT_EQ(igMallocAligned(16, 16), nullptr);
  EXPECT_EQ(igMallocFromPool(16, nullptr), nullptr);
}

TEST(GlobalAllocation, SystemMemory) {
  void* block = igAllocateFromSystemMemory(100);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, 100);
  // Freed through the system memory object, since this block came from no pool.
  igSystemMemory::ensureInstance()->free(block);
}

TEST(GlobalAllocation, TemporaryHooks) {
  igMainMemoryContext memory(igMemoryPoolContext::kSeparatePools);
  EXPECT_EQ(igAllocationHook, &std::malloc);
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  const unsigned int bytes = temporary->getNetAllocated();
  igInstallTemporaryAllocationHooks();
  void* block = igAllocationHook(32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(igGetPoolOfPointer(block), temporary);
  EXPECT_EQ(temporary->getNetAllocated(), bytes + 32);
  igDeallocationHook(block);
  EXPECT_EQ(temporary->getNetAllocated(), bytes);
  // The hooks are globals and outlive the test. Left installed, they would send later allocations
  // to the Temporary pool of a context that is gone.
  igAllocationHook = &std::malloc;
  igDeallocationHook = &std::free;
}

// ---------------------------------------------------------------- hex dumps

TEST(DumpMemory, UnitSizesAndLines) {
  // Each value is its position plus one, so the expected texts show the byte order directly.
  const unsigned char bytes[12] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C};
  struct Case {
    // Units print as little-endian numbers, so size 3 turns 01 02 03 into 030201. Size 0 acts as 1
    // and 9 as 8. A last unit that is cut short is filled with zeros: with size 8 the final four
    // bytes give 000000000c0b0a09.
    int unitSize;
    // Zero acts as one unit per line.
    int unitsPerLine;
    // Units of up to 4 bytes are followed by a space, also at the end of a line; those of 6 and 8
    // run together.
    const char* expected;
  };
  const Case cases[] = {
      {0, 8, "01 02 03 04 05 06 07 08 \n09 0a 0b 0c \n"},
      {1, 16, "01 02 03 04 05 06 07 08 09 0a 0b 0c \n"},
      {2, 4, "0201 0403 0605 0807 \n0a09 0c0b \n"},
      {3, 4, "030201 060504 090807 0c0b0a \n"},
      {4, 2, "04030201 08070605 \n0c0b0a09 \n"},
      {8, 2, "0807060504030201000000000c0b0a09\n"},
      {9, 1, "0807060504030201\n000000000c0b0a09\n"},
      {6, 2, "0605040302010c0b0a090807\n"},
      {1, 0, "01 \n02 \n03 \n04 \n05 \n06 \n07 \n08 \n09 \n0a \n0b \n0c \n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump(c.unitSize, c.unitsPerLine, 0, bytes, sizeof bytes), c.expected) << c.unitSize;
}

TEST(DumpMemory, AddressDigits) {
  const unsigned char bytes[4] = {0xAA, 0xBB, 0xCC, 0xDD};
  // Addresses are printed as 32-bit values, so at most 8 digits are needed and asking for 12 gives
  // the same text as 8.
  const auto address = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(bytes));
  char expected[64];
  // Fewer than 8 digits: the address masked to that many.
  std::snprintf(expected, sizeof expected, "0x%03x: aa bb \n0x%03x: cc dd \n", address & 0xFFF, (address + 2) & 0xFFF);
  EXPECT_EQ(dump(1, 2, 3, bytes, 4), expected);
  // 8 or more: the whole address.
  std::snprintf(expected, sizeof expected, "0x%08x: bbaa ddcc \n", address);
  EXPECT_EQ(dump(2, 4, 8, bytes, 4), expected);
  EXPECT_EQ(dump(2, 4, 12, bytes, 4), expected);
}

// Not even an address is printed, although 8 digits are asked for.
TEST(DumpMemory, NothingForAnEmptyRange) { EXPECT_EQ(dump(1, 16, 8, "x", 0), ""); }

TEST(DumpMemory, LastUnitReadsNoByteBeyondTheRange) {
  GuardedPage page;
  ASSERT_TRUE(page.ok());
  // The six bytes end at the guard. The second 4-byte unit has only 55 and 66 in range and must
  // print as 00006655; loading all four bytes would fault.
  unsigned char* bytes = page.tail(6);
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<unsigned char>(0x11 * (i + 1));
  EXPECT_EQ(dump(4, 4, 0, bytes, 6), "44332211 00006655 \n");
}

TEST(DumpMemory, RangesBeyondTheAddressSpaceAreNotDumped) {
  // Walking such a range would run off the end of memory (or, with 32-bit
  // addresses, wrap around for ever); the guard page shows that nothing past
  // the first page is read.
  GuardedPage page;
  ASSERT_TRUE(page.ok());
  unsigned char* bytes = page.tail(16);
  // The length that ends exactly at the 4 GiB border for a start below it, so one byte more
  // crosses it. The other two lengths are far beyond, up to the largest 64-bit value.
  const uint64_t toTop = (uint64_t{1} << 32) - reinterpret_cast<uintptr_t>(bytes);
  EXPECT_EQ(dump(1, 16, 0, bytes, toTop + 1), "");
  EXPECT_EQ(dump(1, 16, 0, bytes, ~uint64_t{0}), "");
  EXPECT_EQ(dump(1, 16, 0, bytes, uint64_t{1} << 40), "");
}

// A given file name must not make the dump fall back to stdout.
TEST(DumpMemory, FilesAreNotWrittenWithoutTheFileLayer) {
  const unsigned char bytes[2] = {1, 2};
  ::testing::internal::CaptureStdout();
  igDumpMemory(1, 16, 0, bytes, 2, "dump.txt");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---------------------------------------------------------------- the memory dictionary

// A dictionary of capacity 4, built as the pools build it before the Core
// runs; it goes back to its pool with its table.
class MemoryDictionaryTest : public ::testing::Test {
 protected:
  MemoryDictionaryTest()
      : memory(igMemoryPoolContext::kSeparatePools),
        created(igMemoryDictionary::instantiateFromPool(igGetNonTrackedMemoryPool())),
        dictionary(*created) {
    // The capacity comes first because allocate sizes the table by it: 4 pairs make 8 words.
    dictionary.setCapacity(4);
    dictionary.allocate();
  }
  // Runs before the members are destroyed, so the pool that holds the dictionary still exists when
  // it is released.
  ~MemoryDictionaryTest() override { created->release(); }
  // Keys and values alternate in one array of words: pair 1 has its key at word 2 and its value at
  // word 3.
  unsigned int key(int pair) const { return dictionary.getEntries()[2 * pair]; }
  unsigned int value(int pair) const { return dictionary.getEntries()[2 * pair + 1]; }

  // Declared first, since the dictionary is allocated from a pool of this context.
  igMainMemoryContext memory;
  igMemoryDictionary* created;
  igMemoryDictionary& dictionary;
};

// With 4 pairs both 4 and 8 hash to pair 0, so 8 moves on to pair 1.
TEST_F(MemoryDictionaryTest, CollidingKeysProbeForward) {
  EXPECT_EQ(dictionary.getEntryWordCount(), 8);
  EXPECT_TRUE(dictionary.isValid());
  EXPECT_EQ(dictionary.insert(4, 10), 0);
  EXPECT_EQ(dictionary.insert(8, 11), 0);
  EXPECT_EQ(key(0), 4u);
  EXPECT_EQ(key(1), 8u);
  EXPECT_EQ(dictionary.getCount(), 2);

  // Pair 1 is in use, so pair 0 becomes "deleted" and the probe for 8 goes on.
  EXPECT_EQ(dictionary.remove(4, 10), 0);
  EXPECT_EQ(key(0), 0u);
  EXPECT_EQ(value(0), igMemoryDictionary::kDeleted);
  unsigned int found = igMemoryDictionary::kAnyValue;
  EXPECT_EQ(dictionary.find(8, found), 0);
  EXPECT_EQ(found, 11u);

  // The last key of its chain, followed by a never-used pair, leaves never-used.
  EXPECT_EQ(dictionary.remove(8, 11), 0);
  EXPECT_EQ(value(1), igMemoryDictionary::kNeverUsed);
  EXPECT_EQ(dictionary.getCount(), 0);
}

// The second argument of find works both ways: a given value must match, while kAnyValue accepts
// whatever is stored and is replaced by it.
TEST_F(MemoryDictionaryTest, FindWithAndWithoutAValue) {
  dictionary.insert(5, 3);
  unsigned int wanted = 3;
  EXPECT_EQ(dictionary.find(5, wanted), 0);
  wanted = 4;
  EXPECT_EQ(dictionary.find(5, wanted), 1);
  unsigned int any = igMemoryDictionary::kAnyValue;
  EXPECT_EQ(dictionary.find(5, any), 0);
  EXPECT_EQ(any, 3u);
  // Set again because the successful find above overwrote it with 3, which would turn the next
  // look-up into one for that value.
  any = igMemoryDictionary::kAnyValue;
  EXPECT_EQ(dictionary.find(6, any), 1);
  // Re-inserting a key with its value changes nothing.
  EXPECT_EQ(dictionary.insert(5, 3), 0);
  EXPECT_EQ(dictionary.getCount(), 1);
}

TEST_F(MemoryDictionaryTest, CrowdedInsertionDoublesTheTable) {
  EXPECT_EQ(dictionary.insert(4, 1), 0);
  EXPECT_EQ(dictionary.insert(8, 2), 0);
  // 12 steps over two of four pairs: the table doubles and everything moves.
  EXPECT_EQ(dictionary.insert(12, 3), 0);
  EXPECT_EQ(dictionary.getCapacity(), 8);
  EXPECT_EQ(dictionary.getEntryWordCount(), 16);
  EXPECT_EQ(dictionary.getCount(), 3);
  // With 8 pairs, key 8 lands in pair 0 and key 4 in pair 4. Key 12 also hashes to 4, finds it
  // taken and goes to 5.
  EXPECT_EQ(key(0), 8u);
  EXPECT_EQ(key(4), 4u);
  EXPECT_EQ(key(5), 12u);
  for (unsigned int k : {4u, 8u, 12u}) {
    unsigned int any = igMemoryDictionary::kAnyValue;
    EXPECT_EQ(dictionary.find(k, any), 0) << k;
    EXPECT_EQ(any, k / 4);
  }
}

TEST_F(MemoryDictionaryTest, RemovingAKeyWhateverItsValue) {
  dictionary.insert(1, 7);
  EXPECT_EQ(dictionary.remove(1, igMemoryDictionary::kAnyValue), 0);
  EXPECT_EQ(dictionary.getCount(), 0);
  // The key is gone by now, so even a removal that accepts any value reports 1.
  EXPECT_EQ(dictionary.remove(1, igMemoryDictionary::kAnyValue), 1);
  EXPECT_EQ(dictionary.remove(2, 7), 1);
}

// A removed pair has key 0, so a stored zero key could not be told from an unused pair.
TEST_F(MemoryDictionaryTest, KeyZeroIsNeverStored) {
  EXPECT_EQ(dictionary.insert(0, 1), 1);
  unsigned int any = igMemoryDictionary::kAnyValue;
  EXPECT_EQ(dictionary.find(0, any), 1);
  EXPECT_EQ(dictionary.getCount(), 0);
}

// Emptying drops the table but keeps the capacity, so hash(3) is still 3. Inserting then fails
// with 1, while removing returns 0, unlike for a missing key in a live table.
TEST_F(MemoryDictionaryTest, EmptyTable) {
  dictionary.insert(3, 1);
  dictionary.empty();
  EXPECT_EQ(dictionary.getEntryWordCount(), 0);
  EXPECT_EQ(dictionary.getCount(), 0);
  EXPECT_EQ(dictionary.insert(3, 1), 1);
  EXPECT_EQ(dictionary.remove(3, 1), 0);
  unsigned int any = igMemoryDictionary::kAnyValue;
  EXPECT_EQ(dictionary.find(3, any), 1);
  EXPECT_EQ(dictionary.hash(3), 3u);
  dictionary.setCapacity(0);
  // A capacity of 0 must give 0 instead of dividing by it.
  EXPECT_EQ(dictionary.hash(3), 0u);
  EXPECT_FALSE(dictionary.isValid());
}

TEST(MemoryDictionaryCalls, RecordLookUpAndRemove) {
  igMainMemoryContext memory(igMemoryPoolContext::kSeparatePools);
  igMemoryPool* string = igGetMemoryPool(kIGMemoryPoolHandleString);
  igMemoryPool* other = igGetMemoryPool(kIGMemoryPoolHandleStatic);
  void* block = igMalloc(16);
  igMemoryPool* pool = nullptr;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &pool), 1);
  EXPECT_EQ(igRemoveFromMemoryDictionary(block, string), 1);

  // The block really came from the Default pool; the dictionary records the pool it is told and
  // does not compare it with the owner.
  ASSERT_EQ(igAddToMemoryDictionary(block, string), 0);
  igMemoryDictionary* dictionary = igGetMemoryDictionary();
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->getCapacity(), igMemoryDictionary::kDefaultCapacity);
  EXPECT_EQ(igGetPoolOfPointer(dictionary), igGetNonTrackedMemoryPool());

  pool = nullptr;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &pool), 0);
  EXPECT_EQ(pool, string);
  // The pool argument is both filter and result: null accepts any pool and receives the recorded
  // one, while a different pool makes the look-up fail and is set to null.
  pool = other;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &pool), 1);
  EXPECT_EQ(pool, nullptr);
  pool = string;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &pool), 0);
  EXPECT_EQ(pool, string);

  EXPECT_EQ(igRemoveFromMemoryDictionary(block, other), 1);
  // Null removes the entry whichever pool is recorded, whereas naming the wrong pool just above
  // left it in place.
  EXPECT_EQ(igRemoveFromMemoryDictionary(block, nullptr), 0);
  pool = nullptr;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &pool), 1);

  // The dictionary lives in a pool of this test's context, so the global pointer must not outlast
  // it.
  igSetMemoryDictionary(nullptr);
  EXPECT_EQ(igGetMemoryDictionary(), nullptr);
  igFree(block);
}

}  // namespace
}  // namespace Gap::Core
