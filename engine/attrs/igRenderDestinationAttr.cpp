/*
 * Creates, borrows and gives back render destinations, and directs rendering to them. Applying a
 * destination only obtains its handle and remembers the context; the set attribute makes it
 * current, running that apply first when there is no handle. A negative handle means there is none
 * yet, and both apply methods test for it. For a texture destination the set attribute also links
 * the handle with the texture's own. Release needs the remembered context to destroy an owned
 * handle.
 */
#include "engine/attrs/igRenderDestinationAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// Keeps `context` in the counted reference `held`.
void holdContext(igVisualContext*& held, igVisualContext* context) {
  // Holding the same context again must not change its count, as apply comes here on each enabled
  // call.
  if (held == context) return;
  // The new reference is taken before the old one is dropped. Either side may be null, so passing
  // null just lets go.
  igObject::addRefIfSet(context);
  igObject::releaseIfSet(held);
  held = context;
}

}  // namespace

igMetaEnum* igRenderDestinationAttr::getRENDERDESTINATION_CREATE_MODEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(RENDERDESTINATION_CREATE_MODE_INHERIT),
      IG_ENUMERATOR(RENDERDESTINATION_CREATE_MODE_AUTONOMOUS),
      IG_ENUMERATOR(RENDERDESTINATION_CREATE_MODE_USE_DEFAULT),
  };
  if (!kept) kept = igMetaEnum::create("RENDERDESTINATION_CREATE_MODE", rows);
  return kept;
}

igMetaEnum* igRenderDestinationAttr::getRENDERDESTINATION_TEXTURE_CREATE_MODEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE),
      IG_ENUMERATOR(RENDERDESTINATION_TEXTURE_CREATE_MODE_USE_SPECIFIED),
  };
  if (!kept) kept = igMetaEnum::create("RENDERDESTINATION_TEXTURE_CREATE_MODE", rows);
  return kept;
}

// Only `_iType` is saved.
IG_FIELDS(igRenderDestinationAttr) = {
    IG_FIELD(igEnumMetaField, _iCreateMode)
        .metaEnum(&igRenderDestinationAttr::getRENDERDESTINATION_CREATE_MODEMetaEnum,
                  RENDERDESTINATION_CREATE_MODE_INHERIT)
        .transient(),
    IG_FIELD(igEnumMetaField, _iTexCreateMode)
        .metaEnum(&igRenderDestinationAttr::getRENDERDESTINATION_TEXTURE_CREATE_MODEMetaEnum,
                  RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE)
        .transient(),
    IG_FIELD(igIntMetaField, _iRDHandle)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igBoolMetaField, _bEnabled).transient(),
    IG_FIELD(igIntMetaField, _iPrevRDHandle).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _pTex).transient(),
    IG_FIELD(igEnumMetaField, _iType)
        .metaEnum(&getMetaEnum_IG_GFX_RENDERDESTINATION_TYPE, IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL),
    IG_FIELD(igIntMetaField, _iSizeX).value(-1).transient(),
    IG_FIELD(igIntMetaField, _iSizeY).value(-1).transient(),
    IG_FIELD(igIntMetaField, _iColorBitCount).value(-1).transient(),
    IG_FIELD(igIntMetaField, _iAlphaBitCount).value(-1).transient(),
    IG_FIELD(igIntMetaField, _iDepthBitCount).value(-1).transient(),
    IG_FIELD(igIntMetaField, _iStencilBitCount).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _vc)
        .anyTarget()
        .transient()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igContextFieldRow),
};
IG_DEFINE_META(igRenderDestinationAttr, igVisualAttribute, .fields = &igRenderDestinationAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igRenderDestinationAttr::apply(igVisualContext* context) {
  if (!_bEnabled || !context) return;
  _iPrevRDHandle = context->getRenderDestination();
  if (_iRDHandle < 0) {
    // The other two modes copy the current destination's measures over this attribute's fields:
    // with a current one of 640 by 480, `_iSizeX` and `_iSizeY` become 640 and 480. An autonomous
    // destination keeps its own, so they must be set beforehand or the -1 defaults are passed on.
    if (_iCreateMode != RENDERDESTINATION_CREATE_MODE_AUTONOMOUS) {
      context->getRenderDestinationSize(_iPrevRDHandle, &_iSizeX, &_iSizeY);
      _iColorBitCount = context->getRenderDestinationColorBits(_iPrevRDHandle);
      _iAlphaBitCount = context->getRenderDestinationAlphaBits(_iPrevRDHandle);
      _iDepthBitCount = context->getRenderDestinationDepthBits(_iPrevRDHandle);
      _iStencilBitCount = context->getRenderDestinationStencilBits(_iPrevRDHandle);
    }
    if (_iCreateMode == RENDERDESTINATION_CREATE_MODE_USE_DEFAULT) {
      // Borrowing creates nothing; releaseResources tests the same mode so as not to destroy this
      // handle.
      _iRDHandle = _iPrevRDHandle;
    } else {
      // The description, followed in the caller's block by five more words.
      struct {
        RenderDestinationDesc description;
        int32_t more[5];
      } block = {{_iType, _iSizeX, _iSizeY, _iColorBitCount, _iAlphaBitCount, _iDepthBitCount, _iStencilBitCount, 0.0f},
                 {-1, -1, -1, 0, 0}};
      // A negative result leaves the attribute without a handle, so the next enabled apply tries
      // again.
      _iRDHandle = context->createRenderDestination(&block.description);
    }
  }
  holdContext(_vc, context);
}

// Ignores `_bEnabled` and leaves `_iType` and `_iPrevRDHandle` unchanged. Unlike apply, it needs a
// context that is not null.
void igRenderDestinationAttr::capture(igVisualContext* context) {
  const int current = context->getRenderDestination();
  context->getRenderDestinationSize(current, &_iSizeX, &_iSizeY);
  _iColorBitCount = context->getRenderDestinationColorBits(current);
  _iAlphaBitCount = context->getRenderDestinationAlphaBits(current);
  _iDepthBitCount = context->getRenderDestinationDepthBits(current);
  _iStencilBitCount = context->getRenderDestinationStencilBits(current);
  _iRDHandle = current;
}

void igRenderDestinationAttr::releaseResources() {
  if (_iCreateMode == RENDERDESTINATION_CREATE_MODE_USE_DEFAULT) return;
  // The handle is destroyed while the context is still held; letting go of the context first would
  // leave nothing to destroy it with.
  if (_vc && _iRDHandle >= 0) _vc->destroyRenderDestination(_iRDHandle);
  holdContext(_vc, nullptr);
  // With no handle again, a later enabled apply creates a new destination and a second release
  // destroys nothing.
  _iRDHandle = -1;
}

void igRenderDestinationAttr::configure(igVisualContext* context) { apply(context); }

void igRenderDestinationAttr::userRelease() {
  releaseResources();
  igVisualAttribute::userRelease();
}

// Reads seven consecutive integers, in the order of the first seven values of the description that
// apply builds, and checks none of them. A destination that already has a handle is not remade;
// the values count at the next autonomous creation.
void igRenderDestinationAttr::setDescription(const int32_t* description) {
  _iType = static_cast<IG_GFX_RENDERDESTINATION_TYPE>(description[0]);
  _iSizeX = description[1];
  _iSizeY = description[2];
  _iColorBitCount = description[3];
  _iAlphaBitCount = description[4];
  _iDepthBitCount = description[5];
  _iStencilBitCount = description[6];
}

// --- Making one current ------------------------------------------------------------

IG_FIELDS(igSetRenderDestinationAttr) = {
    IG_FIELD(igObjectRefMetaField, _pRDAttr),
};
IG_DEFINE_META(igSetRenderDestinationAttr, igVisualAttribute, .fields = &igSetRenderDestinationAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igSetRenderDestinationAttr::apply(igVisualContext* context) {
  igRenderDestinationAttr* destination = _pRDAttr;
  if (!destination) return;
  if (destination->_iRDHandle < 0) {
    destination->apply(context);
    // Still no handle: the destination is disabled or the context did not create one, so nothing
    // is made current.
    if (destination->_iRDHandle < 0) return;
  }
  if (destination->_iType != IG_GFX_RENDERDESTINATION_TEXTURE) {
    context->setRenderDestination(destination->_iRDHandle);
    return;
  }
  igTextureAttr* texture = destination->_pTex;
  if (!texture) return;
  if (texture->_source != IG_GFX_TEXTURE_SOURCE_BUFFER) {
    // The texture's resources are released while it still has its former source; only then is the
    // source changed to a buffer.
    texture->releaseResources();
    texture->_source = IG_GFX_TEXTURE_SOURCE_BUFFER;
  }
  // With a handle the destination renders into that texture; without one
  // the context makes the texture and stores its handle.
  if (texture->_texId >= 0 || destination->_iTexCreateMode == RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE)
    context->setupRenderDestination(destination->_iRDHandle, &texture->_texId);
  // The texture gives its handle back to the context that holds it.
  if (texture->_texId >= 0) texture->setVisualContext(context);
}

void igSetRenderDestinationAttr::capture(igVisualContext* context) {
  if (!_pRDAttr) {
    // The new destination comes from the same pool as this attribute and keeps its default type,
    // since capture does not set one.
    _pRDAttr = igRenderDestinationAttr::instantiateFromPool(getMemoryPool());
    if (!_pRDAttr) return;
  }
  _pRDAttr->capture(context);
}

void igSetRenderDestinationAttr::releaseResources() {
  // Unlike userRelease, this does not look at the reference count, so other holders of the
  // destination lose an owned handle as well.
  if (_pRDAttr) _pRDAttr->releaseResources();
}

// Obtains the destination's handle ahead of use but does not make it current; that is left to
// apply.
void igSetRenderDestinationAttr::configure(igVisualContext* context) {
  if (_pRDAttr) _pRDAttr->configure(context);
}

void igSetRenderDestinationAttr::userRelease() {
  // A destination another holder still refers to (the attribute pool's
  // shallow copy of this attribute shares it) keeps its handle: only its
  // last holder lets it go.
  if (_pRDAttr && _pRDAttr->getRefCount() <= 1) releaseResources();
  igVisualAttribute::userRelease();
}

}  // namespace Gap::Attrs
