/*
 * Registers a visual attribute that holds one reflected reference to a texture attribute and does
 * no work in its four overrides.
 */
#include "engine/attrs/igASPLookupTextureBindAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igASPLookupTextureBindAttr) = {
    IG_FIELD(igObjectRefMetaField, _texture),
};
IG_DEFINE_META(igASPLookupTextureBindAttr, igVisualAttribute, .fields = &igASPLookupTextureBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPLookupTextureBindAttr::apply(igVisualContext*) {}

void igASPLookupTextureBindAttr::capture(igVisualContext*) {}

// Does not clear _texture, so a caller must not expect the reference to be gone afterwards.
void igASPLookupTextureBindAttr::releaseResources() {}

void igASPLookupTextureBindAttr::configure(igVisualContext*) {}

}  // namespace Gap::Attrs
