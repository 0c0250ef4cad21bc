/*
 * Holds the behaviour shared by geometry attributes of the older layout: giving back resources, a
 * one-shot ray test and reading the plain strip-length list. The ray test is built on the pure
 * virtual findIntersection, so a derived class supplies the triangle walk and gets `intersect`
 * from it.
 */
#include "engine/attrs/igGeometryAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igVec3f.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igGeometryAttr) = {
    IG_FIELD(igObjectRefMetaField, _vertexArray),
    IG_FIELD(igObjectRefMetaField, _indexArray),
    IG_FIELD(igEnumMetaField, _primType).metaEnum(&getMetaEnum_IG_GFX_DRAW, IG_GFX_DRAW_POINTS),
    IG_FIELD(igUnsignedIntMetaField, _numPrims),
    IG_FIELD(igUnsignedIntMetaField, _offset),
    IG_FIELD(igObjectRefMetaField, _primLengths),
    IG_FIELD(igIntMetaField, _handle),
    IG_FIELD(igObjectRefMetaField, _dPds),
    IG_FIELD(igObjectRefMetaField, _dPdt),
};
IG_DEFINE_META(igGeometryAttr, igDrawableAttr, .abstract = true, .fields = &igGeometryAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igGeometryAttr::capture(igVisualContext*) {}

// The object stays usable as a container: both arrays remain referenced and only `_primLengths` is
// let go.
void igGeometryAttr::releaseResources() {
  // `_vertexArray` is declared as the general type, so the cast to the component kind needs this
  // check; an array of another kind is left alone.
  if (_vertexArray && _vertexArray->isOfType(igVertexArray1_1::getClassMeta()))
    static_cast<igVertexArray1_1*>(_vertexArray)->releaseResources();
  if (_indexArray) _indexArray->releaseResources();
  if (_primLengths) {
    _primLengths->release();
    _primLengths = nullptr;
  }
}

// Both indices start at -1 and `resume` is false, so the search begins at the first triangle and
// stops at the first one met in draw order, which need not be the nearest.
int igGeometryAttr::intersect(Math::igRay* ray, Math::igVec3f& hit, Math::igVec3f& normal, int facing) {
  int primIndex = -1;
  int vertexIndex = -1;
  return findIntersection(ray, hit, normal, primIndex, vertexIndex, facing, false);
}

// The unsigned comparison covers an empty list too: with a count of 0 even index 0 answers 0.
unsigned int igGeometryAttr::getStripLength(unsigned int index) {
  if (!_primLengths || index >= static_cast<unsigned int>(_primLengths->getCount())) return 0;
  return static_cast<const unsigned int*>(_primLengths->getData())[index];
}

}  // namespace Gap::Attrs
