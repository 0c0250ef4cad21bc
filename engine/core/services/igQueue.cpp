#include "engine/core/services/igQueue.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igThread.h"
#include "engine/core/services/igThreadList.h"
#include "engine/core/services/igThreadManager.h"

namespace Gap::Core {

namespace {

void setupQueueClass() { igQueue::_Meta->_abstractProxy = &igProxyTo<igStandardQueue>; }

}  // namespace

IG_FIELDS(igQueue) = {
    IG_FIELD(igObjectRefMetaField, _serviceThreads).constructed(),
    IG_FIELD(igIntMetaField, _processor),
};

IG_DEFINE_META(igQueue, igObject, .abstract = true, .runTimeOnly = true, .fields = &igQueue::_fields,
               .fieldSetup = &setupQueueClass, .libraryGuard = &igCoreLibraryGuard)

void igQueue::userRelease() {
  if (isActivated()) deactivate();
  stopServiceThreads();
  igObject::userRelease();
}

void igQueue::stopServiceThreads() {
  if (!_serviceThreads) return;
  const int count = _serviceThreads->getCount();
  if (count == 0) return;
  igThreadManager* manager = igThreadManager::getThreadManager();
  igThread* self = manager ? manager->getCurrentThread() : nullptr;
  for (int i = 0; i < count; ++i) {
    auto* thread = static_cast<igThread*>(_serviceThreads->get(i));
    if (!thread) continue;
    if (thread->isRunning()) thread->stop();
    // A deferred stop lets the thread run to its next stopping point. A
    // caller the manager does not know waits through the thread's object.
    if (thread->isRunning()) (self ? self : thread)->waitForEnd(thread);
    // The creator's reference; the list's own goes below.
    thread->release();
  }
  _serviceThreads->clear();
}

}  // namespace Gap::Core
