/*
 * Saves an image under a temporary part name first and renames it to the requested name only after
 * igImage::savePng reports success, so a failed write never reaches the requested name. Both paths
 * are the device's prefix followed by a name, built in strings from the temporary pool.
 */
#include "engine/gfx/image/igPngSaver.h"

#include <cstring>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringObj.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverterHelper.h"

namespace Gap::Gfx {

IG_FIELDS(igPngSaver) = {
    IG_FIELD(Core::igObjectRefMetaField, _imageConverterHelper).constructed(),
};
IG_DEFINE_META(igPngSaver, igImageSaver, .fields = &igPngSaver::_fields, .libraryGuard = &igGfxLibraryGuard)

bool igPngSaver::save(const char* archiveName, const char* fileName, igImage* image) {
  if (!fileName || !image) return false;
  Core::igDeviceArchive* device = findDeviceArchive(archiveName);
  if (!device) return false;
  const char* preName = device->_preName.getString();
  // A null prefix would be undefined behaviour in strlen and for %s below, so it counts as empty.
  if (!preName) preName = "";
  // A formatted text is cut at its limit: a longer path would name another file.
  const std::string part = partName(fileName);
  // A total equal to the limit still passes.
  if (std::strlen(preName) + part.size() > Core::igStringObj::kFormatLimit) return false;
  Core::igMemoryPool* temporary = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary);
  Core::igStringObj* path = Core::igStringObj::instantiateFromPool(temporary);
  Core::igStringObj* partPath = Core::igStringObj::instantiateFromPool(temporary);
  bool saved = false;
  if (path && partPath) {
    path->format("%s%s", preName, fileName);
    partPath->format("%s%s", preName, part.c_str());
    // The image is written outside the archive, so the device paths name
    // the files.
    saved = image->savePng(partPath->getText()) && device->renameDevice(partPath->getText(), path->getText());
    // Reached when the write failed, in which case && skipped the rename, or when the rename
    // itself failed.
    if (!saved) device->removeDevice(partPath->getText());
  }
  // Either string may be null here if only one was created.
  Core::igObject::releaseIfSet(path);
  Core::igObject::releaseIfSet(partPath);
  return saved;
}

}  // namespace Gap::Gfx
