/*
 * Hands out integer handles for fixed-size records held in one growable array. The free list is a
 * stack of record indices, and a parallel slot word per record holds its generation and a free
 * bit. Allocation pops an index and clears the bit; giving back pushes the index, advances the
 * generation and sets the bit again. Lookups compare a handle with its slot word, so they never
 * search the free list. Nothing here locks, and growth may move the records.
 */
#include "engine/gfx/psp/HandlePool.h"

#include <cstring>
#include <new>

#include "engine/core/memory/igMemory.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Gfx {

namespace {

constexpr int kGrowRecords = 4;
constexpr int kGrowFreeList = 8;
constexpr int kMaxHandles = 0xFFFF;
constexpr int kGenerationShift = 16;

// Index 5 in generation 2 gives 0x20005. Masking off the free bit keeps bit 31 clear, so the
// result is never negative.
int makeHandle(int index, uint16_t slot) {
  return index | static_cast<int>(slot & HandlePool::kGenerationMask) << kGenerationShift;
}

// The handle's record is in the pool (live or not).
bool inPool(const HandlePool* pool, int handle) { return pool && handle >= 0 && handleIndex(handle) < pool->capacity; }

}  // namespace

HandlePool* createHandlePool(Core::igMemoryPool* memoryPool, int capacity, int recordSize) {
  if (!memoryPool || recordSize < 0) return nullptr;
  if (capacity <= 0) capacity = 1;
  if (capacity > kMaxHandles) {
    Core::igReportWarning("A handle pool of %d records exceeds %d handles\n", capacity, kMaxHandles);
    return nullptr;
  }
  // Multiplied in 64 bits so that the limit check below sees the true product, not a wrapped one.
  const uint64_t recordBytes = static_cast<uint64_t>(capacity) * static_cast<uint32_t>(recordSize);
  if (recordBytes > 0x7FFFFFFFu) return nullptr;
  const auto listBytes = static_cast<unsigned int>(capacity) * sizeof(uint16_t);
  void* block = Core::igMallocAlignedFromPool(sizeof(HandlePool), 16, memoryPool);
  auto* records = static_cast<char*>(
      Core::igMallocAlignedFromPool(static_cast<unsigned int>(recordBytes ? recordBytes : 1), 16, memoryPool));
  auto* freeList = static_cast<uint16_t*>(Core::igMallocAlignedFromPool(listBytes, 16, memoryPool));
  auto* slots = static_cast<uint16_t*>(Core::igMallocAlignedFromPool(listBytes, 4, memoryPool));
  if (!block || !records || !freeList || !slots) {
    Core::igFree(block);
    Core::igFree(records);
    Core::igFree(freeList);
    Core::igFree(slots);
    return nullptr;
  }
  std::memset(records, 0, static_cast<size_t>(recordBytes));
  auto* pool = new (block) HandlePool{};
  pool->capacity = pool->freeListCapacity = pool->freeCount = static_cast<uint16_t>(capacity);
  if (Core::igStringRefPool* strings = Core::igGetSharedStringTable()) pool->name.adopt(strings->intern(""));
  // Filled in ascending order and popped from the end: a pool of 4 gives out 3, 2, 1, 0.
  for (int i = 0; i < capacity; ++i) {
    freeList[i] = static_cast<uint16_t>(i);
    slots[i] = HandlePool::kFreeSlot;
  }
  pool->freeList = freeList;
  pool->records = records;
  pool->recordSize = static_cast<uint32_t>(recordSize);
  pool->slots = slots;
  return pool;
}

// Only new records are zeroed. A reused record still holds what its last owner left, so the caller
// must initialise it.
int allocateHandle(HandlePool* pool) {
  if (!pool) return -1;
  if (pool->freeCount == 0) {
    const int capacity = pool->capacity;
    if (capacity + kGrowRecords > kMaxHandles) return -1;
    const uint64_t oldBytes = static_cast<uint64_t>(capacity) * pool->recordSize;
    const uint64_t newBytes = oldBytes + static_cast<uint64_t>(kGrowRecords) * pool->recordSize;
    if (newBytes > 0x7FFFFFFFu) return -1;
    auto* records = static_cast<char*>(
        Core::igReallocAligned(pool->records, static_cast<unsigned int>(newBytes ? newBytes : 1), 16));
    if (!records) return -1;
    // Stored at once, because the old block may be gone even if a later step fails. The capacity
    // rises only after every step has succeeded, so a failure leaves the pool at its old size.
    pool->records = records;
    std::memset(records + oldBytes, 0, static_cast<size_t>(newBytes - oldBytes));
    auto* slots = static_cast<uint16_t*>(
        Core::igReallocAligned(pool->slots, static_cast<unsigned int>(capacity + kGrowRecords) * sizeof(uint16_t), 4));
    // The records grew already; they stay, unused until a later growth.
    if (!slots) return -1;
    pool->slots = slots;
    // The list is empty here and needs room only for the four new indices. It can therefore be
    // shorter than the record array: 4 records grown to 8 keep a list of 4, which freeHandle
    // lengthens on demand.
    if (pool->freeListCapacity < kGrowRecords) {
      auto* freeList =
          static_cast<uint16_t*>(Core::igReallocAligned(pool->freeList, kGrowRecords * sizeof(uint16_t), 16));
      if (!freeList) return -1;
      pool->freeList = freeList;
      pool->freeListCapacity = kGrowRecords;
    }
    for (int i = 0; i < kGrowRecords; ++i) {
      pool->freeList[i] = static_cast<uint16_t>(capacity + i);
      pool->slots[capacity + i] = HandlePool::kFreeSlot;
    }
    pool->freeCount = kGrowRecords;
    pool->capacity = static_cast<uint16_t>(capacity + kGrowRecords);
  }
  const int index = pool->freeList[--pool->freeCount];
  pool->slots[index] &= HandlePool::kGenerationMask;
  return makeHandle(index, pool->slots[index]);
}

void freeHandle(HandlePool* pool, int handle) {
  if (!isLiveHandle(pool, handle)) {
    reportStaleHandle(pool, handle, "freeHandle");
    return;
  }
  const int index = handleIndex(handle);
  // Runs before the slot changes, so when memory runs out the handle simply stays live.
  if (pool->freeCount >= pool->freeListCapacity) {
    const int slots = pool->freeListCapacity + kGrowFreeList;
    auto* freeList = static_cast<uint16_t*>(
        Core::igReallocAligned(pool->freeList, static_cast<unsigned int>(slots) * sizeof(uint16_t), 16));
    if (!freeList) {
      Core::igReportWarning("A handle pool could not take back handle %d: out of memory\n", handle);
      return;
    }
    pool->freeList = freeList;
    pool->freeListCapacity = static_cast<uint16_t>(slots);
  }
  pool->freeList[pool->freeCount++] = static_cast<uint16_t>(index);
  // The next generation: the handle given back no longer names the record.
  const auto next = static_cast<uint16_t>((pool->slots[index] + 1) & HandlePool::kGenerationMask);
  // Slot 0x0002 becomes 0x8003; generation 0x7FFF wraps to 0 without touching the free bit.
  pool->slots[index] = next | HandlePool::kFreeSlot;
}

bool isLiveHandle(const HandlePool* pool, int handle) {
  // The range test must come first, since it guards the slot reads. The free bit needs its own
  // test: in a fresh pool handle 3 already matches generation 0 of slot 3, yet nobody holds it.
  return inPool(pool, handle) && makeHandle(handleIndex(handle), pool->slots[handleIndex(handle)]) == handle &&
         !(pool->slots[handleIndex(handle)] & HandlePool::kFreeSlot);
}

bool isStaleHandle(const HandlePool* pool, int handle) { return inPool(pool, handle) && !isLiveHandle(pool, handle); }

bool reportStaleHandle(const HandlePool* pool, int handle, const char* what) {
  if (!isStaleHandle(pool, handle)) return false;
  Core::igReportWarning("%s: handle 0x%x was given back already\n", what, static_cast<unsigned int>(handle));
  return true;
}

int liveHandleAt(const HandlePool* pool, int index) {
  if (!pool || index < 0 || index >= pool->capacity || (pool->slots[index] & HandlePool::kFreeSlot)) return -1;
  return makeHandle(index, pool->slots[index]);
}

// The pointer holds only until an allocateHandle call that grows the pool.
void* handleRecord(HandlePool* pool, int handle) {
  if (!isLiveHandle(pool, handle)) return nullptr;
  return static_cast<char*>(pool->records) + static_cast<size_t>(handleIndex(handle)) * pool->recordSize;
}

// The callback may call freeHandle on the handle it gets: each slot is read afresh, and the arrays
// are released only after the walk.
void destroyHandlePool(HandlePool* pool, HandleDestroyFunction destroy, void* owner) {
  if (!pool) return;
  if (destroy)
    for (int index = pool->capacity - 1; index >= 0; --index)
      if (const int handle = liveHandleAt(pool, index); handle >= 0) destroy(owner, handle);
  Core::igFree(pool->records);
  Core::igFree(pool->freeList);
  Core::igFree(pool->slots);
  pool->~HandlePool();
  Core::igFree(pool);
}

}  // namespace Gap::Gfx
