// The graphics engine (GE): display lists handed over with sceGeListEnQueue
// run one at a time, in the order given, in place in console memory, through
// the software rasteriser (platform/ge/raster). A list's FINISH command calls
// the finish function of the callbacks the list was queued with, SIGNAL the
// signal function, each with the command's 16-bit argument and with
// interrupts masked (platform/kernel/interrupts.h), as the console's GE
// interrupt would; END ends the list. Render state persists from list to list.
//
// By default one GE thread runs the lists while the caller goes on; the
// caller's-thread runner instead runs them inside sceGeListEnQueue, for
// single-threaded tools and for tracing.
#pragma once

#include <cstdio>

#include "platform/psptypes.h"

// Called with a FINISH or SIGNAL argument and the argument registered with it.
using SceGeCallback = void (*)(int argument, void* arg);

struct SceGeCallbackData {
  SceGeCallback signalFunc;  // null: signals are ignored
  void* signalArg;
  SceGeCallback finishFunc;  // null: finishes are ignored
  void* finishArg;
};

// States sceGeDrawSync(1) answers.
enum : int {
  SCE_GE_LIST_COMPLETED = 0,  // nothing queued
  SCE_GE_LIST_QUEUED = 1,     // lists queued, none started
  SCE_GE_LIST_DRAWING = 2,    // a list runs
  SCE_GE_LIST_STALLING = 3,   // the running list waits at its stall address
};

// Errors of the GE stand-in; negative as 32-bit signed values.
enum : int32_t {
  SCE_GE_ERROR_INVALID_ADDRESS = static_cast<int32_t>(0x800200D3),
  SCE_GE_ERROR_INVALID_ID = static_cast<int32_t>(0x80000100),
  SCE_GE_ERROR_INVALID_VALUE = static_cast<int32_t>(0x80000104),
  SCE_GE_ERROR_NO_SLOT = static_cast<int32_t>(0x80000022),
};

// Installs a pair of callbacks: a callback id (>= 0) for sceGeListEnQueue, or
// SCE_GE_ERROR_INVALID_VALUE for no data, SCE_GE_ERROR_NO_SLOT when 16 pairs
// are installed.
int sceGeSetCallback(const SceGeCallbackData* data);
// Removes a pair; once this returns its functions do not run again (lists
// queued with it run without callbacks). SCE_GE_ERROR_INVALID_ID for an id
// not installed.
int sceGeUnsetCallback(int cbid);
// Queues the list at `list` (either memory view) behind every list queued
// before; never blocks and never runs the list (with the GE thread), so an
// interrupt handler may call it. `stall`: null, or the address of the first
// word the GE must not run yet (sceGeListUpdateStallAddr moves it). `cbid`:
// a callback id, or negative for none. `options`: ignored. Answers a list id
// (> 0), SCE_GE_ERROR_INVALID_ADDRESS when the list's first word lies outside
// console memory, SCE_GE_ERROR_INVALID_ID for a callback id not installed.
int sceGeListEnQueue(const void* list, const void* stall, int cbid, const void* options);
// Moves the stall address of a queued list (null: none): 0, or
// SCE_GE_ERROR_INVALID_ID when the list has ended or never was.
int sceGeListUpdateStallAddr(int listId, const void* stall);
// syncType 0: waits until every queued list has ended (a plain host wait:
// callbacks do not run), answers 0. syncType 1: answers the state at once
// (SCE_GE_LIST_...). Anything else: SCE_GE_ERROR_INVALID_VALUE.
int sceGeDrawSync(int syncType);

namespace platform::ge {

enum class Runner { kThread, kCaller };

// Chooses where lists run from the next list on; waits until the GE is idle
// first. The caller's-thread runner runs lists inside sceGeListEnQueue (and
// sceGeListUpdateStallAddr) until the queue is empty or stalls.
void setRunner(Runner runner);
// True when no list is queued, or the running one waits at its stall address
// (the GE will not move by itself).
bool settled();
// Waits until settled; returns at once when the caller has interrupts masked
// (the GE could not finish a list then).
void waitSettled();
// How many lists have been queued since the program started.
unsigned int listsQueued();
// Prints every word the GE runs to `out` (null: stop).
void setTrace(FILE* out);
// Off: the lists that start from now on run as ever but their primitives
// cover no pixels (see Executor::setDrawing); a list already running keeps
// its setting. On when the program starts.
void setDrawing(bool drawing);

}  // namespace platform::ge
