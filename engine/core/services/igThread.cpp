/*
 * Registers the abstract thread class and implements what does not depend on the platform: the
 * life of the stack, the stored priority and sleeping by way of the current manager. `_stack` and
 * `_userStack` are read together, since they decide whether a stack is freed or merely forgotten.
 * Changing the stack size and the final release both go through that test, and both consult
 * isRunning() first.
 */
#include "engine/core/services/igThread.h"

#include "engine/core/io/igPSPThread.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

void setupThreadClass() { igThread::_Meta->_abstractProxy = &igProxyTo<igPSPThread>; }

}  // namespace

IG_FIELDS(igThread) = {
    IG_FIELD(igEnumMetaField, _priority).metaEnum(&igThread::getPriorityMetaEnum, igThread::kNormal),
    IG_FIELD(igRawRefMetaField, _arg),
    IG_FIELD(igRawRefMetaField, _stack),
    IG_FIELD(igUnsignedIntMetaField, _stackSize).value(4096u),
    // A function address means nothing in a file.
    IG_FIELD(igRawRefMetaField, _function).transient(),
    IG_FIELD(igBoolMetaField, _isMaster),
    IG_FIELD(igBoolMetaField, _userStack),
};

IG_DEFINE_META(igThread, igNamedObject, .abstract = true, .runTimeOnly = true, .fields = &igThread::_fields,
               .fieldSetup = &setupThreadClass, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igThread::getPriorityMetaEnum() {
  static igMetaEnum* priorities = nullptr;
  if (!priorities) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kLowest), IG_ENUMERATOR(kLow),    IG_ENUMERATOR(kNormal),
        IG_ENUMERATOR(kHigh),   IG_ENUMERATOR(kUrgent),
    };
    priorities = igMetaEnum::create("Priority", rows);
  }
  return priorities;
}

// The order matters: the thread is killed before its stack is freed, because a running thread
// still uses that memory. The base class releases last.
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
  // Where the platform supplies the stacks, `_stack` stays null and only the stored size counts.
  // The alignment is narrowed to 16 bits for the pool call.
  if (allocatesStack()) _stack = poolMallocAligned(size, static_cast<unsigned short>(getStackAlignment()));
  return 0;
}

int igThread::sleepCurrentThread(uint64_t nanoseconds) {
  igThreadManager* manager = igThreadManager::getThreadManager();
  igThread* current = manager ? manager->getCurrentThread() : nullptr;
  return current ? current->sleep(nanoseconds) : 1;
}

}  // namespace Gap::Core
