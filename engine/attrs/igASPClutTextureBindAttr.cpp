/*
 * Registers a visual attribute whose one reflected field is an object reference to a texture
 * attribute, and gives its four overrides empty bodies.
 */
#include "engine/attrs/igASPClutTextureBindAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igASPClutTextureBindAttr) = {
    IG_FIELD(igObjectRefMetaField, _texture),
};
IG_DEFINE_META(igASPClutTextureBindAttr, igVisualAttribute, .fields = &igASPClutTextureBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPClutTextureBindAttr::apply(igVisualContext*) {}

void igASPClutTextureBindAttr::capture(igVisualContext*) {}

// Leaves _texture as it is, so the reference still stands after this call.
void igASPClutTextureBindAttr::releaseResources() {}

void igASPClutTextureBindAttr::configure(igVisualContext*) {}

}  // namespace Gap::Attrs
