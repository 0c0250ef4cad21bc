// What the PNG fuzz harness, its regression test and the image benchmark
// share: one input is the bytes of a PNG file, read by the engine's PNG
// loader through a memory file into a new image (an input of odd length
// through a 1-kilobyte read buffer). A loaded image must describe its
// buffer and palette consistently; a refused one must be left untouched.
// The Core must run with the graphics classes registered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igPngLoader.h"

namespace Gap::Gfx::pngharness {

inline constexpr const char* kFileName = "fuzz.png";

// Reads the bytes as the file `kFileName` with a new loader into the image,
// every file the load makes being a memory file; answers the load's answer.
inline bool loadFromMemory(const void* data, std::size_t size, igImage* image, unsigned int bufferKilobytes) {
  Core::igMemoryFile::registerClass();
  Core::igMetaObject* fileMeta = Core::igFile::getClassMeta();
  const Core::igAbstractProxy deviceFiles = fileMeta->_abstractProxy;
  fileMeta->_abstractProxy = &Core::igProxyTo<Core::igMemoryFile>;
  Core::igMemoryFile::registerMemoryFile(kFileName, const_cast<void*>(data), static_cast<unsigned int>(size));
  igPngLoader::setReadBufferSize(bufferKilobytes);
  igPngLoader* loader = igPngLoader::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
  const bool filled = loader && loader->load(kFileName, image);
  Core::igObject::releaseIfSet(loader);
  igPngLoader::setReadBufferSize(0);
  Core::igMemoryFile::unregisterMemoryFile(kFileName);
  fileMeta->_abstractProxy = deviceFiles;
  return filled;
}

// What is wrong with a loaded image ("" when nothing).
inline std::string checkImage(igImage* image) {
  std::string findings;
  if (image->_px == 0 || image->_py == 0 || image->_px > 65535 || image->_py > 65535) findings += "odd size\n";
  const IG_GFX_TEXTURE_FORMAT format = image->_pfmt;
  if (format != IG_GFX_TEXTURE_FORMAT_L_8 && format != IG_GFX_TEXTURE_FORMAT_LA_88_16 &&
      format != IG_GFX_TEXTURE_FORMAT_RGB_888_24 && format != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 &&
      format != IG_GFX_TEXTURE_FORMAT_X_8 && format != IG_GFX_TEXTURE_FORMAT_X_4)
    findings += "a format PNG files do not load as\n";
  int size = 0, components = 0, bytesPerRow = 0;
  if (!getImageSizes(format, image->_px, image->_py, &size, &components, &bytesPerRow) || size != image->_imageSize ||
      bytesPerRow != image->_bytesPerRow)
    findings += "sizes that do not fit the format\n";
  if (!image->_pImage || !image->_localImage || Core::igGetSize(image->_pImage) < static_cast<unsigned int>(size))
    findings += "no owned buffer of the image's size\n";
  igClut* clut = image->_pClut;
  if (formatHasClut(format)) {
    const unsigned int most = format == IG_GFX_TEXTURE_FORMAT_X_4 ? 16 : 256;
    if (clut && (clut->_fmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 || clut->_numEntries == 0 ||
                 clut->_numEntries > most || clut->_clutSize != 4 * static_cast<int>(clut->_numEntries) ||
                 !clut->_pData || Core::igGetSize(clut->_pData) < static_cast<unsigned int>(clut->_clutSize)))
      findings += "a palette that does not fit the format\n";
  } else if (clut) {
    findings += "a palette on a format without one\n";
  }
  return findings;
}

// Runs one input; a text naming what went wrong, or "".
inline std::string run(const uint8_t* data, std::size_t size) {
  igImage* image = igImage::instantiateFromPool(nullptr);
  if (!image) return "no image\n";
  std::string findings;
  if (loadFromMemory(data, size, image, size % 2 ? 1 : 0))
    findings = checkImage(image);
  else if (image->_pImage || image->_pClut || image->_pfmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)
    findings = "a refused file changed the image\n";
  image->release();
  return findings;
}

}  // namespace Gap::Gfx::pngharness
