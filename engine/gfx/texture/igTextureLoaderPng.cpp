/*
 * Registers the PNG loader class and gives each instance its reader.
 */
#include "engine/gfx/texture/igTextureLoaderPng.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igPngLoader.h"

namespace Gap::Gfx {

IG_DEFINE_META(igTextureLoaderPng, igTextureLoaderImage, .libraryGuard = &igGfxLibraryGuard)

void igTextureLoaderPng::userConstruct(bool fresh) {
  // Bypasses igTextureLoaderImage's version, which would only install a reader that the next line
  // replaces.
  igTextureLoader::userConstruct(fresh);
  holdImageLoader(igPngLoader::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic)));
}

}  // namespace Gap::Gfx
