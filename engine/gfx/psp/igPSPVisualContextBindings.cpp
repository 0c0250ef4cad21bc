// The arrays the console context draws from, and whether it blends
// vertices by matrices.
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

// Holds one reference each to the index and strip length arrays, returns the bound arrays without
// adding one, and keeps vertex blending as a bit of `_stateBits`.
void igPSPVisualContext::setIndexArray(igIndexArray* array) {
  // Referenced before the old array is released: if both are the same object, releasing first
  // could destroy it.
  Core::igObject::addRefIfSet(array);
  Core::igObject::releaseIfSet(_pIndexArray);
  _pIndexArray = array;
}

igIndexArray* igPSPVisualContext::getIndexArray() { return _pIndexArray; }

// The software clipper's request takes its strip lengths from this field.
void igPSPVisualContext::setStripLengthArray(igPrimLengthArray* array) {
  Core::igObject::addRefIfSet(array);
  Core::igObject::releaseIfSet(_pStripLengthArray);
  _pStripLengthArray = array;
}

igPrimLengthArray* igPSPVisualContext::getStripLengthArray() { return _pStripLengthArray; }

igVertexArray* igPSPVisualContext::getVertexArray() { return _pVertexArray; }

void igPSPVisualContext::setVertexBlendState(bool on) {
  // The bit stores this call's result, so the getter reports that rather than the `on` requested.
  if (igPSPEnableState(on, kDisableVertexBlending))
    _stateBits |= kStateVertexBlend;
  else
    _stateBits &= ~kStateVertexBlend;
}

bool igPSPVisualContext::getVertexBlendState() { return (_stateBits & kStateVertexBlend) != 0; }

}  // namespace Gap::Gfx
