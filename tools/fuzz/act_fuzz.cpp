// libFuzzer harness of the ".act" palette reader: each input is the bytes of
// a palette file, read by igClut::load through a memory file, in the engine
// core started as the game starts it. A loaded palette must hold 256 opaque
// RGBA entries taken from the input's first 768 bytes, zeros where the input
// ends. The same bytes then go through the palette's other operations: as
// the entries of a palette of the format the first byte picks (a format
// without entry size must be refused and change nothing), resized to a
// count the second byte picks, deep-copied and alpha-scaled.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With ACT_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// (byte tables) into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap;
using namespace Gap::Core;
using namespace Gap::Gfx;

constexpr const char* kHarness = "act_fuzz";
constexpr const char* kName = "fuzz.act";
constexpr std::size_t kFileBytes = 768;

// The formats the first byte picks from: every entry size, and some without one.
const IG_GFX_TEXTURE_FORMAT kFormats[] = {
    IG_GFX_TEXTURE_FORMAT_L_8,           IG_GFX_TEXTURE_FORMAT_X_4,        IG_GFX_TEXTURE_FORMAT_RGB_565_16,
    IG_GFX_TEXTURE_FORMAT_LA_88_16,      IG_GFX_TEXTURE_FORMAT_RGB_888_24, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
    IG_GFX_TEXTURE_FORMAT_RGBA_DXT1,     IG_GFX_TEXTURE_FORMAT_Z_16,       IG_GFX_TEXTURE_FORMAT_INVALID,
    IG_GFX_TEXTURE_FORMAT_HAS_CLUT_MASK,
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kHarness, what);
  std::abort();
}

// The palette's block holds its entries.
void checkBlock(igClut* clut) {
  if (clut->_clutSize < 0) fail("a palette with entries has a negative size");
  if (clut->_pData && igGetSize(clut->_pData) < static_cast<unsigned int>(clut->_clutSize))
    fail("the palette block is smaller than the palette");
  if (clut->_stride > 0 && static_cast<uint64_t>(clut->_numEntries) * clut->_stride != uint64_t(clut->_clutSize))
    fail("the palette size is not its entries");
}

void checkLoaded(igClut* clut, const uint8_t* data, std::size_t size) {
  if (clut->_fmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 || clut->_numEntries != 256 || clut->_stride != 4 ||
      clut->_clutSize != 1024 || !clut->_pData)
    fail("a loaded palette is not 256 RGBA entries");
  checkBlock(clut);
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t at = 3 * i + c;
      const uint8_t expected = at < size ? data[at] : 0;
      if (clut->_pData[4 * i + c] != expected) fail("a loaded entry differs from the file");
    }
    if (clut->_pData[4 * i + 3] != 255) fail("a loaded entry is not opaque");
  }
}

void readOnce(const uint8_t* data, std::size_t size) {
  igMemoryFile::registerMemoryFile(kName, const_cast<uint8_t*>(data), static_cast<unsigned int>(size));
  igClut* clut = igClut::instantiateFromPool(nullptr);
  if (!clut) fail("no palette");
  if (!clut->load(kName)) fail("a palette file that exists did not load");
  checkLoaded(clut, data, size);
  clut->scaleAlpha();
  clut->unscaleAlpha();

  if (size >= 2) {
    const IG_GFX_TEXTURE_FORMAT format = kFormats[data[0] % std::size(kFormats)];
    int bytes = 0;
    int stride = 0;
    igClut::getEntrySize(format, 1, &bytes, &stride);
    const std::size_t rest = size - 2;
    const unsigned int count = stride > 0 ? static_cast<unsigned int>(rest / stride) : data[1];
    const bool set = clut->setPalette(format, count, data + 2);
    if (set != (stride > 0)) fail("setPalette did not answer by the entry size");
    if (!set && clut->_numEntries != 256) fail("a refused setPalette changed the palette");
    checkBlock(clut);
    if (!clut->resize(data[1])) fail("a resize failed");
    checkBlock(clut);
    igClut* copy = igClut::instantiateFromPool(nullptr);
    if (!copy || !copy->copy(clut, true)) fail("a deep copy failed");
    checkBlock(copy);
    copy->scaleAlpha();
    copy->release();
  }
  clut->release();
  igMemoryFile::unregisterMemoryFile(kName);
}

std::string ramp(std::size_t length, unsigned int step) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * step);
  return bytes;
}

int writeSeeds(const char* folder) {
  const fuzzseed::Seeds seeds = {
      {"seed_full.act", ramp(kFileBytes, 7)},
      {"seed_short.act", ramp(4, 31)},
      {"seed_long.act", ramp(kFileBytes + 100, 3)},
      {"seed_empty.act", ""},
      // The first two bytes pick the format and the count of the later steps.
      {"seed_rgb565.act", std::string("\x02\x10", 2) + ramp(40, 5)},
      {"seed_dxt1.act", std::string("\x06\x20", 2) + ramp(64, 9)},
      {"seed_rgba.act", std::string("\x05\x03", 2) + ramp(16, 17)},
  };
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine(kHarness);
  igMemoryFile::registerClass();
  igClut::registerClass();
  // Every file the reader makes is a memory file.
  igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
  fuzzharness::writeSeedsWhenAsked("ACT_FUZZ_WRITE_SEEDS", &writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput(kHarness, [&] { readOnce(data, size); });
  return 0;
}
