// Counting semaphores of the console kernel, on host threads. Their waits
// are not stopping points of a thread asked to terminate (see thread.h).
#pragma once

#include "platform/psptypes.h"

struct SceKernelSemaOptParam {
  SceSize size;
};

struct SceKernelSemaInfo {
  SceSize size;
  char name[32];
  SceUInt attr;
  int initCount;
  int currentCount;
  int maxCount;
  int numWaitThreads;
};

// Answers the new semaphore's id (> 0), or a negative error.
SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initVal, int maxVal, SceKernelSemaOptParam* option);
int sceKernelDeleteSema(SceUID semaid);
int sceKernelSignalSema(SceUID semaid, int signal);
// Waits until `signal` units are free. `timeout` (microseconds, may be null)
// is updated with the time left; on expiry it is 0 and the error is
// SCE_KERNEL_ERROR_WAIT_TIMEOUT.
int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout);
// As sceKernelWaitSema, serving the calling thread's callbacks while waiting.
int sceKernelWaitSemaCB(SceUID semaid, int signal, SceUInt* timeout);
// Takes `signal` units when free, else SCE_KERNEL_ERROR_SEMA_ZERO at once.
int sceKernelPollSema(SceUID semaid, int signal);
int sceKernelReferSemaStatus(SceUID semaid, SceKernelSemaInfo* info);
