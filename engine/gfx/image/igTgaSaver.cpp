#include "engine/gfx/image/igTgaSaver.h"

#include <cstdint>
#include <cstring>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"

namespace Gap::Gfx {

using namespace Gap::Core;

IG_FIELDS(igTgaSaver) = {
    IG_FIELD(igObjectRefMetaField, _imageConverterHelper).constructed(),
};
IG_DEFINE_META(igTgaSaver, igImageSaver, .fields = &igTgaSaver::_fields, .libraryGuard = &igGfxLibraryGuard)

namespace {

constexpr int kTgaSaveHeaderSize = 18;
constexpr int kTgaColourMapped = 1;
constexpr int kTgaTrueColour = 2;
constexpr int kTgaGrey = 3;

// The image type and the format written for an image format.
void chooseTgaOutput(IG_GFX_TEXTURE_FORMAT format, int* type, IG_GFX_TEXTURE_FORMAT* written) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
    case IG_GFX_TEXTURE_FORMAT_A_8:
      *type = kTgaGrey;
      *written = format;
      return;
    case IG_GFX_TEXTURE_FORMAT_X_8:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      *type = kTgaColourMapped;
      *written = format;
      return;
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
      *type = kTgaTrueColour;
      *written = format;
      return;
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_3328_16:
      *type = kTgaTrueColour;
      *written = IG_GFX_TEXTURE_FORMAT_RGBA_5551_16;
      return;
    default:
      *type = kTgaTrueColour;
      *written = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
      return;
  }
}

void storeTgaWord(unsigned char* at, unsigned int value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

// The reader takes a clear top bit of a 16-bit pixel as opaque: the alpha
// bit is inverted on the way out so that what was written reads back.
void invertTgaAlphaBits(igImage* image) {
  for (int i = 1; i < image->_imageSize; i += 2) image->_pImage[i] ^= 0x80;
}

// The palette's entries as an RGBA_8888_32 image of entries x 1 pixels in
// DX order (blue, green, red, alpha); null when the palette is not
// RGBA_8888_32 or the image cannot be made.
igImage* makeTgaColourMap(igClut* clut) {
  if (clut->_fmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 || !clut->_pData ||
      clut->_clutSize < static_cast<int64_t>(clut->_numEntries) * 4)
    return nullptr;
  igImageConverter* converter = igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  if (!converter) return nullptr;
  igImage* map = igImage::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (!map) return nullptr;
  clut->_clutDirty = true;
  if (!map->setImage(clut->_pData, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_PSP, clut->_numEntries, 1) ||
      !map->_pImage) {
    map->release();
    return nullptr;
  }
  converter->swapOrder(IG_GFX_IMAGE_ORDER_DX, map);
  return map;
}

// Writes the converted image (and its colour map) through the request.
bool writeTgaFile(igFileContext* context, igFileDescriptor* descriptor, igImage* converted, igImage* map, int type) {
  const unsigned int entries = map ? map->_px : 0;
  unsigned char header[kTgaSaveHeaderSize] = {};
  header[1] = map ? 1 : 0;
  header[2] = static_cast<unsigned char>(type);
  storeTgaWord(header + 5, entries);
  header[7] = map ? 32 : 0;
  storeTgaWord(header + 12, converted->_px);
  storeTgaWord(header + 14, converted->_py);
  header[16] = static_cast<unsigned char>(converted->getBitsPerPixel());

  struct Piece {
    void* data;
    unsigned int size;
  };
  const Piece pieces[] = {{header, kTgaSaveHeaderSize},
                          {map ? map->_pImage : nullptr, entries * 4},
                          {converted->_pImage, static_cast<unsigned int>(converted->_imageSize)}};
  uint64_t offset = 0;
  bool written = true;
  for (const Piece& piece : pieces) {
    if (piece.size == 0) continue;
    context->setBufferWithSize(descriptor, piece.data, piece.size);
    written = context->write(descriptor, piece.size, offset);
    offset += piece.size;
    if (!written) break;
  }
  context->setBufferWithSize(descriptor, nullptr, 0);
  return written;
}

// Converts the image and writes it; false as soon as something fails.
bool saveTgaThrough(igFileContext* context, igFileDescriptor* descriptor, igImage* image) {
  int type = 0;
  IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_INVALID;
  chooseTgaOutput(image->_pfmt, &type, &format);
  igImage* converted = igImage::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (!converted) return false;
  bool saved = converted->convertWithOrder(format, IG_GFX_IMAGE_ORDER_DX, image) && converted->_pImage &&
               converted->_imageSize > 0 && converted->_px <= 0xFFFF && converted->_py <= 0xFFFF;
  igImage* map = nullptr;
  igClut* clut = converted->_pClut;
  if (saved && clut && clut->_numEntries > 0) {
    saved = clut->_numEntries <= 0xFFFF && (map = makeTgaColourMap(clut)) != nullptr;
  }
  if (saved) {
    const unsigned int bits = converted->getBitsPerPixel();
    saved = bits == 8 || bits == 16 || bits == 24 || bits == 32;
  }
  if (saved && converted->_pfmt == IG_GFX_TEXTURE_FORMAT_RGBA_5551_16) invertTgaAlphaBits(converted);
  if (saved) saved = writeTgaFile(context, descriptor, converted, map, type);
  igObject::releaseIfSet(map);
  converted->release();
  return saved;
}

// Writes the file `fileName` through the scheduler `archiveName`.
bool saveTgaFile(igFileContext* context, const char* archiveName, const char* fileName, igImage* image) {
  igFileDescriptor* descriptor = context->open(igPooledString(archiveName), fileName, igFileDescriptor::kWrite);
  if (!descriptor) return false;
  const bool saved = saveTgaThrough(context, descriptor, image);
  context->close(descriptor);
  descriptor->release();
  return saved;
}

}  // namespace

bool igTgaSaver::save(const char* archiveName, const char* fileName, igImage* image) {
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !archiveName || !fileName || !image) return false;
  igDeviceArchive* device = findDeviceArchive(archiveName);
  // Other archives keep no device files to rename: the file is written in
  // place.
  if (!device) return saveTgaFile(context, archiveName, fileName, image);
  const std::string part = partName(fileName);
  // A part an interrupted save left goes first: a write does not shorten a
  // file.
  device->removeFile(part.c_str());
  if (saveTgaFile(context, archiveName, part.c_str(), image) && device->renameFile(part.c_str(), fileName)) return true;
  device->removeFile(part.c_str());
  return false;
}

}  // namespace Gap::Gfx
