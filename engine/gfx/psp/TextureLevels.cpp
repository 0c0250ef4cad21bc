#include "engine/gfx/psp/TextureLevels.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageFormats.h"
#include "engine/gfx/image/igImageRows.h"
#include "engine/gfx/psp/TextureRecord.h"

namespace Gap::Gfx {

namespace {

// 565, 5551, 4444, 8888, 4-bit, 8-bit, 16-bit and 32-bit index.
constexpr int kTexelBits[8] = {16, 16, 16, 32, 4, 8, 16, 32};

// Bytes of a stored row of `width` texels of `bits` bits.
int64_t storedRowBytes(int width, int bits) { return (static_cast<int64_t>(width) * bits + 7) / 8; }

// The source texel whose area holds the centre of texel `i` of `size` when
// `sourceSize` texels are stretched over them: a widening by a whole factor
// repeats each texel, so the GE samples the picture as it was.
int nearestTexel(int i, int size, int sourceSize) {
  return static_cast<int>((2 * static_cast<int64_t>(i) + 1) * sourceSize / (2 * static_cast<int64_t>(size)));
}

// Copies texels of `bytes` bytes: texel j of `width` from the nearest of
// `sourceWidth`.
void stretchRow(unsigned char* out, int width, const unsigned char* row, int sourceWidth, int bytes) {
  for (int j = 0; j < width; ++j)
    std::memcpy(out + static_cast<size_t>(j) * bytes,
                row + static_cast<size_t>(nearestTexel(j, width, sourceWidth)) * bytes, static_cast<size_t>(bytes));
}

// Nearest-texel scaling of the image to width x height in place, for
// untiled texels of 4 bits or whole bytes, its rows `pitchWidth` texels
// apart (at least `width`; the texels past `width` are zero). The image's
// rows must lie within its buffer.
bool rescaleTexels(igImage* image, int width, int height, int pitchWidth) {
  const int oldWidth = static_cast<int>(image->_px);
  const int oldHeight = static_cast<int>(image->_py);
  const int bits = static_cast<int>(image->getBitsPerPixel());
  if (oldWidth <= 0 || oldHeight <= 0 || width <= 0 || height <= 0 || pitchWidth < width ||
      (bits != 4 && bits % 8 != 0) || bits == 0)
    return false;
  if (pitchWidth > static_cast<int>(igImage::kMaxSide) || height > static_cast<int>(igImage::kMaxSide)) return false;
  const int64_t oldRow = storedRowBytes(oldWidth, bits);
  if (!image->_pImage || image->_bytesPerRow < oldRow ||
      static_cast<int64_t>(image->_bytesPerRow) * (oldHeight - 1) + oldRow > image->_imageSize)
    return false;
  int size = 0, components = 0, pitch = 0;
  if (!getImageSizes(image->_pfmt, static_cast<unsigned>(pitchWidth), static_cast<unsigned>(height), &size, &components,
                     &pitch) ||
      pitch < storedRowBytes(pitchWidth, bits))
    return false;
  // 4-bit rows are scaled as one byte a texel.
  const bool packed = bits == 4;
  unsigned char* from = packed ? allocateScratchRow(static_cast<unsigned>(oldWidth)) : nullptr;
  unsigned char* to = packed ? allocateScratchRow(static_cast<unsigned>(width)) : nullptr;
  unsigned char* pixels = !packed || (from && to) ? igImage::allocatePixels(size) : nullptr;
  if (pixels) {
    std::memset(pixels, 0, static_cast<size_t>(size));
    for (int y = 0; y < height; ++y) {
      const unsigned char* row =
          image->_pImage + static_cast<size_t>(nearestTexel(y, height, oldHeight)) * image->_bytesPerRow;
      unsigned char* out = pixels + static_cast<size_t>(y) * pitch;
      if (packed) {
        unpackIndex4To8(from, row, oldWidth, 0);
        stretchRow(to, width, from, oldWidth, 1);
        packIndex8To4(out, to, width, 0);
        // The GE reads an even texel from the low half of its byte; the
        // half after an odd width's last texel is padding.
        if (width % 2) out[width / 2] = static_cast<unsigned char>(to[width - 1] & 0x0F);
      } else {
        stretchRow(out, width, row, oldWidth, bits / 8);
      }
    }
  }
  Core::igFree(from);
  Core::igFree(to);
  if (!pixels) return false;
  image->freeImageData();
  image->_pImage = pixels;
  image->_localImage = true;
  image->setWidth(static_cast<unsigned>(width));
  image->setHeight(static_cast<unsigned>(height));
  image->_imageSize = size;
  image->_pz = static_cast<unsigned>(components);
  image->_bytesPerRow = pitch;
  return true;
}

}  // namespace

int geTexelBits(int gePixelFormat) { return kTexelBits[gePixelFormat & 7]; }

TextureLevelShape textureLevelShape(const TextureRecord& record, int level) {
  TextureLevelShape shape{};
  // Level 0 is sampled at its own width; each level after it halves the one
  // before, never below the GE's row.
  shape.log2Width = record.log2Width;
  for (int i = 1; i <= level; ++i)
    shape.log2Width = shape.log2Width - 1 > record.log2MinRowPixels ? shape.log2Width - 1 : record.log2MinRowPixels;
  shape.log2Height = record.log2Height - level > 0 ? record.log2Height - level : 0;
  const int sampled = 1 << shape.log2Width;
  shape.bufferWidth = sampled > record.minRowPixels ? sampled : record.minRowPixels;
  return shape;
}

bool fitImageToTextureLevel(const TextureRecord& record, int level, igImage* image) {
  const TextureLevelShape shape = textureLevelShape(record, level);
  const int bits = geTexelBits(record.gePixelFormat);
  if (!image || static_cast<int>(image->getBitsPerPixel()) != bits) return false;
  const int rows = 1 << shape.log2Height;
  const int height = level == 0 && record.height > 0 ? record.height : static_cast<int>(image->_py);
  if (height < rows) return false;
  const int64_t rowBytes = storedRowBytes(shape.bufferWidth, bits);
  if (record.swizzled) {
    // Tiles of 16 bytes by 8 rows, as the image stands.
    const int64_t tiledBytes = (rowBytes + 15) / 16 * 16 * ((rows + 7) / 8 * 8);
    return image->_pImage && static_cast<int>(image->_px) == shape.bufferWidth &&
           image->_py >= static_cast<unsigned>(rows) && tiledBytes <= image->_imageSize;
  }
  const int width = 1 << shape.log2Width;
  if ((static_cast<int>(image->_px) != width || static_cast<int>(image->_py) != height ||
       image->_bytesPerRow != rowBytes) &&
      !rescaleTexels(image, width, height, shape.bufferWidth))
    return false;
  return image->_pImage && image->_bytesPerRow == rowBytes && rowBytes * rows <= image->_imageSize;
}

}  // namespace Gap::Gfx
