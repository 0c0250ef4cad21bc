#include "engine/gfx/image/igExternalImageEntry.h"

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImagePath.h"

namespace Gap::Gfx {

IG_DEFINE_META(igExternalImageEntry, Core::igExternalDirEntry, .libraryGuard = &igGfxLibraryGuard)

void igExternalImageEntry::userInitialize(bool fromFile) {
  Core::igExternalDirEntry::userInitialize(fromFile);
  setDirectoryName(Core::igResource::kImageDirectoryName);
}

int igExternalImageEntry::loadExternal(Core::igExternalLoadFunction) {
  const char* name = _entryName.getString();
  // The name comes from a file: it may not reach outside that file's folder.
  if (!Core::igResource::isConfinedName(name)) return 0;
  igImage* image = igImage::instantiateFromPool(getMemoryPool());
  if (!image) return 0;
  bool loaded = image->load(name);
  // Without a folder the joined path is the name just tried.
  const char* folder = _externalFilePath.getString();
  if (!loaded && folder && *folder) {
    if (char* path = igJoinImagePath(folder, name, getMemoryPool())) {
      loaded = image->load(path);
      getMemoryPool()->free(path);
    }
  }
  if (loaded) setRef(image);
  image->release();
  return loaded ? 1 : 0;
}

}  // namespace Gap::Gfx
