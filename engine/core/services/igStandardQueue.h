// The engine's queue: a ring of pointers guarded by two counting semaphores,
// one counting the free places, one the queued elements. The positions are
// advanced without a lock of their own, so one thread inserts and one
// removes at a time.
#pragma once

#include "engine/core/services/igQueue.h"

namespace Gap::Core {

class igSemaphore;
class igPointerList;

class igStandardQueue : public igQueue {
  IG_DECLARE_META(igStandardQueue)

 public:
  igStandardQueue() = default;

  // Positions at 0 and the semaphores' counts set for `_maxCapacity` free
  // places (the semaphores are made by activate).
  void userInitialize(bool fromFile) override;

  // Sizes the ring to `_maxCapacity` places and makes both semaphores anew:
  // all places free, no elements. Elements queued before are forgotten and
  // both positions restart at 0, so that the next remove finds the next
  // insert's element. 1 when the ring or a semaphore cannot be made (a size
  // below 1 is refused); the queue is then not active.
  int activate() override;
  int deactivate() override;
  bool isActivated() override;
  int insert(void* element, bool block) override;
  int remove(void** element, bool block) override;
  // 0 while not active.
  int getCount() override;
  // The count equals the places of the last activation.
  bool isFull() override;
  int setMaxCapacity(int capacity) override;
  int getMaxCapacity() override;

  // Reflected fields, in registration order.
  // Free places.
  igSemaphore* _queueSema = nullptr;
  // Queued elements.
  igSemaphore* _elementSema = nullptr;
  bool _activated = false;
  int _insertElement = 0;
  int _removeElement = 0;
  // The ring: `_maxCapacity` places as it was at the last activation.
  igPointerList* _data = nullptr;
  int _maxCapacity = 512;

 private:
  int placeCount() const;
  // Sets a semaphore's counts for an empty ring (it must not be active).
  void setCounts(igSemaphore* semaphore, unsigned int initial);
};

static_assert(sizeof(igStandardQueue) == 44, "igQueue and seven fields");

}  // namespace Gap::Core
