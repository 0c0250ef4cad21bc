#include "engine/core/io/igPSPSemaphore.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/semaphore.h"

namespace Gap::Core {

namespace {

constexpr const char* kDefaultName = "igSemaphore";

void setupPSPSemaphoreFields() {
  igMetaObject* meta = igPSPSemaphore::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igUnsignedIntMetaField>, &igCreateMetaField<igUnsignedIntMetaField>,
      &igCreateMetaField<igBoolMetaField>, &igCreateMetaField<igIntMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  static_cast<igUnsignedIntMetaField*>(meta->getMetaField(first))->setDefault(1u);
  static_cast<igUnsignedIntMetaField*>(meta->getMetaField(first + 1))->setDefault(1u);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 3))->setDefault(-1);
  static const char* const names[] = {"_initCount", "_maxCount", "_isActive", "_semaID"};
  const int offsets[] = {igOffsetOf(&igPSPSemaphore::_initCount), igOffsetOf(&igPSPSemaphore::_maxCount),
                         igOffsetOf(&igPSPSemaphore::_isActive), igOffsetOf(&igPSPSemaphore::_semaID)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Written to files as the neutral class.
  meta->_writeProxy = &igSemaphore::getClassMeta;
}

}  // namespace

IG_DEFINE_META(igPSPSemaphore, igSemaphore, .fieldSetup = &setupPSPSemaphoreFields,
               .libraryGuard = &igCoreLibraryGuard)

void igPSPSemaphore::userRelease() {
  if (_isActive) destroy();
  igSemaphore::userRelease();
}

int igPSPSemaphore::create() {
  if (_isActive) return 1;
  const char* name = getName();
  if (!name || !*name) name = kDefaultName;
  const SceUID id =
      sceKernelCreateSema(name, 0, static_cast<int>(_initCount), static_cast<int>(_maxCount), nullptr);
  if (id < 0) return 1;
  _semaID = id;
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
  if (_isActive) return 1;
  _initCount = count;
  return 0;
}

unsigned int igPSPSemaphore::getInitCount() { return _initCount; }

int igPSPSemaphore::setMaxCount(unsigned int count) {
  if (_isActive) return 1;
  _maxCount = count;
  return 0;
}

unsigned int igPSPSemaphore::getMaxCount() { return _maxCount; }

int igPSPSemaphore::getCount() {
  SceKernelSemaInfo info{};
  info.size = sizeof info;
  if (!_isActive || sceKernelReferSemaStatus(_semaID, &info) < 0) return static_cast<int>(_initCount);
  return info.currentCount;
}

int igPSPSemaphore::signal() {
  if (!_isActive || sceKernelSignalSema(_semaID, 1) < 0) return 1;
  return 0;
}

int igPSPSemaphore::wait(bool block) {
  if (!_isActive) return 1;
  if (!block) return sceKernelPollSema(_semaID, 1) == 0 ? 0 : 1;
  const int result = sceKernelWaitSemaCB(_semaID, 1, nullptr);
  // Where the thread may not wait, a free unit is still taken.
  if (result == SCE_KERNEL_ERROR_CAN_NOT_WAIT) return sceKernelPollSema(_semaID, 1) == 0 ? 0 : 1;
  return result == 0 ? 0 : 1;
}

int igPSPSemaphore::waitWithoutCallbacks() { return sceKernelWaitSema(_semaID, 1, nullptr) == 0 ? 0 : 1; }

}  // namespace Gap::Core
