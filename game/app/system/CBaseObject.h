// The reference-counted, named object that the ad-hoc libraries' objects
// (CMutex, CSocketData) share. Objects live in the game pool: the last
// Release destroys the object and frees its block there.
#pragma once

#include <cstdint>
#include <new>

#include "game/app/system/AdhocAlloc.h"

class CBaseObject {
 public:
  static constexpr int32_t kNameSize = 128;

  CBaseObject() = default;
  virtual ~CBaseObject() = default;
  CBaseObject(const CBaseObject&) = delete;
  CBaseObject& operator=(const CBaseObject&) = delete;

  // The new count.
  virtual int32_t AddRef();
  // The new count; at 0 the object is destroyed and its block freed to the
  // game pool, so it must have been made there (AdhocNew).
  virtual int32_t Release();
  // Keeps at most 127 characters, zero-terminated.
  void SetName(const char* name);
  const char* GetName() const { return _name; }
  int32_t GetNameLength() const { return _nameLength; }
  int32_t GetRefCount() const { return _refCount; }

 private:
  int32_t _refCount = 1;
  char _name[kNameSize] = {};
  int32_t _nameLength = 0;
};

// A T constructed in a block of the game pool; null when the pool has no room.
template <typename T>
T* AdhocNew() {
  void* block = AdhocAlloc(sizeof(T), true);
  return block ? ::new (block) T : nullptr;
}
