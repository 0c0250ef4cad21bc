// Loading an image by file name through the loader registered for the file's
// extension, and saving it as PNG or TGA by the extension of the name.
#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageLoader.h"
#include "engine/gfx/image/igImageSaver.h"
#include "engine/gfx/image/igPngSaver.h"
#include "engine/gfx/image/igTgaSaver.h"

namespace Gap::Gfx {

Core::igObjectStringMap* igImage::_loaderMap = nullptr;

namespace {

void releaseLoaderMap() {
  Core::igObject::releaseIfSet(igImage::_loaderMap);
  igImage::_loaderMap = nullptr;
}

// The loader map, made on first use (after the image class registered) in
// the pool "System"; extensions compare without regard to case. Null when it
// cannot be made.
Core::igObjectStringMap* loaderMap() {
  if (igImage::_loaderMap) return igImage::_loaderMap;
  igImage::getClassMeta();
  auto* map = Core::igObjectStringMap::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleSystem));
  if (!map) return nullptr;
  map->_caseSensitive = false;
  igImage::_loaderMap = map;
  Core::igMetaObject::addCoreCallback(&releaseLoaderMap);
  return map;
}

}  // namespace

const char* igImage::findExtension(const char* name) { return name ? std::strrchr(name, '.') : nullptr; }

bool igImage::registerLoader(const char* extension, Core::igMetaObject* loaderMeta) {
  if (!extension || !loaderMeta || !loaderMeta->isOfType(igImageLoader::getClassMeta())) return false;
  Core::igObjectStringMap* map = loaderMap();
  if (!map) return false;
  map->remove(extension);
  map->add(extension, loaderMeta);
  return true;
}

bool igImage::loadWithRegisteredLoader(igImage* image, const char* fileName) {
  Core::igObjectStringMap* map = loaderMap();
  const char* dot = findExtension(fileName);
  if (!map || !dot) return false;
  auto* loaderMeta = static_cast<Core::igMetaObject*>(map->find(dot + 1));
  if (!loaderMeta) return false;
  // An abstract loader class without a stand-in yields no loader.
  auto* loader = static_cast<igImageLoader*>(
      Core::igMetaObject::createInstance(loaderMeta, Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary)));
  if (!loader) return false;
  const bool loaded = loader->load(fileName, image);
  loader->release();
  return loaded;
}

bool igImage::load(const char* fileName) {
  freeImageData();
  setBitCounts(igImageFormatBits{});
  setName(fileName);
  if (loadWithRegisteredLoader(this, fileName)) return true;
  if (!loadNative(fileName)) return false;
  if (_pfmt < 0) {
    _pfmt = formatFromComponents(static_cast<int>(_pz));
    setBitCounts(getFormatBits(_pfmt));
  }
  return true;
}

bool igImage::saveByExtension(const char* archiveName, const char* fileName) {
  // Unlike loading, the choice of writer minds the letter case.
  const char* dot = findExtension(fileName);
  Core::igMetaObject* saverMeta = nullptr;
  if (dot && std::strcmp(dot + 1, "png") == 0)
    saverMeta = igPngSaver::getClassMeta();
  else if (dot && std::strcmp(dot + 1, "tga") == 0)
    saverMeta = igTgaSaver::getClassMeta();
  if (!saverMeta) return false;
  auto* saver = static_cast<igImageSaver*>(
      Core::igMetaObject::createInstance(saverMeta, Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary)));
  if (!saver) return false;
  const Core::igStringRef pooledName = Core::igPooledString(fileName);
  const bool saved = saver->save(archiveName, pooledName.getString(), this);
  saver->release();
  return saved;
}

}  // namespace Gap::Gfx
