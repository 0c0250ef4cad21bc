// A bounded queue of untyped pointers shared by producer and consumer
// threads. Abstract: creating one through its meta object yields
// igStandardQueue. The queue owns the threads that serve it
// (`_serviceThreads`) and stops them when it is released.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igThreadList;

class igQueue : public igObject {
  IG_DECLARE_META(igQueue)

 public:
  // An active queue is deactivated, then its service threads are stopped.
  void userRelease() override;

  // --- Virtual operations after igObject's; results 0 success, 1 failure ---
  virtual int activate() = 0;
  virtual int deactivate() = 0;
  virtual bool isActivated() = 0;
  // Blocking: waits for a free place; not blocking: 1 when the queue is full.
  virtual int insert(void* element, bool block) = 0;
  // Blocking: waits for an element; not blocking: 1 when the queue is empty.
  virtual int remove(void** element, bool block) = 0;
  virtual int getCount() = 0;
  virtual bool isFull() = 0;
  // On an active queue the size is stored for the next activation and the
  // answer is 1.
  virtual int setMaxCapacity(int capacity) = 0;
  virtual int getMaxCapacity() = 0;

  // Stops each service thread in list order, waiting on the calling thread
  // for those whose stop is deferred, and lets go of both references the
  // queue holds to each: the list's and the one its creator handed over
  // when appending it.
  void stopServiceThreads();

  // Reflected fields, in registration order.
  // Made with the queue.
  igThreadList* _serviceThreads = nullptr;
  // Not read by the queue.
  int _processor = 0;

 protected:
  igQueue() = default;
};

static_assert(sizeof(igQueue) == 16, "header and two fields");

}  // namespace Gap::Core
