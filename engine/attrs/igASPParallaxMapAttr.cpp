/*
 * Registers a flag, a source stage and a stride as reflected fields, and implements accessors for
 * the last two.
 */
#include "engine/attrs/igASPParallaxMapAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igASPParallaxMapAttr) = {
    IG_FIELD(igBoolMetaField, _state),
    IG_FIELD(igIntMetaField, _sourceStage),
    IG_FIELD(igFloatMetaField, _stride).value(0.002f),
};
IG_DEFINE_META(igASPParallaxMapAttr, igVisualAttribute, .fields = &igASPParallaxMapAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPParallaxMapAttr::apply(igVisualContext*) {}

void igASPParallaxMapAttr::capture(igVisualContext*) {}

// Stores both values unchecked and does not change _state.
void igASPParallaxMapAttr::setParallax(int sourceStage, float stride) {
  _sourceStage = sourceStage;
  _stride = stride;
}

// Takes the stride first and the stage second, the reverse of setParallax, so arguments cannot be
// copied across from one call to the other.
void igASPParallaxMapAttr::getParallax(float& stride, int& sourceStage) {
  stride = _stride;
  sourceStage = _sourceStage;
}

}  // namespace Gap::Attrs
