// The console's semaphore: an engine semaphore on a kernel semaphore, or, as
// an engine lock (igSemaphore::createEngineLock), a mutex whose waits and
// signals take a host lock held in the object itself.
#pragma once

#include <typeinfo>

#include "engine/core/services/igSemaphore.h"
#include "platform/kernel/host_lock.h"

namespace Gap::Core {

class igPSPSemaphore : public igSemaphore {
  IG_DECLARE_META(igPSPSemaphore)

 public:
  // A default semaphore is a mutex.
  igPSPSemaphore() = default;

  // Deletes the kernel semaphore when it is active.
  void userRelease() override;

  int create() override;
  int destroy() override;
  bool isActive() override;
  int setInitCount(unsigned int count) override;
  unsigned int getInitCount() override;
  int setMaxCount(unsigned int count) override;
  unsigned int getMaxCount() override;
  // The kernel's count; the initial count while inactive or when the kernel
  // cannot tell.
  int getCount() override;
  int signal() override;
  int wait(bool block) override;
  int waitWithoutCallbacks() override;

  // Makes the next create() make an engine lock: a mutex (both counts stay 1)
  // whose count, waits and signals are those of the host lock, while the
  // kernel semaphore is still made and deleted so that ids and names read as
  // for any other semaphore. False while active or with counts other than 1.
  bool setEngineLock();

  // Reflected fields, in registration order.
  unsigned int _initCount = 1;
  unsigned int _maxCount = 1;
  bool _isActive = false;
  // Unreflected, in the padding after _isActive.
  bool _isEngineLock = false;
  platform::kernel::HostLock _engineLock;
  int _semaID = -1;
};

static_assert(sizeof(igPSPSemaphore) == 28, "igSemaphore and four fields");

// The host lock that an active engine lock's waits and signals take, so that
// a caller on a hot path (a pool's allocation lock) takes it without a call;
// null for any other semaphore, whose wait and signal the caller uses.
[[gnu::always_inline]] inline platform::kernel::HostLock* igEngineLockWord(igSemaphore* semaphore) {
  // One type_info per class: its address tells the class without a call.
  if (!semaphore || &typeid(*semaphore) != &typeid(igPSPSemaphore)) return nullptr;
  auto* console = static_cast<igPSPSemaphore*>(semaphore);
  return console->_isActive && console->_isEngineLock ? &console->_engineLock : nullptr;
}

// wait(true) and signal() of a semaphore, inline for an engine lock.
[[gnu::always_inline]] inline void igWaitSemaphore(igSemaphore* semaphore) {
  if (platform::kernel::HostLock* word = igEngineLockWord(semaphore)) {
    word->lock(true);
  } else {
    semaphore->wait(true);
  }
}
[[gnu::always_inline]] inline void igSignalSemaphore(igSemaphore* semaphore) {
  if (platform::kernel::HostLock* word = igEngineLockWord(semaphore)) {
    // A free lock stays free (signal() refuses at the maximum count).
    if (word->isLocked()) word->unlock();
  } else {
    semaphore->signal();
  }
}

}  // namespace Gap::Core
