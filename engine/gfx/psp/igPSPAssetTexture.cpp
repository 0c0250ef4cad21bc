/*
 * Registers igPSPAssetTexture under igAssetTexture, with no reflected fields of its own.
 */
#include "engine/gfx/psp/igPSPAssetTexture.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPSPAssetTexture, igAssetTexture, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
