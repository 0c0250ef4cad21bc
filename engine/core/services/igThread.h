// The engine's thread object. Abstract: creating one through its meta object
// yields the console class (igPSPThread), which gives these operations their
// meaning. A thread is created idle, runs from start() (registered with the
// current thread manager, which holds a reference meanwhile) and is idle
// again when its function returns or it is ended.
#pragma once

#include <cstdint>

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igMetaEnum;

// Runs on the thread with `_arg`; its value becomes the thread's result.
using igThreadFunction = int (*)(void* arg);

class igThread : public igNamedObject {
  IG_DECLARE_META(igThread)

 public:
  // Engine priorities; any value from 0 to 255 is accepted, larger is more
  // urgent. The platform maps them onto its own.
  enum Priority : int {
    kLowest = 20,
    kLow = 50,
    kNormal = 128,
    kHigh = 200,
    kUrgent = 255,
  };
  // The enumeration "Priority" of the `_priority` field (made on first use).
  static igMetaEnum* getPriorityMetaEnum();

  // A thread still running is killed; a stack that is the object's own is
  // freed.
  void userRelease() override;

  // --- Virtual operations after igObject's; results 0 success, 1 failure ---
  virtual bool isSameThread(igThread* other) = 0;
  // The calling thread waits until `thread` has ended.
  virtual int waitForEnd(igThread* thread) = 0;
  // The calling thread sleeps.
  virtual int sleep(uint64_t nanoseconds) = 0;
  virtual void exit(void* result) = 0;
  virtual int yield() = 0;
  virtual int start() = 0;
  virtual int kill() = 0;
  virtual bool isRunning() = 0;
  virtual int getResult(void** result) = 0;
  virtual int getStackAlignment() = 0;
  virtual int platformFlag1() = 0;
  virtual int stop() = 0;
  // Stores `_priority`; the platform applies it to a running thread.
  virtual int setPriority(int priority);
  // The object stands for the calling thread from now on.
  virtual void attachToCurrent() = 0;
  virtual int platformFlag2() = 0;
  // Whether the engine supplies the stacks (else the platform does).
  virtual bool allocatesStack() = 0;

  // Refused (1) while the thread runs. Otherwise stores the size, lets go of
  // the current stack (freed when it is the object's own) and, where the
  // engine supplies stacks, allocates a new one aligned as the platform asks.
  int setStackSize(unsigned int size);

  // The calling thread's object, as the current thread manager knows it,
  // sleeps. Threads the manager does not know cannot sleep through it (1).
  static int sleepCurrentThread(uint64_t nanoseconds);

  // Reflected fields, in registration order.
  int _priority = kNormal;
  void* _arg = nullptr;
  void* _stack = nullptr;
  unsigned int _stackSize = 4096;
  igThreadFunction _function = nullptr;
  // Stands for the thread that started the engine.
  bool _isMaster = false;
  // `_stack` belongs to the caller and is never freed by the object.
  bool _userStack = false;

 protected:
  igThread() = default;
};

static_assert(sizeof(igThread) == 36, "igNamedObject and seven fields");

}  // namespace Gap::Core
