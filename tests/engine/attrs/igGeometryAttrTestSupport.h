// Geometry attribute tests: vertex, index and strip-length arrays made from
// value lists, and the text the recording context logs for a pointer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igVec3f.h"

namespace Gap::Attrs::testing {

// How the recording context prints a pointer argument.
inline std::string pointerText(const void* pointer) {
  if (!pointer) return "null";
  char text[16];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// A component array of positions (and normals when given); the caller releases it.
inline Gfx::igVertexArray1_1* makeVertices(const std::vector<Math::igVec3f>& positions,
                                           const std::vector<Math::igVec3f>& normals = {}) {
  auto* array = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  array->configure(normals.empty() ? 0x1 : 0x5, static_cast<unsigned int>(positions.size()), 0);
  for (unsigned int v = 0; v < positions.size(); ++v) array->setPosition(v, positions[v]);
  for (unsigned int v = 0; v < normals.size(); ++v) array->setNormal(v, normals[v]);
  return array;
}

inline Gfx::igIndexArray* makeIndices(const std::vector<unsigned int>& indices) {
  auto* array = Gfx::igIndexArray::instantiateFromPool(nullptr);
  array->configure(static_cast<unsigned int>(indices.size()), 0, Gfx::IG_GFX_INDEX_SIZE_16_BIT);
  for (unsigned int i = 0; i < indices.size(); ++i) array->setIndex(i, indices[i]);
  return array;
}

inline Gfx::igPrimLengthArray* makeLengths(const std::vector<unsigned int>& lengths) {
  auto* array = Gfx::igPrimLengthArray::instantiateFromPool(nullptr);
  array->configure(static_cast<unsigned int>(lengths.size()), 32);
  for (unsigned int i = 0; i < lengths.size(); ++i) array->setLength(i, lengths[i]);
  return array;
}

}  // namespace Gap::Attrs::testing
