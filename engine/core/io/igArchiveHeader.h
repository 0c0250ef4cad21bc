// The header of a packed archive file in memory: the six fields of the
// file's first 22 bytes.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igArchiveHeader : public igObject {
  IG_DECLARE_META(igArchiveHeader)

 public:
  igArchiveHeader() = default;

  // Reflected fields, in registration order.
  // 0xFADA.
  int16_t _magicNumber = -1318;
  // Carried unchanged.
  unsigned int _identifier = 0;
  unsigned int _version = 0;
  // The whole file's length.
  alignas(8) uint64_t _archiveSize = 0;
  // Where the table of contents starts, and its length.
  alignas(8) uint64_t _tocOffset = 0;
  unsigned int _tocSize = 0;
};

static_assert(sizeof(igArchiveHeader) == 48, "header, six fields, two 8-aligned");

}  // namespace Gap::Core
