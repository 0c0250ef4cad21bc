// The operations on an image's pixels: a rectangle of another image, nearest
// pixel scaling and halving. Scaling and halving move one byte per component,
// so they take formats whose channels are all 8-bit, and packed formats whose
// rows the platform's conversion class unpacks into such a format.
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

namespace {

using Core::igFree;

// Bytes per pixel of a format whose channels are all 8-bit; 0 otherwise.
int byteComponentPixelBytes(IG_GFX_TEXTURE_FORMAT format) {
  const igImageFormatBits bits = getFormatBits(format);
  for (unsigned int b : {bits.intensity, bits.index, bits.red, bits.green, bits.blue, bits.alpha, bits.depth}) {
    if (b != 0 && b != 8) return 0;
  }
  return static_cast<int>(bits.total() / 8);
}

// How rows of an image are read and written while scaling or halving: through
// the platform's unpack and pack functions when it has them for the format,
// else as they stand; `pixelBytes` is a working row's bytes per pixel.
struct WorkingRows {
  igImageRowFunction unpack = nullptr;
  igImageRowFunction pack = nullptr;
  int pixelBytes = 0;
  // Bytes of a stored row of `width` pixels.
  int storedRowBytes(IG_GFX_TEXTURE_FORMAT format, int width) const {
    if (!unpack) return width * pixelBytes;
    int size = 0;
    int components = 0;
    int bytesPerRow = 0;
    return getImageSizes(format, static_cast<unsigned int>(width), 1, &size, &components, &bytesPerRow) ? bytesPerRow
                                                                                                        : -1;
  }
};

// False for formats without byte components: compressed and packed formats
// the platform does not unpack, 16-bit and float channels.
bool planWorkingRows(igImage* image, WorkingRows* rows) {
  const IG_GFX_TEXTURE_FORMAT format = image->_pfmt;
  if (image->_compressed || formatIsCompressed(format)) return false;
  if (formatNeedsRowConversion(format)) {
    igImageConvert* convert = igImageConvert::instantiateFromPool(Core::igGetMemoryPoolByName("Temporary"));
    if (convert) {
      rows->unpack = convert->getRowConverter(image->_order, format, true);
      rows->pack = convert->getRowConverter(image->_order, format, false);
      convert->release();
    }
    if (!rows->unpack || !rows->pack) {
      rows->unpack = nullptr;
      rows->pack = nullptr;
    }
  }
  rows->pixelBytes = byteComponentPixelBytes(rows->unpack ? getBaseFormat(format) : format);
  return rows->pixelBytes > 0;
}

// Whether the image's buffer holds `count` rows of `rowBytes` at its pitch.
bool holdsPixelRows(const igImage* image, int rowBytes, int count) {
  if (!image->_pImage || rowBytes < 0 || image->_bytesPerRow < rowBytes || count <= 0) return false;
  return static_cast<int64_t>(image->_bytesPerRow) * (count - 1) + rowBytes <= image->_imageSize;
}

// Scratch rows from "Temporary", freed together.
class ScratchRows {
 public:
  ScratchRows(int count, int bytes) {
    for (int i = 0; i < count; ++i) _rows[i] = allocateScratchRow(static_cast<unsigned int>(bytes > 0 ? bytes : 1));
    _count = count;
  }
  ~ScratchRows() {
    for (int i = 0; i < _count; ++i) igFree(_rows[i]);
  }
  ScratchRows(const ScratchRows&) = delete;
  ScratchRows& operator=(const ScratchRows&) = delete;
  bool ok() const {
    for (int i = 0; i < _count; ++i) {
      if (!_rows[i]) return false;
    }
    return true;
  }
  unsigned char* operator[](int i) const { return _rows[i]; }

 private:
  unsigned char* _rows[3] = {nullptr, nullptr, nullptr};
  int _count = 0;
};

// A working row of the image's row `row`: unpacked into `scratch`, or the
// stored row itself.
const unsigned char* readWorkingRow(const igImage* image, const WorkingRows& rows, int row, int width,
                                    unsigned char* scratch) {
  const unsigned char* stored = image->_pImage + static_cast<size_t>(row) * image->_bytesPerRow;
  if (!rows.unpack) return stored;
  rows.unpack(scratch, stored, width, 0);
  return scratch;
}

void writeWorkingRow(unsigned char* stored, const WorkingRows& rows, const unsigned char* working, int width) {
  if (rows.pack) {
    rows.pack(stored, working, width, 0);
  } else {
    std::memmove(stored, working, static_cast<size_t>(width) * rows.pixelBytes);
  }
}

// A new igClut in the image's pool, a deep copy of the palette.
void copyPaletteInto(igImage* image, igClut* palette) {
  igClut* clut = igClut::instantiateFromPool(image->getMemoryPool());
  if (clut && !clut->copy(palette, true)) {
    clut->release();
    clut = nullptr;
  }
  Core::igObject::releaseIfSet(image->_pClut);
  image->_pClut = clut;
}

// Sizes of a scaled image: bytes, components and row pitch.
struct ScaledLayout {
  int size = 0;
  int components = 0;
  int pitch = 0;
};

// The layout of `format` at the new size; false when the format has none or
// its rows are narrower than the working rows write.
bool planScaledLayout(IG_GFX_TEXTURE_FORMAT format, int width, int height, const WorkingRows& rows,
                      ScaledLayout* layout) {
  return getImageSizes(format, static_cast<unsigned int>(width), static_cast<unsigned int>(height), &layout->size,
                       &layout->components, &layout->pitch) &&
         layout->pitch >= rows.storedRowBytes(format, width);
}

// Makes `image` the scaled result: `from`'s description (when another image)
// with the new size and, when `adopt`, the new pixels as its own buffer; a
// palette image keeps its source's colours.
void takeScaledResult(igImage* image, igImage* from, unsigned char* pixels, bool adopt, int width, int height,
                      const ScaledLayout& layout) {
  if (adopt) {
    if (from == image) {
      image->freeImageData();
    } else {
      image->copy(from, false);
    }
    image->_pImage = pixels;
    image->_localImage = true;
  }
  image->setWidth(static_cast<unsigned int>(width));
  image->setHeight(static_cast<unsigned int>(height));
  image->_imageSize = layout.size;
  image->_pz = static_cast<unsigned int>(layout.components);
  image->_bytesPerRow = layout.pitch;
  if (from != image && formatHasClut(from->_pfmt) && from->_pClut) copyPaletteInto(image, from->_pClut);
}

}  // namespace

int igImage::scaleIndex(int i, int size, float ratio) {
  const int index = static_cast<int>(0.5f + static_cast<float>(i) * ratio);
  return index >= size ? size - 1 : index;
}

bool igImage::extractRegion(igImage* source, int x, int y, int width, int height) {
  if (!source || !source->_pImage || x < 0 || y < 0 || width <= 0 || height <= 0) return false;
  if (static_cast<int64_t>(x) + width > source->_px || static_cast<int64_t>(y) + height > source->_py) return false;

  // Sub-byte pixels are cut from a copy in the base format and packed again.
  const IG_GFX_TEXTURE_FORMAT sourceFormat = source->_pfmt;
  const IG_GFX_IMAGE_ORDER sourceOrder = source->_order;
  igImage* from = source;
  igImage* scratch = nullptr;
  if (source->getBitsPerPixel() % 8 != 0) {
    const IG_GFX_TEXTURE_FORMAT base = getBaseFormat(sourceFormat);
    if (base == IG_GFX_TEXTURE_FORMAT_INVALID) return false;
    scratch = igImage::instantiateFromPool(getMemoryPool());
    if (!scratch) return false;
    if (!scratch->convertWithOrder(base, sourceOrder, source)) {
      scratch->release();
      return false;
    }
    from = scratch;
  }

  const int pixelBytes = static_cast<int>(from->getBitsPerPixel() / 8);
  int size = 0;
  int components = 0;
  int pitch = 0;
  bool fits = !from->_compressed && pixelBytes > 0 &&
              getImageSizes(from->_pfmt, static_cast<unsigned int>(width), static_cast<unsigned int>(height), &size,
                            &components, &pitch) &&
              pitch <= width * pixelBytes;
  if (fits) {
    const int64_t last = static_cast<int64_t>(y + height - 1) * from->_bytesPerRow + x * pixelBytes + pitch;
    fits = from->_bytesPerRow >= static_cast<int>(from->_px) * pixelBytes && last <= from->_imageSize;
  }
  unsigned char* pixels = fits ? igImage::allocatePixels(size) : nullptr;
  if (!pixels) {
    if (scratch) scratch->release();
    return false;
  }
  for (int r = 0; r < height; ++r) {
    std::memcpy(pixels + static_cast<size_t>(r) * pitch,
                from->_pImage + static_cast<size_t>(y + r) * from->_bytesPerRow + x * pixelBytes,
                static_cast<size_t>(pitch));
  }

  // The shallow copy drops this image's palette, which may be the source's.
  igClut* palette = source->_pClut;
  Core::igObject::addRefIfSet(palette);
  if (from == this) {
    freeImageData();
  } else {
    copy(from, false);
  }
  _pImage = pixels;
  _localImage = true;
  setWidth(static_cast<unsigned int>(width));
  setHeight(static_cast<unsigned int>(height));
  _imageSize = size;
  _pz = static_cast<unsigned int>(components);
  _bytesPerRow = pitch;
  if (palette && source != this) {
    copyPaletteInto(this, palette);
  } else if (palette && _pClut != palette) {
    Core::igObject::releaseIfSet(_pClut);
    _pClut = palette;
    palette = nullptr;
  }
  Core::igObject::releaseIfSet(palette);

  if (scratch) {
    scratch->release();
    return convertWithOrder(sourceFormat, sourceOrder, nullptr);
  }
  return true;
}

bool igImage::resample(int width, int height, igImage* source) {
  igImage* from = source ? source : this;
  const int oldWidth = static_cast<int>(from->_px);
  const int oldHeight = static_cast<int>(from->_py);
  if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxSide) || height > static_cast<int>(kMaxSide) ||
      oldWidth == 0 || oldHeight == 0) {
    return false;
  }
  WorkingRows rows;
  if (!planWorkingRows(from, &rows)) return false;
  const IG_GFX_TEXTURE_FORMAT format = from->_pfmt;
  if (!holdsPixelRows(from, rows.storedRowBytes(format, oldWidth), oldHeight)) return false;
  ScaledLayout layout;
  if (!planScaledLayout(format, width, height, rows, &layout)) return false;
  ScratchRows scratch(rows.unpack ? 2 : 0, (oldWidth > width ? oldWidth : width) * rows.pixelBytes);
  unsigned char* pixels = scratch.ok() ? igImage::allocatePixels(layout.size) : nullptr;
  if (!pixels) return false;

  const float rowRatio = static_cast<float>(oldHeight) / static_cast<float>(height);
  for (int i = 0; i < height; ++i) {
    const int row = scaleIndex(i, oldHeight, rowRatio);
    const unsigned char* working = readWorkingRow(from, rows, row, oldWidth, scratch[0]);
    unsigned char* out = pixels + static_cast<size_t>(i) * layout.pitch;
    if (rows.unpack) {
      resampleRow(scratch[1], width, working, oldWidth, rows.pixelBytes);
      rows.pack(out, scratch[1], width, 0);
    } else {
      resampleRow(out, width, working, oldWidth, rows.pixelBytes);
    }
  }

  takeScaledResult(this, from, pixels, true, width, height, layout);
  return true;
}

bool igImage::halveSize(igImage* source) {
  return halveSizeSampled(source, formatHasClut((source ? source : this)->_pfmt));
}

bool igImage::halveSizeSampled(igImage* source, bool pointSample) {
  igImage* from = source ? source : this;
  const int oldWidth = static_cast<int>(from->_px);
  const int oldHeight = static_cast<int>(from->_py);
  if (oldWidth == 0 || oldHeight == 0) return false;
  if (from == this && oldWidth == 1 && oldHeight == 1) return true;
  WorkingRows rows;
  if (!planWorkingRows(from, &rows)) return false;
  const IG_GFX_TEXTURE_FORMAT format = from->_pfmt;
  if (!holdsPixelRows(from, rows.storedRowBytes(format, oldWidth), oldHeight)) return false;
  const int width = oldWidth > 1 ? oldWidth / 2 : 1;
  const int height = oldHeight > 1 ? oldHeight / 2 : 1;
  ScaledLayout layout;
  if (!planScaledLayout(format, width, height, rows, &layout)) return false;
  // In place, each output row lies at or before the rows it is made from.
  const bool inPlace = from == this && layout.pitch <= _bytesPerRow;
  ScratchRows scratch(3, oldWidth * rows.pixelBytes);
  unsigned char* pixels = !scratch.ok() ? nullptr : inPlace ? _pImage : igImage::allocatePixels(layout.size);
  if (!pixels) return false;

  const int p = rows.pixelBytes;
  for (int k = 0; k < height; ++k) {
    const unsigned char* a = readWorkingRow(from, rows, oldHeight > 1 ? 2 * k : 0, oldWidth, scratch[0]);
    const unsigned char* b = oldHeight > 1 ? readWorkingRow(from, rows, 2 * k + 1, oldWidth, scratch[1]) : a;
    unsigned char* out = scratch[2];
    for (int i = 0; i < width; ++i) {
      const int c0 = (oldWidth > 1 ? 2 * i : 0) * p;
      const int c1 = (oldWidth > 1 ? 2 * i + 1 : 0) * p;
      for (int n = 0; n < p; ++n) {
        int value;
        if (pointSample || (oldWidth == 1 && oldHeight == 1)) {
          value = a[c0 + n];
        } else if (oldWidth > 1 && oldHeight > 1) {
          value = (a[c0 + n] + a[c1 + n] + b[c0 + n] + b[c1 + n]) >> 2;
        } else if (oldWidth > 1) {
          value = (a[c0 + n] + a[c1 + n]) >> 1;
        } else {
          value = (a[c0 + n] + b[c0 + n]) >> 1;
        }
        out[i * p + n] = static_cast<unsigned char>(value);
      }
    }
    writeWorkingRow(pixels + static_cast<size_t>(k) * layout.pitch, rows, out, width);
  }

  takeScaledResult(this, from, pixels, !inPlace, width, height, layout);
  return true;
}

}  // namespace Gap::Gfx
