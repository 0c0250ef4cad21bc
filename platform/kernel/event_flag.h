// Event flags of the console kernel: a 32-bit pattern that threads set and
// clear and wait on, for all of a set of bits (AND) or any of them (OR).
#pragma once

#include "platform/psptypes.h"

// Creation attribute: more than one thread may wait at once (without it a
// second waiter answers SCE_KERNEL_ERROR_EVF_MULTI).
constexpr SceUInt PSP_EVENT_WAITMULTIPLE = 0x200;

// Wait modes: PSP_EVENT_WAITAND or PSP_EVENT_WAITOR, optionally with one of
// the clear bits, applied when the wait is met: CLEARALL clears the whole
// pattern, CLEAR clears the bits waited for.
constexpr int PSP_EVENT_WAITAND = 0x00;
constexpr int PSP_EVENT_WAITOR = 0x01;
constexpr int PSP_EVENT_WAITCLEARALL = 0x10;
constexpr int PSP_EVENT_WAITCLEAR = 0x20;

struct SceKernelEventFlagOptParam {
  SceSize size;
};

struct SceKernelEventFlagInfo {
  SceSize size;
  char name[32];
  SceUInt attr;
  SceUInt initPattern;
  SceUInt currentPattern;
  int numWaitThreads;
};

// The new flag's id (> 0), or a negative error.
SceUID sceKernelCreateEventFlag(const char* name, int attr, int bits, SceKernelEventFlagOptParam* opt);
// Waiters wake with SCE_KERNEL_ERROR_WAIT_DELETE.
int sceKernelDeleteEventFlag(SceUID evid);
// pattern |= bits.
int sceKernelSetEventFlag(SceUID evid, SceUInt bits);
// pattern &= bits: the bits that are 0 in `bits` are cleared.
int sceKernelClearEventFlag(SceUID evid, SceUInt bits);
// Waits until the pattern meets `bits` under `wait` (bits 0 answers
// SCE_KERNEL_ERROR_EVF_ILPAT). `outBits` (may be null) gets the pattern as
// it was when the wait was met, before any clearing. `timeout`
// (microseconds, may be null) as in sceKernelWaitSema.
int sceKernelWaitEventFlag(SceUID evid, SceUInt bits, int wait, SceUInt* outBits, SceUInt* timeout);
// As sceKernelWaitEventFlag, serving the calling thread's callbacks.
int sceKernelWaitEventFlagCB(SceUID evid, SceUInt bits, int wait, SceUInt* outBits, SceUInt* timeout);
// Without waiting: 0 when met (clearing as asked), else
// SCE_KERNEL_ERROR_EVF_COND; `outBits` gets the pattern in both cases.
int sceKernelPollEventFlag(SceUID evid, SceUInt bits, int wait, SceUInt* outBits);
int sceKernelReferEventFlagStatus(SceUID evid, SceKernelEventFlagInfo* info);
