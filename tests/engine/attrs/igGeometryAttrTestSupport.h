// Geometry attribute tests: vertex arrays of both kinds, index and
// strip-length arrays made from value lists, a component read back, and the text the recording context logs for a
// pointer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"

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

using Vectors = std::vector<Math::igVec3f>;

// A stream array with positions (and normals when given); the caller releases it.
inline Gfx::igVertexArray2* streamArray(const Vectors& positions, const Vectors& normals = {}) {
  auto* array = Gfx::igVertexArray2::instantiateFromPool(nullptr);
  Gfx::testing::addVertexData(array, Gfx::IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(),
                              positions.data(), static_cast<int>(positions.size()));
  if (!normals.empty())
    Gfx::testing::addVertexData(array, Gfx::IG_VERTEX_COMPONENT_NORMAL, Math::igVec3fList::getClassMeta(),
                                normals.data(), static_cast<int>(normals.size()));
  return array;
}

// The first `n` vectors of a component, read through the array's lock.
inline Vectors readComponent(Gfx::igVertexArray2* array, Gfx::IG_VERTEX_COMPONENT_TYPE type, unsigned int n) {
  Gfx::igVertexDataAccess access;
  access._componentType = type;
  Vectors out;
  if (array->lockComponent(access) >= 3)
    for (unsigned int v = 0; v < n && v < access._count; ++v)
      out.push_back(*reinterpret_cast<const Math::igVec3f*>(static_cast<char*>(access._data) + v * access._stride));
  array->unlockComponent(access);
  return out;
}

}  // namespace Gap::Attrs::testing
