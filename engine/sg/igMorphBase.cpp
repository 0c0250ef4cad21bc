/*
 * Keeps the reflected data of a morph: its arrays, its displacement and index lists, and how its
 * primitives are drawn. `setPrimitives` records the drawing and, for strips and fans, sets up the
 * array that the two strip-length methods use. Call it before setting lengths, because without
 * that array they are dropped.
 */
#include "engine/sg/igMorphBase.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igMorphBase) = {
    IG_FIELD(igObjectRefMetaField, _vertexArray),
    IG_FIELD(igObjectRefMetaField, _indexArray),
    IG_FIELD(igIntMetaField, _vertCount),
    IG_FIELD(igIntMetaField, _coefCount),
    IG_FIELD(igObjectRefMetaField, _posDispList),
    IG_FIELD(igObjectRefMetaField, _posIndexList),
    IG_FIELD(igObjectRefMetaField, _normDispList),
    IG_FIELD(igObjectRefMetaField, _normIndexList),
    IG_FIELD(igEnumMetaField, _primType).metaEnum(&Gfx::getMetaEnum_IG_GFX_DRAW, Gfx::IG_GFX_DRAW_POINTS),
    IG_FIELD(igUnsignedIntMetaField, _numPrims),
    IG_FIELD(igUnsignedIntMetaField, _offset),
    IG_FIELD(igObjectRefMetaField, _primLengths),
    IG_FIELD(igObjectRefMetaField, _stripLengths),
};
IG_DEFINE_META(igMorphBase, Core::igObject, .fields = &igMorphBase::_fields, .libraryGuard = &igSgLibraryGuard)

void igMorphBase::setPrimitives(Gfx::IG_GFX_DRAW type, unsigned int count, unsigned int offset) {
  _primType = type;
  _numPrims = count;
  _offset = offset;
  // Only line strips, triangle strips and fans need a length each. Other types return here and
  // leave an existing length array as it was.
  if (type != Gfx::IG_GFX_DRAW_LINE_STRIP && type != Gfx::IG_GFX_DRAW_TRIANGLE_STRIP &&
      type != Gfx::IG_GFX_DRAW_TRIANGLE_FAN)
    return;
  // An existing array is reused; a new one comes from this object's own memory pool.
  if (!_stripLengths) _stripLengths = Gfx::igPrimLengthArray::instantiateFromPool(getMemoryPool());
  if (_stripLengths) _stripLengths->configure(count, 32);
}

void igMorphBase::setStripLength(unsigned int strip, unsigned int length) {
  // An index past the end is ignored without notice: with `_numStrips` at 3, strip 3 is not
  // stored.
  if (_stripLengths && strip < _stripLengths->_numStrips) _stripLengths->setLength(strip, length);
}

// A result of 0 can mean a missing array or an index out of range, as well as a stored length of
// 0.
unsigned int igMorphBase::getStripLength(unsigned int strip) {
  return _stripLengths && strip < _stripLengths->_numStrips ? _stripLengths->getLength(strip) : 0;
}

}  // namespace Gap::Sg
