#include "platform/io/faults.h"

#include <mutex>

#include "platform/kernel/time.h"

namespace platform::io {

namespace {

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
};

Faults& faults() {
  static Faults injected;
  return injected;
}

// Runs `use` on the faults under their lock; answers what it answers.
template <class Use>
auto withFaults(Use use) {
  Faults& f = faults();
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
    for (InjectedError& injected : f.errors) injected = {};
    f.transferLimit = 0;
    f.pollsInFlight = 0;
    f.driveNeverReady = false;
    f.transferTime = 0;
  });
}

namespace detail {

bool takeInjectedError(IoCall call, int& error) {
  return withFaults([&](Faults& f) {
    InjectedError& injected = f.errors[static_cast<int>(call)];
    if (injected.times == 0) return false;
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

}  // namespace detail

}  // namespace platform::io
