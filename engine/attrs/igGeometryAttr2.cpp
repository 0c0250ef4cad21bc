/*
 * Draws geometry whose vertices live in an igVertexArray2, replaying the console stream's render
 * list when that list is known to stand for the same draw. `_cacheDirty` ties the methods
 * together: changing the vertex array, strip lengths or primitives through the setters, or
 * releasing resources, sets it, and only a full draw in `apply` that matches the recorded list
 * clears it. Code that writes those fields directly has to set the flag too, or `apply` may go on
 * replaying the old list.
 */
#include "engine/attrs/igGeometryAttr2.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igGeometryDraw.h"
#include "engine/attrs/igGeometryTransform.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// The console stream of an array, when it has one.
igPSPVertexStream* consoleStream2(igVertexArray2* array) {
  igVertexStream* stream = array ? array->_vertexStream : nullptr;
  // Other stream kinds have no render list, so they answer null and `apply` takes the full draw.
  if (!stream || !stream->isOfType(igPSPVertexStream::getClassMeta())) return nullptr;
  return static_cast<igPSPVertexStream*>(stream);
}

// The float vectors of one component of the array, or null.
igDataList* floatVectors2(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type) {
  igVertexData* data = array->findVertexData(type, 0);
  if (!data || !data->_data) return nullptr;
  // Metas are compared for equality, so a list of any other class, even a derived one, gives null
  // and its component is left untransformed. These four hold floats, which the transform helpers
  // work on in place.
  for (igMetaObject* meta : {Math::igVec3fList::getClassMeta(), Math::igVec4fList::getClassMeta(),
                             Math::igVec3fAlignedList::getClassMeta(), Math::igVec4fAlignedList::getClassMeta()})
    if (data->_data->getMeta() == meta) {
      // Marked here because the caller is about to change the vectors in place.
      data->_dirty = true;
      return data->_data;
    }
  return nullptr;
}

}  // namespace

IG_FIELDS(igGeometryAttr2) = {
    IG_FIELD(igObjectRefMetaField, _vertexArray),
    IG_FIELD(igObjectRefMetaField, _indexArray),
    IG_FIELD(igObjectRefMetaField, _stripLengths),
    IG_FIELD(igEnumMetaField, _primType).metaEnum(&getMetaEnum_IG_GFX_DRAW, IG_GFX_DRAW_POINTS),
    IG_FIELD(igUnsignedIntMetaField, _numPrims),
    IG_FIELD(igUnsignedIntMetaField, _offset),
    IG_FIELD(igUnsignedIntMetaField, _unitID).finish(&igUnitFieldRow<igGeometryAttr2, &igGeometryAttr2::_unitID>),
    IG_FIELD(igBoolMetaField, _drawState).value(true),
    IG_FIELD(igBoolMetaField, _cacheDirty).value(true).transient(),
};
IG_DEFINE_META(igGeometryAttr2, igDrawableAttr, .fields = &igGeometryAttr2::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igGeometryAttr2::apply(igVisualContext* context) {
  // The bind happens even with `_drawState` off; only the draw is skipped. The cast turns a stored
  // 0xFFFFFFFF back into unit -1.
  context->setVertexArray2(_vertexArray, static_cast<int>(_unitID));
  if (_drawState) {
    igCountGeometryDraw();
    igPSPVertexStream* stream = consoleStream2(_vertexArray);
    // Only a stream that recorded its render list can stand for the draw;
    // calling handle -1 would draw nothing from then on.
    const bool listed = stream && stream->_isConfigured && stream->_renderListHandle >= 0;
    if (!_cacheDirty && listed) {
      context->callRenderList(stream->_renderListHandle);
    } else {
      igDrawGeometry(context, _primType, _numPrims, _offset, _indexArray, _stripLengths);
      // The primitives the stream's render list must have drawn to stand for this draw.
      long long drawn = _numPrims;
      if (_stripLengths) {
        const unsigned int strips = _stripLengths->_numStrips;
        const long long first = strips > 0 ? static_cast<long long>(_stripLengths->getLength(0)) : 0;
        // With two or more strips the number of strips is compared; a single strip is turned into
        // primitives. One strip of 10 vertices gives 8 triangles, or 9 lines for a line strip. An
        // empty length array gives a negative number, which matches no primitive count.
        drawn = strips >= 2 ? strips : first - (_primType == IG_GFX_DRAW_LINE_STRIP ? 1 : 2);
      }
      // The next `apply` may replay the list only if it covers the same number of primitives and
      // the vertices are neither skinned in software nor open to reading by access mode. Otherwise
      // the flag stays set and every `apply` draws in full.
      if (listed && !stream->_softwareSkinning && stream->_accessMode != IG_VERTEX_ACCESS_READ_WRITE &&
          stream->_accessMode != IG_VERTEX_ACCESS_READ && drawn == static_cast<long long>(stream->_primitiveCount))
        _cacheDirty = false;
    }
  }
  igCountBlendedGeometryDraw(context);
}

// The context is not read back, so the attribute keeps its own geometry.
void igGeometryAttr2::capture(igVisualContext*) {}

// The base and `_unitID` must agree, so both are set here. Widening through int keeps the sign: -1
// is stored as 0xFFFFFFFF.
void igGeometryAttr2::setUnitID(short unit) {
  igDrawableAttr::setUnitID(unit);
  _unitID = static_cast<unsigned int>(static_cast<int>(unit));
}

void igGeometryAttr2::releaseResources() {
  // Set before anything is released, so the next `apply` draws in full rather than calling a list
  // recorded for the old buffer.
  _cacheDirty = true;
  if (_vertexArray) {
    // The pointer is cleared after the release so that a second call does not release the buffer
    // again.
    igObject::releaseIfSet(_vertexArray->_internalBuffer);
    _vertexArray->_internalBuffer = nullptr;
  }
  if (_indexArray) _indexArray->releaseResources();
}

void igGeometryAttr2::configure(igVisualContext* context) {
  // The stream's opaque word carries the index array the draw binds.
  if (_vertexArray)
    _vertexArray->prepare(_primType, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_indexArray)), _stripLengths,
                          context);
}

bool igGeometryAttr2::recordToDisplayList(igDisplayListWriter* writer) {
  // Counted on entry, so attempts that end in false are included.
  if (writer->_statistics) ++writer->_statistics[0];
  if (writer->_mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return igDrawableAttr::recordToDisplayList(writer);
  // Outside attribute mode the record is a pointer to this object, written only once the vertex
  // array has a stream with data behind it; before that the answer is false.
  igVertexStream* stream = _vertexArray ? _vertexArray->_vertexStream : nullptr;
  if (!stream || !stream->getStream()) return false;
  return writer->writePointerRecord(this);
}

int igGeometryAttr2::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_VERTEX_STREAM);
}

void igGeometryAttr2::userResolve() {
  igDrawableAttr::userResolve();
  // A file read fills `_unitID` directly; sending it back through setUnitID gives the base the
  // same unit, narrowed to a short.
  setUnitID(static_cast<short>(_unitID));
}

void igGeometryAttr2::setVertexArray(igVertexArray2* array) {
  // The new array gains its reference before the old one is released, so setting the array already
  // held cannot destroy it.
  igObject::addRefIfSet(array);
  igObject::releaseIfSet(_vertexArray);
  _vertexArray = array;
  _cacheDirty = true;
}

void igGeometryAttr2::setStripLengths(igPrimLengthArray* lengths) {
  igObject::addRefIfSet(lengths);
  igObject::releaseIfSet(_stripLengths);
  _stripLengths = lengths;
  _cacheDirty = true;
}

// Adds no reference, unlike getVertexArray, so the caller must not release the result.
igPrimLengthArray* igGeometryAttr2::getStripLengths() { return _stripLengths; }

int igGeometryAttr2::setPrimitives(IG_GFX_DRAW type, unsigned int count, unsigned int offset) {
  _primType = type;
  _numPrims = count;
  _offset = offset;
  _cacheDirty = true;
  igFitStripLengths(_stripLengths, type, count, getMemoryPool());
  return 1;
}

unsigned int igGeometryAttr2::getVertexCount() {
  // With indices the answer is the vertices from `_offset` on, not the number of indices, and 0
  // when the offset reaches past them.
  if (_indexArray) {
    const unsigned int vertexCount = _vertexArray ? _vertexArray->getVertexCount(0) : 0;
    return vertexCount > _offset ? vertexCount - _offset : 0;
  }
  return igPrimitiveVertexCount(_primType, _numPrims, _stripLengths);
}

void igGeometryAttr2::applyTransform(const Math::igMatrix44f& matrix) {
  // An array with weights is left entirely alone, its positions included.
  if (!_vertexArray || _vertexArray->findVertexData(IG_VERTEX_COMPONENT_WEIGHT, 0)) return;
  Math::igMatrix44f normal;
  igNormalMatrix(normal, matrix);
  // All vectors of the list are transformed; `_offset` plays no part here.
  if (igDataList* positions = floatVectors2(_vertexArray, IG_VERTEX_COMPONENT_POSITION))
    igTransformPoints(matrix, positions->getData(), positions->getElementSize(), positions->getCount());
  for (IG_VERTEX_COMPONENT_TYPE type :
       {IG_VERTEX_COMPONENT_NORMAL, IG_VERTEX_COMPONENT_BINORMAL, IG_VERTEX_COMPONENT_TANGENT})
    if (igDataList* vectors = floatVectors2(_vertexArray, type))
      igTransformDirections(normal, vectors->getData(), vectors->getElementSize(), vectors->getCount());
}

// The caller receives a reference of its own and must release it.
igVertexArray2* igGeometryAttr2::getVertexArray() {
  igObject::addRefIfSet(_vertexArray);
  return _vertexArray;
}

}  // namespace Gap::Attrs
