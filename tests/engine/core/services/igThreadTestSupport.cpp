/*
 * Registers the thread, semaphore and timer classes once per process and gives tests pooled
 * threads and a way to wait for a kernel wait. SetUp() must run before makeThread() or
 * currentThread(), since both need the registered classes.
 */
#include "tests/engine/core/services/igThreadTestSupport.h"

#include <thread>

#include "engine/core/io/igPSPLongTimer.h"
#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igLongTimer.h"
#include "engine/core/services/igThreadList.h"
#include "engine/core/services/igTimer.h"
#include "platform/kernel/thread.h"

namespace Gap::Core::testing {

void igStartThreadModel() {
  igStartObjectListModel();
  static bool registered = false;
  if (registered) return;
  // The enum classes precede igThread, whose `_priority` is an enum field.
  registered = true;
  igMetaEnum::registerClass();
  igEnumMetaField::registerClass();
  igSemaphore::registerClass();
  igPSPSemaphore::registerClass();
  igThread::registerClass();
  igPSPThread::registerClass();
  igThreadList::registerClass();
  igThreadManager::registerClass();
  igPSPThreadManager::registerClass();
  igTimer::registerClass();
  igLongTimer::registerClass();
  igPSPLongTimer::registerClass();
  // Kept by the Core for its whole life once made.
  igThread::getPriorityMetaEnum();
}

void ThreadTestBase::SetUp() {
  // Registration makes lasting objects, so it comes before the base fixture's set-up.
  igStartThreadModel();
  ObjectListTestBase::SetUp();
}

igPSPThread* ThreadTestBase::makeThread(igThreadFunction function, void* arg) {
  auto* thread = static_cast<igPSPThread*>(igMetaObject::createInstance(igThread::getClassMeta(), pool_->get()));
  // The fixture releases what is listed here; a test that releases a thread itself must take it
  // off first.
  made_.push_back(thread);
  thread->_function = function;
  thread->_arg = arg;
  return thread;
}

igPSPThread* ThreadTestBase::currentThread() {
  return static_cast<igPSPThread*>(igThreadManager::getThreadManager()->getCurrentThread());
}

void igWaitUntilParked(igPSPThread* thread) {
  SceKernelThreadInfo info{};
  do {
    std::this_thread::yield();
    // The kernel reads the size to know the structure's layout, so it is set before each query.
    info.size = sizeof info;
    // A failed query ends the wait, so returning does not prove that the thread is parked.
    if (sceKernelReferThreadStatus(thread->loadThreadID(), &info) != 0) return;
  } while (info.status != PSP_THREAD_WAITING);
}

}  // namespace Gap::Core::testing
