/*
 * Row helpers for image code: packing and unpacking 4-bit indices, copying, nearest-pixel scaling,
 * byte swapping and vertical flipping. The pack, unpack and copy functions share one signature,
 * whose last argument they ignore. Apart from flipRows, which takes a scratch row of its own, they
 * work purely on buffers the caller has sized.
 */
#include "engine/gfx/image/igImageRows.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

// The first index of a pair takes the low nibble: 3 and 10 become 0xA3. An odd last index goes
// into the high nibble, where unpackIndex4To8 looks for it.
void packIndex8To4(unsigned char* destination, const unsigned char* source, int count, int) {
  const int pairs = count / 2;
  for (int k = 0; k < pairs; ++k) {
    destination[k] = static_cast<unsigned char>((source[2 * k] & 15) | (source[2 * k + 1] & 15) << 4);
  }
  if (count > 0 && count % 2 != 0) destination[pairs] = static_cast<unsigned char>((source[count - 1] & 15) << 4);
}

void unpackIndex4To8(unsigned char* destination, const unsigned char* source, int count, int) {
  if (count <= 0) return;
  const int pairs = count / 2;
  // Working from the end lets a row be expanded in place. The odd pixel must come first, since
  // with 5 pixels its byte, source[2], is overwritten by the pair loop.
  if (count % 2 != 0) destination[count - 1] = static_cast<unsigned char>(source[pairs] >> 4);
  for (int k = pairs - 1; k >= 0; --k) {
    const unsigned char both = source[k];
    destination[2 * k + 1] = static_cast<unsigned char>(both >> 4);
    destination[2 * k] = static_cast<unsigned char>(both & 15);
  }
}

void copyRow(unsigned char* destination, const unsigned char* source, int count, int) {
  if (destination != source && count > 0) std::memmove(destination, source, static_cast<size_t>(count));
}

void copyRowHalf(unsigned char* destination, const unsigned char* source, int count, int) {
  copyRow(destination, source, count / 2, 0);
}

// Enlarging 2 pixels to 4 gives ratio 0.5 and source pixels 0, 1, 1, 1, the last clamped from 2.
// The rows must not overlap, as memcpy is used.
void resampleRow(unsigned char* destination, int width, const unsigned char* source, int sourceWidth,
                 int bytesPerPixel) {
  const float ratio = static_cast<float>(sourceWidth) / static_cast<float>(width);
  for (int j = 0; j < width; ++j) {
    const int from = igImage::scaleIndex(j, sourceWidth, ratio);
    std::memcpy(destination + j * bytesPerPixel, source + from * bytesPerPixel, static_cast<size_t>(bytesPerPixel));
  }
}

// `count` is in 16-bit values, so 2 * count bytes are touched.
void swapBytes16(unsigned char* data, int count) {
  for (int k = 0; k < count; ++k) {
    const unsigned char low = data[2 * k];
    data[2 * k] = data[2 * k + 1];
    data[2 * k + 1] = low;
  }
}

// The caller checks for null and frees the row with igFree, whichever branch allocated it.
unsigned char* allocateScratchRow(unsigned int size) {
  Core::igMemoryPool* pool = Core::igGetMemoryPoolByName("Temporary");
  void* block = pool ? Core::igMallocFromPool(size, pool) : Core::igMalloc(size);
  return static_cast<unsigned char*>(block);
}

bool flipRows(unsigned char* pixels, int bytesPerRow, unsigned int height) {
  if (height < 2 || bytesPerRow <= 0) return true;
  unsigned char* scratch = allocateScratchRow(static_cast<unsigned int>(bytesPerRow));
  if (!scratch) return false;
  // An odd middle row stays put: with height 5, rows 0 and 4 then 1 and 3 are exchanged.
  for (unsigned int k = 0; k < height / 2; ++k) {
    unsigned char* low = pixels + static_cast<int64_t>(k) * bytesPerRow;
    unsigned char* high = pixels + static_cast<int64_t>(height - 1 - k) * bytesPerRow;
    std::memcpy(scratch, low, bytesPerRow);
    std::memcpy(low, high, bytesPerRow);
    std::memcpy(high, scratch, bytesPerRow);
  }
  Core::igFree(scratch);
  return true;
}

}  // namespace Gap::Gfx
