/*
 * Lets one file refer to images by name instead of containing them, through an info object whose
 * list holds the images. exportReference turns a listed image into a key made of a prefix and the
 * file's base name and records it in a directory; findReference takes such a key apart, searches
 * the list and otherwise loads the image from the folder of the IGB file. The info is created when
 * the class registers and removed by a core callback.
 */
#include "engine/gfx/image/igImageInfo.h"

#include <cstdio>
#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igImagePath.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

constexpr const char* kImageInfoDirectoryName = "system";

// The resource manager's directory "system", one reference for the caller;
// null when there is none.
igDirectory* imageInfoDirectory() {
  igResource* resource = igResource::getInstance();
  return resource ? resource->getDirectory(kImageInfoDirectoryName) : nullptr;
}

// Core clean-up: every image info leaves "system".
void removeImageInfos() {
  igDirectory* directory = imageInfoDirectory();
  if (!directory) return;
  // Counts down so that a removal leaves the indices still to be visited unchanged.
  for (int i = directory->getInfoCount() - 1; i >= 0; --i) {
    igInfo* info = directory->getInfo(i);
    if (info && info->isOfType(igImageInfo::_Meta)) directory->removeInfo(info);
  }
  directory->release();
}

void setupImageInfoClass() { igMetaObject::addCoreCallback(&removeImageInfos); }

void createImageInfo() {
  igDirectory* directory = imageInfoDirectory();
  if (!directory) return;
  if (igImageInfo* info = igImageInfo::instantiateFromPool(nullptr)) {
    info->setName(igImageInfo::kName);
    directory->addInfo(info);
    // Gives back the reference from creation; from here on the directory holds the info.
    info->release();
  }
  directory->release();
}

// The text after the last slash or backslash.
const char* imageBaseName(const char* path) {
  // Both separators count, whichever comes last: a/b\c.png gives c.png. A name without one comes
  // back whole, and one that ends in a separator gives an empty string.
  const char* base = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  return base;
}

}  // namespace

IG_FIELDS(igImageInfo) = {
    IG_FIELD(igObjectRefMetaField, _imageList).constructed(),
};

IG_DEFINE_META(igImageInfo, igInfo, .fields = &igImageInfo::_fields, .fieldSetup = &setupImageInfoClass,
               .initializer = &createImageInfo, .libraryGuard = &igGfxLibraryGuard)

bool igImageInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!directory || !object || !_imageList || _imageList->getCount() == 0) return false;
  // Only images already in the list are written as references; any other object is refused with
  // false.
  if (!object->isOfType(igImage::getClassMeta()) || _imageList->indexOf(object, 0) < 0) return false;
  const char* name = static_cast<igImage*>(object)->_pNameString.getString();
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  const char* base = imageBaseName(name ? name : "");
  // The last 1 is room for the terminating zero, so snprintf never has to cut the key short.
  const unsigned int size = static_cast<unsigned int>(std::strlen(kReferencePrefix) + std::strlen(base) + 1);
  auto* key = static_cast<char*>(temporary->malloc(size));
  if (!key) return false;
  std::snprintf(key, size, "%s%s", kReferencePrefix, base);
  const bool recorded = directory->addExternalInfoEntry(this, key, object);
  temporary->free(key);
  return recorded;
}

igObject* igImageInfo::findReference(const char* key, igDirectory* directory) {
  const size_t prefixLength = std::strlen(kReferencePrefix);
  if (!key || std::strncmp(key, kReferencePrefix, prefixLength) != 0) return nullptr;
  const char* name = key + prefixLength;
  if (_imageList) {
    for (int i = 0; i < _imageList->getCount(); ++i) {
      auto* image = static_cast<igImage*>(_imageList->get(i));
      const char* listed = image ? image->_pNameString.getString() : nullptr;
      // The match is exact, letter case included, and the image returned is borrowed from the
      // list.
      if (listed && std::strcmp(listed, name) == 0) return image;
    }
  }
  // The name comes from a file: it may not reach outside that file's folder.
  if (!igResource::isConfinedName(name)) return nullptr;
  // A directory that is not an IGB file has no base path: the name alone.
  const char* basePath = nullptr;
  // The type is checked first because the cast below is unchecked and _basePath belongs to
  // igIGBFile alone.
  if (directory && directory->isOfType(igIGBFile::getClassMeta()))
    basePath = static_cast<igIGBFile*>(directory)->_basePath;
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  char* path = igJoinImagePath(basePath, name, temporary);
  if (!path) return nullptr;
  igImage* image = igImage::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleImageObject));
  const bool loaded = image && image->load(path);
  temporary->free(path);
  // Covers both a failed creation and a failed load; in the second case the half-filled image must
  // be released and not listed.
  if (!loaded) {
    releaseIfSet(image);
    return nullptr;
  }
  // The order matters: the list must hold the image before the creation reference is dropped. The
  // caller gets a pointer borrowed from the list; without a list nothing keeps the image, so the
  // answer is null.
  if (_imageList) _imageList->append(image);
  image->release();
  return _imageList ? image : nullptr;
}

void igImageInfo::clearImages() {
  if (!_imageList) return;
  // Pointers that findReference gave out are borrowed from this list, so a caller that needs an
  // image beyond this call must hold its own reference. Setting the count to 0 keeps later
  // searches off the released entries.
  _imageList->releaseAll();
  _imageList->setCount(0);
}

}  // namespace Gap::Gfx
