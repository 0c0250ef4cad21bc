// The context's pools of small integer handles: render destinations, lights,
// render lists and textures. A handle names a fixed-size record by its index
// (bits 0-15) and the record's generation (bits 16-30): giving a handle back
// moves its record to the next generation, so the handle is stale from then
// on and refused, also once the record is handed out again. Handles are
// never negative; -1 means none. A record's first handle is its index alone.
// A fresh pool hands out its highest index first; a full pool grows by four
// records.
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
  // Record indices.
  uint16_t* freeList;
  // `capacity` records of the pool's record size, 16-byte aligned.
  void* records;
  // Bytes of one record.
  uint32_t recordSize;
  // One word per record: kFreeSlot while its index is on the free list (the
  // live test without a walk of the free list), and its generation.
  uint16_t* slots;

  static constexpr uint16_t kFreeSlot = 0x8000;
  static constexpr uint16_t kGenerationMask = 0x7FFF;
};

// Calls the kind's destroy operation for a live handle.
using HandleDestroyFunction = void (*)(void* owner, int handle);

// The record index a handle names (whether live or not).
inline int handleIndex(int handle) { return handle & 0xFFFF; }

// A pool of `capacity` records (0 counts as 1) of `recordSize` bytes, every
// handle free; null when the memory cannot be had or the capacity exceeds
// what a handle can number.
HandlePool* createHandlePool(Core::igMemoryPool* memoryPool, int capacity, int recordSize);
// A free handle, growing a full pool by four records (zeroed) first; -1 when
// the pool is null or cannot grow.
int allocateHandle(HandlePool* pool);
// Puts a live handle's record back on the free list; the handle is stale
// from then on. A stale handle is refused with a warning, so no record is
// given back twice; handles outside the pool are ignored.
void freeHandle(HandlePool* pool, int handle);
// True when the handle is in range, not on the free list and of its record's
// generation.
bool isLiveHandle(const HandlePool* pool, int handle);
// True for a handle within the pool that is not live: its record was given
// back since the handle was handed out (and may be another's now).
bool isStaleHandle(const HandlePool* pool, int handle);
// Warns that an operation named `what` refused a stale handle; answers
// whether the handle was stale (nothing is said for other handles).
bool reportStaleHandle(const HandlePool* pool, int handle, const char* what);
// The live handle of record `index`; -1 when the record is free or there is
// none. For walks over the records.
int liveHandleAt(const HandlePool* pool, int index);
// The record of a live handle; null otherwise.
void* handleRecord(HandlePool* pool, int handle);
// Calls `destroy` (when given) for every live handle from the highest index
// down, then frees the records, the free list, the slots, the name and the
// pool. Null: nothing.
void destroyHandlePool(HandlePool* pool, HandleDestroyFunction destroy = nullptr, void* owner = nullptr);

}  // namespace Gap::Gfx
