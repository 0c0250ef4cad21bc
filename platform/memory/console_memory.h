// The console's memory, mapped at the console's own addresses so that a host
// pointer is a console address: user main memory (where the program's heap
// grows), the graphics engine's embedded memory and the volatile memory that
// the system lends to the application.
#pragma once

#include "platform/psptypes.h"

namespace platform {

constexpr uint32_t kMainMemoryBase = 0x08800000u;
constexpr uint32_t kMainMemorySize = 64u * 1024 * 1024;
constexpr uint32_t kEdramBase = 0x04000000u;
constexpr uint32_t kEdramSize = 2u * 1024 * 1024;
constexpr uint32_t kVolatileMemoryBase = 0x08400000u;
constexpr uint32_t kVolatileMemorySize = 4u * 1024 * 1024;

// Maps the three ranges once; later calls do nothing. Aborts with a message
// when an address range is already taken (nothing sensible can run then).
void mapConsoleMemory();

// The program break inside main memory, like the C library's sbrk: moves the
// break by delta bytes and answers the old break, or (void*)-1 when the break
// cannot move that far (outside [base, base + size)). Thread-safe.
void* sbrk(intptr_t delta);

// The current break (sbrk(0) without the lock dance).
uintptr_t currentBreak();

}  // namespace platform

// Volatile memory: lent to the application until the system needs it back.
// Mode 0 only. Lock answers 0 and the range, or an error when already locked.
int sceKernelVolatileMemLock(int mode, void** address, int* size);
int sceKernelVolatileMemTryLock(int mode, void** address, int* size);
int sceKernelVolatileMemUnlock(int mode);
