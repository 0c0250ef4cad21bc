#include "engine/core/services/igThreadManager.h"

#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/igNonRefCountedThreadList.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igThread.h"

namespace Gap::Core {

namespace {

void setupThreadManagerFields() {
  igMetaObject* meta = igThreadManager::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* list = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  list->_metaObject = igNonRefCountedThreadList::getClassMetaStorage();
  list->_construct = true;
  auto* sema = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  sema->_metaObject = igSemaphore::getClassMetaStorage();
  sema->_construct = true;
  static const char* const names[] = {"_threadList", "_sema"};
  const int offsets[] = {igOffsetOf(&igThreadManager::_threadList), igOffsetOf(&igThreadManager::_sema)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igPSPThreadManager>;
}

const igClassFunction kThreadManagerDependencies[] = {&igNonRefCountedThreadList::registerClass,
                                                      &igSemaphore::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igThreadManager, igObject, .abstract = true, .fieldSetup = &setupThreadManagerFields,
               .initializer = &igThreadManager::startThreading, .dependencies = kThreadManagerDependencies,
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
