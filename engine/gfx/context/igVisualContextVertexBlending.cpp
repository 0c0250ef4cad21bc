// The blend-matrix set of vertex blending, as the generic context keeps it,
// its inverse transposes for normals, and deformed copies of vertex arrays.
#include <cmath>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Gfx {

using Math::igMatrix44f;
using Math::igVec3f;

namespace {

constexpr unsigned short kMatrixAlignment = 16;

// The inverse of `m`, transposed, into `out`; false (out untouched) when m is
// singular.
bool inverseTransposeOf(const igMatrix44f& m, igMatrix44f& out) {
  igMatrix44f inverse;
  if (igMatrix44f::invert(inverse, m) != 0) return false;
  igMatrix44f::transpose(out, inverse);
  return true;
}

// v scaled to unit length; v itself when it is too short to normalise.
igVec3f unitLength(const igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 1e-20f)) return v;
  return igVec3f(v.x / length, v.y / length, v.z / length);
}

}  // namespace

// The caller keeps `matrices` alive while they are set; each new set gets a
// new sequence number, so skinned geometry recomputes once per set.
void igVisualContext::setBlendMatrices(int count, const Math::igMatrix44f* matrices) {
  _blendMatricesCount = count;
  _blendMatrices = const_cast<Math::igMatrix44f*>(matrices);
  ++_blendIndex;
  // The inverse-transpose array only grows. When the larger one cannot be
  // had, the old one stays and computeInverseTransposes fills what fits.
  if (count > 0 && _inverseTransposeCount < static_cast<uint32_t>(count)) {
    Core::igMemoryPool* pool = getDriverDataMemoryPool();
    auto* grown = static_cast<igMatrix44f*>(
        Core::igMallocAlignedFromPool(static_cast<unsigned int>(count) * sizeof(igMatrix44f), kMatrixAlignment, pool));
    if (grown) {
      for (int i = 0; i < count; ++i) grown[i] = Math::kIGIdentityMatrix;
      Core::igFree(_inverseTranspose);
      _inverseTranspose = grown;
      _inverseTransposeCount = static_cast<uint32_t>(count);
    }
  }
}

int igVisualContext::getBlendMatricesCount() { return _blendMatricesCount; }

void igVisualContext::computeInverseTransposes() {
  const auto* matrices = static_cast<const igMatrix44f*>(_blendMatrices);
  if (!matrices || !_inverseTranspose || _blendMatricesCount <= 0) return;
  const uint32_t count = static_cast<uint32_t>(_blendMatricesCount) < _inverseTransposeCount
                             ? static_cast<uint32_t>(_blendMatricesCount)
                             : _inverseTransposeCount;
  for (uint32_t i = 0; i < count; ++i) {
    igMatrix44f inverse;
    if (igMatrix44f::invert(inverse, matrices[i]) != 0) continue;
    // Normals are directions: no translation.
    inverse(3, 0) = inverse(3, 1) = inverse(3, 2) = 0.0f;
    igMatrix44f::transpose(_inverseTranspose[i], inverse);
  }
}

igVertexArray* igVisualContext::copyVertexArray(igVertexArray* source) {
  if (!source || !source->isOfType(igVertexArray1_1::getClassMeta())) return nullptr;
  auto* from = static_cast<igVertexArray1_1*>(source);
  const igVertexFormat sourceFormat = from->_vertexFormat;
  const unsigned int count = from->_numVerts;

  Core::igMemoryPool* pool = getVertexMemoryPool();
  auto* copy =
      static_cast<igVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta(), pool));
  if (!copy) return nullptr;
  copy->setMemPool(pool);
  igVertexFormat format = sourceFormat;
  format._value &= ~0xFF0u;
  if (copy->configureFormat(&format, count, from->_usageFlags) == 0) {
    copy->release();
    return nullptr;
  }

  const unsigned int sets = format.getTextureSetCount();
  for (unsigned int v = 0; v < count; ++v) {
    if (format.hasColors()) copy->setColor(v, from->getColor(v));
    for (unsigned int set = 0; set < sets; ++set) {
      Math::igVec2f coord;
      from->getTextureCoord(set, v, &coord);
      copy->setTextureCoord(set, v, coord);
    }
  }

  // Blend indices come from files unchecked: a weight whose index names no
  // current matrix is skipped, and so is one past the array's index slots.
  const auto* matrices = static_cast<const igMatrix44f*>(_blendMatrices);
  const int matrixCount = matrices ? _blendMatricesCount : 0;
  const unsigned int weights = sourceFormat.getWeightCount();
  const unsigned int indexSlots = from->_blendIndices ? sourceFormat.getIndexCount() : weights;
  auto influence = [&](unsigned int k, unsigned int v, float& weight, unsigned int& index) {
    weight = from->getBlendWeight(k, v);
    if (!(weight > 0.0f) || k >= indexSlots) return false;
    index = from->getBlendIndex(k, v) & 0xFFu;
    return static_cast<int>(index) < matrixCount;
  };
  // `q` moved by each weight's share of what its matrix of `set` does to it
  // (as a point, or as a direction).
  auto blend = [&](unsigned int v, const igVec3f& q, const igMatrix44f* set, bool point) {
    igVec3f deformed = q;
    for (unsigned int k = 0; set && k < weights; ++k) {
      float w;
      unsigned int i;
      if (!influence(k, v, w, i)) continue;
      igVec3f moved;
      if (point)
        igVec3f::transformPoint(moved, q, set[i]);
      else
        igVec3f::transformVector(moved, q, set[i]);
      deformed.x += w * (moved.x - q.x);
      deformed.y += w * (moved.y - q.y);
      deformed.z += w * (moved.z - q.z);
    }
    return deformed;
  };

  for (unsigned int v = 0; v < count; ++v) {
    igVec3f p;
    from->getPosition(v, &p);
    copy->setPosition(v, blend(v, p, matrices, true));
  }

  if (format.hasNormals()) {
    // The normal matrices live only for this copy.
    igMatrix44f* normalMatrices = nullptr;
    if (matrixCount > 0) {
      normalMatrices = static_cast<igMatrix44f*>(Core::igMallocAlignedFromPool(
          static_cast<unsigned int>(matrixCount) * sizeof(igMatrix44f), kMatrixAlignment, getTemporaryMemoryPool()));
      if (normalMatrices)
        for (int i = 0; i < matrixCount; ++i)
          if (!inverseTransposeOf(matrices[i], normalMatrices[i])) normalMatrices[i] = Math::kIGIdentityMatrix;
    }
    for (unsigned int v = 0; v < count; ++v) {
      igVec3f q;
      from->getNormal(v, &q);
      copy->setNormal(v, unitLength(blend(v, q, normalMatrices, false)));
    }
    Core::igFree(normalMatrices);
  }
  return copy;
}

}  // namespace Gap::Gfx
