// Holds a CMutex locked for a scope.
#pragma once

#include "game/app/system/CMutex.h"

class CScopeLock {
 public:
  // Locks `mutex` when not null.
  explicit CScopeLock(CMutex* mutex);
  virtual ~CScopeLock();
  CScopeLock(const CScopeLock&) = delete;
  CScopeLock& operator=(const CScopeLock&) = delete;

 private:
  CMutex* _mutex;
};
