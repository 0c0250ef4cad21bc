/*
 * Describes a texture asset to the reflection system. The field table lists size, format, state,
 * sampling settings and channel bit counts, and the class registration attaches that table to a
 * class derived from igAsset. No texture data is read or created here.
 */
#include "engine/gfx/texture/igAssetTexture.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using Core::igEnumMetaField;
using Core::igUnsignedCharMetaField;
using Core::igUnsignedShortMetaField;

// Entries follow the declaration order of the members in the header. Each enumeration entry pairs
// the accessor for its enumeration's meta with a default that repeats the member's initialiser, so
// a changed default has to be changed in both places.
IG_FIELDS(igAssetTexture) = {
    IG_FIELD(igUnsignedShortMetaField, _width),
    IG_FIELD(igUnsignedShortMetaField, _height),
    IG_FIELD(igEnumMetaField, _format).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FORMAT, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32),
    IG_FIELD(igEnumMetaField, _state).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_STATE, IG_GFX_TEXTURE_STATE_NOT_DEFINED),
    IG_FIELD(igEnumMetaField, _source).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_SOURCE, IG_GFX_TEXTURE_SOURCE_IMAGE),
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_MODE, IG_GFX_TEXTURE_MODE_NONE),
    IG_FIELD(igEnumMetaField, _minificationFilter)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_LINEAR),
    IG_FIELD(igEnumMetaField, _magnificationFilter)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_FILTER, IG_GFX_TEXTURE_FILTER_LINEAR),
    IG_FIELD(igEnumMetaField, _wrapU).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igEnumMetaField, _wrapV).metaEnum(&getMetaEnum_IG_GFX_TEXTURE_WRAP, IG_GFX_TEXTURE_WRAP_REPEAT),
    IG_FIELD(igUnsignedCharMetaField, _redBits),
    IG_FIELD(igUnsignedCharMetaField, _greenBits),
    IG_FIELD(igUnsignedCharMetaField, _blueBits),
    IG_FIELD(igUnsignedCharMetaField, _alphaBits),
};

// Registered as abstract, so a usable texture asset has to come from a derived class.
IG_DEFINE_META(igAssetTexture, Core::igAsset, .abstract = true, .fields = &igAssetTexture::_fields,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
