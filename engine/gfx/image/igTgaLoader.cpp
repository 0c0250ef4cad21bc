#include "engine/gfx/image/igTgaLoader.h"

#include <cstdint>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageFormats.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

using namespace Gap::Core;

IG_FIELDS(igTgaLoader) = {
    IG_FIELD(igObjectRefMetaField, _file),
    IG_FIELD(igMemoryRefMetaField, _palette).element<igUnsignedCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _tempMap).element<igUnsignedCharMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _tempRow).element<igUnsignedCharMetaField>(),
    IG_FIELD(igIntMetaField, _bCount),
    IG_FIELD(igIntMetaField, _bType),
    IG_FIELD(igIntMetaField, _psize),
    IG_FIELD(igIntMetaField, _nextChar),
    IG_FIELD(igIntMetaField, _limitChar),
    IG_FIELD(igIntMetaField, _sbpr),
};
IG_DEFINE_META(igTgaLoader, igImageLoader, .fields = &igTgaLoader::_fields, .libraryGuard = &igGfxLibraryGuard)

namespace {

constexpr int kTgaHeaderSize = 18;
// The input buffer of run-length images.
constexpr int kTgaInputSize = 1024;
// Bit 5 of the descriptor: the file stores the top row first.
constexpr int kTgaTopDown = 0x20;
// Bytes per pixel in the file: the depth (one byte) / 8.
constexpr int kTgaMaxPixelBytes = 255 / 8 + 1;

// One reader case: the image format it yields, the bytes of one pixel in an
// uncompressed row of the file, and how the pixels are stored.
struct igTgaCase {
  int number = 0;  // 0: refused
  IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_INVALID;
  int rawPixelBytes = 0;
  bool runLength = false;
  bool colourMapped = false;
};

// The case at 4 x image type + bytes per pixel (a table of 48 entries; every
// index not listed is refused).
igTgaCase tgaCaseAt(int index) {
  switch (index) {
    case 5:
      return {1, IG_GFX_TEXTURE_FORMAT_X_8, 1, false, true};
    case 6:
      return {2, IG_GFX_TEXTURE_FORMAT_X_8, 2, false, true};
    case 10:
      return {3, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 2, false, false};
    case 11:
      return {4, IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3, false, false};
    // Also a grey image whose depth is below 8 bits.
    case 12:
      return {5, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, false, false};
    case 13:
      return {6, IG_GFX_TEXTURE_FORMAT_L_8, 1, false, false};
    case 37:
      return {7, IG_GFX_TEXTURE_FORMAT_X_8, 0, true, true};
    case 38:
      return {8, IG_GFX_TEXTURE_FORMAT_X_8, 0, true, true};
    case 42:
      return {9, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 0, true, false};
    case 43:
      return {10, IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0, true, false};
    // Also a run-length grey image whose depth is below 8 bits.
    case 44:
      return {11, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0, true, false};
    case 45:
      return {12, IG_GFX_TEXTURE_FORMAT_L_8, 0, true, false};
    default:
      return {};
  }
}

// One file pixel `in` of the case stored as an image pixel at `out` (which
// may be `in`).
void convertTgaPixel(int caseNumber, const unsigned char* in, unsigned char* out) {
  switch (caseNumber) {
    case 3:
    case 9: {
      // The file keeps blue in the low bits and a clear top bit for opaque.
      const unsigned int v = in[0] | in[1] << 8;
      const unsigned int w = (~v & 0x8000) | (v & 0x1F) << 10 | (v & 0x3E0) | (v >> 10 & 0x1F);
      out[0] = static_cast<unsigned char>(w);
      out[1] = static_cast<unsigned char>(w >> 8);
      break;
    }
    case 4:
    case 10: {
      const unsigned char b0 = in[0];
      const unsigned char b2 = in[2];
      out[0] = b2;
      out[1] = in[1];
      out[2] = b0;
      break;
    }
    case 5:
    case 11: {
      const unsigned char b0 = in[0];
      const unsigned char b2 = in[2];
      const unsigned char b3 = in[3];
      out[0] = b2;
      out[1] = in[1];
      out[2] = b0;
      out[3] = b3;
      break;
    }
    default:
      // Indices (the low byte of a 16-bit one) and grey.
      out[0] = in[0];
      break;
  }
}

// A 5-bit colour-map field widened to 8 bits.
unsigned char expandTgaField(unsigned int field) { return static_cast<unsigned char>(field * 255 / 31); }

// One colour-map entry of `entryBytes` bytes as red, green, blue, alpha.
void convertTgaMapEntry(int entryBytes, const unsigned char* in, unsigned char* out) {
  if (entryBytes == 2) {
    const unsigned int v = in[0] | in[1] << 8;
    out[0] = expandTgaField(v >> 10 & 0x1F);
    out[1] = expandTgaField(v >> 5 & 0x1F);
    out[2] = expandTgaField(v & 0x1F);
    out[3] = 255;
  } else {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = entryBytes == 4 ? in[3] : 255;
  }
}

// The 18-byte header, decoded.
struct igTgaHeader {
  int idLength;
  int colourMapType;
  int imageType;
  int mapFirstEntry;
  int mapLength;
  int mapEntryBits;
  unsigned int width;
  unsigned int height;
  int depth;
  int descriptor;
};

igTgaHeader decodeTgaHeader(const unsigned char* h) {
  auto word = [h](int at) { return static_cast<int>(h[at] | h[at + 1] << 8); };
  return {h[0],
          h[1],
          h[2],
          word(3),
          word(5),
          h[7],
          static_cast<unsigned int>(word(12)),
          static_cast<unsigned int>(word(14)),
          h[16],
          h[17]};
}

bool readTgaBytes(igFile* file, void* buffer, int64_t size) {
  if (size <= 0) return size == 0;
  return file->read(buffer, 1, static_cast<int>(size)) == size;
}

unsigned char* allocateTgaBlock(int64_t size, igMemoryPool* pool) {
  if (size <= 0 || size > INT32_MAX || !pool) return nullptr;
  return static_cast<unsigned char*>(igMallocAlignedFromPool(static_cast<unsigned int>(size), 128, pool));
}

// What one load made that the image takes only when the load succeeds.
struct igTgaResult {
  unsigned char* pixels = nullptr;
  igClut* clut = nullptr;
  IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_INVALID;
  unsigned int width = 0;
  unsigned int height = 0;

  ~igTgaResult() {
    igFree(pixels);
    igObject::releaseIfSet(clut);
  }
};

// Reads the colour map (the file stands at its start) and, for a
// colour-mapped case, makes the palette. False for a short map or an entry
// size a colour-mapped image cannot use.
bool readTgaColourMap(igTgaLoader& loader, const igTgaHeader& header, const igTgaCase& tgaCase, igTgaResult& result) {
  if (header.colourMapType == 0 || header.mapLength <= 0) return true;
  const int entryBytes = header.mapEntryBits / 8;
  const bool convert = tgaCase.colourMapped;
  if (convert && (entryBytes < 2 || entryBytes > 4)) return false;
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  const int64_t mapBytes = static_cast<int64_t>(header.mapLength) * entryBytes;
  if (convert) {
    loader._palette = allocateTgaBlock(static_cast<int64_t>(header.mapLength) * 4, temporary);
    if (!loader._palette) return false;
  }
  if (header.mapFirstEntry > 0 && loader._file->seek(header.mapFirstEntry, 1) != 0) return false;
  if (mapBytes > 0) {
    loader._tempMap = allocateTgaBlock(mapBytes, temporary);
    if (!loader._tempMap || !readTgaBytes(loader._file, loader._tempMap, mapBytes)) return false;
  }
  if (convert) {
    for (int i = 0; i < header.mapLength; ++i)
      convertTgaMapEntry(entryBytes, loader._tempMap + i * entryBytes, loader._palette + i * 4);
  }
  igFree(loader._tempMap);
  loader._tempMap = nullptr;
  if (!convert) return true;
  result.clut = igClut::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleClut));
  return result.clut && result.clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
                                                static_cast<unsigned int>(header.mapLength), loader._palette);
}

// Whether the bytes left in the file can hold the pixels: whole rows for an
// uncompressed image, at least one packet of at most 128 pixels for every
// 128 pixels of a run-length one. A file whose size is unknown is read as
// far as it goes.
bool tgaFileCanHold(igFile* file, const igTgaCase& tgaCase, int psize, unsigned int width, unsigned int height) {
  const int size = file->getSize();
  const int position = file->tell();
  if (size < 0 || position < 0) return true;
  const int64_t left = static_cast<int64_t>(size) - position;
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (tgaCase.runLength) return (pixels + 127) / 128 * (1 + psize) <= left;
  return pixels * tgaCase.rawPixelBytes <= left;
}

// Reads the rows of the image, the first file row into image row 0.
bool readTgaRows(igTgaLoader& loader, const igTgaCase& tgaCase, unsigned int width, unsigned int height,
                 int bytesPerRow, int pixelBytes, unsigned char* pixels) {
  if (tgaCase.runLength) {
    // A case's index is reached by other image types with wider pixels
    // (4 x type + bytes per pixel): a pixel of the file may have up to 31 bytes.
    unsigned char pixel[kTgaMaxPixelBytes] = {};
    for (unsigned int row = 0; row < height; ++row) {
      unsigned char* out = pixels + static_cast<int64_t>(row) * bytesPerRow;
      for (unsigned int x = 0; x < width; ++x, out += pixelBytes) {
        if (!loader.readRunLengthPixel(pixel)) return false;
        convertTgaPixel(tgaCase.number, pixel, out);
      }
    }
    return true;
  }
  if (tgaCase.number == 2) {
    // 16-bit indices: the low byte of each.
    for (unsigned int row = 0; row < height; ++row) {
      if (!readTgaBytes(loader._file, loader._tempRow, loader._sbpr)) return false;
      unsigned char* out = pixels + static_cast<int64_t>(row) * bytesPerRow;
      for (unsigned int x = 0; x < width; ++x) out[x] = loader._tempRow[2 * x];
    }
    return true;
  }
  // The file's rows are as long as the image's: one read, then the pixels
  // are converted in place.
  if (!readTgaBytes(loader._file, pixels, static_cast<int64_t>(bytesPerRow) * height)) return false;
  if (tgaCase.number == 1 || tgaCase.number == 6) return true;
  for (unsigned int row = 0; row < height; ++row) {
    unsigned char* pixel = pixels + static_cast<int64_t>(row) * bytesPerRow;
    for (unsigned int x = 0; x < width; ++x, pixel += pixelBytes) convertTgaPixel(tgaCase.number, pixel, pixel);
  }
  return true;
}

// Reads the file into `result`; false on any refusal or short read.
bool readTgaFile(igTgaLoader& loader, const char* fileName, igImage* image, igTgaResult& result) {
  loader._file = igFile::instantiateFromPool(loader.getMemoryPool());
  if (!loader._file || !loader._file->openNamed(fileName, "rb")) return false;

  unsigned char bytes[kTgaHeaderSize];
  if (!readTgaBytes(loader._file, bytes, kTgaHeaderSize)) return false;
  const igTgaHeader header = decodeTgaHeader(bytes);
  const int depth = header.depth == 15 ? 16 : header.depth;
  loader._psize = depth / 8;
  const igTgaCase tgaCase = tgaCaseAt(4 * header.imageType + loader._psize);
  if (tgaCase.number == 0) return false;
  if (header.width == 0 || header.height == 0 || header.width > igImage::kMaxSide || header.height > igImage::kMaxSide)
    return false;
  if (tgaCase.runLength) {
    loader._bCount = 0;
    loader._bType = 0;
  }
  if (loader._file->seek(kTgaHeaderSize + header.idLength, 0) != 0) return false;
  if (!readTgaColourMap(loader, header, tgaCase, result)) return false;

  int imageSize = 0;
  int components = 0;
  int bytesPerRow = 0;
  if (!getImageSizes(tgaCase.format, header.width, header.height, &imageSize, &components, &bytesPerRow) ||
      bytesPerRow <= 0)
    return false;
  if (!tgaFileCanHold(loader._file, tgaCase, loader._psize, header.width, header.height)) return false;

  loader._sbpr = tgaCase.runLength ? kTgaInputSize : static_cast<int>(header.width) * tgaCase.rawPixelBytes;
  loader._tempRow = allocateTgaBlock(loader._sbpr, igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  if (!loader._tempRow) return false;
  result.pixels = allocateTgaBlock(imageSize, image->getMemoryPool());
  if (!result.pixels) return false;
  const int pixelBytes = bytesPerRow / static_cast<int>(header.width);
  if (!readTgaRows(loader, tgaCase, header.width, header.height, bytesPerRow, pixelBytes, result.pixels)) return false;
  if ((header.descriptor & kTgaTopDown) && !flipRows(result.pixels, bytesPerRow, header.height)) return false;
  result.format = tgaCase.format;
  result.width = header.width;
  result.height = header.height;
  return true;
}

}  // namespace

bool igTgaLoader::load(const char* fileName, igImage* image) {
  if (!image || !fileName) return false;
  igTgaResult result;
  const bool filled = readTgaFile(*this, fileName, image, result);
  if (filled) {
    image->freeImageData();
    image->_pImage = result.pixels;
    image->_localImage = true;
    image->setImageFromMemory(result.pixels, result.format, result.width, result.height);
    result.pixels = nullptr;
    if (formatHasClut(result.format)) {
      igObject::releaseIfSet(image->_pClut);
      image->_pClut = result.clut;
      result.clut = nullptr;
    }
  }
  if (_file) {
    _file->close();
    _file->release();
    _file = nullptr;
  }
  for (unsigned char** block : {&_palette, &_tempMap, &_tempRow}) {
    igFree(*block);
    *block = nullptr;
  }
  _bCount = 0;
  _bType = 0;
  return filled;
}

bool igTgaLoader::refillInput() {
  _nextChar = 0;
  const int read = _file && _tempRow ? _file->read(_tempRow, 1, _sbpr) : 0;
  _limitChar = read > 0 ? read : 0;
  return _limitChar > 0;
}

int igTgaLoader::nextInputByte() {
  if (_nextChar >= _limitChar && !refillInput()) return -1;
  return _tempRow[_nextChar++];
}

bool igTgaLoader::readRunLengthPixel(unsigned char* destination) {
  auto readPixel = [&] {
    for (int i = 0; i < _psize; ++i) {
      const int byte = nextInputByte();
      if (byte < 0) return false;
      destination[i] = static_cast<unsigned char>(byte);
    }
    return true;
  };
  if (--_bCount <= 0) {
    const int packet = nextInputByte();
    if (packet < 0) return false;
    if (packet & 0x80) {
      _bCount = (packet & 0x7F) + 1;
      _bType = 1;
      return readPixel();
    }
    _bCount = packet + 1;
    _bType = 0;
  }
  return _bType == 1 || readPixel();
}

}  // namespace Gap::Gfx
