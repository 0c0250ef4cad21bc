#include "engine/core/services/igSoftwareAlarm.h"

#include <atomic>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

void setupSoftwareAlarmFields() {
  igMetaObject* meta = igSoftwareAlarm::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* thread = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  thread->_metaObject = igThread::getClassMetaStorage();
  thread->_construct = true;
  thread->_resetMethod = igMetaField::kResetNothing;
  static const char* const names[] = {"_thread", "_result"};
  const int offsets[] = {igOffsetOf(&igSoftwareAlarm::_thread), igOffsetOf(&igSoftwareAlarm::_result)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Written to files as the neutral class.
  meta->_writeProxy = &igAlarm::getClassMeta;
}

const igClassFunction kSoftwareAlarmDependencies[] = {&igThread::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igSoftwareAlarm, igAlarm, .fieldSetup = &setupSoftwareAlarmFields,
               .dependencies = kSoftwareAlarmDependencies, .libraryGuard = &igCoreLibraryGuard)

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

int igSoftwareAlarm::waitForResult(bool block, void** result) {
  if (!_thread) return 1;
  if (block && _thread->isRunning()) waitForThread();
  void* threadResult = nullptr;
  if (_thread->getResult(&threadResult) != 0) return 1;
  if (result) *result = std::atomic_ref<void*>(_result).load();
  return 0;
}

int igSoftwareAlarm::start() {
  if (!_function || !_thread) return 1;
  return _thread->start();
}

int igSoftwareAlarm::cancel() { return _thread ? _thread->kill() : 1; }

bool igSoftwareAlarm::isRunning() { return _thread && _thread->isRunning(); }

}  // namespace Gap::Core
