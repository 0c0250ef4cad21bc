// A device handle shared by every open of one file of a device archive,
// with the number of opens that share it.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igRefCountedFileHandle : public igObject {
  IG_DECLARE_META(igRefCountedFileHandle)

 public:
  igRefCountedFileHandle() = default;

  // Reflected fields, in registration order.
  void* _fileHandle = nullptr;
  unsigned int _fileHandleRefCount = 0;
};

static_assert(sizeof(igRefCountedFileHandle) == 16, "header and two fields");

}  // namespace Gap::Core
