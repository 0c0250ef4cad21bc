// The reflected description of one entry of a packed archive's table of
// contents; the archive itself keeps its entries in lists.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igTableOfContentsEntry : public igObject {
  IG_DECLARE_META(igTableOfContentsEntry)

 public:
  igTableOfContentsEntry() = default;

  // Reflected fields, in registration order.
  alignas(8) uint64_t _offset = 0;
  alignas(8) uint64_t _fileSize = 0;
  igStringRef _fileName;
};

static_assert(sizeof(igTableOfContentsEntry) == 32, "header, two 8-aligned sizes and a name");

}  // namespace Gap::Core
