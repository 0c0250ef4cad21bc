/*
 * Draws sprites by binding a sprite array to the context and asking the context's bound array to
 * draw. The array is configured on the first apply that finds it unconfigured.
 */
#include "engine/attrs/igSpriteAttr2.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igSpriteArray2.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igSpriteAttr2) = {
    IG_FIELD(igObjectRefMetaField, _spriteArray),
    IG_FIELD(igIntMetaField, _numPrims).value(-1),
    IG_FIELD(igIntMetaField, _offset),
    IG_FIELD(igBoolMetaField, _drawState).value(true),
};
IG_DEFINE_META(igSpriteAttr2, igDrawableAttr, .fields = &igSpriteAttr2::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igSpriteAttr2::apply(igVisualContext* context) {
  if (!_drawState || !_spriteArray || !context) return;
  if (!_spriteArray->isConfigured()) configure(context);
  context->setSpriteArray(_spriteArray);
  // An array of 10 sprites turns -1 into 10; the field then stays 10 even if the array's count
  // changes later.
  if (_numPrims == -1) _numPrims = _spriteArray->getSpriteCount();
  // The context is asked which array is bound, and a null answer draws nothing.
  if (igSpriteArray2* bound = context->getSpriteArray()) bound->draw(_offset, _numPrims, context);
}

void igSpriteAttr2::configure(igVisualContext* context) {
  if (_spriteArray) _spriteArray->configure(kSpriteConfigureMode, kSpriteRingCount, context);
}

}  // namespace Gap::Attrs
