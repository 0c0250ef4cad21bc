#include "engine/core/io/igPSPThread.h"

#include <cstdint>
#include <cstring>

#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/thread.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupPSPThreadWriteProxy() { igPSPThread::_Meta->_writeProxy = &igThread::getClassMeta; }

constexpr uint64_t kSleepNanosecondsPerMicrosecond = 1000;
constexpr SceUInt kYieldMicroseconds = 100;
constexpr SceUInt kLongestDelay = 0xFFFFFFFFu;

igPSPThreadManager* currentManager() { return static_cast<igPSPThreadManager*>(igThreadManager::getThreadManager()); }

}  // namespace

// One row per field (the formatter would set these short rows in columns).
// clang-format off
IG_FIELDS(igPSPThread) = {
    IG_FIELD(igIntMetaField, _threadID).value(-1),
    IG_FIELD(igRawRefMetaField, _result),
    IG_FIELD(igBoolMetaField, _useVFPU).value(true),
    IG_FIELD(igBoolMetaField, _isDeferred).value(true),
    IG_FIELD(igBoolMetaField, _stopRequested),
    IG_FIELD(igBoolMetaField, _atStoppingPoint),
    IG_FIELD(igRawRefMetaField, _threadArg),
};
// clang-format on

IG_DEFINE_META(igPSPThread, igThread, .fields = &igPSPThread::_fields, .fieldSetup = &setupPSPThreadWriteProxy,
               .libraryGuard = &igCoreLibraryGuard)

int igPSPThread::mapPriority(int priority) { return 111 + (-95 * priority) / 255; }

bool igPSPThread::isCaller() const {
  const int id = loadThreadID();
  return id != -1 && id == sceKernelGetThreadId();
}

bool igPSPThread::isSameThread(igThread* other) {
  return other && loadThreadID() == static_cast<igPSPThread*>(other)->loadThreadID();
}

int igPSPThread::waitForEnd(igThread* thread) {
  auto* other = static_cast<igPSPThread*>(thread);
  const int id = other->loadThreadID();
  if (id == -1) return 0;
  const int result = sceKernelWaitThreadEnd(id, nullptr);
  if (result >= 0) return 0;
  // It may have ended, and its kernel thread gone, between the look and the
  // wait.
  return result == SCE_KERNEL_ERROR_UNKNOWN_THID && other->loadThreadID() != id ? 0 : 1;
}

int igPSPThread::sleep(uint64_t nanoseconds) {
  // The kernel takes 32-bit microseconds: a longer sleep is several delays.
  uint64_t left = nanoseconds / kSleepNanosecondsPerMicrosecond;
  do {
    const SceUInt step = left > kLongestDelay ? kLongestDelay : static_cast<SceUInt>(left);
    const int result = sceKernelDelayThread(step);
    // Asked to end while sleeping (or before): the thread's own sleep is a
    // stopping point.
    if (result == SCE_KERNEL_ERROR_THREAD_TERMINATED && isCaller()) finish();
    if (result < 0) return 1;
    left -= step;
  } while (left > 0);
  return 0;
}

void igPSPThread::exit(void* result) {
  if (_isMaster) return;
  finishWithResult(result);
}

int igPSPThread::yield() {
  if (sceKernelDelayThread(kYieldMicroseconds) == SCE_KERNEL_ERROR_THREAD_TERMINATED && isCaller()) finish();
  return 0;
}

int igPSPThread::start() {
  if (!_function || isRunning()) return 1;
  igThreadManager* manager = igThreadManager::getThreadManager();
  if (!manager || manager->addThread(this) != 0) return 1;
  // A request to stop an earlier run does not stop this one.
  std::atomic_ref<bool>(_stopRequested).store(false);
  const char* name = getName();
  const SceUID id = sceKernelCreateThread(name ? name : "", &threadEntry, mapPriority(_priority),
                                          static_cast<int>(_stackSize), _useVFPU ? PSP_THREAD_ATTR_VFPU : 0, nullptr);
  if (id < 0) {
    storeThreadID(-1);
    manager->removeThread(this);
    release();
    return 1;
  }
  storeThreadID(id);
  _threadArg = this;
  void* argument = _threadArg;
  if (sceKernelStartThread(id, sizeof argument, &argument) == 0) return 0;
  // Not left looking as if it ran, nor with a kernel thread that never will.
  storeThreadID(-1);
  sceKernelDeleteThread(id);
  manager->removeThread(this);
  release();
  return 1;
}

int igPSPThread::kill() {
  if (_isMaster || !isRunning()) return 1;
  finish();
  return 0;
}

bool igPSPThread::isRunning() { return loadThreadID() != -1; }

int igPSPThread::getResult(void** result) {
  if (result) *result = _result;
  return 0;
}

int igPSPThread::getStackAlignment() { return 4; }

int igPSPThread::platformFlag1() { return 1; }

int igPSPThread::stop() {
  if (_isMaster) return 1;
  // The thread itself may be setting its stopping point meanwhile.
  if (!_isDeferred || std::atomic_ref<bool>(_atStoppingPoint).load())
    finish();
  else
    requestStop();
  return 0;
}

int igPSPThread::setPriority(int priority) {
  igThread::setPriority(priority);
  const int id = loadThreadID();
  if (id == -1) return 0;
  return sceKernelChangeThreadPriority(id, mapPriority(priority)) < 0 ? 1 : 0;
}

void igPSPThread::attachToCurrent() { storeThreadID(sceKernelGetThreadId()); }

int igPSPThread::platformFlag2() { return 1; }

bool igPSPThread::allocatesStack() { return false; }

void igPSPThread::finish() {
  if (igPSPThreadManager* manager = currentManager()) manager->endThread(this);
}

void igPSPThread::finishWithResult(void* result) {
  _result = result;
  finish();
}

int igPSPThread::threadEntry(SceSize, void* argp) {
  igPSPThread* thread;
  std::memcpy(&thread, argp, sizeof thread);
  const int value = thread->_function(thread->_arg);
  thread->finishWithResult(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
  return 0;
}

}  // namespace Gap::Core
