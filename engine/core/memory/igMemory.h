// The process-wide allocation calls: allocations go to the Default pool of the
// current pool context or to a pool the caller names; reallocation, freeing
// and size queries go to the pool that owns the block, found by address.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Gap::Core {

class igMemoryPool;
class igMemoryDictionary;

void* igMalloc(unsigned int size);
// The pool must not be null.
void* igMallocFromPool(unsigned int size, igMemoryPool* pool);
// As igMallocFromPool, for a block every byte of which the caller writes
// before any other use: a plain arena may skip its zeroing or filling.
void* igMallocFromPoolToOverwrite(unsigned int size, igMemoryPool* pool);
void* igMallocAligned(unsigned int size, unsigned short alignment);
void* igMallocAlignedFromPool(unsigned int size, unsigned short alignment, igMemoryPool* pool);
// A null block allocates; a block no pool owns answers null.
void* igRealloc(void* block, unsigned int size);
void* igReallocAligned(void* block, unsigned int size, unsigned short alignment);
// Null, or a block no pool owns: nothing.
void igFree(void* block);
// Frees a block into the pool that owns it (a plain arena without its
// virtual call); null: nothing.
void igFreeToPool(void* block, igMemoryPool* pool);
// The body of the pool-backed operator delete of engine classes and the game.
void igOperatorDelete(void* block);
// For blocks known to be non-null; a block no pool owns is left alone.
void igFreeNonNull(void* block);
// The owning pool's size of the block; 0 when no pool owns it.
unsigned int igGetSize(void* block);
igMemoryPool* igGetPoolOfPointer(void* address);
// A copy of the whole block in the pool; the source stays allocated.
void* igDuplicateInPool(void* block, igMemoryPool* pool);
// From the system memory manager (created when there is none yet), else the
// C library.
void* igAllocateFromSystemMemory(unsigned int size);

// Hex dump of [start, start + length): units of unitSize bytes (clamped to
// 1..8, little-endian), unitsPerLine per line, each line led by its address
// masked to addressDigits hex digits (none for 0). To the standard-output
// channel; with a file name, to that file. A range that runs past the 32-bit
// address space is not dumped.
void igDumpMemory(int unitSize, int unitsPerLine, int addressDigits, const void* start, uint64_t length,
                  const char* fileName);

// The process-wide memory dictionary, where a pool records the blocks it
// claims without holding them (null until the first address is recorded).
igMemoryDictionary* igGetMemoryDictionary();
// Installs a dictionary (retained); the previous one is detached, cleared
// and released.
void igSetMemoryDictionary(igMemoryDictionary* dictionary);
// Records that the pool owns the block at the address, creating the
// dictionary on first use in the NonTracked pool. 0 done, 1 failed.
int igAddToMemoryDictionary(void* address, igMemoryPool* pool);
// 0 removed; 1 when there is no dictionary or no such record. A null pool
// removes the address whatever pool it was recorded with.
int igRemoveFromMemoryDictionary(void* address, igMemoryPool* pool);
// Looks the address up (pool in: the pool the caller proposes, or null for
// any). 0 found: a proposed pool stays, otherwise the recorded pool is stored;
// 1 with a null pool when there is no dictionary, no record or no such pool.
int igLookUpMemoryDictionary(void* address, igMemoryPool** pool);

// The pair of allocation hooks: the C library's malloc and free until
// igInstallTemporaryAllocationHooks points them at the Temporary pool.
using igAllocateHook = void* (*)(std::size_t size);
using igFreeHook = void (*)(void* block);
extern igAllocateHook igAllocationHook;
extern igFreeHook igDeallocationHook;
void igInstallTemporaryAllocationHooks();

}  // namespace Gap::Core
