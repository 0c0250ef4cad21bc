// Callbacks of the console kernel: a function that another thread (or the
// system) notifies and that runs later on the thread that created it, only
// while that thread is in a callback-checking wait (the ...CB waits) or
// calls sceKernelCheckCallback.
#pragma once

#include "platform/psptypes.h"

// Called with the number of notifications since the last call, the argument
// of the latest notification and the creator's common argument. A result
// other than 0 deletes the callback.
using SceKernelCallbackFunction = int (*)(int count, int arg, void* common);

// A callback owned by the calling thread (id > 0), or a negative error.
SceUID sceKernelCreateCallback(const char* name, SceKernelCallbackFunction func, void* arg);
int sceKernelDeleteCallback(SceUID cb);
// Counts a notification and keeps its argument; the owner runs the callback
// at its next callback check.
int sceKernelNotifyCallback(SceUID cb, int arg);
// Runs the calling thread's notified callbacks now: 1 when one ran, else 0.
int sceKernelCheckCallback();
