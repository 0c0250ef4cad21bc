/*
 * Runs an alarm's function after a delay on an engine thread. userInitialize hooks threadBody to
 * the thread, start launches it, and threadBody sleeps, calls the function and stores the result
 * that waitForResult hands out. The thread works on a bare pointer to the alarm, so the alarm must
 * outlive it; `_result` is shared between threads through atomic access.
 */
#include "engine/core/services/igSoftwareAlarm.h"

#include <atomic>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupSoftwareAlarmClass() { igSoftwareAlarm::_Meta->_writeProxy = &igAlarm::getClassMeta; }

}  // namespace

IG_FIELDS(igSoftwareAlarm) = {
    IG_FIELD(igObjectRefMetaField, _thread).constructed().reset(igMetaField::kResetNothing),
    IG_FIELD(igRawRefMetaField, _result),
};

IG_DEFINE_META(igSoftwareAlarm, igAlarm, .fields = &igSoftwareAlarm::_fields, .fieldSetup = &setupSoftwareAlarmClass,
               .libraryGuard = &igCoreLibraryGuard)

void igSoftwareAlarm::userInitialize(bool fromFile) {
  igAlarm::userInitialize(fromFile);
  if (_thread && !_thread->isRunning()) {
    _thread->_function = &threadBody;
    _thread->_arg = this;
  }
}

void igSoftwareAlarm::userRelease() {
  if (_thread && _thread->isRunning()) {
    igThreadManager* manager = igThreadManager::getThreadManager();
    igThread* self = manager ? manager->getCurrentThread() : nullptr;
    // A thread waiting for its own end would never return, so cancelling and waiting are left out
    // when the release comes from the alarm's own thread.
    if (!self || !self->isSameThread(_thread)) {
      cancel();
      waitForThread();
    }
  }
  igAlarm::userRelease();
}

void igSoftwareAlarm::waitForThread() {
  igThreadManager* manager = igThreadManager::getThreadManager();
  igThread* self = manager ? manager->getCurrentThread() : nullptr;
  // A caller the manager does not know waits through the thread's object.
  (self ? self : _thread)->waitForEnd(_thread);
}

int igSoftwareAlarm::threadBody(void* argument) {
  auto* alarm = static_cast<igSoftwareAlarm*>(argument);
  igThread::sleepCurrentThread(alarm->_seconds);
  // Read by a waiter that may not have waited for the end.
  std::atomic_ref<void*>(alarm->_result).store(alarm->_function(alarm->_arg));
  return 0;
}

// The thread's own result only tells success, since threadBody answers 0; the function's value
// comes from `_result`. `result` may be null when the caller only wants to wait.
int igSoftwareAlarm::waitForResult(bool block, void** result) {
  if (!_thread) return 1;
  if (block && _thread->isRunning()) waitForThread();
  void* threadResult = nullptr;
  if (_thread->getResult(&threadResult) != 0) return 1;
  if (result) *result = std::atomic_ref<void*>(_result).load();
  return 0;
}

int igSoftwareAlarm::start() {
  // threadBody calls `_function` without testing it, so it must be set here and stay set until the
  // thread has called it.
  if (!_function || !_thread) return 1;
  return _thread->start();
}

int igSoftwareAlarm::cancel() { return _thread ? _thread->kill() : 1; }

bool igSoftwareAlarm::isRunning() { return _thread && _thread->isRunning(); }

}  // namespace Gap::Core
