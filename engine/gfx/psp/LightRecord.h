// The records behind the console context's lights and its current material.
// A light lives in the context's light handle pool; the material is one
// block the context allocates at initialisation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Gfx {

struct LightRecord {
  // Bits of `flags`; bits 5-7 belong to nobody here and are kept.
  static constexpr uint8_t kOn = 0x01;
  static constexpr int kKindShift = 1;  // 0 diffuse only, 1 diffuse and specular
  static constexpr uint8_t kKindMask = 0x06;
  static constexpr int kTypeShift = 3;  // 0 directional, 1 point, 2 spot
  static constexpr uint8_t kTypeMask = 0x18;

  Math::igVec4f ambient;
  Math::igVec4f diffuse;
  Math::igVec4f specular;
  Math::igVec3f position;
  // `position` through the model-view top current when it was set.
  Math::igVec3f eyePosition;
  // Spot exponent x 128.
  float falloff;
  float cutoffCosine;
  // The negated direction as last set.
  Math::igVec3f direction;
  // `direction` through the 3 x 3 part of the model-view top current when
  // it was set.
  Math::igVec3f eyeDirection;
  // Constant, linear, quadratic.
  Math::igVec3f attenuation;
  uint8_t flags;

  unsigned kind() const { return (flags & kKindMask) >> kKindShift; }
  unsigned type() const { return (flags & kTypeMask) >> kTypeShift; }
  bool on() const { return (flags & kOn) != 0; }
};

// Everything before `flags` is what a new light starts from zero.
static_assert(offsetof(LightRecord, flags) == 116, "the light's values fill 116 bytes before its flags");

struct MaterialRecord {
  int mode;  // an IG_GFX_MATERIAL_COMPONENT
  Math::igVec4f diffuse;
  Math::igVec4f ambient;
  Math::igVec4f specular;
  Math::igVec4f emission;
  float shininess;
};

}  // namespace Gap::Gfx
