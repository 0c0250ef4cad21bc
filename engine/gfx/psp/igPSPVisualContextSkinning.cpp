// Vertex blending on the processor: the bone-matrix set of the console
// context and the flush group that deforms arrays the GE cannot skin.
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igDataList.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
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

// The bytes of one vertex's data and how many vertices they hold.
struct SkinningSource {
  const uint8_t* bytes = nullptr;
  unsigned int stride = 0;
  unsigned int vertices = 0;
  // Bytes of one scalar.
  unsigned int scalar = 0;
};

SkinningSource skinningSourceOf(const igVertexData* data) {
  SkinningSource source;
  if (!data || !data->_data) return source;
  const int elementSize = data->_data->getElementSize();
  const int components = data->_data->getComponentCount();
  if (elementSize <= 0 || components <= 0 || data->_componentSize == 0) return source;
  source.bytes = static_cast<const uint8_t*>(data->_data->getData());
  source.scalar = static_cast<unsigned int>(elementSize / components);
  source.stride = static_cast<unsigned int>(elementSize) * data->_componentSize;
  source.vertices =
      static_cast<unsigned int>(data->_data->getCount()) * static_cast<unsigned int>(elementSize) / source.stride;
  return source;
}

// Float positions or normals, three to a vertex, packed: what the kernel reads.
bool isPackedFloatVectors(const SkinningSource& source) {
  return source.bytes && source.scalar == 4 && source.stride == sizeof(igVec3f);
}

// Weights and indices made safe for the kernel: a weight whose index names
// no current matrix becomes 0 with index 0. Null when memory runs out.
struct SkinningInfluences {
  float* weights = nullptr;
  uint8_t* indices = nullptr;
  bool dropped = false;

  SkinningInfluences(unsigned int count, unsigned int k, Core::igMemoryPool* pool) {
    weights = static_cast<float*>(Core::igMallocFromPool(count * k * sizeof(float), pool));
    indices = static_cast<uint8_t*>(Core::igMallocFromPool(count * k, pool));
  }
  ~SkinningInfluences() {
    Core::igFree(weights);
    Core::igFree(indices);
  }
  SkinningInfluences(const SkinningInfluences&) = delete;
  SkinningInfluences& operator=(const SkinningInfluences&) = delete;

  bool ready() const { return weights && indices; }
  void set(unsigned int at, float weight, unsigned int index, int matrices) {
    const bool valid = static_cast<int>(index) < matrices;
    weights[at] = valid ? weight : 0.0f;
    indices[at] = valid ? static_cast<uint8_t>(index) : 0;
    dropped = dropped || !valid;
  }
};

// Locks the stream's component (type set in `access`) where the skinned
// vertices go: its compiled buffer. False, nothing locked, when the lock
// hands out anything else (vertex data the stream still holds).
bool lockedInBuffer(igPSPVertexStream* stream, igVertexDataAccess& access, int component) {
  const int got = stream->lockComponent(access);
  if (got == 3 && access._data == stream->_vbuffer + stream->_offset[component] && access._stride == stream->_stride)
    return true;
  if (got) stream->unlockComponent(access);
  return false;
}

// Runs the blending kernel over positions and, when given, normals.
void blendVertices(const SkinningInfluences& influences, unsigned int count, unsigned int k,
                   const igMatrix44f* matrices, const igMatrix44f* normalMatrices, const igVec3f* positions,
                   void* positionOut, unsigned int positionStride, const igVec3f* normals, void* normalOut,
                   unsigned int normalStride) {
  // The one-matrix kernel ignores weights: a dropped weight needs the other.
  Math::igVectorBlendFunction kernel =
      k == 1 && !influences.dropped ? Math::igVectorBlendSingleKernel : Math::igVectorBlendKernel;
  if (!kernel) kernel = Math::igVectorBlending::blend;
  const int n = static_cast<int>(count);
  kernel(positions, n, influences.weights, influences.indices, static_cast<int>(k), matrices, positionOut,
         static_cast<int>(positionStride));
  if (normals)
    kernel(normals, n, influences.weights, influences.indices, static_cast<int>(k), normalMatrices, normalOut,
           static_cast<int>(normalStride));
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
  if (!_blendMatrices || _blendMatricesCount <= 0) return;
  const bool normals = getLightingState() || sourceNeedsNormals(_texCoordSource);
  if (_pVertexArray) {
    skinVertexArray(_pVertexArray, normals);
    return;
  }
  igVertexArray2* streamArray = _vertexArray2[0];
  igVertexStream* stream = streamArray ? streamArray->_vertexStream : nullptr;
  if (stream && stream->isOfType(igPSPVertexStream::getClassMeta()))
    skinVertexStream(static_cast<igPSPVertexStream*>(stream), normals);
}

const igMatrix44f* igPSPVisualContext::skinningNormalMatrices() {
  if (_inverseTransposeState && _inverseTranspose &&
      _inverseTransposeCount >= static_cast<uint32_t>(_blendMatricesCount)) {
    computeInverseTransposes();
    return _inverseTranspose;
  }
  return static_cast<const igMatrix44f*>(_blendMatrices);
}

void igPSPVisualContext::skinVertexArray(igPSPVertexArray1_1* array, bool normalsNeeded) {
  // Only arrays with separate blend weights are the processor's to skin.
  if (!array->_blendWeights || !array->_vbuffer || array->_numVerts == 0) return;
  if (array->_blendIndex == _blendIndex) return;
  const bool normals = normalsNeeded && array->_vertexFormat.hasNormals();
  const igVec3f* sourcePositions =
      undeformedSource(array, igVertexArray1_1::kPositionEntry, igVertexComponentAccess::kPosition);
  const igVec3f* sourceNormals =
      normals ? undeformedSource(array, igVertexArray1_1::kNormalEntry, igVertexComponentAccess::kNormal) : nullptr;
  if (!sourcePositions || (normals && !sourceNormals)) return;

  // The kernel trusts its indices; those from files are not checked. A
  // weight whose index names no current matrix is dropped, and so is one
  // past the array's index slots. Without index data weight w goes to
  // matrix w, as the array's accessors answer.
  const unsigned int count = array->_numVerts;
  const unsigned int k = array->_vertexFormat.getWeightCount();
  const unsigned int slots = array->_blendIndices ? array->_vertexFormat.getIndexCount() : 0;
  SkinningInfluences influences(count, k, getTemporaryMemoryPool());
  if (!influences.ready()) return;
  for (unsigned int v = 0; v < count; ++v)
    for (unsigned int w = 0; w < k; ++w) {
      const unsigned int index = !array->_blendIndices ? w : w < slots ? array->_blendIndices[v * slots + w] : 0xFFFFu;
      influences.set(v * k + w, array->_blendWeights[v * k + w], index, _blendMatricesCount);
    }

  igVertexComponentAccess positions;
  positions._componentType = igVertexComponentAccess::kPosition;
  array->lockComponent(&positions, 0);
  igVertexComponentAccess normalAccess;
  normalAccess._componentType = igVertexComponentAccess::kNormal;
  if (sourceNormals) array->lockComponent(&normalAccess, 0);
  blendVertices(influences, count, k, static_cast<const igMatrix44f*>(_blendMatrices),
                sourceNormals ? skinningNormalMatrices() : nullptr, sourcePositions, positions._data, positions._stride,
                sourceNormals, normalAccess._data, normalAccess._stride);
  if (sourceNormals) array->unlockComponent(&normalAccess, 0);
  array->unlockComponent(&positions, 0);
  array->_blendIndex = _blendIndex;
}

void igPSPVisualContext::skinVertexStream(igPSPVertexStream* stream, bool normalsNeeded) {
  if (!stream->_isConfigured || !stream->_softwareSkinning || !stream->_vbuffer) return;
  if (stream->_blendIndex == _blendIndex) return;
  igVertexDataList* list = stream->_vertexDataList;
  const SkinningSource weights =
      skinningSourceOf(igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_WEIGHT, 0));
  const SkinningSource indices =
      skinningSourceOf(igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_INDEX, 0));
  // Float weights, or bytes with 255 a full weight; one byte an index.
  if (!weights.bytes || !indices.bytes || indices.scalar != 1 || (weights.scalar != 4 && weights.scalar != 1)) return;
  const SkinningSource sourcePositions = skinningSourceOf(igVertexArray2::findVertexDataInList(
      list, IG_VERTEX_COMPONENT_POSITION, igPSPVertexStream::kUndeformedComponent));
  const igGEComponentSizes ge = getComponentSizes(stream->_type);
  if (!isPackedFloatVectors(sourcePositions) || ge.size[kGEPosition] != 4) return;
  SkinningSource sourceNormals;
  if (normalsNeeded && ge.size[kGENormal] == 4)
    sourceNormals = skinningSourceOf(igVertexArray2::findVertexDataInList(list, IG_VERTEX_COMPONENT_NORMAL,
                                                                          igPSPVertexStream::kUndeformedComponent));
  const bool normals = isPackedFloatVectors(sourceNormals);

  unsigned int count =
      stream->_vertexCount < sourcePositions.vertices ? stream->_vertexCount : sourcePositions.vertices;
  if (normals && sourceNormals.vertices < count) count = sourceNormals.vertices;
  if (count == 0) return;
  // Weights per vertex: one an index byte. Data a vertex lacks weighs 0.
  const unsigned int k = indices.stride;
  const unsigned int weightsHeld = weights.stride / weights.scalar;
  SkinningInfluences influences(count, k, getTemporaryMemoryPool());
  if (!influences.ready()) return;
  for (unsigned int v = 0; v < count; ++v)
    for (unsigned int w = 0; w < k; ++w) {
      float weight = 0.0f;
      if (v < weights.vertices && w < weightsHeld) {
        const uint8_t* at = weights.bytes + v * weights.stride + w * weights.scalar;
        if (weights.scalar == 4)
          std::memcpy(&weight, at, 4);
        else
          weight = *at / 255.0f;
      }
      const unsigned int index = v < indices.vertices ? indices.bytes[v * indices.stride + w] : 0xFFFFu;
      influences.set(v * k + w, weight, index, _blendMatricesCount);
    }

  // Through the stream's locks: they wait until the GE has finished the
  // last draw of the buffer, and the unlocks write the cache back.
  igVertexDataAccess positions;
  positions._componentType = IG_VERTEX_COMPONENT_POSITION;
  if (!lockedInBuffer(stream, positions, kGEPosition)) return;
  igVertexDataAccess normalAccess;
  normalAccess._componentType = IG_VERTEX_COMPONENT_NORMAL;
  const bool normalsLocked = normals && lockedInBuffer(stream, normalAccess, kGENormal);
  blendVertices(influences, count, k, static_cast<const igMatrix44f*>(_blendMatrices),
                normalsLocked ? skinningNormalMatrices() : nullptr,
                reinterpret_cast<const igVec3f*>(sourcePositions.bytes), positions._data, positions._stride,
                normalsLocked ? reinterpret_cast<const igVec3f*>(sourceNormals.bytes) : nullptr, normalAccess._data,
                normalAccess._stride);
  if (normalsLocked) stream->unlockComponent(normalAccess);
  stream->unlockComponent(positions);
  stream->_blendIndex = _blendIndex;
}

}  // namespace Gap::Gfx
