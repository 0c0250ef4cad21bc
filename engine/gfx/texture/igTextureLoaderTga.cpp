/*
 * Registers the TGA loader class and gives each instance its reader.
 */
#include "engine/gfx/texture/igTextureLoaderTga.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igTgaLoader.h"

namespace Gap::Gfx {

IG_DEFINE_META(igTextureLoaderTga, igTextureLoaderImage, .libraryGuard = &igGfxLibraryGuard)

void igTextureLoaderTga::userConstruct(bool fresh) {
  // Bypasses igTextureLoaderImage's version, which would only install a reader that the next line
  // replaces.
  igTextureLoader::userConstruct(fresh);
  holdImageLoader(igTgaLoader::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleStatic)));
}

}  // namespace Gap::Gfx
