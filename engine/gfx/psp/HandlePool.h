// The context's pools of small integer handles: render destinations, lights,
// render lists and textures. A handle is the index of a fixed-size record;
// -1 means none. A fresh pool hands out its highest index first; a full pool
// grows by four records.
#pragma once

#include <cstdint>

#include "engine/core/services/igStringRef.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

struct HandlePool {
  // Records in `records`.
  uint16_t capacity;
  // Slots of `freeList`.
  uint16_t freeListCapacity;
  // Handles on the free list; its top is freeList[freeCount - 1].
  uint16_t freeCount;
  // The empty pooled string.
  Core::igStringRef name;
  uint16_t* freeList;
  // `capacity` records of the pool's record size, 16-byte aligned.
  void* records;
  // Bytes of one record.
  uint32_t recordSize;
  // One byte per record, 1 while its handle is on the free list: the live
  // test without a walk of the free list.
  uint8_t* freeFlags;
};

// Calls the kind's destroy operation for a live handle.
using HandleDestroyFunction = void (*)(void* owner, int handle);

// A pool of `capacity` records (0 counts as 1) of `recordSize` bytes, every
// handle free; null when the memory cannot be had or the capacity exceeds
// what a handle can number.
HandlePool* createHandlePool(Core::igMemoryPool* memoryPool, int capacity, int recordSize);
// A free handle, growing a full pool by four records (zeroed) first; -1 when
// the pool is null or cannot grow.
int allocateHandle(HandlePool* pool);
// Puts a live handle back on the free list. Handles out of range or already
// free are ignored, so a second free never hands one record out twice.
void freeHandle(HandlePool* pool, int handle);
// True when the handle is in range and not on the free list.
bool isLiveHandle(const HandlePool* pool, int handle);
// The record of a live handle; null otherwise.
void* handleRecord(HandlePool* pool, int handle);
// Calls `destroy` (when given) for every live handle from the highest down,
// then frees the records, the free list, the name and the pool. Null: nothing.
void destroyHandlePool(HandlePool* pool, HandleDestroyFunction destroy = nullptr, void* owner = nullptr);

}  // namespace Gap::Gfx
