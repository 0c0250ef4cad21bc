/*
 * Loads the named file into a fresh image and puts it into the inherited _resolvedObject only once
 * the load has succeeded.
 */
#include "engine/gfx/image/igImageRefResolver.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

IG_FIELDS(igImageRefResolver) = {
    IG_FIELD(Core::igStringMetaField, _filename),
};

IG_DEFINE_META(igImageRefResolver, Utils::igObjectRefResolver, .fields = &igImageRefResolver::_fields,
               .libraryGuard = &igGfxLibraryGuard)

bool igImageRefResolver::resolve() {
  igImage* image = igImage::instantiateFromPool(nullptr);
  if (!image) return false;
  const bool loaded = image->load(_filename.getString());
  if (loaded) {
    // This reference belongs to _resolvedObject; the release at the end drops the one from
    // creation, which on failure is the only one taken here.
    image->addRef();
    releaseIfSet(_resolvedObject);
    _resolvedObject = image;
  }
  image->release();
  return loaded;
}

}  // namespace Gap::Gfx
