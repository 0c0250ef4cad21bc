#include "platform/ge/ge.h"

#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/ge/raster/executor.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/interrupts.h"
#include "platform/memory/console_memory.h"

namespace platform::ge {
namespace {

constexpr int kCallbackSlots = 16;
// The GE sees 28-bit addresses: the view bits of a processor address go.
constexpr uint32_t kAddressMask = 0x0FFFFFFFu;

struct QueuedList {
  int id = 0;
  uint32_t address = 0;
  uint32_t stall = 0;  // 0: none
  int cbid = -1;
  bool started = false;
  bool stalled = false;  // ran up to `stall` and waits for it to move
};

struct CallbackSlot {
  int id = -1;  // -1: free
  SceGeCallbackData data{};
};

struct Ge {
  std::mutex mutex;
  // The GE thread waits here for a list to run.
  std::condition_variable work;
  // Waiters for a state of the queue (settled, empty).
  std::condition_variable changed;
  // The front list is the one running or next to run; it leaves the queue
  // when it ends.
  std::deque<QueuedList> queue;
  Runner runner = Runner::kThread;
  bool threadStarted = false;
  // Caller's-thread runner: some thread is running the queue.
  bool draining = false;
  int nextListId = 1;
  unsigned int listsQueued = 0;
  // Handed to the executor as each list starts.
  bool drawing = true;
  int nextCallbackSerial = 0;
  // Used by one runner at a time, without the mutex.
  Executor executor;
  // Guarded by the interrupt lock, so that callbacks never run after
  // sceGeUnsetCallback returns.
  CallbackSlot callbacks[kCallbackSlots];
};

Ge& ge() {
  // Lives until the process ends: the GE thread may still run at exit.
  static Ge* instance = [] {
    mapConsoleMemory();
    return new Ge;
  }();
  return *instance;
}

bool settledLocked(const Ge& g) { return g.queue.empty() || g.queue.front().stalled; }

// The list's callbacks, with interrupts masked as for the console's GE
// interrupt. A callback id that is no longer installed calls nothing.
void callBack(int cbid, int argument, bool finish) {
  kernel::InterruptsMasked masked;
  if (cbid < 0) return;
  const CallbackSlot& slot = ge().callbacks[cbid % kCallbackSlots];
  if (slot.id != cbid) return;
  const SceGeCallback function = finish ? slot.data.finishFunc : slot.data.signalFunc;
  if (function) function(argument, finish ? slot.data.finishArg : slot.data.signalArg);
}

void onFinish(void* user, int argument) { callBack(*static_cast<const int*>(user), argument, true); }

void onSignal(void* user, int argument) { callBack(*static_cast<const int*>(user), argument, false); }

// Runs the front list until it ends, faults or reaches its stall address.
// `lock` holds the GE mutex on entry and exit, not while the list runs. Only
// one thread runs lists at a time (the GE thread, or the draining caller).
void runFront(Ge& g, std::unique_lock<std::mutex>& lock) {
  QueuedList& front = g.queue.front();  // stays in place: only the runner pops
  const bool fresh = !front.started;
  front.started = true;
  const uint32_t address = front.address;
  const uint32_t stall = front.stall;
  int cbid = front.cbid;
  const bool drawing = g.drawing;
  lock.unlock();
  if (fresh) {
    g.executor.setDrawing(drawing);
    g.executor.begin(address);
  }
  ListHooks hooks;
  hooks.finish = &onFinish;
  hooks.signal = &onSignal;
  hooks.user = &cbid;
  const ListResult result = g.executor.run(stall, hooks);
  lock.lock();
  if (result.outcome == ListOutcome::kStalled) {
    // A stall address moved meanwhile lets the list go on at once.
    front.stalled = front.stall == stall;
  } else {
    // A list stopped by a fault (reported by the executor) ends as if it had
    // reached its finish word, so the driver recycles it and its waiters go
    // on rather than waiting for a finish that never comes.
    if (result.outcome == ListOutcome::kFaulted) onFinish(&cbid, 0);
    g.queue.pop_front();
  }
  g.changed.notify_all();
}

void geThread() {
  Ge& g = ge();
  std::unique_lock<std::mutex> lock(g.mutex);
  for (;;) {
    g.work.wait(lock, [&] { return g.runner == Runner::kThread && !settledLocked(g); });
    runFront(g, lock);
  }
}

// Lets the runner know that the queue may have work: wakes the GE thread, or
// runs the queue on the calling thread (caller's-thread runner, unless this
// or another thread runs it already).
void kick(Ge& g, std::unique_lock<std::mutex>& lock) {
  if (g.runner == Runner::kThread) {
    if (!g.threadStarted) {
      std::thread(geThread).detach();
      g.threadStarted = true;
    }
    g.work.notify_one();
    return;
  }
  if (g.draining) return;
  g.draining = true;
  while (!settledLocked(g)) runFront(g, lock);
  g.draining = false;
}

// Waits until `done` holds. With interrupts masked by the caller waiting
// could never end (the list's callbacks need them): answers false at once
// unless `done` already holds.
template <typename Done>
bool waitUntil(Done done) {
  Ge& g = ge();
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    if (done(g)) return true;
  }
  if (kernel::interruptsMaskedByCaller()) return false;
  std::unique_lock<std::mutex> lock(g.mutex);
  g.changed.wait(lock, [&] { return done(g); });
  return true;
}

}  // namespace

void setRunner(Runner runner) {
  waitSettled();
  Ge& g = ge();
  std::unique_lock<std::mutex> lock(g.mutex);
  g.runner = runner;
  kick(g, lock);
}

bool settled() {
  Ge& g = ge();
  std::lock_guard<std::mutex> lock(g.mutex);
  return settledLocked(g);
}

void waitSettled() {
  waitUntil([](const Ge& g) { return settledLocked(g); });
}

unsigned int listsQueued() {
  Ge& g = ge();
  std::lock_guard<std::mutex> lock(g.mutex);
  return g.listsQueued;
}

void setDrawing(bool drawing) {
  Ge& g = ge();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.drawing = drawing;
}

void setTrace(FILE* out) {
  waitSettled();
  Ge& g = ge();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.executor.setTrace(out);
}

}  // namespace platform::ge

namespace ge = platform::ge;

int sceGeSetCallback(const SceGeCallbackData* data) {
  if (!data) return SCE_GE_ERROR_INVALID_VALUE;
  ge::Ge& g = ge::ge();
  platform::kernel::InterruptsMasked masked;
  for (int slot = 0; slot < ge::kCallbackSlots; ++slot) {
    ge::CallbackSlot& s = g.callbacks[slot];
    if (s.id >= 0) continue;
    // Ids differ from those of earlier pairs in the same slot, so a list
    // queued with a removed pair never calls its successor.
    g.nextCallbackSerial = (g.nextCallbackSerial + 1) % (INT_MAX / ge::kCallbackSlots);
    s.id = g.nextCallbackSerial * ge::kCallbackSlots + slot;
    s.data = *data;
    return s.id;
  }
  return SCE_GE_ERROR_NO_SLOT;
}

int sceGeUnsetCallback(int cbid) {
  if (cbid < 0) return SCE_GE_ERROR_INVALID_ID;
  ge::Ge& g = ge::ge();
  platform::kernel::InterruptsMasked masked;
  ge::CallbackSlot& s = g.callbacks[cbid % ge::kCallbackSlots];
  if (s.id != cbid) return SCE_GE_ERROR_INVALID_ID;
  s = {};
  return 0;
}

int sceGeListEnQueue(const void* list, const void* stall, int cbid, const void*) {
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list));
  if (address % 4 != 0 || !platform::inConsoleMemory(address, 4)) return SCE_GE_ERROR_INVALID_ADDRESS;
  ge::Ge& g = ge::ge();
  if (cbid >= 0) {
    platform::kernel::InterruptsMasked masked;
    if (g.callbacks[cbid % ge::kCallbackSlots].id != cbid) return SCE_GE_ERROR_INVALID_ID;
  }
  std::unique_lock<std::mutex> lock(g.mutex);
  ge::QueuedList entry;
  entry.id = g.nextListId;
  g.nextListId = g.nextListId == INT_MAX ? 1 : g.nextListId + 1;
  entry.address = address & ge::kAddressMask;
  entry.stall = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stall)) & ge::kAddressMask;
  entry.cbid = cbid < 0 ? -1 : cbid;
  g.queue.push_back(entry);
  ++g.listsQueued;
  ge::kick(g, lock);
  return entry.id;
}

int sceGeListUpdateStallAddr(int listId, const void* stall) {
  ge::Ge& g = ge::ge();
  std::unique_lock<std::mutex> lock(g.mutex);
  for (ge::QueuedList& entry : g.queue) {
    if (entry.id != listId) continue;
    entry.stall = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stall)) & ge::kAddressMask;
    entry.stalled = false;
    ge::kick(g, lock);
    return 0;
  }
  return SCE_GE_ERROR_INVALID_ID;
}

int sceGeDrawSync(int syncType) {
  ge::Ge& g = ge::ge();
  if (syncType == 0) {
    return ge::waitUntil([](const ge::Ge& state) { return state.queue.empty(); }) ? 0 : SCE_KERNEL_ERROR_CAN_NOT_WAIT;
  }
  if (syncType != 1) return SCE_GE_ERROR_INVALID_VALUE;
  std::lock_guard<std::mutex> lock(g.mutex);
  if (g.queue.empty()) return SCE_GE_LIST_COMPLETED;
  const ge::QueuedList& front = g.queue.front();
  if (front.stalled) return SCE_GE_LIST_STALLING;
  return front.started ? SCE_GE_LIST_DRAWING : SCE_GE_LIST_QUEUED;
}
