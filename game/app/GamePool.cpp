/*
 * Allocates and frees blocks of the User0 pool, looking the pool up on every allocation, so no
 * pool pointer is kept here.
 */
#include "game/app/GamePool.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"

void* AllocateFromGamePool(uint32_t size) {
  Gap::Core::igMemoryPool* pool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0);
  return pool ? Gap::Core::igMallocFromPool(size, pool) : nullptr;
}

void* AllocateAlignedFromGamePool(uint32_t size, uint32_t alignment) {
  Gap::Core::igMemoryPool* pool = Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0);
  // The alignment is narrowed to 16 bits; 0x8000 is the largest power of two that fits.
  return pool ? Gap::Core::igMallocAlignedFromPool(size, static_cast<unsigned short>(alignment), pool) : nullptr;
}

void FreeToGamePool(void* block) {
  if (block) Gap::Core::igFree(block);
}
