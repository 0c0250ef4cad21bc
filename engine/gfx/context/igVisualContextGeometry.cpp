// What the generic rendering context does with geometry: the default draw
// entries, the 16 vertex-stream slots and the sprite array.
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"

namespace Gap::Gfx {

// The last two arguments are dropped, so the draw depends on type, count and offset alone.
void igVisualContext::drawPrimitivesDefault(IG_GFX_DRAW type, int count, int offset, int, int) {
  drawPrimitives(type, count, offset);
}

// Draws without indices by unbinding the index array, calling drawPrimitives and binding the array
// again. With none bound, both binding calls are skipped.
void igVisualContext::drawPrimitivesNonIndexed(IG_GFX_DRAW type, int count, int offset) {
  igIndexArray* indices = getIndexArray();
  // Held across the draw: unbinding may drop the context's own reference.
  Core::igObject::addRefIfSet(indices);
  if (indices) setIndexArray(nullptr);
  drawPrimitives(type, count, offset);
  if (indices) setIndexArray(indices);
  // Released only after the array is bound again, so the pointer is still valid when setIndexArray
  // receives it.
  Core::igObject::releaseIfSet(indices);
}

void igVisualContext::setVertexArray2(igVertexArray2* array, int stream) {
  if (stream < 0 || stream >= kVertexStreamSlots) return;
  // The new array is counted before the old one is released. Binding the array already in the slot
  // would otherwise risk destroying it in between.
  Core::igObject::addRefIfSet(array);
  Core::igObject::releaseIfSet(_vertexArray2[stream]);
  _vertexArray2[stream] = array;
  if (!array) return;
  // An array without an internal buffer is prepared on binding. The buffer is read again
  // afterwards and may still be null, which the next step allows for.
  if (!array->_internalBuffer) array->prepare(static_cast<IG_GFX_DRAW>(0), 0, nullptr, nullptr);
  Core::igObject* buffer = array->_internalBuffer;
  // The type is checked before the cast; a buffer of another type binds null instead.
  setVertexArray(buffer && buffer->isOfType(igVertexArray::getClassMeta()) ? static_cast<igVertexArray*>(buffer)
                                                                           : nullptr);
}

igVertexArray2* igVisualContext::getVertexArray2(int stream) {
  // Null therefore means either a stream outside the slots or an empty slot.
  if (stream < 0 || stream >= kVertexStreamSlots) return nullptr;
  return _vertexArray2[stream];
}

// Counts the new array before releasing the old one, so setting the same array twice keeps it
// alive. Null clears the slot.
void igVisualContext::setSpriteArray(igSpriteArray2* array) {
  Core::igObject::addRefIfSet(array);
  Core::igObject::releaseIfSet(_spriteArray);
  _spriteArray = array;
}

igSpriteArray2* igVisualContext::getSpriteArray() { return _spriteArray; }

int igVisualContext::drawSprites(int first, int count) {
  // The array does the drawing and gets this context to draw with; with no array set the answer is
  // 0.
  return _spriteArray ? _spriteArray->draw(first, count, this) : 0;
}

}  // namespace Gap::Gfx
