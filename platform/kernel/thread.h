// Threads of the console kernel, on host threads.
//
// Priorities (1 most urgent to 126) are recorded and reported, not enforced:
// the host schedules. Stack sizes are recorded; host threads get the host's
// stacks. Ids are never reused.
//
// A thread the kernel did not start (the process's main thread, any other
// host thread) becomes known at its first kernel call, as a running thread
// of priority 32 without a name; it can wait, own callbacks and be woken,
// but it cannot exit through the kernel.
//
// Ending another thread: the console kills it where it stands; a host thread
// cannot be ended safely while it may be inside the C library or hold a host
// lock. sceKernelTerminateDeleteThread therefore ends a running thread
// cooperatively: from the request on, each of its delays and sleeps (its
// stopping points) answers SCE_KERNEL_ERROR_THREAD_TERMINATED at once, and
// the thread is deleted when it exits or its entry returns. Semaphore waits
// are not stopping points: a lock taken while being terminated is still a
// lock.
#pragma once

#include "platform/psptypes.h"

// Entry of a thread: the length and address of its copy of the start
// arguments; the result is the exit status.
using SceKernelThreadEntry = int (*)(SceSize args, void* argp);

struct SceKernelThreadOptParam {
  SceSize size;
  SceUID stackMpid;
};

// Thread states as sceKernelReferThreadStatus reports them.
enum : int {
  PSP_THREAD_RUNNING = 1,
  PSP_THREAD_WAITING = 4,
  PSP_THREAD_STOPPED = 16,  // dormant: created or returned, not running
};

// The vector-unit attribute (recorded only).
constexpr SceUInt PSP_THREAD_ATTR_VFPU = 0x00004000;

struct SceKernelThreadInfo {
  SceSize size;
  char name[32];
  SceUInt attr;
  int status;
  SceKernelThreadEntry entry;
  int stackSize;
  int initPriority;
  int currentPriority;
  int exitStatus;
  int wakeupCount;
};

// A dormant thread (id > 0), or a negative error: no name or entry, a
// priority outside 1..126.
SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam* option);
// Runs a dormant thread: the entry gets its own copy of the `arglen` bytes
// at `argp`. A thread whose entry returned is dormant again and may start
// anew.
int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp);
// Ends the calling thread (started by the kernel) and deletes it; does not
// return. The calling thread's stack is unwound up to its entry, so code on
// the way must not swallow the unwinding (catch (...) without a rethrow).
// Answers SCE_KERNEL_ERROR_ILLEGAL_THID for a thread the kernel did not
// start.
int sceKernelExitDeleteThread(int status);
// Deletes a dormant thread at once; asks a running one to end (see the top
// of this file). SCE_KERNEL_ERROR_ILLEGAL_THID for the caller itself.
int sceKernelTerminateDeleteThread(SceUID thid);
// Deletes a dormant thread.
int sceKernelDeleteThread(SceUID thid);
// Waits for the thread to end and answers its exit status (at once when it
// is dormant). `timeout` as for semaphores. The caller cannot wait for
// itself (SCE_KERNEL_ERROR_ILLEGAL_THID).
int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout);

// The calling thread's id.
SceUID sceKernelGetThreadId();
// thid 0: the calling thread.
int sceKernelChangeThreadPriority(SceUID thid, int priority);
int sceKernelChangeCurrentThreadAttr(SceUInt clearAttr, SceUInt setAttr);
// thid 0: the calling thread.
int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info);

// Delays and sleeps: the stopping points. The CB forms run the calling
// thread's notified callbacks while they wait (and keep waiting after).
int sceKernelDelayThread(SceUInt delay);
int sceKernelDelayThreadCB(SceUInt delay);
// Sleeps until a wake-up is counted for the thread (one is used up).
int sceKernelSleepThreadCB();
int sceKernelWakeupThread(SceUID thid);
