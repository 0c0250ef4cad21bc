/*
 * Binds a texture to the attribute's unit, creating its handle on the way if needed. The wrap
 * modes and the region in the field table play no part in apply.
 */
#include "engine/attrs/igSubTextureBindAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igSubTextureBindAttr) = {
    IG_FIELD(igEnumMetaField, _wrapS).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igEnumMetaField, _wrapT).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igUnsignedIntMetaField, _minU),
    IG_FIELD(igUnsignedIntMetaField, _minV),
    IG_FIELD(igUnsignedIntMetaField, _maxU),
    IG_FIELD(igUnsignedIntMetaField, _maxV),
};
IG_DEFINE_META(igSubTextureBindAttr, igTextureBindAttr, .fields = &igSubTextureBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igSubTextureBindAttr::apply(igVisualContext* context) {
  if (!_texture || !context) return;
  // Applying the texture may fail to get a handle, for instance when it has no image. The handle
  // is therefore tested again below, and without one the unit's binding is left as it was.
  if (_texture->_texId == -1) _texture->apply(context);
  if (_texture->_texId >= 0) context->bindTexture(_texture->_texId, _unitID);
}

}  // namespace Gap::Attrs
