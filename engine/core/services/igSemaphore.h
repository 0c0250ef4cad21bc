// The engine's lock and counting semaphore. Abstract: creating one through
// its meta object yields the console class (igPSPSemaphore). Its
// instantiateFromPool also works before the Core runs, when the pools and the
// system memory take their locks.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igSemaphore : public igNamedObject {
  IG_DECLARE_META(igSemaphore)

 public:
  // --- Virtual operations after igObject's; results 0 success, 1 failure ---
  // Makes the kernel semaphore (under the object's name, else "igSemaphore").
  virtual int create() = 0;
  virtual int destroy() = 0;
  virtual bool isActive() = 0;
  // The counts change only while the semaphore is not active.
  virtual int setInitCount(unsigned int count) = 0;
  virtual unsigned int getInitCount() = 0;
  virtual int setMaxCount(unsigned int count) = 0;
  virtual unsigned int getMaxCount() = 0;
  virtual int getCount() = 0;
  virtual int signal() = 0;
  // Blocking: waits for one unit, serving the calling thread's kernel
  // callbacks meanwhile; not blocking: takes a unit only if one is free.
  virtual int wait(bool block) = 0;
  // Waits for one unit without serving callbacks (list locks).
  virtual int waitWithoutCallbacks() = 0;

  // The lock of an engine structure (a memory pool's allocation lock, the
  // pools' global lock, the system memory's and the string pool's locks): a
  // mutex made and created as instantiateFromPool and create make one, whose
  // waits and signals cost one atomic operation each while nobody else wants
  // it (a blocking wait for it still serves the thread's callbacks). Null
  // when the pool cannot give the memory.
  static igSemaphore* createEngineLock(igMemoryPool* pool);

 protected:
  igSemaphore() = default;
};

static_assert(sizeof(igSemaphore) == 12, "igNamedObject and no fields of its own");

}  // namespace Gap::Core
