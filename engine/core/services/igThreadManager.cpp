#include "engine/core/services/igThreadManager.h"

#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igNonRefCountedThreadList.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igThread.h"

namespace Gap::Core {

namespace {

void setupThreadManagerClass() { igThreadManager::_Meta->_abstractProxy = &igProxyTo<igPSPThreadManager>; }

}  // namespace

IG_FIELDS(igThreadManager) = {
    IG_FIELD(igObjectRefMetaField, _threadList).constructed(),
    IG_FIELD(igObjectRefMetaField, _sema).constructed(),
};

IG_DEFINE_META(igThreadManager, igObject, .abstract = true, .runTimeOnly = true, .fields = &igThreadManager::_fields,
               .fieldSetup = &setupThreadManagerClass, .initializer = &igThreadManager::startThreading,
               .libraryGuard = &igCoreLibraryGuard)

int64_t igThreadManager::_threadCount = 0;
igThreadManager* igThreadManager::_threadManager = nullptr;

int igThreadManager::getThreadCount() {
  _sema->waitWithoutCallbacks();
  const int count = _threadList->getCount();
  _sema->signal();
  return count;
}

int igThreadManager::addThread(igThread* thread) {
  thread->addRef();
  // A larger list made by this call, once the current one has no room.
  igNonRefCountedThreadList* made = nullptr;
  for (;;) {
    _sema->waitWithoutCallbacks();
    igNonRefCountedThreadList* current = _threadList;
    igNonRefCountedThreadList* target = made ? made : current;
    if (target->getCapacity() >= current->getCount() + 1) {
      igObject* entry = thread;
      target->appendArray(1, &entry);
      if (target != current) {
        // The new list holds the new thread first, then the others.
        target->appendArray(current->getCount(), current->getData());
        _threadList = target;
      } else {
        current = nullptr;
      }
      ++_threadCount;
      _sema->signal();
      igObject::releaseIfSet(current);
      return 0;
    }
    _sema->signal();
    // Allocated outside the lock; the room is checked again under it. A list
    // made in an earlier round that has become too small is dropped.
    igObject::releaseIfSet(made);
    made = igNonRefCountedThreadList::instantiateFromPool(getMemoryPool());
    if (!made || made->setCapacity(getThreadCount() + 4, 4) != 0) {
      igObject::releaseIfSet(made);
      thread->release();
      return 1;
    }
  }
}

void igThreadManager::removeThread(igThread* thread) {
  _sema->waitWithoutCallbacks();
  for (int i = 0; i < _threadList->getCount(); ++i) {
    if (_threadList->getThread(i) != thread) continue;
    _threadList->removeAt(i);
    --_threadCount;
    break;
  }
  _sema->signal();
}

void igThreadManager::startThreading() {
  igMemoryPool* system = igGetMemoryPool(kIGMemoryPoolHandleSystem);
  _threadManager = instantiateFromPool(system);
  if (!_threadManager) return;
  igThread* master = igThread::instantiateFromPool(system);
  if (!master) return;
  master->_isMaster = true;
  master->attachToCurrent();
  _threadManager->addThread(master);
  // The manager's reference keeps it (none when it could not be registered).
  master->release();
}

void igThreadManager::stopThreading() {
  igThreadManager* manager = _threadManager;
  if (!manager) return;
  if (igThread* current = manager->getCurrentThread()) {
    manager->removeThread(current);
    current->release();
  }
  _threadManager = nullptr;
  manager->release();
}

}  // namespace Gap::Core
