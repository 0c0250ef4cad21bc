#include "engine/core/io/igPSPPowerManager.h"

#include "engine/core/io/igPSPThread.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/thread.h"
#include "platform/power/exit.h"
#include "platform/power/power.h"

namespace Gap::Core {

namespace {

// How long the thread waits between looks at the stop flag; the callbacks
// are served throughout.
constexpr SceUInt kWaitMicroseconds = 100000;

}  // namespace

IG_DEFINE_META(igPSPPowerManager, igObject, .runTimeOnly = true, .libraryGuard = &igCoreLibraryGuard)

static_assert(sizeof(igPSPPowerManager) == 8, "no fields beyond igObject's");

igPSPPowerListener igPSPPowerManager::_listeners[kListenerCount] = {};
int igPSPPowerManager::_callbackSlot = 0;
igThread* igPSPPowerManager::_thread = nullptr;
std::atomic<bool> igPSPPowerManager::_stopRequested{false};

void igPSPPowerManager::start(int slot, unsigned int stackSize) {
  for (igPSPPowerListener& entry : _listeners) entry = {0, nullptr, nullptr};
  _callbackSlot = slot;
  _stopRequested.store(false);
  // The neutral class's meta object makes the console's thread.
  igThread* thread = igThread::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (!thread) return;
  _thread = thread;
  thread->setStackSize(stackSize);
  if (!thread->isRunning()) thread->_function = &callbackThread;
  thread->setPriority(igThread::kUrgent);
  thread->setName("igPSPPowerManager");
  thread->start();
}

void igPSPPowerManager::stop() {
  igThread* thread = _thread;
  if (!thread) return;
  _thread = nullptr;
  // Taken before the flag is set: once the thread has ended its id is gone
  // from the object, though the thread may still be finishing.
  const int id = static_cast<igPSPThread*>(thread)->loadThreadID();
  _stopRequested.store(true);
  // Waits for the kernel thread itself: it ends after it has let go of the
  // thread manager's reference, so this one is the last.
  if (id != -1) sceKernelWaitThreadEnd(id, nullptr);
  thread->release();
}

int igPSPPowerManager::addListener(igPSPPowerListenerFunction function, void* object, int priority) {
  // A null function would read as a free entry inside the packed table.
  if (!function) return 1;
  // A full table keeps its listeners: the one in the last entry would
  // otherwise drop out unseen, and never hear of sleep or exit again.
  if (_listeners[kListenerCount - 1].function) return 1;
  int index = 0;
  while (_listeners[index].function && _listeners[index].priority < priority) ++index;
  for (int i = kListenerCount - 1; i > index; --i) _listeners[i] = _listeners[i - 1];
  _listeners[index] = {priority, function, object};
  return 0;
}

int igPSPPowerManager::callbackThread(void*) {
  const SceUID exitCallbackId = sceKernelCreateCallback("CorvaneExit", &exitCallback, nullptr);
  sceKernelRegisterExitCallback(exitCallbackId);
  const SceUID powerCallbackId = sceKernelCreateCallback("CorvanePower", &powerCallback, nullptr);
  scePowerRegisterCallback(_callbackSlot, powerCallbackId);
  while (!_stopRequested.load()) {
    // A thread asked to end is no longer delayed: its loop would spin.
    if (sceKernelDelayThreadCB(kWaitMicroseconds) == SCE_KERNEL_ERROR_THREAD_TERMINATED) break;
  }
  scePowerUnregisterCallback(_callbackSlot);
  sceKernelDeleteCallback(powerCallbackId);
  sceKernelDeleteCallback(exitCallbackId);
  return 0;
}

int igPSPPowerManager::eventOfFlags(unsigned int flags) {
  if (flags & PSP_POWER_CB_STANDBY) return kPowerStandby;
  if (flags & PSP_POWER_CB_SUSPENDING) return kPowerSuspending;
  if (flags & PSP_POWER_CB_RESUME_COMPLETE) return kPowerResumeComplete;
  return -1;
}

int igPSPPowerManager::powerCallback(int, int flags, void*) {
  const int event = eventOfFlags(static_cast<unsigned int>(flags));
  if (event == -1) return 0;
  // Before sleep the most important listeners act first; after it they
  // find the others back in place.
  if (event == kPowerResumeComplete)
    callListenersUp(kPowerResumeComplete);
  else
    callListenersDown(static_cast<unsigned int>(event));
  return 0;
}

int igPSPPowerManager::exitCallback(int, int, void*) {
  callListenersDown(kPowerExit);
  sceKernelExitGame();
}

void igPSPPowerManager::callListenersDown(unsigned int event) {
  for (int i = kListenerCount - 1; i >= 0; --i)
    if (igPSPPowerListenerFunction function = _listeners[i].function) function(event, _listeners[i].object);
}

void igPSPPowerManager::callListenersUp(unsigned int event) {
  for (const igPSPPowerListener& entry : _listeners)
    if (entry.function) entry.function(event, entry.object);
}

}  // namespace Gap::Core
