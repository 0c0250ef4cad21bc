/*
 * Counts an object's owners and, when the last one lets go, destroys the object and frees its
 * block.
 */
#include "game/app/system/CBaseObject.h"

#include <cstring>

#include "game/app/system/AdhocAlloc.h"

int32_t CBaseObject::AddRef() { return ++_refCount; }

int32_t CBaseObject::Release() {
  const int32_t count = --_refCount;
  if (count == 0) {
    // The block came from placement new, so destruction and freeing are separate steps; only the
    // local count may be read afterwards.
    this->~CBaseObject();
    AdhocFree(this);
  }
  return count;
}

void CBaseObject::SetName(const char* name) {
  std::memset(_name, 0, sizeof _name);
  if (name) std::strncpy(_name, name, kNameSize - 1);
  _nameLength = static_cast<int32_t>(std::strlen(_name));
}
