/*
 * Asks the context to unload a texture's handle when applied, and captures nothing. The unit plays
 * no part in the unload; it is kept in step with the cached id as in the other unit attributes.
 */
#include "engine/attrs/igTextureUnloadAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igTextureUnloadAttr) = {
    IG_FIELD(igObjectRefMetaField, _texture).uncounted(),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTextureUnloadAttr, &igTextureUnloadAttr::_unitID>),
};
IG_DEFINE_META(igTextureUnloadAttr, igVisualAttribute, .fields = &igTextureUnloadAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureUnloadAttr::apply(igVisualContext* context) {
  // A handle of -1 means there is nothing to unload. The handle is not reset here, so applying
  // again repeats the request.
  if (context && _texture && _texture->_texId != -1) context->unloadTexture(_texture->_texId);
}

void igTextureUnloadAttr::capture(igVisualContext*) {}

void igTextureUnloadAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

int igTextureUnloadAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

// With no count held, the texture must outlive this attribute's use of it, since apply reads its
// handle.
void igTextureUnloadAttr::setTexture(igTextureAttr* texture) { _texture = texture; }

void igTextureUnloadAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

}  // namespace Gap::Attrs
