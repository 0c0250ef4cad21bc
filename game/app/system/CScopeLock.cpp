/*
 * Locks on construction and unlocks on destruction; a null mutex skips both.
 */
#include "game/app/system/CScopeLock.h"

CScopeLock::CScopeLock(CMutex* mutex) : _mutex(mutex) {
  if (_mutex) _mutex->Lock();
}

CScopeLock::~CScopeLock() {
  if (_mutex) _mutex->Unlock();
}
