#include "engine/gfx/image/igPngLoader.h"

#include <csetjmp>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igPngCallbacks.h"
#include "engine/gfx/image/igPngFormats.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPngLoader, igImageLoader, .libraryGuard = &igGfxLibraryGuard)

unsigned int igPngLoader::_readBufferKilobytes = 0;

void igPngLoader::setReadBufferSize(unsigned int kilobytes) { _readBufferKilobytes = kilobytes; }

unsigned int igPngLoader::getReadBufferSize() { return _readBufferKilobytes; }

namespace {

constexpr int kPngSignatureBytes = 4;

// Everything one load works with. The frame that holds libpng's recovery
// point keeps its state here, so that nothing it made is lost when libpng
// jumps back.
struct igPngRead {
  igPngLoader* loader = nullptr;
  igImage* image = nullptr;
  // The reader context: the file, the read buffer (or none), the next
  // unread byte in it, its size and how much of it the last fill gave.
  Core::igFile* file = nullptr;
  unsigned char* buffer = nullptr;
  unsigned int position = 0;
  unsigned int bufferSize = 0;
  unsigned int filled = 0;

  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop endInfo = nullptr;
  igImageConvert* converter = nullptr;
  // Scratch: the palette's entries and one row as libpng delivers it.
  unsigned char* entries = nullptr;
  unsigned char* row = nullptr;

  // The results, handed to the image only when the whole file was read.
  unsigned char* pixels = nullptr;
  igClut* clut = nullptr;
  IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_INVALID;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int components = 0;
};

// Reads exactly `length` bytes from the file; false on a short read.
bool pngReadStraight(Core::igFile* file, unsigned char* destination, png_size_t length) {
  if (length == 0) return true;
  if (length > 0x7FFFFFFFu) return false;
  return file->read(destination, 1, static_cast<int>(length)) == static_cast<int>(length);
}

// Reads exactly `length` bytes through the read buffer, or straight from the
// file without one; false on a short read.
bool pngReadBytes(igPngRead& r, unsigned char* destination, png_size_t length) {
  if (!r.buffer) return pngReadStraight(r.file, destination, length);
  if (r.position == 0) {
    const int got = r.file->read(r.buffer, 1, static_cast<int>(r.bufferSize));
    r.filled = got > 0 ? static_cast<unsigned int>(got) : 0;
  }
  const png_size_t remaining = r.filled - r.position;
  if (remaining < length) {
    std::memcpy(destination, r.buffer + r.position, remaining);
    r.position = 0;
    return pngReadStraight(r.file, destination + remaining, length - remaining);
  }
  std::memcpy(destination, r.buffer + r.position, length);
  r.position += static_cast<unsigned int>(length);
  return true;
}

// libpng's read callback: a short read is an error (libpng jumps back).
void pngReadCallback(png_structp png, png_bytep destination, png_size_t length) {
  if (!pngReadBytes(*static_cast<igPngRead*>(png_get_io_ptr(png)), destination, length))
    png_error(png, "the file ends early");
}

// The reader's user transform: rows stay as they are.
void pngKeepRow(png_structp, png_row_infop, png_bytep) {}

// The palette of a palette file as RGBA_8888_32 entries (alpha from tRNS);
// a small palette image uses only the first 16. False when the pool has no
// room. Marks the image small when it has 16 entries or fewer.
bool pngReadPalette(igPngRead& r, bool& small) {
  png_colorp palette = nullptr;
  int count = 0;
  if (!png_get_PLTE(r.png, r.info, &palette, &count) || count <= 0) return true;
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_color_16p transparentColour = nullptr;
  if (!png_get_tRNS(r.png, r.info, &alphas, &alphaCount, &transparentColour)) alphaCount = 0;
  if (!alphas) alphaCount = 0;
  const int used = small && count > 16 ? 16 : count;
  r.entries = static_cast<unsigned char*>(r.loader->poolMalloc(static_cast<unsigned int>(used) * 4));
  if (!r.entries) return false;
  for (int i = 0; i < used; ++i) {
    unsigned char* entry = r.entries + 4 * i;
    entry[0] = palette[i].red;
    entry[1] = palette[i].green;
    entry[2] = palette[i].blue;
    entry[3] = i < alphaCount ? alphas[i] : 255;
  }
  r.clut = igClut::instantiateFromPool(r.image->getMemoryPool());
  if (!r.clut || !r.clut->configure(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, static_cast<unsigned int>(used), r.entries))
    return false;
  r.loader->poolFree(r.entries);
  r.entries = nullptr;
  if (used <= 16) small = true;
  return true;
}

// The steps of pngReadImage after its recovery point is set.
bool pngReadSteps(igPngRead& r) {
  png_set_sig_bytes(r.png, kPngSignatureBytes);
  png_set_mem_fn(r.png, nullptr, &igPngAllocate, &igPngFree);
  r.info = png_create_info_struct(r.png);
  r.endInfo = png_create_info_struct(r.png);
  if (!r.info || !r.endInfo) return false;
  png_set_user_limits(r.png, igImage::kMaxSide, igImage::kMaxSide);
  png_set_read_fn(r.png, &r, &pngReadCallback);
  png_read_info(r.png, r.info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(r.png, r.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  bool small = (colorType & PNG_COLOR_MASK_PALETTE) && bitDepth <= 4;

  png_set_strip_16(r.png);
  if (bitDepth < 8 && colorType == PNG_COLOR_TYPE_PALETTE) png_set_packing(r.png);
  if (bitDepth < 8 && colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS) && !(colorType & (PNG_COLOR_MASK_ALPHA | PNG_COLOR_MASK_PALETTE)))
    png_set_tRNS_to_alpha(r.png);
  png_set_read_user_transform_fn(r.png, &pngKeepRow);
  png_read_update_info(r.png, r.info);

  png_get_IHDR(r.png, r.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  png_color_8p significantBits = nullptr;
  if (png_get_valid(r.png, r.info, PNG_INFO_sBIT)) png_get_sBIT(r.png, r.info, &significantBits);
  if (interlace != PNG_INTERLACE_NONE) return false;
  if (width == 0 || height == 0 || width > igImage::kMaxSide || height > igImage::kMaxSide) return false;

  if (colorType == PNG_COLOR_TYPE_PALETTE && !pngReadPalette(r, small)) return false;

  IG_GFX_TEXTURE_FORMAT format, rowFormat;
  if (!igPngReadFormats(colorType, bitDepth, significantBits, format, rowFormat)) return false;
  if (small && formatHasClut(format)) format = IG_GFX_TEXTURE_FORMAT_X_4;
  igImageRowFunction pack = nullptr;
  if (formatNeedsRowConversion(format)) {
    r.converter = igImageConvert::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
    if (r.converter) pack = r.converter->getRowConverter(igImage::getPlatformOrder(), format, false);
    // The platform packs no rows of that format: the rows stay as libpng
    // delivers them.
    if (!pack) format = rowFormat;
  }

  int imageSize = 0, components = 0, bytesPerRow = 0;
  int rowSize = 0, rowComponents = 0, rowBytes = 0;
  if (!getImageSizes(format, width, height, &imageSize, &components, &bytesPerRow) ||
      !getImageSizes(rowFormat, width, 1, &rowSize, &rowComponents, &rowBytes))
    return false;
  // libpng writes a whole row of its own size into every row it reads.
  if (png_get_rowbytes(r.png, r.info) > static_cast<png_size_t>(rowBytes)) return false;
  r.pixels = static_cast<unsigned char*>(
      r.image->poolMallocAligned(static_cast<unsigned int>(imageSize), igImage::kImageAlignment));
  if (!r.pixels) return false;
  if (pack) {
    r.row = static_cast<unsigned char*>(
        r.loader->poolMallocAligned(static_cast<unsigned int>(rowBytes), igImage::kImageAlignment));
    if (!r.row) return false;
  }

  // The file's first row is the top one; the image's rows are bottom-up.
  for (png_uint_32 i = 0; i < height; ++i) {
    unsigned char* target = r.pixels + static_cast<png_size_t>(height - 1 - i) * static_cast<png_size_t>(bytesPerRow);
    if (pack) {
      png_read_row(r.png, r.row, nullptr);
      pack(target, r.row, static_cast<int>(width), 0);
    } else {
      png_read_row(r.png, target, nullptr);
    }
  }
  png_read_end(r.png, r.endInfo);

  r.format = format;
  r.width = width;
  r.height = height;
  r.components = components;
  return true;
}

// Reads the file's image into the results of `r` (libpng's structure
// exists). False for a refused file and after any libpng error: libpng then
// jumps back to the recovery point here. No frame between here and libpng
// keeps an object with a destructor, and everything the steps make is
// recorded in `r` for the clean-up.
bool pngReadImage(igPngRead& r) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  return pngReadSteps(r);
}

// Hands the results to the image: the pixels (owned), the format and size
// in PSP order, the file's name and the palette of a palette format.
void pngFillImage(igPngRead& r, const char* fileName) {
  igImage* image = r.image;
  image->freeImageData();
  image->setDepth(static_cast<unsigned int>(r.components));
  image->_pImage = r.pixels;
  image->setImageFromMemory(r.pixels, r.format, r.width, r.height);
  r.pixels = nullptr;
  image->setName(fileName);
  if (formatHasClut(r.format) && r.clut) {
    Core::igObject::releaseIfSet(image->_pClut);
    image->_pClut = r.clut;
    r.clut = nullptr;
  }
}

// Frees everything a load made that the image did not take.
void pngFinishRead(igPngRead& r) {
  if (r.png) png_destroy_read_struct(&r.png, &r.info, &r.endInfo);
  r.loader->poolFree(r.row);
  r.loader->poolFree(r.entries);
  if (r.pixels) r.image->poolFree(r.pixels);
  Core::igObject::releaseIfSet(r.clut);
  Core::igObject::releaseIfSet(r.converter);
  if (r.file) {
    r.file->closeFile();
    r.file->release();
  }
  r.loader->poolFree(r.buffer);
}

}  // namespace

bool igPngLoader::load(const char* fileName, igImage* image) {
  if (!image) return false;
  igPngSetMemoryOwner(this);
  igPngRead r;
  r.loader = this;
  r.image = image;
  r.file = Core::igFile::instantiateFromPool(getMemoryPool());
  if (_readBufferKilobytes >= 1) {
    r.bufferSize = _readBufferKilobytes * 1024;
    r.buffer = static_cast<unsigned char*>(poolMallocAligned(r.bufferSize, 32));
  }
  bool filled = false;
  if (r.file && r.file->openNamed(fileName, "rb")) {
    unsigned char signature[kPngSignatureBytes];
    if (pngReadBytes(r, signature, kPngSignatureBytes) && png_sig_cmp(signature, 0, kPngSignatureBytes) == 0) {
      r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &igPngJumpBack, &igPngIgnoreWarning, nullptr,
                                       &igPngAllocate, &igPngFree);
      if (r.png && pngReadImage(r)) {
        pngFillImage(r, fileName);
        filled = true;
      }
    }
  }
  pngFinishRead(r);
  igPngSetMemoryOwner(nullptr);
  return filled;
}

}  // namespace Gap::Gfx
