#include "engine/core/services/igThread.h"

#include "engine/core/io/igPSPThread.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

void setupThreadFields() {
  igMetaObject* meta = igThread::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igEnumMetaField>,        &igCreateMetaField<igRawRefMetaField>,
      &igCreateMetaField<igRawRefMetaField>,      &igCreateMetaField<igUnsignedIntMetaField>,
      &igCreateMetaField<igRawRefMetaField>,      &igCreateMetaField<igBoolMetaField>,
      &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 7);
  auto* priority = static_cast<igEnumMetaField*>(meta->getMetaField(first));
  priority->_getMetaEnumFunction = &igThread::getPriorityMetaEnum;
  const int normal = igThread::kNormal;
  priority->setDefault(&normal);
  static_cast<igUnsignedIntMetaField*>(meta->getMetaField(first + 3))->setDefault(4096u);
  // A function address means nothing in a file.
  meta->getMetaField(first + 4)->_persistent = false;
  static const char* const names[] = {"_priority", "_arg",      "_stack",    "_stackSize",
                                      "_function", "_isMaster", "_userStack"};
  const int offsets[] = {igOffsetOf(&igThread::_priority), igOffsetOf(&igThread::_arg),
                         igOffsetOf(&igThread::_stack),    igOffsetOf(&igThread::_stackSize),
                         igOffsetOf(&igThread::_function), igOffsetOf(&igThread::_isMaster),
                         igOffsetOf(&igThread::_userStack)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igPSPThread>;
}

}  // namespace

IG_DEFINE_META(igThread, igNamedObject, .abstract = true, .fieldSetup = &setupThreadFields,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igThread::getPriorityMetaEnum() {
  static igMetaEnum* priorities = nullptr;
  if (!priorities) {
    static const char* const names[] = {"kLowest", "kLow", "kNormal", "kHigh", "kUrgent"};
    static const int values[] = {kLowest, kLow, kNormal, kHigh, kUrgent};
    priorities = igMetaEnum::create("Priority", names, values, 5);
  }
  return priorities;
}

void igThread::userRelease() {
  if (isRunning()) kill();
  if (!_userStack && _stack) poolFree(_stack);
  _stack = nullptr;
  igNamedObject::userRelease();
}

int igThread::setPriority(int priority) {
  _priority = priority;
  return 0;
}

int igThread::setStackSize(unsigned int size) {
  if (isRunning()) return 1;
  _stackSize = size;
  // A caller's stack is only forgotten: kept in `_stack` with `_userStack`
  // cleared, it would later be freed as the object's own.
  if (!_userStack && _stack) poolFree(_stack);
  _stack = nullptr;
  _userStack = false;
  if (allocatesStack())
    _stack = poolMallocAligned(size, static_cast<unsigned short>(getStackAlignment()));
  return 0;
}

int igThread::sleepCurrentThread(uint64_t nanoseconds) {
  igThreadManager* manager = igThreadManager::getThreadManager();
  igThread* current = manager ? manager->getCurrentThread() : nullptr;
  return current ? current->sleep(nanoseconds) : 1;
}

}  // namespace Gap::Core
