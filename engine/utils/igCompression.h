// Quantisation of vector lists to unsigned 16-bit codes against one common
// minimum and range: code = truncation of (65535 / range) x (value - minimum),
// one code per component, in component and vector order, unpadded (3 codes
// per igVec3f, 4 per igVec4f). The caller sizes the code array and keeps the
// minimum and range x 1/65535 to decode.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Math {
class igVec3fList;
class igVec4fList;
}  // namespace Gap::Math

namespace Gap::Utils {

class igCompression : public Core::igObject {
  IG_DECLARE_META(igCompression)

 public:
  // Finds the minimum and range over every component of every vector,
  // stores both, then quantises. An empty list writes nothing.
  static void compressVec3fList(Math::igVec3fList* list, uint16_t* codes, float& minimum, float& range);
  static void compressVec4fList(Math::igVec4fList* list, uint16_t* codes, float& minimum, float& range);
  // Quantises with a given minimum and range. A range of 0 gives codes 0
  // (each decodes to the minimum). No rounding and no clamping: a value
  // outside the range keeps the low 16 bits of its 32-bit truncation, and one
  // beyond 32 bits gives 0.
  static void quantizeVec3fList(Math::igVec3fList* list, uint16_t* codes, float minimum, float range);
  static void quantizeVec4fList(Math::igVec4fList* list, uint16_t* codes, float minimum, float range);
};

}  // namespace Gap::Utils
