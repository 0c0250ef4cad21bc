// Packing files into a new packed archive through the file context: the
// packer program and the tests that build archives share these steps.
#pragma once

#include <cstdint>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

// Stores `size` bytes under the name in the packed archive that the
// scheduler `packName` feeds (an archive activated as a new one). False
// when the name cannot be opened for writing (it is stored already) or the
// write fails.
inline bool igPackFile(igFileContext* context, const char* packName, const char* name, const void* data,
                       uint64_t size) {
  igStringRef target;
  target.adopt(igInternShared(packName));
  igFileDescriptor* descriptor = context ? context->open(target, name, igFileDescriptor::kWrite) : nullptr;
  if (!descriptor) return false;
  // The archive only reads the bytes.
  context->setBufferWithSize(descriptor, const_cast<void*>(data), static_cast<unsigned int>(size));
  const bool written = context->write(descriptor, size, 0);
  context->setBufferWithSize(descriptor, nullptr, 0);
  descriptor->_state = igFileDescriptor::kReady;
  context->close(descriptor);
  descriptor->release();
  return written;
}

}  // namespace Gap::Core
