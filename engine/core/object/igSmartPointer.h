// A pointer that holds one reference to an engine object.
#pragma once

#include "engine/core/object/igObject.h"

namespace Gap::Core {

template <typename T>
class igSmartPointer {
 public:
  igSmartPointer() = default;
  igSmartPointer(T* pointer) : _pointer(pointer) { igObject::addRefIfSet(_pointer); }
  igSmartPointer(const igSmartPointer& other) : igSmartPointer(other._pointer) {}
  ~igSmartPointer() { igObject::releaseIfSet(_pointer); }

  // Retains the new object before releasing the old one, so assigning the
  // object already held never destroys it.
  void assign(T* pointer) {
    igObject::addRefIfSet(pointer);
    igObject::releaseIfSet(_pointer);
    _pointer = pointer;
  }
  // Takes over the caller's reference (for freshly created objects).
  void adopt(T* pointer) {
    igObject::releaseIfSet(_pointer);
    _pointer = pointer;
  }

  igSmartPointer& operator=(const igSmartPointer& other) {
    assign(other._pointer);
    return *this;
  }
  igSmartPointer& operator=(T* pointer) {
    assign(pointer);
    return *this;
  }

  T* get() const { return _pointer; }
  T* operator->() const { return _pointer; }
  T& operator*() const { return *_pointer; }
  operator T*() const { return _pointer; }

 private:
  T* _pointer = nullptr;
};

static_assert(sizeof(igSmartPointer<igObject>) == 4, "one pointer word");

}  // namespace Gap::Core
