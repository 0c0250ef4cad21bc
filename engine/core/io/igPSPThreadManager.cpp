/*
 * Maps the running kernel thread back to its engine thread and carries out the end of a thread.
 * Both work from the kernel id kept in the thread object, where -1 stands for no kernel thread.
 * The list is searched while `_sema` is held, so the search leaves its loop by break, not by
 * return, and the signal still runs.
 */
#include "engine/core/io/igPSPThreadManager.h"

#include "engine/core/io/igPSPThread.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igNonRefCountedThreadList.h"
#include "engine/core/services/igSemaphore.h"
#include "platform/kernel/thread.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupPSPThreadManagerFields() { igPSPThreadManager::_Meta->_writeProxy = &igThreadManager::getClassMeta; }

}  // namespace

IG_DEFINE_META(igPSPThreadManager, igThreadManager, .fieldSetup = &setupPSPThreadManagerFields,
               .libraryGuard = &igCoreLibraryGuard)

void igPSPThreadManager::userInitialize(bool fromFile) {
  igThreadManager::userInitialize(fromFile);
  if (_sema) _sema->create();
}

// Null when the calling thread has no entry in the list.
igThread* igPSPThreadManager::getCurrentThread() {
  const SceUID id = sceKernelGetThreadId();
  igThread* found = nullptr;
  _sema->waitWithoutCallbacks();
  for (int i = 0; i < _threadList->getCount(); ++i) {
    auto* thread = static_cast<igPSPThread*>(_threadList->getThread(i));
    if (thread && thread->loadThreadID() == id) {
      found = thread;
      break;
    }
  }
  _sema->signal();
  return found;
}

void igPSPThreadManager::endThread(igPSPThread* thread) {
  const int id = thread->loadThreadID();
  if (id == -1) return;
  if (id != sceKernelGetThreadId()) {
    thread->requestStop();
    sceKernelTerminateDeleteThread(id);
    return;
  }
  // Nothing may touch `thread` after the release, and nothing after the exit call runs, so the
  // bookkeeping comes first.
  removeThread(thread);
  thread->storeThreadID(-1);
  thread->release();
  sceKernelExitDeleteThread(0);
}

}  // namespace Gap::Core
