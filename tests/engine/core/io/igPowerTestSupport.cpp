/*
 * Records the calls that power listeners receive and runs a manager around each test. The slot
 * from listener comes back to listen as its object and leads to the recorder, where the call is
 * stored under the mutex and waiting tests are woken.
 */
#include "tests/engine/core/io/igPowerTestSupport.h"

#include <chrono>
#include <thread>

#include "engine/core/io/igPSPPowerManager.h"
#include "platform/kernel/thread.h"
#include "platform/power/power.h"

namespace Gap::Core::testing {

// Slots are never freed, so a recorder serves 32 listeners and then returns null.
void* igPowerRecorder::listener(int tag) {
  for (Slot& slot : _slots) {
    if (slot.recorder) continue;
    slot = {this, tag};
    return &slot;
  }
  return nullptr;
}

void igPowerRecorder::listen(unsigned int event, void* object) {
  const auto* slot = static_cast<const Slot*>(object);
  SceKernelThreadInfo info{};
  info.size = sizeof info;
  // Thread 0 means the calling thread; the size must be filled in first.
  sceKernelReferThreadStatus(0, &info);
  igPowerRecorder* recorder = slot->recorder;
  {
    std::lock_guard<std::mutex> lock(recorder->_mutex);
    recorder->_calls.push_back({event, slot->tag, sceKernelGetThreadId(), info.name, info.currentPriority});
  }
  recorder->_arrived.notify_all();
}

bool igPowerRecorder::waitForCalls(std::size_t count) {
  std::unique_lock<std::mutex> lock(_mutex);
  return _arrived.wait_for(lock, std::chrono::seconds(30), [&] { return _calls.size() >= count; });
}

std::vector<igPowerCall> igPowerRecorder::calls() {
  // Returns a copy, since calls may still arrive.
  std::lock_guard<std::mutex> lock(_mutex);
  return _calls;
}

std::vector<int> igPowerRecorder::tags() {
  std::vector<int> result;
  for (const igPowerCall& call : calls()) result.push_back(call.tag);
  return result;
}

void PowerManagerTestBase::SetUp() {
  // Registered before the test counts its objects: the class stays.
  igStartThreadModel();
  igPSPPowerManager::registerClass();
  ThreadTestBase::SetUp();
  igPSPPowerManager::start(15, 65536);
}

void PowerManagerTestBase::TearDown() {
  // Stops the manager's thread before the base class tears down.
  igPSPPowerManager::stop();
  ThreadTestBase::TearDown();
}

void PowerManagerTestBase::raisePowerEvent(unsigned int flags) {
  while (platform::power::raisePowerEvent(flags) == 0) std::this_thread::yield();
}

}  // namespace Gap::Core::testing
