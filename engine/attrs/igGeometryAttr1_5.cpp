/*
 * Draws, measures, transforms and ray-tests geometry held in a component vertex array, with
 * optional indices and strip lengths. Apart from the bind in `apply`, the vertex array is reached
 * through vertices(), which turns any other kind of array into null. Reads of positions go through
 * a locked run whose count is clamped to the vertices present, and drawnVertex15 adds the index
 * lookup. After a file read, userResolve must run before the geometry is used, since it moves the
 * older layout's lists into the strip-length and vertex arrays that the other methods read.
 */
#include "engine/attrs/igGeometryAttr1_5.h"

#include <algorithm>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igGeometryDraw.h"
#include "engine/attrs/igGeometryTransform.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igRay.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;
using Math::igMatrix44f;
using Math::igVec3f;

namespace {

// Bounds start inverted, minimum at +1e20 and maximum at -1e20, so the first point folded in
// replaces both.
constexpr float kNoBound = 1e20f;

// The positions of a vertex array from a first vertex to its end, locked
// for the life of the run.
class igPositionRun15 {
 public:
  // A null array or a first vertex past the end takes no lock and leaves the count at 0, so
  // callers can loop on count() without testing anything else.
  igPositionRun15(igVertexArray1_1* vertices, unsigned int first) : _vertices(vertices) {
    if (!vertices || first >= vertices->_numVerts) return;
    _access._componentType = igVertexComponentAccess::kPosition;
    _access._firstVertex = first;
    vertices->lockComponent(&_access, 0);
    _locked = true;
    // The subtraction cannot wrap, because first < _numVerts was checked above. With 10 vertices
    // and first = 4 the run holds at most 6.
    if (_access._data) _count = std::min(_access._vertexCount, vertices->_numVerts - first);
  }
  // Unlocks whenever the lock call was made, even if it gave no data.
  ~igPositionRun15() {
    if (_locked) _vertices->unlockComponent(&_access, 0);
  }
  // A copy would unlock the same component a second time when destroyed.
  igPositionRun15(const igPositionRun15&) = delete;
  igPositionRun15& operator=(const igPositionRun15&) = delete;

  unsigned int count() const { return _count; }
  // `v` counts from the run's first vertex, not from the start of the array, and must be below
  // count().
  const igVec3f& at(unsigned int v) const { return *static_cast<const igVec3f*>(_access.getElement(v)); }

 private:
  igVertexArray1_1* _vertices;
  igVertexComponentAccess _access;
  bool _locked = false;
  unsigned int _count = 0;
};

void foldBound(igVec3f& min, igVec3f& max, const igVec3f& p) {
  min.set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
  max.set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

// Vertex `position` of the draw order (through the index array when there
// is one): false when it lies past the indices or the vertices present.
bool drawnVertex15(const igPositionRun15& run, igIndexArray* indices, unsigned long long position, igVec3f& out) {
  // Positions are 64-bit so that sums of strip lengths and products such as 3 * t cannot wrap back
  // into the valid range.
  unsigned long long vertex = position;
  if (indices) {
    if (position >= indices->_numIndices) return false;
    vertex = indices->getIndex(static_cast<unsigned int>(position));
  }
  // An index read from the array is checked here as well, since being inside the index array says
  // nothing about the vertex it names. It is compared with the run's count and so is taken
  // relative to the run's first vertex.
  if (vertex >= run.count()) return false;
  out = run.at(static_cast<unsigned int>(vertex));
  return true;
}

}  // namespace

IG_FIELDS(igGeometryAttr1_5) = {
    IG_FIELD(igObjectRefMetaField, _stripLengths),
};
IG_DEFINE_META(igGeometryAttr1_5, igGeometryAttr, .fields = &igGeometryAttr1_5::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

igVertexArray1_1* igGeometryAttr1_5::vertices() {
  // isOfType guards the static_cast: `_vertexArray` may be set to an array of another kind, which
  // callers then treat like no array.
  if (!_vertexArray || !_vertexArray->isOfType(igVertexArray1_1::getClassMeta())) return nullptr;
  return static_cast<igVertexArray1_1*>(_vertexArray);
}

void igGeometryAttr1_5::apply(igVisualContext* context) {
  // The vertex array is bound first because the draw call below is not given it.
  context->setVertexArray(_vertexArray);
  igCountGeometryDraw();
  igDrawGeometry(context, _primType, _numPrims, _offset, _indexArray, _stripLengths);
  igCountBlendedGeometryDraw(context);
}

// An existing array is reconfigured, not replaced. The last parameter is unused, and the answer is
// 0 when the array present is not of the component kind.
int igGeometryAttr1_5::configureVertexArray(unsigned int mask, unsigned int count, unsigned int usage, unsigned int) {
  if (!_vertexArray) _vertexArray = igVertexArray1_1::instantiateFromPool(getMemoryPool());
  igVertexArray1_1* array = vertices();
  return array ? array->configure(mask, count, usage) : 0;
}

void igGeometryAttr1_5::applyTransform(const igMatrix44f& matrix) {
  igVertexArray1_1* array = vertices();
  // Rejecting an offset at or past the end also keeps `_numVerts - _offset` below from wrapping.
  if (!array || _offset >= array->_numVerts) return;
  const igVertexFormat format = *array->getVertexFormat();
  igMatrix44f normal;
  // Directions need their own matrix: under a non-uniform scale, normals put through the point
  // matrix would no longer stand at right angles to the surface.
  igNormalMatrix(normal, matrix);
  const struct {
    bool present;
    uint32_t type;
    bool point;
  } components[] = {
      {format.hasPositions(), igVertexComponentAccess::kPosition, true},
      {format.hasNormals(), igVertexComponentAccess::kNormal, false},
      {format.hasBinormals(), igVertexComponentAccess::kBinormal, false},
      {format.hasTangents(), igVertexComponentAccess::kTangent, false},
  };
  // Each component is locked, transformed and unlocked before the next, and one the format lacks
  // is never locked.
  for (const auto& component : components) {
    if (!component.present) continue;
    igVertexComponentAccess access;
    access._componentType = component.type;
    access._firstVertex = _offset;
    array->lockComponent(&access, 0);
    const unsigned int count = std::min(access._vertexCount, array->_numVerts - _offset);
    if (access._data) {
      if (component.point)
        igTransformPoints(matrix, access._data, access._stride, count);
      else
        igTransformDirections(normal, access._data, access._stride, count);
    }
    // Outside the data test, so the lock is paired with an unlock even when it gave no data.
    array->unlockComponent(&access, 0);
  }
}

void igGeometryAttr1_5::getBound(igVec3f& min, igVec3f& max) {
  min.set(kNoBound, kNoBound, kNoBound);
  max.set(-kNoBound, -kNoBound, -kNoBound);
  // The run starts at vertex 0, not `_offset`, because in the indexed branch `_offset` counts
  // indices and the indices name vertices from the start of the array.
  const igPositionRun15 run(vertices(), 0);
  if (_indexArray && _offset != 0) {
    igVec3f p;
    for (unsigned long long i = _offset; i < _indexArray->_numIndices; ++i)
      if (drawnVertex15(run, _indexArray, i, p)) foldBound(min, max, p);
    return;
  }
  // Also taken with an index array and a zero offset; the box then covers all vertices, including
  // any that no index names.
  for (unsigned long long v = _offset; v < run.count(); ++v) foldBound(min, max, run.at(static_cast<unsigned int>(v)));
}

int igGeometryAttr1_5::findIntersection(Math::igRay* ray, igVec3f& hit, igVec3f& normal, int& primIndex,
                                        int& vertexIndex, int facing, bool resume) {
  const bool list = _primType == IG_GFX_DRAW_TRIANGLES;
  if (!list && _primType != IG_GFX_DRAW_TRIANGLE_STRIP) return 0;
  // Resuming needs both indices; if either is -1 the search restarts, and with both at -1 the skip
  // tests below pass over nothing.
  if (!resume || primIndex == -1 || vertexIndex == -1) primIndex = vertexIndex = -1;
  const igPositionRun15 run(vertices(), _offset);
  // The draw order ends with the indices, or else the vertices, present.
  const unsigned long long available = _indexArray ? _indexArray->_numIndices : run.count();
  igVec3f v[3];
  // Fetches the corners in order and stops at the first one missing, so the ray test only sees
  // complete triangles. An answer of 0 or more from it counts as a hit.
  auto meets = [&](unsigned long long a, unsigned long long b, unsigned long long c) {
    return drawnVertex15(run, _indexArray, a, v[0]) && drawnVertex15(run, _indexArray, b, v[1]) &&
           drawnVertex15(run, _indexArray, c, v[2]) &&
           Math::igRay::intersectTriangle(ray, v[0], v[1], v[2], hit, normal, facing) >= 0;
  };
  if (list) {
    long long t = 0;
    // Stops at the declared count or at the last whole triangle present, whichever comes first.
    // With `_numPrims` 4 and 10 vertices, triangles 0 to 2 are tried (the last uses 6, 7 and 8);
    // triangle 3 would need vertex 11, so a miss ends with indices 3 and 9.
    for (; t < _numPrims && 3 * t + 2 < static_cast<long long>(available); ++t) {
      if (t <= primIndex) continue;
      if (meets(3 * t, 3 * t + 1, 3 * t + 2)) {
        primIndex = static_cast<int>(t);
        vertexIndex = static_cast<int>(3 * t);
        return 1;
      }
    }
    primIndex = static_cast<int>(t);
    vertexIndex = static_cast<int>(3 * t);
    return 0;
  }
  // `_numPrims` counts strips here, and the clamp keeps getLength within the strips held.
  const unsigned int strips = _stripLengths ? std::min(_numPrims, _stripLengths->_numStrips) : 0;
  unsigned long long start = 0;
  unsigned int s = 0;
  for (; s < strips && start < available; ++s) {
    const unsigned long long length = _stripLengths->getLength(s);
    // `u` is the place of a triangle's last corner within its strip, so strips shorter than 3 give
    // no triangle. With lengths 5 and 4, the second strip starts at 5 and its first triangle is 5,
    // 6, 7.
    for (unsigned long long u = 2; u < length && start + u < available; ++u) {
      // For a strip, vertexIndex holds the `u` of the last hit. Resuming skips earlier strips
      // whole and, within that strip, everything up to and including that triangle.
      if (static_cast<long long>(s) < primIndex ||
          (static_cast<long long>(s) == primIndex && static_cast<long long>(u) <= vertexIndex))
        continue;
      const unsigned long long at = start + u;
      const bool even = (u & 1) == 0;
      // Every second triangle of a strip has the opposite winding, so its last two corners are
      // swapped to keep `facing` consistent: u = 2 tests 0, 1, 2 and u = 3 tests 1, 3, 2.
      if (meets(at - 2, even ? at - 1 : at, even ? at : at - 1)) {
        primIndex = static_cast<int>(s);
        vertexIndex = static_cast<int>(u);
        return 1;
      }
    }
    start += length;
  }
  primIndex = static_cast<int>(s);
  vertexIndex = 0;
  return 0;
}

// Shared by both setters; `formatBit` picks the component. A list shorter than the vertex count is
// accepted and sets just the leading vertices. A missing array or list answers 1, like a list that
// is too long.
int igGeometryAttr1_5::storeVectors(Math::igVec3fList* vectors, unsigned int formatBit) {
  igVertexArray1_1* array = vertices();
  if (!array || !vectors || static_cast<unsigned int>(vectors->getCount()) > array->_numVerts) return 1;
  igVertexFormat format = *array->getVertexFormat();
  // The component has to exist in the format before the setters write to it. Vertex count and
  // usage are passed on as they were.
  if ((format._value & formatBit) == 0) {
    format._value |= formatBit;
    array->reformat(&format, array->_numVerts, array->_usageFlags);
  }
  const auto* values = static_cast<const igVec3f*>(vectors->getData());
  for (int i = 0; i < vectors->getCount(); ++i) {
    if (formatBit == igVertexFormat::kTangents)
      array->setTangent(static_cast<unsigned int>(i), values[i]);
    else
      array->setBinormal(static_cast<unsigned int>(i), values[i]);
  }
  return 0;
}

int igGeometryAttr1_5::setDPdsList(Math::igVec3fList* tangents) {
  return storeVectors(tangents, igVertexFormat::kTangents);
}

int igGeometryAttr1_5::setDPdtList(Math::igVec3fList* binormals) {
  return storeVectors(binormals, igVertexFormat::kBinormals);
}

int igGeometryAttr1_5::setPrimitives(IG_GFX_DRAW type, unsigned int count, unsigned int offset) {
  _primType = type;
  _numPrims = count;
  _offset = offset;
  igFitStripLengths(_stripLengths, type, count, getMemoryPool());
  return 1;
}

// An index past the strips held is ignored; the array does not grow here, so setPrimitives has to
// come first.
void igGeometryAttr1_5::setStripLength(unsigned int index, unsigned int length) {
  if (_stripLengths && index < _stripLengths->_numStrips) _stripLengths->setLength(index, length);
}

unsigned int igGeometryAttr1_5::getStripLength(unsigned int index) {
  if (!_stripLengths || index >= _stripLengths->_numStrips) return 0;
  return _stripLengths->getLength(index);
}

// The caller owns the added reference and must release it.
igPrimLengthArray* igGeometryAttr1_5::getStripLengths() {
  igObject::addRefIfSet(_stripLengths);
  return _stripLengths;
}

unsigned int igGeometryAttr1_5::getVertexCount() {
  if (_indexArray) {
    igVertexArray1_1* array = vertices();
    const unsigned int vertexCount = array ? array->_numVerts : 0;
    // Guards the unsigned subtraction: 100 vertices with an offset of 120 give 0, not a huge
    // count.
    return vertexCount > _offset ? vertexCount - _offset : 0;
  }
  return igPrimitiveVertexCount(_primType, _numPrims, _stripLengths);
}

void igGeometryAttr1_5::userResolve() {
  igGeometryAttr::userResolve();
  if (_primLengths) {
    // The older layout kept the lengths in a plain list.
    igPrimLengthArray* lengths = igPrimLengthArray::instantiateFromPool(getMemoryPool());
    const auto count = static_cast<unsigned int>(_primLengths->getCount());
    lengths->configure(count, 32);
    const auto* values = static_cast<const unsigned int*>(_primLengths->getData());
    for (unsigned int i = 0; i < lengths->_numStrips; ++i) lengths->setLength(i, values[i]);
    // The new array's creation reference passes to `_stripLengths`, so only the old array is
    // released. `_primLengths` itself is kept until releaseResources.
    igObject::releaseIfSet(_stripLengths);
    _stripLengths = lengths;
  }
  if (!_dPds && !_dPdt) return;
  if (igVertexArray1_1* array = vertices()) {
    igVertexFormat format = *array->getVertexFormat();
    // Both bits are cleared first, so afterwards the format has exactly the components that came
    // with a list; one without a list is dropped.
    format._value &= ~(igVertexFormat::kBinormals | igVertexFormat::kTangents);
    if (_dPdt) format._value |= igVertexFormat::kBinormals;
    if (_dPds) format._value |= igVertexFormat::kTangents;
    array->reformat(&format, array->_numVerts, array->_usageFlags);
    // The lists come from the file: vectors past the vertices are left out.
    for (Math::igVec3fList* list : {_dPdt, _dPds}) {
      if (!list) continue;
      const auto* values = static_cast<const igVec3f*>(list->getData());
      const unsigned int count = std::min(static_cast<unsigned int>(list->getCount()), array->_numVerts);
      for (unsigned int i = 0; i < count; ++i) {
        if (list == _dPds)
          array->setTangent(i, values[i]);
        else
          array->setBinormal(i, values[i]);
      }
    }
  }
  // Released even when no component array was there to take the vectors. Clearing the pointers
  // makes a later call return early instead of reading freed lists.
  igObject::releaseIfSet(_dPds);
  igObject::releaseIfSet(_dPdt);
  _dPds = _dPdt = nullptr;
}

}  // namespace Gap::Attrs
