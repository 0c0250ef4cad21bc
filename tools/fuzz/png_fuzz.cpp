// libFuzzer harness of the PNG reader: each input is the bytes of a PNG
// file, read by the engine's PNG loader through a memory file into a new
// image (pngHarness.h), in the engine core started as the game starts it
// with the graphics classes registered. A loaded image must describe its
// buffer and palette consistently. After every input the pools must hold
// what they held before and their heaps must be sound.
//
// With PNG_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// into that folder, made by the engine's own PNG writer, and exits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/io/igPSPFolder.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageRows.h"
#include "platform/io/devices.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/pngHarness.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

constexpr const char* kHarness = "png_fuzz";

struct Seed {
  IG_GFX_TEXTURE_FORMAT format;
  unsigned int width;
  unsigned int height;
  // Palette entries (palette formats), the first `translucent` of them
  // not opaque.
  unsigned int entries;
  unsigned int translucent;
};

// An image of the seed's format with pattern pixels, written by savePng to
// the path; false when it was not written.
bool writeSeed(const Seed& seed, const char* path) {
  igImage* image = igImage::instantiateFromPool(nullptr);
  int size = 0, components = 0, bytesPerRow = 0;
  getImageSizes(seed.format, seed.width, seed.height, &size, &components, &bytesPerRow);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size));
  std::vector<unsigned char> row(seed.width * static_cast<unsigned int>(components));
  for (unsigned int y = 0; y < seed.height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const unsigned int value = static_cast<unsigned int>(i * 13 + y * 7);
      row[i] = static_cast<unsigned char>(seed.entries ? value % seed.entries : value);
    }
    if (seed.format == IG_GFX_TEXTURE_FORMAT_X_4)
      packIndex8To4(pixels.data() + y * bytesPerRow, row.data(), static_cast<int>(seed.width), 0);
    else
      std::copy(row.begin(), row.end(), pixels.begin() + y * bytesPerRow);
  }
  image->setImage(pixels.data(), seed.format, IG_GFX_IMAGE_ORDER_DEFAULT, seed.width, seed.height);
  if (seed.entries) {
    std::vector<unsigned char> colours(4 * seed.entries);
    for (unsigned int i = 0; i < seed.entries; ++i) {
      colours[4 * i] = static_cast<unsigned char>(i);
      colours[4 * i + 1] = static_cast<unsigned char>(255 - i);
      colours[4 * i + 2] = static_cast<unsigned char>(3 * i);
      colours[4 * i + 3] = i < seed.translucent ? static_cast<unsigned char>(20 * i) : 255;
    }
    image->_pClut = igClut::instantiateFromPool(nullptr);
    image->_pClut->configure(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, seed.entries, colours.data());
  }
  const bool written = image->savePng(path);
  image->release();
  return written;
}

int writeSeeds(const char* folder) {
  const Seed seeds[] = {
      {IG_GFX_TEXTURE_FORMAT_L_8, 7, 5, 0, 0},          {IG_GFX_TEXTURE_FORMAT_LA_88_16, 4, 3, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, 9, 2, 0, 0},   {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16, 16, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1, 0, 0}, {IG_GFX_TEXTURE_FORMAT_X_8, 11, 6, 200, 6},
      {IG_GFX_TEXTURE_FORMAT_X_8, 3, 3, 17, 0},         {IG_GFX_TEXTURE_FORMAT_X_4, 5, 4, 16, 3},
      {IG_GFX_TEXTURE_FORMAT_X_4, 1, 1, 2, 0},
  };
  // The writer writes through the engine's device files: "host0:" is the
  // folder, and the current device.
  platform::io::setDeviceRoot("host0:", folder);
  Core::igPSPFolder::setDevice(3);
  int index = 0;
  for (const Seed& seed : seeds) {
    const std::string path = "seed_" + std::to_string(index++) + ".png";
    if (!writeSeed(seed, path.c_str())) {
      std::fprintf(stderr, "%s: cannot write %s\n", kHarness, path.c_str());
      return 1;
    }
  }
  std::printf("%s: %d seed files written to %s\n", kHarness, index, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::fuzzharness::startEngine(kHarness);
  igRegisterGfxLibraries();
  Core::fuzzharness::writeSeedsWhenAsked("PNG_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Core::fuzzharness::runInput(kHarness, [&] { return pngharness::run(data, size); });
  return 0;
}
