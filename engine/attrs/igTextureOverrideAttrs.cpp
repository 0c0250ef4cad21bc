/*
 * Sets and reads back wrap and filter overrides through the context, and stages an addressing
 * switch for display lists. Wrap and filter have no unit field of their own, so they pass the
 * inherited `_cachedUnitID`. The addressing switch never touches the context and leaves only
 * through the writer.
 */
#include "engine/attrs/igTextureOverrideAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igTextureWrapAttr) = {
    IG_FIELD(igEnumMetaField, _wrapU).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igEnumMetaField, _wrapV).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
};
IG_DEFINE_META(igTextureWrapAttr, igVisualAttribute, .fields = &igTextureWrapAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureWrapAttr::apply(igVisualContext* context) {
  context->setGlobalTextureWrap(_wrapU, _wrapV, _cachedUnitID);
}

void igTextureWrapAttr::capture(igVisualContext* context) {
  // The members themselves are the outputs, so a context that writes nothing leaves the earlier
  // wraps in place.
  context->getGlobalTextureWrap(_wrapU, _wrapV, _cachedUnitID);
}

IG_FIELDS(igTextureFilterAttr) = {
    IG_FIELD(igEnumMetaField, _magnificationFilter)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_NEAREST),
    IG_FIELD(igEnumMetaField, _minificationFilter)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_NEAREST),
};
IG_DEFINE_META(igTextureFilterAttr, igVisualAttribute, .fields = &igTextureFilterAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureFilterAttr::apply(igVisualContext* context) {
  // Minification goes first although magnification is declared first. Both have the same enum
  // type, so swapped arguments would compile silently; capture must keep the same order.
  context->setGlobalTextureFilter(_minificationFilter, _magnificationFilter, _cachedUnitID);
}

void igTextureFilterAttr::capture(igVisualContext* context) {
  context->getGlobalTextureFilter(_minificationFilter, _magnificationFilter, _cachedUnitID);
}

// A new attribute starts enabled, with repeat wrapping.
IG_FIELDS(igTextureAddressModeAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
    IG_FIELD(igEnumMetaField, _wrapS).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
};
IG_DEFINE_META(igTextureAddressModeAttr, igVisualAttribute, .fields = &igTextureAddressModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

bool igTextureAddressModeAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The mode test comes before any staging, so a refused call leaves the writer's staged values as
  // they were.
  if (writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return false;
  writer->_stagedUByte = _enabled ? 1 : 0;
  writer->_stagedBytes[0] = static_cast<int8_t>(_wrapS);
  return writer->writeRecord(kDLOpTextureAddressMode);
}

void igTextureAddressModeAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
