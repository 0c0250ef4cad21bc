/*
 * Performs a copy out of a render destination when the attribute is applied. `apply` picks the
 * kind of copy by `_copyType`, settles the source handle, makes sure a texture target has a
 * handle, and then passes the region to the context. It changes none of this object's own fields,
 * and `capture` reads nothing back, since a copy is an action and not a state.
 */
#include "engine/attrs/igCopyRenderDestinationAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Attrs {

using namespace Core;

igMetaEnum* igCopyRenderDestinationAttr::getCopyTypeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(NOT_SET),
      IG_ENUMERATOR(FROM_RENDERDESTINATION_TO_TEXTURE),
      IG_ENUMERATOR(FROM_RENDERDESTINATION_TO_MEMORY),
      IG_ENUMERATOR(FROM_RENDERDESTINATION_DEPTH_TO_TEXTURE),
      IG_ENUMERATOR(FROM_RENDERDESTINATION_DEPTH_TO_MEMORY),
  };
  if (!kept) kept = igMetaEnum::create("CopyType", rows);
  return kept;
}

// `_copyType` defaults to NOT_SET, so an attribute that nobody has set up copies nothing.
IG_FIELDS(igCopyRenderDestinationAttr) = {
    IG_FIELD(igEnumMetaField, _copyType).metaEnum(&igCopyRenderDestinationAttr::getCopyTypeMetaEnum, NOT_SET),
    IG_FIELD(igObjectRefMetaField, _pRDAttr),
    IG_FIELD(igObjectRefMetaField, _pImage),
    IG_FIELD(igObjectRefMetaField, _pTextureAttr),
    IG_FIELD(igIntMetaField, _sourceX),
    IG_FIELD(igIntMetaField, _sourceY),
    IG_FIELD(igIntMetaField, _destinationX),
    IG_FIELD(igIntMetaField, _destinationY),
    IG_FIELD(igIntMetaField, _sizeW),
    IG_FIELD(igIntMetaField, _sizeH),
};
IG_DEFINE_META(igCopyRenderDestinationAttr, igVisualAttribute, .fields = &igCopyRenderDestinationAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igCopyRenderDestinationAttr::apply(Gfx::igVisualContext* context) {
  // A copy without its target would hand the context a null image or a
  // texture that does not exist: it is skipped.
  switch (_copyType) {
    case FROM_RENDERDESTINATION_TO_TEXTURE: {
      if (!_pTextureAttr) return;
      const int source = _pRDAttr ? _pRDAttr->_iRDHandle : context->getRenderDestination();
      // A negative `_texId` means the texture has no handle yet. Applying the attribute creates
      // it, so this has to come before the copy reads `_texId`; a texture that already has a
      // handle is not applied again.
      if (_pTextureAttr->_texId < 0) _pTextureAttr->apply(context);
      context->copyRenderDestinationToTexture(source, _pTextureAttr->_texId, _sourceX, _sourceY, _sizeW, _sizeH,
                                              _destinationX, _destinationY);
      return;
    }
    case FROM_RENDERDESTINATION_TO_MEMORY: {
      if (!_pImage) return;
      const int source = _pRDAttr ? _pRDAttr->_iRDHandle : context->getRenderDestination();
      // The image copy takes no destination offset: `_destinationX` and `_destinationY` count only
      // for a texture.
      context->copyRenderDestinationToImage(source, _pImage, _sourceX, _sourceY, _sizeW, _sizeH);
      return;
    }
    default:
      return;
  }
}

void igCopyRenderDestinationAttr::capture(Gfx::igVisualContext*) {}

}  // namespace Gap::Attrs
