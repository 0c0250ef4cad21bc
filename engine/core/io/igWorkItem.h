// One contiguous transfer of an archive: where the bytes go, how many, from
// which file position, and the requests it serves.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igFileDescriptor;
class igFileDescriptorList;

class igWorkItem : public igObject {
  IG_DECLARE_META(igWorkItem)

 public:
  igWorkItem() = default;

  // The item's first request (device archives put exactly one in each).
  igFileDescriptor* getDescriptor() const;

  // Reflected fields, in registration order.
  void* _buffer = nullptr;
  unsigned int _size = 0;
  alignas(8) uint64_t _readOffset = 0;
  // Made with the item.
  igFileDescriptorList* _schedulerFileDescriptors = nullptr;
  // Used by packed archives.
  igFileDescriptor* _archiveFileDescriptor = nullptr;
};

static_assert(sizeof(igWorkItem) == 32, "header and five fields, the offset 8-aligned");

}  // namespace Gap::Core
