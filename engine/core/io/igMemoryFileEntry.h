// One buffer registered for reading as a memory file: its name (the file
// name) and the bytes, which the registrant owns and keeps unchanged while
// the entry exists.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igMemoryFileEntry : public igNamedObject {
  IG_DECLARE_META(igMemoryFileEntry)

 public:
  // Reflected fields, in registration order.
  void* _buffer;
  unsigned int _size;
};

static_assert(sizeof(igMemoryFileEntry) == 20, "igNamedObject, buffer and size");

}  // namespace Gap::Core
