/*
 * Adapts igTextureManager to the platform by naming igPSPAssetTexture as the asset class and
 * leaving the release of asset data empty.
 */
#include "engine/gfx/psp/igPSPTextureManager.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPSPTextureManager, igTextureManager, .libraryGuard = &igGfxLibraryGuard)

void igPSPTextureManager::releaseAssetData(Core::igAsset*) {}

Core::igMetaObject* igPSPTextureManager::getAssetMeta() { return igPSPAssetTexture::getClassMeta(); }

}  // namespace Gap::Gfx
