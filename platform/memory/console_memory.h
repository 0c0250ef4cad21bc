// The console's memory, mapped at the console's own addresses so that a host
// pointer is a console address: user main memory (where the program's heap
// grows), the graphics engine's embedded memory and the volatile memory that
// the system lends to the application.
//
// Each range is also visible at its address | 0x40000000, the processor's
// uncached view: a second mapping of the same shared memory object, so that
// a write through either view reads back through the other. The host has no
// cache to bypass, so both views behave alike.
#pragma once

#include "platform/psptypes.h"

namespace platform {

constexpr uint32_t kMainMemoryBase = 0x08800000u;
constexpr uint32_t kMainMemorySize = 64u * 1024 * 1024;
constexpr uint32_t kEdramBase = 0x04000000u;
constexpr uint32_t kEdramSize = 2u * 1024 * 1024;
constexpr uint32_t kVolatileMemoryBase = 0x08400000u;
constexpr uint32_t kVolatileMemorySize = 4u * 1024 * 1024;
// Added to an address: the same byte through the uncached view.
constexpr uint32_t kUncachedBit = 0x40000000u;

// Maps the three ranges (both views) once; later calls do nothing. Aborts with a message
// when an address range is already taken (nothing sensible can run then).
void mapConsoleMemory();

// The program break inside main memory, like the C library's sbrk: moves the
// break by delta bytes and answers the old break, or (void*)-1 when the break
// cannot move that far (outside [base, base + size)). Thread-safe.
void* sbrk(intptr_t delta);

// True when [address, address + bytes) lies wholly inside one of the three
// ranges, through either view.
bool inConsoleMemory(uint32_t address, uint32_t bytes);

// Whether the range at `base` can be reached through its uncached view (the
// host may have taken those addresses before the program started).
bool hasUncachedView(uint32_t base);

// The current break (sbrk(0) without the lock dance).
uintptr_t currentBreak();

}  // namespace platform

// Volatile memory: lent to the application until the system needs it back.
// Mode 0 only. Lock answers 0 and the range, or an error when already locked.
int sceKernelVolatileMemLock(int mode, void** address, int* size);
int sceKernelVolatileMemTryLock(int mode, void** address, int* size);
int sceKernelVolatileMemUnlock(int mode);
