// Vertex blending on the processor: the bone-matrix set of the console
// context and the flush group that deforms arrays the GE cannot skin.
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVectorBlending.h"

namespace Gap::Gfx {

using Math::igMatrix44f;
using Math::igVec3f;

namespace {

// GE command of the bone-matrix upload index.
constexpr unsigned kBoneMatrixSelect = 0x2A;
constexpr uint32_t kBoneMatrixIndexMask = 0x7F;

bool sourceNeedsNormals(int source) {
  return source == IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC;
}

// The undeformed copy of a GE component the processor skins from: the
// component-table entry, made from the GE vertices as they stand when the
// array has none yet (an array configured rather than read). Null when it
// cannot be allocated.
igVec3f* undeformedSource(igPSPVertexArray1_1* array, unsigned int entry, uint32_t componentType) {
  if (!array->_vdata) return nullptr;
  if (array->_vdata[entry]) return static_cast<igVec3f*>(array->_vdata[entry]);
  const unsigned int count = array->_numVerts;
  auto* copy = static_cast<igVec3f*>(Core::igMallocFromPool(count * sizeof(igVec3f), array->getStoragePool()));
  if (!copy) return nullptr;
  igVertexComponentAccess access;
  access._componentType = componentType;
  array->lockComponent(&access, 0);
  for (unsigned int v = 0; v < count; ++v) std::memcpy(&copy[v], access.getElement(v), sizeof(igVec3f));
  array->unlockComponent(&access, 0);
  array->_vdata[entry] = copy;
  return copy;
}

}  // namespace

void igPSPVisualContext::setBlendMatrices(int count, const igMatrix44f* matrices) {
  igVisualContext::setBlendMatrices(count, matrices);
  _dirtyState |= kDirtyVertexBlend;
  const unsigned char* disabled = igPSPDisableFlag(kDisableVertexBlending);
  if (!(disabled && *disabled)) setCommandBits(kBoneMatrixSelect, kBoneMatrixIndexMask, 0);
}

void igPSPVisualContext::buildVertexBlend() {
  if (!getVertexBlendState()) return;
  igPSPVertexArray1_1* array = _pVertexArray;
  // Only arrays with separate blend weights are the processor's to skin.
  if (!array || !array->_blendWeights || !array->_vbuffer || array->_numVerts == 0) return;
  if (array->_blendIndex == _blendIndex) return;
  const auto* matrices = static_cast<const igMatrix44f*>(_blendMatrices);
  if (!matrices || _blendMatricesCount <= 0) return;

  const bool normals = array->_vertexFormat.hasNormals() && (getLightingState() || sourceNeedsNormals(_texCoordSource));
  const igMatrix44f* normalMatrices = matrices;
  if (normals && _inverseTransposeState && _inverseTranspose &&
      _inverseTransposeCount >= static_cast<uint32_t>(_blendMatricesCount)) {
    computeInverseTransposes();
    normalMatrices = _inverseTranspose;
  }

  const igVec3f* sourcePositions =
      undeformedSource(array, igVertexArray1_1::kPositionEntry, igVertexComponentAccess::kPosition);
  const igVec3f* sourceNormals =
      normals ? undeformedSource(array, igVertexArray1_1::kNormalEntry, igVertexComponentAccess::kNormal) : nullptr;
  if (!sourcePositions || (normals && !sourceNormals)) return;

  // The kernel trusts its indices; those from files are not checked. A
  // weight whose index names no current matrix is dropped (weight 0, index 0),
  // and so is one past the array's index slots. Without index data weight w
  // goes to matrix w, as the array's accessors answer.
  const unsigned int count = array->_numVerts;
  const unsigned int k = array->_vertexFormat.getWeightCount();
  const unsigned int slots = array->_blendIndices ? array->_vertexFormat.getIndexCount() : 0;
  Core::igMemoryPool* temporary = getTemporaryMemoryPool();
  auto* weights = static_cast<float*>(Core::igMallocFromPool(count * k * sizeof(float), temporary));
  auto* indices = static_cast<uint8_t*>(Core::igMallocFromPool(count * k, temporary));
  if (!weights || !indices) {
    Core::igFree(weights);
    Core::igFree(indices);
    return;
  }
  bool dropped = false;
  for (unsigned int v = 0; v < count; ++v)
    for (unsigned int w = 0; w < k; ++w) {
      const unsigned int index = !array->_blendIndices ? w : w < slots ? array->_blendIndices[v * slots + w] : 0xFFFFu;
      const bool valid = static_cast<int>(index) < _blendMatricesCount;
      weights[v * k + w] = valid ? array->_blendWeights[v * k + w] : 0.0f;
      indices[v * k + w] = valid ? static_cast<uint8_t>(index) : 0;
      dropped = dropped || !valid;
    }

  igVertexComponentAccess positions;
  positions._componentType = igVertexComponentAccess::kPosition;
  array->lockComponent(&positions, 0);
  igVertexComponentAccess normalAccess;
  normalAccess._componentType = igVertexComponentAccess::kNormal;
  if (sourceNormals) array->lockComponent(&normalAccess, 0);

  // The one-matrix kernel ignores weights: a dropped weight needs the other.
  Math::igVectorBlendFunction kernel = k == 1 && !dropped ? Math::igVectorBlendSingleKernel : Math::igVectorBlendKernel;
  if (!kernel) kernel = Math::igVectorBlending::blend;
  const int n = static_cast<int>(count);
  const int stride = static_cast<int>(positions._stride);
  kernel(sourcePositions, n, weights, indices, static_cast<int>(k), matrices, positions._data, stride);
  if (sourceNormals)
    kernel(sourceNormals, n, weights, indices, static_cast<int>(k), normalMatrices, normalAccess._data,
           static_cast<int>(normalAccess._stride));

  if (sourceNormals) array->unlockComponent(&normalAccess, 0);
  array->unlockComponent(&positions, 0);
  Core::igFree(weights);
  Core::igFree(indices);
  array->_blendIndex = _blendIndex;
}

}  // namespace Gap::Gfx
