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

bool onFreeList(const HandlePool* pool, int handle) { return pool->freeFlags[handle] != 0; }

}  // namespace

HandlePool* createHandlePool(Core::igMemoryPool* memoryPool, int capacity, int recordSize) {
  if (!memoryPool || recordSize < 0) return nullptr;
  if (capacity <= 0) capacity = 1;
  if (capacity > kMaxHandles) {
    Core::igReportWarning("A handle pool of %d records exceeds %d handles\n", capacity, kMaxHandles);
    return nullptr;
  }
  const uint64_t recordBytes = static_cast<uint64_t>(capacity) * static_cast<uint32_t>(recordSize);
  if (recordBytes > 0x7FFFFFFFu) return nullptr;
  void* block = Core::igMallocAlignedFromPool(sizeof(HandlePool), 16, memoryPool);
  auto* records = static_cast<char*>(
      Core::igMallocAlignedFromPool(static_cast<unsigned int>(recordBytes ? recordBytes : 1), 16, memoryPool));
  auto* freeList = static_cast<uint16_t*>(
      Core::igMallocAlignedFromPool(static_cast<unsigned int>(capacity) * sizeof(uint16_t), 16, memoryPool));
  auto* freeFlags =
      static_cast<uint8_t*>(Core::igMallocAlignedFromPool(static_cast<unsigned int>(capacity), 4, memoryPool));
  if (!block || !records || !freeList || !freeFlags) {
    Core::igFree(block);
    Core::igFree(records);
    Core::igFree(freeList);
    Core::igFree(freeFlags);
    return nullptr;
  }
  std::memset(freeFlags, 1, static_cast<size_t>(capacity));
  std::memset(records, 0, static_cast<size_t>(recordBytes));
  auto* pool = new (block) HandlePool{};
  pool->capacity = pool->freeListCapacity = pool->freeCount = static_cast<uint16_t>(capacity);
  if (Core::igStringRefPool* strings = Core::igGetSharedStringTable()) pool->name.adopt(strings->intern(""));
  for (int i = 0; i < capacity; ++i) freeList[i] = static_cast<uint16_t>(i);
  pool->freeList = freeList;
  pool->records = records;
  pool->recordSize = static_cast<uint32_t>(recordSize);
  pool->freeFlags = freeFlags;
  return pool;
}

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
    pool->records = records;
    std::memset(records + oldBytes, 0, static_cast<size_t>(newBytes - oldBytes));
    auto* freeFlags = static_cast<uint8_t*>(
        Core::igReallocAligned(pool->freeFlags, static_cast<unsigned int>(capacity + kGrowRecords), 4));
    // The records grew already; they stay, unused until a later growth.
    if (!freeFlags) return -1;
    pool->freeFlags = freeFlags;
    if (pool->freeListCapacity < kGrowRecords) {
      auto* freeList =
          static_cast<uint16_t*>(Core::igReallocAligned(pool->freeList, kGrowRecords * sizeof(uint16_t), 16));
      if (!freeList) return -1;
      pool->freeList = freeList;
      pool->freeListCapacity = kGrowRecords;
    }
    for (int i = 0; i < kGrowRecords; ++i) {
      pool->freeList[i] = static_cast<uint16_t>(capacity + i);
      pool->freeFlags[capacity + i] = 1;
    }
    pool->freeCount = kGrowRecords;
    pool->capacity = static_cast<uint16_t>(capacity + kGrowRecords);
  }
  const int handle = pool->freeList[--pool->freeCount];
  pool->freeFlags[handle] = 0;
  return handle;
}

void freeHandle(HandlePool* pool, int handle) {
  if (!pool || handle < 0 || handle >= pool->capacity || onFreeList(pool, handle)) return;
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
  pool->freeList[pool->freeCount++] = static_cast<uint16_t>(handle);
  pool->freeFlags[handle] = 1;
}

bool isLiveHandle(const HandlePool* pool, int handle) {
  return pool && handle >= 0 && handle < pool->capacity && !onFreeList(pool, handle);
}

void* handleRecord(HandlePool* pool, int handle) {
  if (!isLiveHandle(pool, handle)) return nullptr;
  return static_cast<char*>(pool->records) + static_cast<size_t>(handle) * pool->recordSize;
}

void destroyHandlePool(HandlePool* pool, HandleDestroyFunction destroy, void* owner) {
  if (!pool) return;
  if (destroy)
    for (int handle = pool->capacity - 1; handle >= 0; --handle)
      if (isLiveHandle(pool, handle)) destroy(owner, handle);
  Core::igFree(pool->records);
  Core::igFree(pool->freeList);
  Core::igFree(pool->freeFlags);
  pool->~HandlePool();
  Core::igFree(pool);
}

}  // namespace Gap::Gfx
