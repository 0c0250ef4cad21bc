// libFuzzer harness of the TGA reader and writer: each input runs through
// the steps of tools/fuzz/tgaHarness.h (read through a memory file; a filled
// image written again and read back the same).
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With TGA_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// into that folder and exits: files of the writer (one image of each format
// it keeps) and the byte tables of the reader's tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/gfx/image/igTgaBytes.h"
#include "tools/fuzz/seedFile.h"
#include "tools/fuzz/tgaHarness.h"

namespace Gap::Gfx {
IG_DEFINE_META(igImageCaptureArchive, igArchive)
}  // namespace Gap::Gfx

namespace {

using namespace Gap::Gfx;

constexpr const char* kHarness = "tga_fuzz";

// A 3 x 2 image of the format in PSP order (bytes 0, 37, 74, ...), X_8 with
// a palette of four entries.
igImage* seedImage(IG_GFX_TEXTURE_FORMAT format) {
  igImage* image = igImage::instantiateFromPool(nullptr);
  std::vector<unsigned char> bytes(3 * 2 * 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37);
  if (format == IG_GFX_TEXTURE_FORMAT_X_8)
    for (unsigned char& byte : bytes) byte &= 3;
  image->setImageFromMemory(bytes.data(), format, 3, 2);
  if (format == IG_GFX_TEXTURE_FORMAT_X_8) {
    const unsigned char entries[] = {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 255};
    image->_pClut = igClut::instantiateFromPool(nullptr);
    image->_pClut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, entries);
  }
  return image;
}

int writeSeeds(const char* folder) {
  using testing::tgaFile;
  using testing::TgaHeader;
  fuzzseed::Seeds seeds;
  for (IG_GFX_TEXTURE_FORMAT format :
       {IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_RGB_888_24,
        IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16}) {
    igImage* image = seedImage(format);
    const std::string bytes = tgaharness::save(image);
    image->release();
    if (bytes.empty()) {
      std::fprintf(stderr, "%s: the writer refuses format %d\n", kHarness, format);
      return 1;
    }
    seeds.push_back({"writer_" + std::to_string(format) + ".tga", bytes});
  }
  // Every case uncompressed and run-length, with maps of each entry size,
  // top-down rows and packets across rows.
  struct Table {
    int type;
    int depth;
    std::string pixels;
  };
  const std::vector<Table> tables = {
      {1, 8, std::string("\x00\x01\x02\x01", 4)},
      {1, 16, std::string("\x00\x01\x01\x01\x02\x00\x01\xFF", 8)},
      {2, 15, std::string("\x00\x7C\xE0\x83\x1F\x00\xFF\xFF", 8)},
      {2, 24, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"},
      {2, 32, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"},
      {3, 8, "\x10\x20\x30\x40"},
  };
  const std::string maps[] = {"", std::string("\x21\x7C\x4F\x15\x00\x00", 6), "\x01\x02\x03\x04\x05\x06\x07\x08\x09",
                              "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"};
  const int mapBits[] = {0, 16, 24, 32};
  for (const Table& table : tables) {
    for (int runLength = 0; runLength < 2; ++runLength) {
      for (int map = 0; map < 4; ++map) {
        TgaHeader header;
        header.imageType = table.type + 8 * runLength;
        header.depth = table.depth;
        header.width = 2;
        header.height = 2;
        header.descriptor = map == 2 ? 0x20 : 0;
        header.colourMapType = map ? 1 : 0;
        header.mapLength = map ? 3 : 0;
        header.mapEntryBits = mapBits[map];
        header.mapFirstEntry = map == 3 ? 2 : 0;
        header.idLength = map == 1 ? 2 : 0;
        const std::string pixels = runLength ? "\x81" + table.pixels.substr(0, table.pixels.size() / 4) + "\x01" +
                                                   table.pixels.substr(table.pixels.size() / 2)
                                             : table.pixels;
        seeds.push_back({"table_" + std::to_string(header.imageType) + "_" + std::to_string(table.depth) + "_" +
                             std::to_string(map) + ".tga",
                         tgaFile(header, pixels, map == 1 ? "id" : "", map == 3 ? "sk" : "", maps[map])});
      }
    }
  }
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  imageharness::start(kHarness);
  Gap::Core::fuzzharness::writeSeedsWhenAsked("TGA_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Gap::Core::fuzzharness::runInput(kHarness, [&] { return tgaharness::run(data, size); });
  return 0;
}
