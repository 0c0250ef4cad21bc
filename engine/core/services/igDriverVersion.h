// A driver version of four 16-bit parts, registered with the driver
// database's classes.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igDriverVersion : public igObject {
  IG_DECLARE_META(igDriverVersion)

 public:
  // Reflected fields, in registration order.
  uint16_t _v1;
  uint16_t _v2;
  uint16_t _v3;
  uint16_t _v4;
};

static_assert(sizeof(igDriverVersion) == 16, "header and four 16-bit parts");

}  // namespace Gap::Core
