/*
 * Holds the injected faults in one mutex-guarded record that tests fill and the I/O layer
 * consults. The setters overwrite single fields, and the functions in detail read them or use them
 * up: counted errors, free space and the bytes left before a pull shrink as calls consume them.
 * Work outside the record, such as moving the clock or pulling the stick, is done after the lock
 * is released.
 */
#include "platform/io/faults.h"

#include <mutex>

#include "platform/io/memory_stick.h"
#include "platform/kernel/time.h"

namespace platform::io {

namespace {

// Sizes the error table, so kRename must stay the last enumerator: its value 9 gives 10 entries.
constexpr int kCallCount = static_cast<int>(IoCall::kRename) + 1;

struct InjectedError {
  int error = 0;
  // Calls still to answer; negative: every call.
  int times = 0;
};

struct Faults {
  std::mutex mutex;
  InjectedError errors[kCallCount];
  SceSize transferLimit = 0;
  int pollsInFlight = 0;
  bool driveNeverReady = false;
  SceInt64 transferTime = 0;

  SceInt64 stickFreeBytes = -1;
  bool stickReadOnly = false;
  // Negative while no pull is set; 0 means that the next write of at least one byte pulls the
  // stick.
  SceInt64 bytesBeforePull = -1;
};

Faults& faults() {
  static Faults injected;
  return injected;
}

// Runs `use` on the faults under their lock; answers what it answers.
template <class Use>
auto withFaults(Use use) {
  Faults& f = faults();
  // Held while `use` runs and not recursive, so `use` must not call anything that comes back
  // through withFaults.
  std::lock_guard<std::mutex> lock(f.mutex);
  return use(f);
}

}  // namespace

void injectError(IoCall call, int error, int times) {
  withFaults([&](Faults& f) { f.errors[static_cast<int>(call)] = {error, times}; });
}

void limitTransfers(SceSize bytes) {
  withFaults([&](Faults& f) { f.transferLimit = bytes; });
}

void setAsyncPollsInFlight(int polls) {
  withFaults([&](Faults& f) { f.pollsInFlight = polls > 0 ? polls : 0; });
}

void setDriveNeverReady(bool neverReady) {
  withFaults([&](Faults& f) { f.driveNeverReady = neverReady; });
}

void setTransferTime(SceInt64 microseconds) {
  withFaults([&](Faults& f) { f.transferTime = microseconds > 0 ? microseconds : 0; });
}

void clearFaults() {
  withFaults([](Faults& f) {
    // Reset field by field, since the mutex in Faults rules out assigning a fresh record.
    for (InjectedError& injected : f.errors) injected = {};
    f.transferLimit = 0;
    f.pollsInFlight = 0;
    f.driveNeverReady = false;
    f.transferTime = 0;

    f.stickFreeBytes = -1;
    f.stickReadOnly = false;
    f.bytesBeforePull = -1;
  });
}

void setMemoryStickFreeBytes(SceInt64 bytes) {
  withFaults([&](Faults& f) { f.stickFreeBytes = bytes; });
}

void setMemoryStickReadOnly(bool readOnly) {
  withFaults([&](Faults& f) { f.stickReadOnly = readOnly; });
}

void pullMemoryStickAfterWriting(SceInt64 bytes) {
  withFaults([&](Faults& f) { f.bytesBeforePull = bytes; });
}

namespace detail {

bool takeInjectedError(IoCall call, int& error) {
  return withFaults([&](Faults& f) {
    InjectedError& injected = f.errors[static_cast<int>(call)];
    if (injected.times == 0) return false;
    // A count of 2 fails two calls and lets the third through; a negative count is left alone and
    // so never runs out.
    if (injected.times > 0) --injected.times;
    error = injected.error;
    return true;
  });
}

SceSize limitedTransfer(SceSize size) {
  return withFaults([&](Faults& f) { return f.transferLimit != 0 && size > f.transferLimit ? f.transferLimit : size; });
}

void chargeTransferTime() {
  const SceInt64 time = withFaults([](Faults& f) { return f.transferTime; });
  if (time > 0) platform::kernel::advanceManualClock(time);
}

int asyncPollsInFlight() {
  return withFaults([](Faults& f) { return f.pollsInFlight; });
}

bool isDriveNeverReady() {
  return withFaults([](Faults& f) { return f.driveNeverReady; });
}

SceInt64 memoryStickFreeBytes() {
  return withFaults([](Faults& f) { return f.stickFreeBytes; });
}

void useMemoryStickSpace(SceInt64 bytes) {
  withFaults([&](Faults& f) {
    // Stops at 0, because a negative value would switch back to the host's free space: with 100
    // left, 30 leaves 70 and 150 leaves 0.
    if (f.stickFreeBytes >= 0 && bytes > 0) f.stickFreeBytes = bytes < f.stickFreeBytes ? f.stickFreeBytes - bytes : 0;
  });
}

bool isMemoryStickReadOnly() {
  return withFaults([](Faults& f) { return f.stickReadOnly; });
}

// With 100 bytes set, a write of 60 passes whole and leaves 40; the next write of 60 moves 40,
// disarms the fault and pulls the stick. A write that exactly uses up the rest does not pull it
// yet.
SceSize takeMemoryStickWrite(SceSize size) {
  const SceSize moved = withFaults([&](Faults& f) {
    if (f.bytesBeforePull < 0) return size;
    const SceSize allowed =
        f.bytesBeforePull < static_cast<SceInt64>(size) ? static_cast<SceSize>(f.bytesBeforePull) : size;
    f.bytesBeforePull -= allowed;
    if (allowed < size) f.bytesBeforePull = -1;
    return allowed;
  });
  if (moved < size) pullMemoryStick();
  return moved;
}

}  // namespace detail

}  // namespace platform::io
