// igImage::savePng: the image written as a PNG file through libpng.
#include <csetjmp>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igPngCallbacks.h"
#include "engine/gfx/image/igPngFormats.h"

namespace Gap::Gfx {

namespace {

// Images wider or higher than this are not written (the image keeps 16 bits
// of each side).
constexpr unsigned int kPngWriteMaxSide = 65535;
constexpr int kPngMaxPaletteEntries = 256;

// Everything one write works with. The frame that holds libpng's recovery
// point keeps its state here, so that nothing it made is lost when libpng
// jumps back.
struct igPngWrite {
  igImage* image = nullptr;
  Core::igFile* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop secondInfo = nullptr;
  // Unpacks a stored row into the written format; null: rows are written as
  // stored.
  igImageRowFunction unpack = nullptr;
  // One written row, when rows pass through a scratch row.
  unsigned char* row = nullptr;
  int colorType = 0;
  int bitDepth = 0;
  // Bytes of one row as libpng takes it.
  int rowBytes = 0;
  png_color palette[kPngMaxPaletteEntries] = {};
  png_byte alphas[kPngMaxPaletteEntries] = {};
};

// libpng's write callback: a short write is an error (libpng jumps back).
void pngWriteCallback(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<Core::igFile*>(png_get_io_ptr(png));
  if (length > 0x7FFFFFFFu || file->write(data, 1, static_cast<int>(length)) != static_cast<int>(length))
    png_error(png, "the file cannot be written");
}

void pngFlushCallback(png_structp) {}

// The image has a palette a PNG file can carry: RGBA_8888_32 entries, 1 to
// 256 of them, all in its block.
bool pngPaletteIsWritable(const igImage* image) {
  const igClut* clut = image->_pClut;
  if (!clut || clut->_fmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 || !clut->_pData) return false;
  if (clut->_numEntries == 0 || clut->_numEntries > kPngMaxPaletteEntries) return false;
  return clut->_clutSize >= 4 * static_cast<int>(clut->_numEntries);
}

// PLTE from the image's palette (pngPaletteIsWritable; a 4-bit image takes
// the first 16 entries, all its indices can reach) and tRNS up to the last
// entry that is not opaque, when there is one.
void pngWritePalette(igPngWrite& w) {
  igClut* clut = w.image->_pClut;
  const int count = static_cast<int>(clut->_numEntries);
  clut->_clutDirty = true;
  const int written = count < (1 << w.bitDepth) ? count : 1 << w.bitDepth;
  int translucent = 0;
  for (int i = 0; i < written; ++i) {
    const unsigned char* entry = clut->_pData + 4 * i;
    w.palette[i].red = entry[0];
    w.palette[i].green = entry[1];
    w.palette[i].blue = entry[2];
    w.alphas[i] = 255;
    if (entry[3] != 255) {
      w.alphas[i] = entry[3];
      translucent = i + 1;
    }
  }
  png_set_PLTE(w.png, w.info, w.palette, written);
  if (translucent > 0) png_set_tRNS(w.png, w.info, w.alphas, translucent, nullptr);
}

// The steps of pngWriteImage after its recovery point is set.
bool pngWriteSteps(igPngWrite& w) {
  igImage* image = w.image;
  png_set_write_fn(w.png, w.file, &pngWriteCallback, &pngFlushCallback);
  png_set_IHDR(w.png, w.info, image->_px, image->_py, w.bitDepth, w.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (w.colorType == PNG_COLOR_TYPE_PALETTE) {
    pngWritePalette(w);
  } else {
    png_color_8 bits = {};
    if (w.colorType & PNG_COLOR_MASK_COLOR) {
      bits.red = static_cast<png_byte>(image->_bitsRed);
      bits.green = static_cast<png_byte>(image->_bitsGrn);
      bits.blue = static_cast<png_byte>(image->_bitsBlu);
    } else {
      bits.gray = static_cast<png_byte>(image->_bitsInt);
    }
    if (w.colorType & PNG_COLOR_MASK_ALPHA) bits.alpha = static_cast<png_byte>(image->_bitsAlpha);
    png_set_sBIT(w.png, w.info, &bits);
  }
  // The image keeps the first pixel of a byte in the low nibble.
  if (image->_pfmt == IG_GFX_TEXTURE_FORMAT_X_4) png_set_packswap(w.png);
  png_write_info(w.png, w.info);
  if (image->_order == IG_GFX_IMAGE_ORDER_DX) png_set_bgr(w.png);

  // The image's rows are bottom-up; the file's first row is the top one.
  const bool oddIndex4 = image->_pfmt == IG_GFX_TEXTURE_FORMAT_X_4 && (image->_px & 1) != 0;
  for (int i = static_cast<int>(image->_py) - 1; i >= 0; --i) {
    unsigned char* stored = image->_pImage + static_cast<png_size_t>(i) * static_cast<png_size_t>(image->_bytesPerRow);
    if (w.unpack) {
      w.unpack(w.row, stored, static_cast<int>(image->_px), 0);
      png_write_row(w.png, w.row);
    } else if (oddIndex4) {
      // The odd last pixel sits in the high nibble of the row's last byte;
      // the file wants it where the swapped nibbles put the first pixel.
      std::memcpy(w.row, stored, static_cast<png_size_t>(w.rowBytes));
      w.row[w.rowBytes - 1] = static_cast<unsigned char>(w.row[w.rowBytes - 1] >> 4);
      png_write_row(w.png, w.row);
    } else {
      png_write_row(w.png, stored);
    }
  }
  png_write_end(w.png, w.info);
  return true;
}

// Writes the image (libpng's structure exists). False for a refused image
// and after any libpng error: libpng then jumps back to the recovery point
// here. No frame between here and libpng keeps an object with a destructor.
bool pngWriteImage(igPngWrite& w) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  w.info = png_create_info_struct(w.png);
  w.secondInfo = png_create_info_struct(w.png);
  if (!w.info || !w.secondInfo) return false;
  return pngWriteSteps(w);
}

// The stored rows are whole: a buffer, a size PNG can carry and every row
// inside the buffer at the image's pitch, at least as long as the format's
// row.
bool pngRowsAreWhole(const igImage* image) {
  if (!image->_pImage || image->_px == 0 || image->_py == 0) return false;
  if (image->_px > kPngWriteMaxSide || image->_py > kPngWriteMaxSide) return false;
  int size = 0, components = 0, bytesPerRow = 0;
  if (!getImageSizes(image->_pfmt, image->_px, 1, &size, &components, &bytesPerRow)) return false;
  if (image->_bytesPerRow < bytesPerRow || image->_imageSize <= 0) return false;
  return static_cast<uint64_t>(image->_bytesPerRow) * image->_py <= static_cast<uint64_t>(image->_imageSize);
}

// The text of `_pName`, when it ends within its block.
const char* pngLegacyName(char* name) {
  if (!name) return nullptr;
  return std::memchr(name, '\0', Core::igGetSize(name)) ? name : nullptr;
}

}  // namespace

bool igImage::savePng(const char* path) {
  if (!path) path = pngLegacyName(_pName);
  if (!path || formatIsCompressed(_pfmt) || !pngRowsAreWhole(this)) return false;
  igPngWrite w;
  w.image = this;
  IG_GFX_TEXTURE_FORMAT written = _pfmt;
  if (formatNeedsRowConversion(_pfmt) && _pfmt != IG_GFX_TEXTURE_FORMAT_X_4) {
    igImageConvert* converter =
        igImageConvert::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
    if (converter) w.unpack = converter->getRowConverter(_order, _pfmt, true);
    Core::igObject::releaseIfSet(converter);
    if (!w.unpack) return false;
    written = getBaseFormat(_pfmt);
  }
  if (!igPngWriteFormat(written, w.colorType, w.bitDepth)) return false;
  // Refused before the file is opened, so that an existing file stays whole.
  if (w.colorType == PNG_COLOR_TYPE_PALETTE && !pngPaletteIsWritable(this)) return false;
  int size = 0, components = 0;
  if (!getImageSizes(written, _px, 1, &size, &components, &w.rowBytes)) return false;
  if (w.unpack || (_pfmt == IG_GFX_TEXTURE_FORMAT_X_4 && (_px & 1) != 0)) {
    w.row = static_cast<unsigned char*>(poolMallocAligned(static_cast<unsigned int>(w.rowBytes), kImageAlignment));
    if (!w.row) return false;
  }

  bool saved = false;
  w.file = Core::igFile::instantiateFromPool(getMemoryPool());
  if (w.file && w.file->openNamed(path, "wb")) {
    igPngSetMemoryOwner(this);
    w.png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &igPngJumpBack, &igPngIgnoreWarning, nullptr,
                                      &igPngAllocate, &igPngFree);
    if (w.png) {
      saved = pngWriteImage(w);
      png_destroy_info_struct(w.png, &w.secondInfo);
      png_destroy_write_struct(&w.png, &w.info);
    }
    igPngSetMemoryOwner(nullptr);
    w.file->closeFile();
  }
  Core::igObject::releaseIfSet(w.file);
  poolFree(w.row);
  return saved;
}

}  // namespace Gap::Gfx
