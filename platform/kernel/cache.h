// The processor's data cache. The host has none that the graphics engine
// could miss (host pointer = console address, and the uncached view is the
// same memory), so every write-back and invalidation does nothing.
#pragma once

#include "platform/psptypes.h"

void sceKernelDcacheWritebackAll();
void sceKernelDcacheWritebackInvalidateAll();
void sceKernelDcacheWritebackRange(const void* address, unsigned int size);
void sceKernelDcacheWritebackInvalidateRange(const void* address, unsigned int size);
void sceKernelDcacheInvalidateRange(const void* address, unsigned int size);
