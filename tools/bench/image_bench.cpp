// Image work on 512 x 512 pictures in one run: two pixel-format conversions
// (RGBA_8888_32 to RGBA_4444_16, a direct step; X_8 to RGBA_8888_32, through
// the palette) against a plain copy of their source's bytes, and the PNG
// loader reading a 512 x 512 RGBA file from a memory file against libpng's
// simplified reading interface on the same bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/fuzz/pngHarness.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

// Every picture here has this side, so an RGBA buffer of one byte a channel is 512 * 512 * 4 =
// 1,048,576 bytes.
constexpr unsigned int kSide = 512;

// A picture's byte: a gradient with some noise, so that PNG compression
// works about as hard as on a real texture.
unsigned char pictureByte(unsigned int x, unsigned int y, unsigned int channel) {
  // The products wrap in 32 bits, and the shift keeps the top five bits of the sum, so the noise
  // lies in 0 to 31 and is the same on every run.
  unsigned int noise = (x * 1103515245u + y * 12345u + channel * 2654435761u) >> 27;
  // The cast keeps the low eight bits, so the gradient wraps instead of saturating: at x = y = 511
  // in channel 3 it is 1713 / 4 = 428, which becomes 172 before the noise.
  return static_cast<unsigned char>((x + y * 2 + channel * 60) / 4 + noise);
}

// Starts the engine core before taking an image from its pool, and leaves the caller to release
// the image. A format with a palette gets one here too, which the conversion from X_8 reads its
// colours from.
igImage* newImage(IG_GFX_TEXTURE_FORMAT format) {
  startGfxBenchCore();
  igImage* image = igImage::instantiateFromPool(nullptr);
  int size = 0, components = 0, bytesPerRow = 0;
  getImageSizes(format, kSide, kSide, &size, &components, &bytesPerRow);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size));
  // Walks bytes, not pixels: with four components, byte 6 of a row is channel 2 of pixel 1.
  for (unsigned int y = 0; y < kSide; ++y)
    for (unsigned int i = 0; i < static_cast<unsigned int>(bytesPerRow); ++i)
      pixels[y * bytesPerRow + i] = pictureByte(i / components, y, i % components);
  image->setImage(pixels.data(), format, IG_GFX_IMAGE_ORDER_DEFAULT, kSide, kSide);
  if (formatHasClut(format)) {
    // 256 entries of four bytes cover every value an 8-bit index can take. The entry number stands
    // in for x, and the row is fixed at 7.
    std::vector<unsigned char> colours(4 * 256);
    for (unsigned int i = 0; i < colours.size(); ++i) colours[i] = pictureByte(i / 4, 7, i % 4);
    image->_pClut = igClut::instantiateFromPool(nullptr);
    image->_pClut->configure(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 256, colours.data());
  }
  return image;
}

// Both images are made before the loop and stay out of the timing. The target is reused, so from
// the second iteration on it already holds a converted picture.
void BM_Convert(benchmark::State& state, IG_GFX_TEXTURE_FORMAT from, IG_GFX_TEXTURE_FORMAT to) {
  igImage* source = newImage(from);
  igImage* target = igImage::instantiateFromPool(nullptr);
  for (auto _ : state) {
    if (!target->convertWithOrder(to, IG_GFX_IMAGE_ORDER_DEFAULT, source)) {
      state.SkipWithError("the conversion failed");
      // SkipWithError only marks the run as failed and does not leave the loop. A break, unlike a
      // return, still reaches the two releases below.
      break;
    }
    benchmark::DoNotOptimize(target->_pImage);
  }
  // Counts source bytes, whatever the target's size, so the rate compares directly with
  // BM_CopySource on the same format. It has to come before the release, since it reads the
  // source's size.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source->_imageSize));
  target->release();
  source->release();
}
BENCHMARK_CAPTURE(BM_Convert, Rgba8888ToRgba4444, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
                  IG_GFX_TEXTURE_FORMAT_RGBA_4444_16)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Convert, X8ToRgba8888, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)
    ->Unit(benchmark::kMicrosecond);

// A copy of the conversion's source bytes.
void BM_CopySource(benchmark::State& state, IG_GFX_TEXTURE_FORMAT from) {
  igImage* source = newImage(from);
  std::vector<unsigned char> copy(static_cast<std::size_t>(source->_imageSize));
  for (auto _ : state) {
    std::memcpy(copy.data(), source->_pImage, copy.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(copy.size()));
  source->release();
}
BENCHMARK_CAPTURE(BM_CopySource, Rgba8888, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CopySource, X8, IG_GFX_TEXTURE_FORMAT_X_8)->Unit(benchmark::kMicrosecond);

// The 512 x 512 RGBA file, written by libpng's simplified interface.
const std::string& pngFile() {
  // Built once, at the first call; both PNG benchmarks fetch it before their loops, so the
  // compression is never timed. A failed write leaves an empty string for the rest of the run.
  static const std::string bytes = [] {
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    // i / 4 is the pixel's number, split into column and row: byte 2053 is channel 1 of pixel 513,
    // at x = 1, y = 1.
    for (unsigned int i = 0; i < pixels.size(); ++i) pixels[i] = pictureByte(i / 4 % kSide, i / 4 / kSide, i % 4);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call writes into a string of
    // that size and sets the size to the bytes written. A row stride of 0 means tightly packed
    // rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return std::string();
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr)) return std::string();
    file.resize(size);
    return file;
  }();
  return bytes;
}

void BM_PngLoaderFromMemoryFile(benchmark::State& state) {
  const std::string& file = pngFile();
  startGfxBenchCore();
  igImage* image = igImage::instantiateFromPool(nullptr);
  for (auto _ : state) {
    if (!pngharness::loadFromMemory(file.data(), file.size(), image, 0)) {
      state.SkipWithError("the loader refused the file");
      break;
    }
    benchmark::DoNotOptimize(image->_pImage);
  }
  // Counts decoded pixel bytes, not the compressed file's, to match the count in
  // BM_LibpngSimplifiedFromMemory.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSide * kSide * 4));
  image->release();
}
BENCHMARK(BM_PngLoaderFromMemoryFile)->Unit(benchmark::kMicrosecond);

void BM_LibpngSimplifiedFromMemory(benchmark::State& state) {
  const std::string& file = pngFile();
  std::vector<unsigned char> pixels(kSide * kSide * 4);
  for (auto _ : state) {
    // Each read needs a fresh zeroed struct, because libpng keeps its read state behind a pointer
    // in it that must be null at the start.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
      state.SkipWithError("libpng refused the file");
      break;
    }
    // Set after the header is read, since that step fills in the file's own format; this asks for
    // four 8-bit channels, which is what the pixel buffer is sized for.
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      state.SkipWithError("libpng did not finish the file");
      break;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_LibpngSimplifiedFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
