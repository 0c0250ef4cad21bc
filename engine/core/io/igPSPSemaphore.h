// The console's semaphore: an engine semaphore on a kernel semaphore.
#pragma once

#include "engine/core/services/igSemaphore.h"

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

  // Reflected fields, in registration order.
  unsigned int _initCount = 1;
  unsigned int _maxCount = 1;
  bool _isActive = false;
  int _semaID = -1;
};

static_assert(sizeof(igPSPSemaphore) == 28, "igSemaphore and four fields");

}  // namespace Gap::Core
