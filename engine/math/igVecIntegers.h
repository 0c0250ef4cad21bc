// Plain vectors of integers and of bytes (byte colours).
#pragma once

#include <cstdint>

namespace Gap::Math {

struct igVec4i {
  int32_t x;
  int32_t y;
  int32_t z;
  int32_t w;
};

struct igVec3uc {
  uint8_t x;
  uint8_t y;
  uint8_t z;
};

struct igVec4uc {
  uint8_t x;
  uint8_t y;
  uint8_t z;
  uint8_t w;
};

static_assert(sizeof(igVec4i) == 16 && sizeof(igVec3uc) == 3 && sizeof(igVec4uc) == 4, "packed components");

}  // namespace Gap::Math
