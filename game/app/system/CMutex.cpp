/*
 * Wraps a lightweight mutex whose work area lies inside the object. A null _work turns Lock,
 * Unlock and Delete into no-ops, so the destructor can follow an explicit Delete.
 */
#include "game/app/system/CMutex.h"

#include <cstdio>
#include <cstdlib>

CMutex::~CMutex() { Delete(); }

CMutex* CMutex::Create(const char* name) {
  CMutex* mutex = AdhocNew<CMutex>();
  if (mutex && sceKernelCreateLwMutex(&mutex->_area, name, PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr) == 0) {
    mutex->_work = &mutex->_area;
    mutex->SetName(name);
    return mutex;
  }
  std::fprintf(stderr, "CMutex: cannot create \"%s\"\n", name ? name : "");
  std::abort();
}

int32_t CMutex::Lock() {
  if (!_work) return 0;
  return sceKernelLockLwMutexCB(_work, 1, nullptr) == 0 ? 1 : 0;
}

void CMutex::Unlock() {
  if (_work) sceKernelUnlockLwMutex(_work, 1);
}

void CMutex::Delete() {
  if (!_work) return;
  sceKernelDeleteLwMutex(_work);
  _work = nullptr;
}

void CMutex::Destroy(CMutex*& slot) {
  CMutex* lock = slot;
  // The slot is emptied while the lock is still held; Release comes last because it may free the
  // object.
  slot = nullptr;
  lock->Unlock();
  lock->Delete();
  lock->Release();
}
