/*
 * Builds lightweight mutexes on kernel mutexes: creation makes a kernel mutex and writes a mark
 * and its id into the caller's work area. The lock, try-lock, unlock and delete calls turn the
 * work area back into that id through one helper and forward to the kernel mutex, which does the
 * locking, counting and waiting. No table or lock is kept here.
 */
#include "platform/kernel/lwmutex.h"

#include <cstring>

#include "platform/kernel/errors.h"

namespace {

// The work area's first word marks it made by us; the second is the
// kernel mutex's id.
constexpr int32_t kLwMutexMark = 0x4C574D58;  // "LWMX"

// Answers -1 for a null or unmarked work area, which callers turn into
// SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND.
SceUID lwMutexId(const SceLwMutexWorkarea* work) {
  if (!work || work->words[0] != kLwMutexMark) return -1;
  return work->words[1];
}

}  // namespace

int sceKernelCreateLwMutex(SceLwMutexWorkarea* work, const char* name, SceUInt32 attr, int initialCount, void*) {
  if (!work) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  // Only the recursive bit is passed on; on failure the work area stays untouched.
  const SceUID id = sceKernelCreateMutex(name, attr & PSP_LW_MUTEX_ATTR_RECURSIVE, initialCount, nullptr);
  if (id < 0) return id;
  std::memset(work, 0, sizeof *work);
  work->words[0] = kLwMutexMark;
  work->words[1] = id;
  return 0;
}

int sceKernelDeleteLwMutex(SceLwMutexWorkarea* work) {
  const SceUID id = lwMutexId(work);
  if (id < 0) return SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND;
  // Wiping the mark first makes later calls on this work area fail the lookup.
  std::memset(work, 0, sizeof *work);
  const int result = sceKernelDeleteMutex(id);
  return result == SCE_KERNEL_ERROR_UNKNOWN_MUTEXID ? SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND : result;
}

int sceKernelLockLwMutex(SceLwMutexWorkarea* work, int count, SceUInt* timeout) {
  const SceUID id = lwMutexId(work);
  return id < 0 ? SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND : sceKernelLockMutex(id, count, timeout);
}

int sceKernelLockLwMutexCB(SceLwMutexWorkarea* work, int count, SceUInt* timeout) {
  const SceUID id = lwMutexId(work);
  return id < 0 ? SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND : sceKernelLockMutexCB(id, count, timeout);
}

int sceKernelTryLockLwMutex(SceLwMutexWorkarea* work, int count) {
  const SceUID id = lwMutexId(work);
  return id < 0 ? SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND : sceKernelTryLockMutex(id, count);
}

int sceKernelUnlockLwMutex(SceLwMutexWorkarea* work, int count) {
  const SceUID id = lwMutexId(work);
  return id < 0 ? SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND : sceKernelUnlockMutex(id, count);
}
