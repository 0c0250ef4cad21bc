// A named, recursive lightweight mutex in the game pool. Each ad-hoc
// library guards its state with one (held through CScopeLock).
#pragma once

#include "game/app/system/CBaseObject.h"
#include "platform/kernel/lwmutex.h"

class CMutex : public CBaseObject {
 public:
  ~CMutex() override;
  // A new mutex (attribute 512, recursive) named `name`. A failure stops
  // the program: the libraries cannot run unguarded.
  static CMutex* Create(const char* name);
  // 1 once locked (count 1, no time-out, serving callbacks); 0 when deleted
  // or the lock fails.
  int32_t Lock();
  // Nothing when deleted.
  void Unlock();
  // Deletes the lightweight mutex; nothing when deleted already.
  void Delete();
  bool IsDeleted() const { return _work == nullptr; }
  // A library's end: takes `lock` (held once by the caller) out of `slot`,
  // unlocks, deletes and releases it.
  static void Destroy(CMutex*& slot);

 private:
  SceLwMutexWorkarea _area{};
  // Null once deleted.
  SceLwMutexWorkarea* _work = nullptr;
};
