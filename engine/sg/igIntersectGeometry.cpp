// The intersection pass's reads of geometry attributes: the triangle search
// and the bound computed for geometry without one. Counts, indices, lengths
// and offsets come from files: every read is checked against the vertices
// and indices present.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igRay.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIntersectTraversal.h"

namespace Gap::Sg {

using Math::igVec3f;

Math::igVec3f igIntersectTraversal::_vertexPositionScale(1.0f, 1.0f, 1.0f);

// Named inside the anonymous namespace: the library builds as unity files.
namespace {
namespace intersect_reads {

// Float positions of one attribute, `count` of them `stride` bytes apart;
// an old vertex array stays locked for the life of the object.
class PositionRun {
 public:
  // An attribute of neither class leaves the count at 0, so get refuses each vertex and callers
  // need no type check of their own.
  explicit PositionRun(Attrs::igAttr* attribute) {
    if (attribute->isOfType(Attrs::igGeometryAttr::getClassMeta()))
      readOld(static_cast<Attrs::igGeometryAttr*>(attribute)->_vertexArray);
    else if (attribute->isOfType(Attrs::igGeometryAttr2::getClassMeta()))
      readStreams(static_cast<Attrs::igGeometryAttr2*>(attribute)->_vertexArray);
  }
  // Undoes exactly the lock readOld took, with the same access record. Copying is deleted because
  // a copy would unlock the array a second time.
  ~PositionRun() {
    if (_locked) _locked->unlockComponent(&_access, 0);
  }
  PositionRun(const PositionRun&) = delete;
  PositionRun& operator=(const PositionRun&) = delete;

  unsigned int count() const { return _count; }
  // The vertex number is 64 bits wide so that a sum of offset and cursor reaches the range check
  // without wrapping. The bytes are copied because a stride need not keep the floats aligned.
  bool get(unsigned long long vertex, igVec3f& out) const {
    if (vertex >= _count) return false;
    std::memcpy(&out, _data + vertex * _stride, sizeof(igVec3f));
    return true;
  }

 private:
  void readOld(Gfx::igVertexArray* array) {
    if (!array || !array->isOfType(Gfx::igVertexArray1_1::getClassMeta())) return;
    auto* vertices = static_cast<Gfx::igVertexArray1_1*>(array);
    const Gfx::igVertexFormat* format = vertices->getVertexFormat();
    // Skinned vertices move with their bones: nothing to test.
    if (!format->hasPositions() || format->getWeightCount() > 0 || format->getIndexCount() > 0) return;
    _access._componentType = Gfx::igVertexComponentAccess::kPosition;
    vertices->lockComponent(&_access, 0);
    // Recorded before the data check, so the destructor also releases a lock that gave no data.
    _locked = vertices;
    if (!_access._data) return;
    _data = static_cast<const char*>(_access._data);
    _stride = _access._stride;
    // The smaller count wins, so a read passes neither the locked range nor the array's own vertex
    // count.
    _count = std::min(_access._vertexCount, vertices->_numVerts);
  }

  void readStreams(Gfx::igVertexArray2* array) {
    if (!array || hasBlending(array)) return;
    Gfx::igVertexData* positions = array->findVertexData(Gfx::IG_VERTEX_COMPONENT_POSITION, 0);
    // Only float vectors are taken here, so fixed-point streams give no triangle hits;
    // DecodedPositions reads those, for bounds only. The data pointer is kept without a reference,
    // so the run must not outlive the attribute's arrays.
    if (!positions || !positions->_data || !positions->_data->isOfType(Math::igVec3fList::getClassMeta())) return;
    _data = static_cast<const char*>(positions->_data->getData());
    _stride = sizeof(igVec3f);
    _count = _data ? static_cast<unsigned int>(positions->_data->getCount()) : 0;
  }

  Gfx::igVertexArray1_1* _locked = nullptr;
  Gfx::igVertexComponentAccess _access;
  const char* _data = nullptr;
  unsigned int _stride = 0;
  unsigned int _count = 0;

 public:
  // One weight or index stream is enough to mark the array as skinned. Public because
  // computeGeometryBound needs the same answer before it decodes a stream without a PositionRun.
  static bool hasBlending(Gfx::igVertexArray2* array) {
    Core::igObjectList* list = array->_objList;
    for (int i = 0; list && i < list->getCount(); ++i) {
      Core::igObject* object = list->get(i);
      if (!object || !object->isOfType(Gfx::igVertexData::getClassMeta())) continue;
      const auto type = static_cast<Gfx::igVertexData*>(object)->_componentType;
      if (type == Gfx::IG_VERTEX_COMPONENT_WEIGHT || type == Gfx::IG_VERTEX_COMPONENT_INDEX) return true;
    }
    return false;
  }
};

// What an attribute draws: primitives, first draw position, indices and
// primitive lengths.
struct DrawOrder {
  // An attribute of neither geometry class keeps this type, which findTriangleHit turns away.
  Gfx::IG_GFX_DRAW type = Gfx::IG_GFX_DRAW_POINTS;
  unsigned int primitives = 0;
  unsigned int offset = 0;
  Gfx::igIndexArray* indices = nullptr;
  Gfx::igPrimLengthArray* lengths = nullptr;
  Core::igUnsignedIntList* lengthList = nullptr;

  explicit DrawOrder(Attrs::igAttr* attribute) {
    if (attribute->isOfType(Attrs::igGeometryAttr::getClassMeta())) {
      auto* old = static_cast<Attrs::igGeometryAttr*>(attribute);
      take(old->_primType, old->_numPrims, old->_offset, old->_indexArray);
      if (old->isOfType(Attrs::igGeometryAttr1_5::getClassMeta()))
        lengths = static_cast<Attrs::igGeometryAttr1_5*>(old)->_stripLengths;
      // The older length list is only a fallback. hasLengths, lengthCount and lengthAt all prefer
      // the strip lengths, so they agree on the source.
      if (!lengths) lengthList = old->_primLengths;
    } else if (attribute->isOfType(Attrs::igGeometryAttr2::getClassMeta())) {
      auto* streams = static_cast<Attrs::igGeometryAttr2*>(attribute);
      take(streams->_primType, streams->_numPrims, streams->_offset, streams->_indexArray);
      lengths = streams->_stripLengths;
    }
  }
  void take(Gfx::IG_GFX_DRAW t, unsigned int n, unsigned int first, Gfx::igIndexArray* i) {
    type = t;
    primitives = n;
    offset = first;
    indices = i;
  }

  bool hasLengths() const { return lengths || lengthList; }
  unsigned int lengthCount() const {
    if (lengths) return lengths->_numStrips;
    return lengthList ? static_cast<unsigned int>(lengthList->getCount()) : 0;
  }
  // Does no range check: the caller must have seen hasLengths() and keep i below lengthCount(), as
  // findTriangleHit does by capping its primitive count.
  unsigned int lengthAt(unsigned int i) const {
    return lengths ? lengths->getLength(i) : static_cast<const unsigned int*>(lengthList->getData())[i];
  }

  // The vertex at a draw position counted from the first one.
  bool vertex(const PositionRun& run, unsigned long long cursor, igVec3f& out) const {
    // The offset counts index entries when there are indices and vertices when there are none.
    // With offset 6 and cursor 2, this reads index entry 8, or vertex 8 directly. The index found
    // is checked again by run.get, since it may point past the vertices.
    const unsigned long long position = offset + cursor;
    if (!indices) return run.get(position, out);
    if (position >= indices->_numIndices) return false;
    return run.get(indices->getIndex(static_cast<unsigned int>(position)), out);
  }
  // Draw positions past this hold no vertex.
  unsigned long long end(const PositionRun& run) const {
    const unsigned long long present = indices ? indices->_numIndices : run.count();
    // With 36 indices and an offset of 30, 6 positions remain. An offset at or past the end gives
    // 0 where the unsigned subtraction would wrap to a huge count.
    return present > offset ? present - offset : 0;
  }
};

// The first point replaces both corners only if min starts at the largest float and max at its
// negative, as computeGeometryBound sets them. The flag tells the caller that the corners hold
// real values.
void extend(igVec3f& min, igVec3f& max, const igVec3f& p, bool& any) {
  const igVec3f& scale = igIntersectTraversal::_vertexPositionScale;
  const igVec3f q(p.x * scale.x, p.y * scale.y, p.z * scale.z);
  min.set(std::min(min.x, q.x), std::min(min.y, q.y), std::min(min.z, q.z));
  max.set(std::max(max.x, q.x), std::max(max.y, q.y), std::max(max.z, q.z));
  any = true;
}

// Stream positions decoded from float or fixed-point data.
class DecodedPositions {
 public:
  // A null stream, missing data or an unsupported list type leaves the count at 0, so get returns
  // before it touches _data or _bytes.
  explicit DecodedPositions(Gfx::igVertexData* data) : _data(data) {
    Core::igDataList* list = data ? data->_data : nullptr;
    if (!list || !list->getData()) return;
    const unsigned int elements = static_cast<unsigned int>(list->getCount());
    // A float list counts whole vectors, while the integer lists below count single components and
    // so need the division by 3.
    if (list->isOfType(Math::igVec3fList::getClassMeta())) {
      _kind = kFloat;
      _count = elements;
    } else if (data->_componentSize == 3) {
      if (list->isOfType(Core::igShortList::getClassMeta())) _kind = kShort;
      if (list->isOfType(Core::igUnsignedShortList::getClassMeta())) _kind = kUnsignedShort;
      if (list->isOfType(Core::igCharList::getClassMeta())) _kind = kChar;
      if (list->isOfType(Core::igUnsignedCharList::getClassMeta())) _kind = kUnsignedChar;
      // Rounds down to whole vertices: 10 shorts give 3 vertices and the last short is ignored.
      if (_kind != kNone) _count = elements / 3;
    }
    _bytes = static_cast<const char*>(list->getData());
    // This is 2 to the power of minus the fraction bits. With 8 bits the factor is 1/256, so a raw
    // 384 decodes to 1.5 under a scale of 1 and an offset of 0. The cap keeps the cast to int in
    // range; factors that small have already rounded to 0.
    _fraction = std::ldexp(1.0f, -static_cast<int>(std::min(data->_componentFraction, 255u)));
  }

  unsigned int count() const { return _count; }
  bool get(unsigned long long vertex, igVec3f& out) const {
    if (vertex >= _count) return false;
    float v[3];
    // Components are addressed as one flat run of scalars: vertex 2 uses elements 6, 7 and 8. For
    // float lists this relies on igVec3f being three packed floats.
    for (int c = 0; c < 3; ++c) v[c] = component(vertex * 3 + c);
    const Math::igVec4f& scale = _data->_componentFractionScale;
    const Math::igVec4f& offset = _data->_componentFractionOffset;
    // The offset is added after scaling, so it is in final position units, not raw steps.
    out.set(v[0] * scale.x * _fraction + offset.x, v[1] * scale.y * _fraction + offset.y,
            v[2] * scale.z * _fraction + offset.z);
    return true;
  }

 private:
  enum Kind { kNone, kFloat, kShort, kUnsignedShort, kChar, kUnsignedChar };
  template <class T>
  float read(unsigned long long i) const {
    T value;
    std::memcpy(&value, _bytes + i * sizeof(T), sizeof(T));
    return static_cast<float>(value);
  }
  float component(unsigned long long i) const {
    switch (_kind) {
      case kFloat:
        return read<float>(i);
      case kShort:
        return read<int16_t>(i);
      case kUnsignedShort:
        return read<uint16_t>(i);
      case kChar:
        return read<int8_t>(i);
      case kUnsignedChar:
        return read<uint8_t>(i);
      // Not reached through get, because a stream of kind kNone has a count of 0.
      default:
        return 0.0f;
    }
  }

  Gfx::igVertexData* _data;
  Kind _kind = kNone;
  const char* _bytes = nullptr;
  unsigned int _count = 0;
  float _fraction = 1.0f;
};

// Extends the box by the vertices an attribute draws: with indices and a
// first position, the indices from it on; otherwise the vertices from the
// first one on.
template <class Run>
void extendByDrawn(const Run& run, Gfx::igIndexArray* indices, unsigned int offset, igVec3f& min, igVec3f& max,
                   bool& any) {
  igVec3f p;
  // With indices and a zero offset the loop below takes the whole vertex array instead of
  // following the indices. The box may then cover vertices that are not drawn, but it misses none
  // that are. The primitive count is not used in either case.
  if (indices && offset != 0) {
    for (unsigned long long i = offset; i < indices->_numIndices; ++i)
      if (run.get(indices->getIndex(static_cast<unsigned int>(i)), p)) extend(min, max, p, any);
    return;
  }
  for (unsigned long long v = offset; v < run.count(); ++v)
    if (run.get(v, p)) extend(min, max, p, any);
}

}  // namespace intersect_reads
using namespace intersect_reads;
}  // namespace

bool igIntersectTraversal::findTriangleHit(Attrs::igAttr* attribute, Math::igRay* ray, Math::igVec3f& localPoint,
                                           Math::igVec3f& normal, int& primitiveIndex, int& triangleIndex, int faceType,
                                           bool resume) {
  // If either half of the pair is -1, both are reset, so a half-set pair cannot skip triangles.
  // Each call walks the draw order from its start again; the pair is the only state carried
  // between calls.
  if (!resume || primitiveIndex == -1 || triangleIndex == -1) primitiveIndex = triangleIndex = -1;
  const DrawOrder order(attribute);
  const bool strip = order.type == Gfx::IG_GFX_DRAW_TRIANGLE_STRIP;
  if (!strip && order.type != Gfx::IG_GFX_DRAW_TRIANGLES) return false;
  const PositionRun run(attribute);
  if (run.count() == 0) return false;
  const unsigned long long end = order.end(run);
  const unsigned long long step = strip ? 1 : 3;
  // Copied because a hit overwrites the pair. The start value -1 sorts before primitive 0, so a
  // fresh search skips nothing.
  const long long afterPrimitive = primitiveIndex;
  const long long afterTriangle = triangleIndex;
  // Primitive lengths past their array are not read.
  const unsigned int primitives =
      order.hasLengths() ? std::min(order.primitives, order.lengthCount()) : order.primitives;
  unsigned long long cursor = 0;
  igVec3f v[3];
  // One triangle at the cursor: true when it is the hit sought.
  auto test = [&](long long primitive) {
    const long long at = static_cast<long long>(cursor);
    // Triangles are ordered by primitive, then by position. In a plain list, resuming after (2, 6)
    // passes over primitives 0 to 2 and tests (3, 9) next; within one strip, (0, 2) is followed by
    // (0, 3).
    if (primitive < afterPrimitive || (primitive == afterPrimitive && at <= afterTriangle)) return false;
    // A corner that cannot be read makes only this triangle a miss, and the search goes on behind
    // it.
    if (!order.vertex(run, cursor, v[0]) || !order.vertex(run, cursor + 1, v[1]) ||
        !order.vertex(run, cursor + 2, v[2]))
      return false;
    // Odd triangles of a strip keep the strip's winding.
    if (strip && faceType != Math::igRay::kBothSides && (cursor & 1) != 0) std::swap(v[1], v[2]);
    // Only a negative result is a miss; 0 counts as a hit.
    if (Math::igRay::intersectTriangle(ray, v[0], v[1], v[2], localPoint, normal, faceType) < 0.0f) return false;
    primitiveIndex = static_cast<int>(primitive);
    triangleIndex = static_cast<int>(at);
    return true;
  };
  // The cursor test leaves room for all three corners and also ends the loop when the primitive
  // count is larger than the data can supply.
  for (unsigned int p = 0; p < primitives && cursor + 2 < end; ++p) {
    if (!order.hasLengths()) {
      if (test(p)) return true;
      cursor += step;
      continue;
    }
    // A strip of n vertices holds n - 2 triangles: a length of 5 gives a budget of 3 and tests at
    // cursors 0, 1 and 2. The budget is signed so that a length below 2 goes negative instead of
    // wrapping.
    for (long long budget = static_cast<long long>(order.lengthAt(p)) - 2; budget > 0 && cursor + 2 < end;
         budget -= static_cast<long long>(step)) {
      if (test(p)) return true;
      cursor += step;
    }
    // After a strip's last triangle the cursor stands on its last two vertices. Stepping over them
    // reaches the next strip: for the strip of 5, 3 + 2 = 5.
    cursor += 2;
  }
  return false;
}

// Merges the attributes into one box, reading older arrays through PositionRun and streams through
// DecodedPositions. The new box's creation reference passes to the caller; traverseGeometry stores
// it in the node without adding another.
Math::igVolume* igIntersectTraversal::computeGeometryBound(igGeometry* geometry) {
  Attrs::igAttrList* attributes = geometry->_attributes;
  constexpr float kLargest = std::numeric_limits<float>::max();
  igVec3f min(kLargest, kLargest, kLargest);
  igVec3f max(-kLargest, -kLargest, -kLargest);
  bool any = false;
  for (int a = 0; attributes && a < attributes->getCount(); ++a) {
    auto* attribute = static_cast<Attrs::igAttr*>(attributes->get(a));
    if (!attribute) continue;
    if (attribute->isOfType(Attrs::igGeometryAttr::getClassMeta())) {
      auto* old = static_cast<Attrs::igGeometryAttr*>(attribute);
      const PositionRun run(old);
      extendByDrawn(run, old->_indexArray, old->_offset, min, max, any);
    } else if (attribute->isOfType(Attrs::igGeometryAttr2::getClassMeta())) {
      auto* streams = static_cast<Attrs::igGeometryAttr2*>(attribute);
      Gfx::igVertexArray2* array = streams->_vertexArray;
      // DecodedPositions does not look for blending, so skinned streams have to be turned away
      // here.
      if (!array || PositionRun::hasBlending(array)) continue;
      const DecodedPositions run(array->findVertexData(Gfx::IG_VERTEX_COMPONENT_POSITION, 0));
      extendByDrawn(run, streams->_indexArray, streams->_offset, min, max, any);
    }
  }
  // Without a single point min still lies above max, and such an inverted box must not reach a
  // node.
  if (!any) return nullptr;
  Math::igAABox* box = Math::igAABox::instantiateFromPool(geometry->getMemoryPool());
  if (!box) return nullptr;
  box->_min = min;
  box->_max = max;
  return box;
}

}  // namespace Gap::Sg
