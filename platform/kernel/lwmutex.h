// Lightweight mutexes of the console: a 32-byte work area owned by the
// caller names a kernel mutex (mutex.h) made for it, so that the locking
// rules (owner, count, recursion) are the kernel mutex's.
#pragma once

#include "platform/kernel/mutex.h"
#include "platform/psptypes.h"

// The caller's work area; its contents belong to the kernel.
struct SceLwMutexWorkarea {
  int32_t words[8];
};
static_assert(sizeof(SceLwMutexWorkarea) == 32, "console layout");

// The recursive attribute, as for kernel mutexes.
constexpr SceUInt PSP_LW_MUTEX_ATTR_RECURSIVE = 0x200;

// A work area never created or already deleted.
constexpr int32_t SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND = static_cast<int32_t>(0x800201CA);

// 0, or a negative error (null work area or name, a bad count).
int sceKernelCreateLwMutex(SceLwMutexWorkarea* work, const char* name, SceUInt32 attr, int initialCount, void* option);
// Waiters wake with SCE_KERNEL_ERROR_WAIT_DELETE; the work area is cleared.
int sceKernelDeleteLwMutex(SceLwMutexWorkarea* work);
int sceKernelLockLwMutex(SceLwMutexWorkarea* work, int count, SceUInt* timeout);
// As sceKernelLockLwMutex, serving the calling thread's callbacks.
int sceKernelLockLwMutexCB(SceLwMutexWorkarea* work, int count, SceUInt* timeout);
int sceKernelTryLockLwMutex(SceLwMutexWorkarea* work, int count);
int sceKernelUnlockLwMutex(SceLwMutexWorkarea* work, int count);
