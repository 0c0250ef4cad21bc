// Kernel mutexes of the console: owned by the thread that locked them, with
// a lock count; a recursive mutex may be locked again by its owner.
#pragma once

#include "platform/psptypes.h"

// Creation attribute: the owner may lock again (the count grows); without
// it a second lock by the owner answers SCE_KERNEL_ERROR_MUTEX_RECURSIVE.
constexpr SceUInt PSP_MUTEX_ATTR_ALLOW_RECURSIVE = 0x200;

struct SceKernelMutexOptParam {
  SceSize size;
};

// The new mutex's id (> 0), or a negative error. An `initialCount` above 0
// creates it locked by the caller that many times.
SceUID sceKernelCreateMutex(const char* name, SceUInt attr, int initialCount, SceKernelMutexOptParam* opt);
// Waiters wake with SCE_KERNEL_ERROR_WAIT_DELETE.
int sceKernelDeleteMutex(SceUID mutexid);
// Waits until the mutex is free or the caller's own, then adds `count`
// (> 0) to its lock count. `timeout` (microseconds, may be null) as in
// sceKernelWaitSema.
int sceKernelLockMutex(SceUID mutexid, int count, SceUInt* timeout);
// As sceKernelLockMutex, serving the calling thread's callbacks.
int sceKernelLockMutexCB(SceUID mutexid, int count, SceUInt* timeout);
// Without waiting: SCE_KERNEL_ERROR_MUTEX_LOCKED when another thread owns it.
int sceKernelTryLockMutex(SceUID mutexid, int count);
// Takes `count` from the caller's lock count (SCE_KERNEL_ERROR_MUTEX_UNLOCKED
// when the caller does not own it, SCE_KERNEL_ERROR_MUTEX_UNLOCK_UDF when the
// count is smaller); at 0 the mutex is free.
int sceKernelUnlockMutex(SceUID mutexid, int count);
