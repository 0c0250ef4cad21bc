/*
 * Morphs geometry on the CPU by adding weighted displacements to a base vertex array and writing
 * the result into a copy that the node draws. setBase makes that copy, zeroed coefficient lists
 * and the geometry attribute. Each frame update lets the sequence write `_coef`; blend then
 * compares it with `_oldCoef` and, on a difference, recomputes the vertices listed by the affected
 * targets. Both lists at 0 therefore stand for a copy equal to the base, the state setBase leaves.
 * applyTransform changes a base of the node's own and calls setBase again to rebuild everything
 * from it.
 */
#include "engine/sg/igMorphInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/geometry/igVertexDataAccess.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;
using Math::igVec3f;

// blend clears both bit masks before it uses them, so nothing in them has to outlive a blend,
// which fits their transient mark.
IG_FIELDS(igMorphInstance) = {
    IG_FIELD(igObjectRefMetaField, _base),
    IG_FIELD(igObjectRefMetaField, _coef),
    IG_FIELD(igObjectRefMetaField, _oldCoef),
    IG_FIELD(igObjectRefMetaField, _coefSource),
    IG_FIELD(igObjectRefMetaField, _dirty).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _morphVa),
    IG_FIELD(igObjectRefMetaField, _morphSeq),
    IG_FIELD(igObjectRefMetaField, _privateBase),
    IG_FIELD(igObjectRefMetaField, _dirtyNormal).constructed().transient(),
};
IG_DEFINE_META(igMorphInstance, igGeometry, .fields = &igMorphInstance::_fields, .libraryGuard = &igSgLibraryGuard)

namespace {
namespace morph_blend {

// Replaces a counted reference field.
template <class T>
void assign(T*& field, T* value) {
  // The new value gains its reference before the old one loses its own, so assigning a field to
  // itself cannot destroy the object in between.
  igObject::addRefIfSet(value);
  igObject::releaseIfSet(field);
  field = value;
}

// A list of `count` zeros in the pool; null when it cannot be made.
template <class List>
List* zeros(igMemoryPool* pool, int count) {
  // The list comes back with its creation reference: a caller that stores it through assign must
  // still release it once.
  List* list = List::instantiateFromPool(pool);
  if (!list) return nullptr;
  if (list->setCount(count, List::kElementSize) == 0 && count > 0)
    std::memset(list->getData(), 0, static_cast<size_t>(count) * List::kElementSize);
  return list;
}

float* floats(igFloatList* list) { return static_cast<float*>(list->getData()); }

// One float vector component of a vertex array, locked while the view lives;
// empty when the array has no such data of 3 or 4 floats.
class VectorView {
 public:
  VectorView(Gfx::igVertexArray2* array, Gfx::IG_VERTEX_COMPONENT_TYPE type) : _array(array) {
    Gfx::igVertexData* data = array ? array->findVertexData(type, 0) : nullptr;
    if (!data || !data->_data || data->_componentSize != 1 ||
        !(data->_data->isOfType(Math::igVec3fList::getClassMeta()) ||
          data->_data->isOfType(Math::igVec4fList::getClassMeta())))
      return;
    _access._componentType = type;
    if (array->lockComponent(_access) < 3 || !_access._data || _access._stride < sizeof(igVec3f)) return;
    // Set only after a usable lock, so the destructor unlocks exactly what was locked and count()
    // stays 0 in the other cases.
    _locked = true;
    _count = _access._count;
  }
  ~VectorView() {
    if (_locked) _array->unlockComponent(_access);
  }
  // A copied view would unlock the same component twice.
  VectorView(const VectorView&) = delete;
  VectorView& operator=(const VectorView&) = delete;

  unsigned int count() const { return _count; }
  // The stride is in bytes, so vertex 3 at a stride of 16 starts at byte 48. There is no range
  // check here: callers compare v with count() first.
  igVec3f* at(unsigned int v) const {
    return reinterpret_cast<igVec3f*>(static_cast<char*>(_access._data) + static_cast<size_t>(v) * _access._stride);
  }

 private:
  Gfx::igVertexArray2* _array;
  Gfx::igVertexDataAccess _access;
  bool _locked = false;
  unsigned int _count = 0;
};

// Whether some target has indices and displacements for the component.
bool anyTarget(igIntListList* indices, Math::igVec3fListList* displacements) {
  if (!indices || !displacements) return false;
  for (int i = 0; i < indices->getCount() && i < displacements->getCount(); ++i) {
    auto* index = static_cast<igIntList*>(indices->get(i));
    auto* displacement = static_cast<Math::igVec3fList*>(displacements->get(i));
    if (index && displacement && displacement->getCount() > 0) return true;
  }
  return false;
}

constexpr int kSentinel = 1 << 30;

// Target i's share of one component: its vertices recomputed from the base
// (or from what an earlier target of this blend wrote) into the morphed copy.
void blendTarget(int i, float coefficient, igIntListList* indexLists, Math::igVec3fListList* displacementLists,
                 const VectorView& base, const VectorView& morphed, igBitMask* dirty) {
  auto* indices = i < indexLists->getCount() ? static_cast<igIntList*>(indexLists->get(i)) : nullptr;
  if (!indices) return;
  // An index list ends in one extra entry that is never blended. An empty list is given that
  // entry, so the loop below has the same shape for it and runs zero times.
  if (indices->getCount() == 0 && indices->setCount(1, igIntList::kElementSize) == 0)
    static_cast<int*>(indices->getData())[0] = kSentinel;
  auto* displacements =
      i < displacementLists->getCount() ? static_cast<Math::igVec3fList*>(displacementLists->get(i)) : nullptr;
  const int displaced = displacements ? displacements->getCount() : 0;
  const auto* offsets = displaced > 0 ? static_cast<const igVec3f*>(displacements->getData()) : nullptr;
  const int* index = static_cast<const int*>(indices->getData());
  // The last entry is the sentinel.
  for (int j = 0; j + 1 < indices->getCount(); ++j) {
    // The unsigned cast turns a negative index into a huge one, so the single upper-bound test
    // below rejects it too.
    const unsigned int v = static_cast<unsigned int>(index[j]);
    // Entries a file points outside the arrays, or past its displacements.
    if (v >= base.count() || v >= morphed.count() || v >= dirty->_bitCount || j >= displaced) continue;
    // A set bit means an earlier target of this blend already wrote the vertex, so the sum goes on
    // from there. With base x 10, displacements 2 and 4 and coefficients 0.5 and 0.25, the first
    // target writes 11 and the second 12.
    igVec3f value = dirty->testBit(v) ? *morphed.at(v) : *base.at(v);
    // A coefficient of 0 still writes the vertex: that is how a target just switched off returns
    // its vertices to the base.
    if (coefficient != 0.0f) {
      value.x += offsets[j].x * coefficient;
      value.y += offsets[j].y * coefficient;
      value.z += offsets[j].z * coefficient;
    }
    dirty->setBit(v);
    *morphed.at(v) = value;
  }
}

// The number of vertices the base draws: up to the largest index, or as
// its primitives count them.
unsigned int drawnVertexCount(igMorphBase* base) {
  // Indexed geometry needs the largest index plus one, so a largest index of 7 gives 8 vertices;
  // no indices give 0.
  if (base->_indexArray) return base->_indexArray->_numIndices > 0 ? base->_indexArray->getLargestIndex() + 1 : 0;
  const unsigned long long count = base->_numPrims;
  // Summed in 64 bits and clamped on return: 2,000,000,000 triangles make 6,000,000,000 vertices,
  // which would wrap in 32 bits.
  unsigned long long total = 0;
  switch (base->_primType) {
    case Gfx::IG_GFX_DRAW_POINTS:
      total = count;
      break;
    case Gfx::IG_GFX_DRAW_LINES:
      total = 2 * count;
      break;
    case Gfx::IG_GFX_DRAW_TRIANGLES:
      total = 3 * count;
      break;
    case Gfx::IG_GFX_DRAW_LINE_STRIP:
    case Gfx::IG_GFX_DRAW_TRIANGLE_STRIP:
    case Gfx::IG_GFX_DRAW_TRIANGLE_FAN:
      for (unsigned int s = 0; base->_stripLengths && s < count && s < base->_stripLengths->_numStrips; ++s)
        total += base->_stripLengths->getLength(s);
      break;
    default:
      break;
  }
  return static_cast<unsigned int>(std::min<unsigned long long>(total, 0xFFFFFFFFu));
}

// Every vector of every list of a list of lists, by the matrix's 3 x 3 part.
void transformVectors(Math::igVec3fListList* lists, const Math::igMatrix44f& m) {
  for (int i = 0; lists && i < lists->getCount(); ++i) {
    auto* list = static_cast<Math::igVec3fList*>(lists->get(i));
    auto* vectors = list ? static_cast<igVec3f*>(list->getData()) : nullptr;
    for (int j = 0; vectors && j < list->getCount(); ++j) {
      // The source is copied first because the result goes to the same element.
      const igVec3f v = vectors[j];
      igVec3f::transformVector(vectors[j], v, m);
    }
  }
}

}  // namespace morph_blend
using namespace morph_blend;
}  // namespace

void igMorphInstance::setBase(igMorphBase* base) {
  assign(_base, base);
  // With no base, the copy, lists and attribute stay as they were, and blend returns early until
  // another base is set.
  if (!base) return;
  igMemoryPool* pool = getMemoryPool();
  if (base->_vertexArray) {
    igObject* copy = base->_vertexArray->createCopyInPool(pool, 1);
    igObject::releaseIfSet(_morphVa);
    // The field takes over the copy's creation reference, so no reference is added.
    _morphVa = static_cast<Gfx::igVertexArray2*>(copy);
  }
  const int targets = base->_coefCount > 0 ? base->_coefCount : 0;
  igFloatList* coef = zeros<igFloatList>(pool, targets);
  igFloatList* oldCoef = zeros<igFloatList>(pool, targets);
  igUnsignedCharList* source = zeros<igUnsignedCharList>(pool, targets);
  assign(_coef, coef);
  assign(_oldCoef, oldCoef);
  assign(_coefSource, source);
  // The fields hold their own references now; dropping the creation references leaves the node as
  // the lists' owner.
  igObject::releaseIfSet(coef);
  igObject::releaseIfSet(oldCoef);
  igObject::releaseIfSet(source);

  // Old attributes go first, or the node would go on drawing the previous base beside the new one.
  if (_attributes) _attributes->clear();
  Attrs::igGeometryAttr2* geometry = Attrs::igGeometryAttr2::instantiateFromPool(pool);
  if (!geometry) return;
  geometry->setVertexArray(_morphVa);
  assign(geometry->_indexArray, base->_indexArray);
  // Primitives are set before the strip lengths, because the loop below fills the `_stripLengths`
  // that the attribute has after this call.
  geometry->setPrimitives(base->_primType, base->_numPrims, base->_offset);
  if (geometry->_stripLengths)
    for (unsigned int s = 0; s < geometry->_stripLengths->_numStrips; ++s)
      geometry->_stripLengths->setLength(s, base->getStripLength(s));
  appendAttr(geometry);
  geometry->release();
}

void igMorphInstance::applyTransform(const Math::igMatrix44f& matrix) {
  // The copy is made once; later matrices accumulate in it. `_base` is cleared here and points to
  // the private copy again after setBase, which adds a second reference.
  if (!_privateBase) {
    if (!_base) return;
    igObject* copy = _base->createCopyInPool(getMemoryPool(), 1);
    if (!copy) return;
    _privateBase = static_cast<igMorphBase*>(copy);
    igObject::releaseIfSet(_base);
    _base = nullptr;
  }
  igMorphBase* base = _privateBase;
  {
    // This block ends the position lock before the normals are locked and before setBase copies
    // the vertex array.
    const VectorView positions(base->_vertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION);
    // The smaller count keeps the loop inside the array even if an index or primitive count
    // reaches beyond it.
    const unsigned int drawn = std::min(drawnVertexCount(base), positions.count());
    for (unsigned int v = 0; v < drawn; ++v) {
      const igVec3f p = *positions.at(v);
      Math::igMatrix44f::transformPoint(matrix, p, *positions.at(v));
    }
    transformVectors(base->_posDispList, matrix);
  }
  Math::igMatrix44f inverse;
  // invert gives 0 on success; for a matrix without an inverse the normals and their displacements
  // stay unchanged. The inverse transpose keeps normals perpendicular under uneven scaling:
  // doubling x halves a normal's x.
  if (Math::igMatrix44f::invert(inverse, matrix) == 0) {
    Math::igMatrix44f normalMatrix;
    Math::igMatrix44f::transpose(normalMatrix, inverse);
    const VectorView normals(base->_vertexArray, Gfx::IG_VERTEX_COMPONENT_NORMAL);
    for (unsigned int v = 0; v < normals.count(); ++v) {
      const igVec3f n = *normals.at(v);
      igVec3f::transformVector(*normals.at(v), n, normalMatrix);
    }
    transformVectors(base->_normDispList, normalMatrix);
  }
  setBase(base);
}

void igMorphInstance::update(int64_t time) {
  // An object of another type is not evaluated, and the coefficients keep the values they have.
  if (_morphSeq && _morphSeq->isOfType(igMorphSequence::getClassMeta()))
    static_cast<igMorphSequence*>(_morphSeq)->evaluate(_coef, time);
  if (_morphVa) blend();
}

bool igMorphInstance::coefficientsChanged(int count) {
  count = count > 0 ? count : 0;
  if (!_coef) {
    igFloatList* made = zeros<igFloatList>(getMemoryPool(), count);
    assign(_coef, made);
    igObject::releaseIfSet(made);
  }
  if (!_oldCoef) {
    igFloatList* made = zeros<igFloatList>(getMemoryPool(), count);
    assign(_oldCoef, made);
    igObject::releaseIfSet(made);
  }
  if (!_coef || !_oldCoef) return false;
  // Only entries present in both lists are compared, so a length mismatch cannot read past either
  // one.
  const int n = std::min(_coef->getCount(), _oldCoef->getCount());
  for (int i = 0; i < n; ++i)
    if (floats(_coef)[i] != floats(_oldCoef)[i]) return true;
  return false;
}

void igMorphInstance::blend() {
  // coefficientsChanged also creates missing lists and returns false if that fails, so both lists
  // exist from here on.
  if (!_base || !_morphVa || !coefficientsChanged(_base->_coefCount)) return;
  const bool positions = anyTarget(_base->_posIndexList, _base->_posDispList);
  const bool normals = anyTarget(_base->_normIndexList, _base->_normDispList);
  // A component that no target displaces gets a null array, hence an empty view: it is neither
  // locked nor blended.
  const VectorView basePositions(positions ? _base->_vertexArray : nullptr, Gfx::IG_VERTEX_COMPONENT_POSITION);
  const VectorView morphedPositions(positions ? _morphVa : nullptr, Gfx::IG_VERTEX_COMPONENT_POSITION);
  const VectorView baseNormals(normals ? _base->_vertexArray : nullptr, Gfx::IG_VERTEX_COMPONENT_NORMAL);
  const VectorView morphedNormals(normals ? _morphVa : nullptr, Gfx::IG_VERTEX_COMPONENT_NORMAL);
  const unsigned int vertices = morphedPositions.count() > 0 ? morphedPositions.count() : morphedNormals.count();
  if (_dirty) {
    _dirty->setBitCount(vertices);
    // Cleared bits make the first target that reaches a vertex start from the base instead of last
    // frame's result.
    _dirty->clearAll();
  }
  if (_dirtyNormal) {
    _dirtyNormal->setBitCount(vertices);
    _dirtyNormal->clearAll();
  }
  const int targets = std::min(_coef->getCount(), _oldCoef->getCount());
  for (int i = 0; i < targets; ++i) {
    const float coefficient = floats(_coef)[i];
    // A target at 0 both now and at the last blend adds nothing and has nothing to undo. One going
    // from 0.5 to 0 passes this test and is blended with 0.
    if (coefficient == 0.0f && floats(_oldCoef)[i] == 0.0f) continue;
    if (_dirty && morphedPositions.count() > 0)
      blendTarget(i, coefficient, _base->_posIndexList, _base->_posDispList, basePositions, morphedPositions, _dirty);
    if (_dirtyNormal && morphedNormals.count() > 0)
      blendTarget(i, coefficient, _base->_normIndexList, _base->_normDispList, baseNormals, morphedNormals,
                  _dirtyNormal);
    floats(_oldCoef)[i] = coefficient;
  }
  // Normals are scaled to unit length after all targets are summed; doing it between targets would
  // change the weight of later displacements. A sum of (0, 3, 4) has length 5 and becomes (0, 0.6,
  // 0.8), while a zero sum is left alone to avoid dividing by 0.
  for (unsigned int v = 0; _dirtyNormal && v < morphedNormals.count() && v < _dirtyNormal->_bitCount; ++v) {
    if (!_dirtyNormal->testBit(v)) continue;
    igVec3f* normal = morphedNormals.at(v);
    const float length = std::sqrt(normal->x * normal->x + normal->y * normal->y + normal->z * normal->z);
    if (length > 0.0f) normal->set(normal->x / length, normal->y / length, normal->z / length);
  }
}

}  // namespace Gap::Sg
