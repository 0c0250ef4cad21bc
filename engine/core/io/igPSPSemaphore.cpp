/*
 * Runs a counting semaphore on a kernel semaphore, with a second mode in which count, signal and
 * wait go to a host lock inside the object. The mode and the counts can be set only while
 * inactive; create() then makes the kernel semaphore and sets _isActive, which the operations
 * combine with _isEngineLock to choose their path. destroy() clears the flag and the id, after
 * which create() may run again. The int operations other than getCount() answer 0 for success and
 * 1 for refusal or failure.
 */
#include "engine/core/io/igPSPSemaphore.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/semaphore.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupPSPSemaphoreWriteProxy() { igPSPSemaphore::_Meta->_writeProxy = &igSemaphore::getClassMeta; }

constexpr const char* kDefaultName = "igSemaphore";

}  // namespace

IG_FIELDS(igPSPSemaphore) = {
    IG_FIELD(igUnsignedIntMetaField, _initCount).value(1u),
    IG_FIELD(igUnsignedIntMetaField, _maxCount).value(1u),
    IG_FIELD(igBoolMetaField, _isActive),
    IG_FIELD(igIntMetaField, _semaID).value(-1),
};

IG_DEFINE_META(igPSPSemaphore, igSemaphore, .fields = &igPSPSemaphore::_fields,
               .fieldSetup = &setupPSPSemaphoreWriteProxy, .libraryGuard = &igCoreLibraryGuard)

void igPSPSemaphore::userRelease() {
  if (_isActive) destroy();
  igSemaphore::userRelease();
}

int igPSPSemaphore::create() {
  if (_isActive) return 1;
  const char* name = getName();
  if (!name || !*name) name = kDefaultName;
  const SceUID id = sceKernelCreateSema(name, 0, static_cast<int>(_initCount), static_cast<int>(_maxCount), nullptr);
  if (id < 0) return 1;
  _semaID = id;
  // A lock still held when the semaphore was last destroyed must not carry over into the new one.
  if (_isEngineLock) _engineLock.reset();
  _isActive = true;
  return 0;
}

int igPSPSemaphore::destroy() {
  if (!_isActive) return 1;
  _isActive = false;
  if (_semaID < 0) return 1;
  sceKernelDeleteSema(_semaID);
  _semaID = -1;
  return 0;
}

bool igPSPSemaphore::isActive() { return _isActive; }

int igPSPSemaphore::setInitCount(unsigned int count) {
  // An engine lock's counts stay frozen even while inactive, because a lock has only two states
  // and cannot stand for a count above 1.
  if (_isActive || _isEngineLock) return 1;
  _initCount = count;
  return 0;
}

unsigned int igPSPSemaphore::getInitCount() { return _initCount; }

int igPSPSemaphore::setMaxCount(unsigned int count) {
  if (_isActive || _isEngineLock) return 1;
  _maxCount = count;
  return 0;
}

unsigned int igPSPSemaphore::getMaxCount() { return _maxCount; }

int igPSPSemaphore::getCount() {
  if (_isActive && _isEngineLock) return _engineLock.isLocked() ? 0 : 1;
  SceKernelSemaInfo info{};
  info.size = sizeof info;
  if (!_isActive || sceKernelReferSemaStatus(_semaID, &info) < 0) return static_cast<int>(_initCount);
  return info.currentCount;
}

int igPSPSemaphore::signal() {
  if (_isActive && _isEngineLock) {
    // A free lock is at its maximum count.
    if (!_engineLock.isLocked()) return 1;
    _engineLock.unlock();
    return 0;
  }
  if (!_isActive || sceKernelSignalSema(_semaID, 1) < 0) return 1;
  return 0;
}

int igPSPSemaphore::wait(bool block) {
  if (!_isActive) return 1;
  if (_isEngineLock) {
    if (!block) return _engineLock.tryLock() ? 0 : 1;
    _engineLock.lock(true);
    return 0;
  }
  // Polling never waits: 1 means that no unit was free as well as that the call failed.
  if (!block) return sceKernelPollSema(_semaID, 1) == 0 ? 0 : 1;
  // The CB form lets the thread's callbacks run while it waits, as lock(true) asks above;
  // waitWithoutCallbacks() uses the plain form.
  const int result = sceKernelWaitSemaCB(_semaID, 1, nullptr);
  // Where the thread may not wait, a free unit is still taken.
  if (result == SCE_KERNEL_ERROR_CAN_NOT_WAIT) return sceKernelPollSema(_semaID, 1) == 0 ? 0 : 1;
  return result == 0 ? 0 : 1;
}

int igPSPSemaphore::waitWithoutCallbacks() {
  if (_isActive && _isEngineLock) {
    _engineLock.lock(false);
    return 0;
  }
  // There is no activity test on this path: an inactive semaphore's id is -1, which the kernel
  // refuses, giving 1.
  return sceKernelWaitSema(_semaID, 1, nullptr) == 0 ? 0 : 1;
}

bool igPSPSemaphore::setEngineLock() {
  if (_isActive || _initCount != 1 || _maxCount != 1) return false;
  _isEngineLock = true;
  return true;
}

}  // namespace Gap::Core
