#include "engine/gfx/image/igDdsLoader.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igDdsPixelFormat.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/image/igImageFormats.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

using namespace Gap::Core;

IG_FIELDS(igDdsLoader) = {
    // The file it reads through is run-time machinery of its own, never
    // written with the loader.
    IG_FIELD(igObjectRefMetaField, _file).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _imageConverterHelper).constructed(),
};
IG_DEFINE_META(igDdsLoader, igImageLoader, .fields = &igDdsLoader::_fields, .libraryGuard = &igGfxLibraryGuard)

namespace {

constexpr int kDdsHeaderSize = 124;
constexpr int kDdsHeaderWords = kDdsHeaderSize / 4;
// The magic of a file written with the other byte order ("DDS " reversed).
constexpr uint32_t kDdsSwappedMagic = 0x44445320;
// Header flags: the acceptance bits, and "pitch given", which refuses.
constexpr uint32_t kDdsRequiredFlags = 0x1007;
constexpr uint32_t kDdsLinearSizeFlag = 0x80000;
constexpr uint32_t kDdsPitchFlag = 0x8;
// Word indices in the header.
constexpr int kDdsSizeWord = 0;
constexpr int kDdsFlagsWord = 1;
constexpr int kDdsHeightWord = 2;
constexpr int kDdsWidthWord = 3;
constexpr int kDdsPixelFormatWord = 18;
// Blocks are read through a buffer of this size.
constexpr int kDdsReadBufferSize = 8192;

constexpr uint32_t fourCC(const char (&code)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

uint32_t loadDdsWord(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint32_t swapDdsWord(uint32_t v) { return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24; }

// The texture format of the header: the four recognised codes, else the
// pixel-format mapping. V8U8_DX, which no converter handles, is refused here.
IG_GFX_TEXTURE_FORMAT ddsFormat(const uint32_t* header, bool* compressed) {
  igDdsPixelFormat pf;
  std::memcpy(&pf, header + kDdsPixelFormatWord, sizeof pf);
  *compressed = true;
  if (pf.fourCC == fourCC("ATI2")) return IG_GFX_TEXTURE_FORMAT_DXN;
  if (pf.fourCC == fourCC("DXT5")) return IG_GFX_TEXTURE_FORMAT_RGBA_DXT5;
  if (pf.fourCC == fourCC("DXT3")) return IG_GFX_TEXTURE_FORMAT_RGBA_DXT3;
  if (pf.fourCC == fourCC("DXT1")) return IG_GFX_TEXTURE_FORMAT_RGBA_DXT1;
  *compressed = false;
  const IG_GFX_TEXTURE_FORMAT format = getTextureFormatFromDds(pf);
  return format == IG_GFX_TEXTURE_FORMAT_V8U8_DX ? IG_GFX_TEXTURE_FORMAT_INVALID : format;
}

// Reverses the four pixel rows of a block's colour part (8 bytes): its
// index bytes at offsets 4 to 7.
void flipDdsColourRows(unsigned char* part) {
  std::swap(part[4], part[7]);
  std::swap(part[5], part[6]);
}

// Reverses the four 16-bit rows of a DXT3 alpha part (8 bytes).
void flipDdsExplicitAlphaRows(unsigned char* part) {
  for (int i = 0; i < 2; ++i) {
    std::swap(part[2 * i], part[6 - 2 * i]);
    std::swap(part[2 * i + 1], part[7 - 2 * i]);
  }
}

// Reverses the four 12-bit rows of 3-bit indices of a DXT5 alpha part (the
// 48 bits from byte 2); the two endpoint bytes stay.
void flipDdsInterpolatedAlphaRows(unsigned char* part) {
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(part[2 + i]) << (8 * i);
  uint64_t flipped = 0;
  for (int row = 0; row < 4; ++row) flipped |= (bits >> (12 * row) & 0xFFF) << (12 * (3 - row));
  for (int i = 0; i < 6; ++i) part[2 + i] = static_cast<unsigned char>(flipped >> (8 * i));
}

// Turns a block of the format upside down.
void flipDdsBlock(IG_GFX_TEXTURE_FORMAT format, unsigned char* block) {
  if (format == IG_GFX_TEXTURE_FORMAT_RGBA_DXT1) {
    flipDdsColourRows(block);
    return;
  }
  if (format == IG_GFX_TEXTURE_FORMAT_RGBA_DXT3)
    flipDdsExplicitAlphaRows(block);
  else
    flipDdsInterpolatedAlphaRows(block);
  flipDdsColourRows(block + 8);
}

bool readDdsBytes(igFile* file, void* buffer, int64_t size) {
  if (size <= 0) return size == 0;
  return file->read(buffer, 1, static_cast<int>(size)) == size;
}

// Whether the file holds `size` more bytes from where it stands; a file
// whose size is unknown is read as far as it goes.
bool ddsFileHolds(igFile* file, int64_t size) {
  const int total = file->getSize();
  const int position = file->tell();
  return total < 0 || position < 0 || static_cast<int64_t>(total) - position >= size;
}

// Reads bw x bh blocks, top block row first, each turned upside down and
// stored so that the bottom block row comes first.
unsigned char* readDdsBlocks(igFile* file, IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height) {
  // At least one block each way, as the image's sizes count them.
  const int64_t bw = width / 4 ? width / 4 : 1;
  const int64_t bh = height / 4 ? height / 4 : 1;
  const int blockSize = format == IG_GFX_TEXTURE_FORMAT_RGBA_DXT1 ? 8 : 16;
  const int64_t total = bw * bh * blockSize;
  if (total > INT32_MAX || !ddsFileHolds(file, total)) return nullptr;
  auto* pixels = static_cast<unsigned char*>(
      igMallocAlignedFromPool(static_cast<unsigned int>(total), 128, igGetMemoryPool(kIGMemoryPoolHandleImage)));
  auto* buffer = static_cast<unsigned char*>(
      igMallocAlignedFromPool(kDdsReadBufferSize, 32, igGetMemoryPool(kIGMemoryPoolHandleTemporary)));
  bool whole = pixels && buffer;
  int64_t left = total;
  int filled = 0;
  int used = 0;
  for (int64_t j = 0; j < bh && whole; ++j) {
    for (int64_t k = 0; k < bw && whole; ++k) {
      if (used == filled) {
        filled = static_cast<int>(left < kDdsReadBufferSize ? left : kDdsReadBufferSize);
        used = 0;
        left -= filled;
        whole = readDdsBytes(file, buffer, filled);
        if (!whole) break;
      }
      unsigned char* block = pixels + (k + bw * (bh - 1 - j)) * blockSize;
      std::memcpy(block, buffer + used, blockSize);
      used += blockSize;
      flipDdsBlock(format, block);
    }
  }
  igFree(buffer);
  if (whole) return pixels;
  igFree(pixels);
  return nullptr;
}

// Reads the uncompressed pixels with one read and turns the rows upside down.
unsigned char* readDdsRows(igFile* file, IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height) {
  int imageSize = 0;
  int components = 0;
  int bytesPerRow = 0;
  if (!getImageSizes(format, width, height, &imageSize, &components, &bytesPerRow) || imageSize <= 0 ||
      !ddsFileHolds(file, imageSize))
    return nullptr;
  auto* pixels = static_cast<unsigned char*>(
      igMallocAlignedFromPool(static_cast<unsigned int>(imageSize), 128, igGetMemoryPool(kIGMemoryPoolHandleImage)));
  const bool whole = pixels && readDdsBytes(file, pixels, imageSize) && flipRows(pixels, bytesPerRow, height);
  if (whole) return pixels;
  igFree(pixels);
  return nullptr;
}

// The load up to the file's closing.
bool readDdsFile(igFile* file, const char* fileName, igImage* image) {
  if (!file->openNamed(fileName, "rb")) return false;
  unsigned char bytes[4 + kDdsHeaderSize];
  if (!readDdsBytes(file, bytes, sizeof bytes)) return false;
  uint32_t header[kDdsHeaderWords];
  const bool swapped = loadDdsWord(bytes) == kDdsSwappedMagic;
  for (int i = 0; i < kDdsHeaderWords; ++i) {
    const uint32_t word = loadDdsWord(bytes + 4 + 4 * i);
    header[i] = swapped ? swapDdsWord(word) : word;
  }

  const uint32_t flags = header[kDdsFlagsWord];
  const bool taken =
      header[kDdsSizeWord] == kDdsHeaderSize || (flags & kDdsRequiredFlags) || (flags & kDdsLinearSizeFlag);
  if (!taken || (flags & kDdsPitchFlag)) return false;
  const uint32_t width = header[kDdsWidthWord];
  const uint32_t height = header[kDdsHeightWord];
  if (width == 0 || height == 0 || width > igImage::kMaxSide || height > igImage::kMaxSide) return false;

  bool compressed = false;
  const IG_GFX_TEXTURE_FORMAT format = ddsFormat(header, &compressed);
  if (format == IG_GFX_TEXTURE_FORMAT_INVALID) return false;
  // The image's size must fit its size fields before anything is laid out.
  int imageSize = 0;
  int components = 0;
  int bytesPerRow = 0;
  if (!getImageSizes(format, width, height, &imageSize, &components, &bytesPerRow)) return false;
  image->setFormat(format);
  if (compressed) image->_compressed = true;
  image->setOrder(IG_GFX_IMAGE_ORDER_PSP);
  image->setWidth(width);
  image->setHeight(height);

  igImageConverter* converter = igImageConverterHelper::findConverter(format);
  if (!converter) return false;
  converter->computeImageSize(image);

  igMetaField* field = image->getMeta()->getMetaFieldByName("_ddsHeader");
  if (!field || field->getSize() < kDdsHeaderSize) return false;
  std::memcpy(field->getFieldAddress(image), header, kDdsHeaderSize);

  unsigned char* pixels = nullptr;
  if (format != IG_GFX_TEXTURE_FORMAT_DXN) {
    pixels = compressed ? readDdsBlocks(file, format, width, height) : readDdsRows(file, format, width, height);
    if (!pixels) return false;
  }
  image->freeImageData();
  image->_pImage = pixels;
  image->_localImage = true;

  // The file's channels are in DX order: bring them into the platform's.
  const IG_GFX_IMAGE_ORDER platform = igImage::getPlatformOrder();
  if (platform != IG_GFX_IMAGE_ORDER_DX && platform != IG_GFX_IMAGE_ORDER_OGL) {
    if (pixels) {
      converter->swapOrder(platform, image);
      converter->swapOrder(IG_GFX_IMAGE_ORDER_DX, image);
    }
    image->setOrder(platform);
  }
  return true;
}

}  // namespace

bool igDdsLoader::load(const char* fileName, igImage* image) {
  if (!fileName || !image || !_file) return false;
  const bool filled = readDdsFile(_file, fileName, image);
  _file->close();
  return filled;
}

}  // namespace Gap::Gfx
