// The registry of the engine's running threads. Abstract: creating one
// through its meta object yields the console class (igPSPThreadManager). One
// manager is current for the whole program, from the registration of the
// class (startThreading) to the Core's shutdown (stopThreading).
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igThread;
class igSemaphore;
class igNonRefCountedThreadList;

class igThreadManager : public igObject {
  IG_DECLARE_META(igThreadManager)

 public:
  // --- Virtual operations after igObject's --------------------------------
  // The registered object of the calling thread, or null.
  virtual igThread* getCurrentThread() = 0;
  virtual int getThreadCount();
  // Registers the thread and holds one reference to it: 0. 1 when the list
  // cannot grow (the thread is not registered, no reference is held).
  virtual int addThread(igThread* thread);
  // Forgets the thread if it is registered; the reference that addThread
  // took is the caller's to release.
  virtual void removeThread(igThread* thread);

  // Makes a manager (System pool) current and registers the calling thread
  // as the master thread. Runs once, when the class registers.
  static void startThreading();
  // Forgets the calling thread and the current manager.
  static void stopThreading();
  // The current manager, or null.
  static igThreadManager* getThreadManager() { return _threadManager; }

  // Registered threads of the whole process (a Core statistic).
  static int64_t _threadCount;

  // Reflected fields, in registration order. `_threadList` is read and
  // changed only under `_sema`.
  igNonRefCountedThreadList* _threadList = nullptr;
  igSemaphore* _sema = nullptr;

 protected:
  igThreadManager() = default;

 private:
  static igThreadManager* _threadManager;
};

static_assert(sizeof(igThreadManager) == 16, "header and two fields");

}  // namespace Gap::Core
