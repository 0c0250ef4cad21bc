// Copying vertices between arrays and rebuilding an array in a new layout.
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexArray.h"

namespace Gap::Gfx {

using namespace Core;

// Copies one vertex through the per-component getters and setters, not as a block of memory,
// because the two arrays may lay out their vertices differently. The selection alone decides what
// is touched, so both arrays must have each component it names; reformat ensures this by passing
// the intersection of the two formats. Components outside the selection keep what the destination
// already held.
void igVertexArray1_1::copyVertexComponents(igVertexArray1_1* destination, unsigned int destinationVertex,
                                            igVertexArray1_1* source, unsigned int sourceVertex,
                                            const igVertexFormat& selection) {
  const unsigned int dv = destinationVertex;
  const unsigned int sv = sourceVertex;
  Math::igVec3f vector;
  if (selection.hasPositions()) {
    source->getPosition(sv, &vector);
    destination->setPosition(dv, vector);
  }
  if (selection.hasNormals()) {
    source->getNormal(sv, &vector);
    destination->setNormal(dv, vector);
  }
  if (selection.hasColors()) destination->setColor(dv, source->getColor(sv));
  // The last weight is recomputed so that the copied weights sum to 1.
  if (const unsigned int weights = selection.getWeightCount()) {
    float sum = 0.0f;
    // Stops one short of the selected count, so with a single weight nothing is read and the
    // weight written below is 1.
    for (unsigned int w = 0; w + 1 < weights; ++w) {
      const float weight = source->getBlendWeight(w, sv);
      destination->setBlendWeight(w, dv, weight);
      sum += weight;
    }
    // Folds dropped influences into the last kept one: source weights 0.5, 0.3, 0.2 with two
    // selected give 0.5 and 0.5. When the earlier weights already exceed 1, the remainder would be
    // negative and is stored as 0.
    const float last = 1.0f - sum;
    destination->setBlendWeight(weights - 1, dv, last < 0.0f ? 0.0f : last);
  }
  for (unsigned int k = 0; k < selection.getIndexCount(); ++k)
    destination->setBlendIndex(k, dv, static_cast<unsigned char>(source->getBlendIndex(k, sv) & 0xFF));
  Math::igVec2f pair;
  for (unsigned int set = 0; set < selection.getTextureSetCount(); ++set) {
    source->getTextureCoord(set, sv, &pair);
    destination->setTextureCoord(set, dv, pair);
  }
  if (selection.getSpriteMode() == 1) {
    destination->setPointSpriteSize(dv, source->getPointSpriteSize(sv));
  } else if (selection.getSpriteMode() == 2) {
    source->getPointSpriteSize2(sv, &pair);
    destination->setPointSpriteSize2(dv, pair);
  }
  if (selection.hasBinormals()) {
    source->getBinormal(sv, &vector);
    destination->setBinormal(dv, vector);
  }
  if (selection.hasTangents()) {
    source->getTangent(sv, &vector);
    destination->setTangent(dv, vector);
  }
}

// Builds the new layout in a temporary array, copies the shared components across, then takes over
// the temporary's storage, so this object keeps its identity. Returns the positive byte result of
// configureFormat, or 0 on failure; both failure exits come before anything here is changed.
int igVertexArray1_1::reformat(const igVertexFormat* format, unsigned int count, unsigned int usage) {
  igSmartPointer<igVertexArray1_1> rebuilt;
  rebuilt.adopt(igVertexArray1_1::instantiateFromPool(getMemoryPool()));
  if (!rebuilt) return 0;
  rebuilt->setMemPool(_memPool);
  // The skinning stamp survives the rebuild.
  rebuilt->_blendIndex = _blendIndex;
  const int bytes = rebuilt->configureFormat(format, count, usage);
  // A layout that could not be built leaves this array as it is.
  if (bytes <= 0) return 0;

  const igVertexFormat selection = intersectFormats(*format, _vertexFormat);
  // Shrinking from 100 vertices to 60 copies 60; growing from 60 to 100 also copies 60, and this
  // loop writes nothing to the other 40.
  const unsigned int kept = count < _numVerts ? count : _numVerts;
  for (unsigned int i = 0; i < kept; ++i) copyVertexComponents(rebuilt, i, this, i, selection);
  rebuilt->normalizeBlendWeights();

  igMetaObject* componentForm = igVertexArray1_1::getClassMeta();
  rebuilt->userSetWriteProxy(componentForm);
  userSetWriteProxy(componentForm);
  // The old storage may go only now, since the copy loop read from it.
  freeComponentArrays();
  igFree(_vdata);

  _numVerts = rebuilt->_numVerts;
  _vdata = rebuilt->_vdata;
  _blendWeights = rebuilt->_blendWeights;
  _blendIndices = rebuilt->_blendIndices;
  _blendIndex = rebuilt->_blendIndex;
  _vertexFormat = rebuilt->_vertexFormat;
  // The pool moves with its count.
  igObject::releaseIfSet(_memPool);
  _memPool = rebuilt->_memPool;
  // The arrays now belong to this object. The temporary is released on return, so it must not
  // still refer to them or to the pool.
  rebuilt->_numVerts = 0;
  rebuilt->_vdata = nullptr;
  rebuilt->_blendWeights = nullptr;
  rebuilt->_blendIndices = nullptr;
  rebuilt->_blendIndex = 0;
  rebuilt->_vertexFormat = igVertexFormat{};
  rebuilt->_memPool = nullptr;

  userReadMemory(componentForm);
  onReformat();
  return bytes;
}

}  // namespace Gap::Gfx
