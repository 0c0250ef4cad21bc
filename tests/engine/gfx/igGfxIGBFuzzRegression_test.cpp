// The IGB reader's fuzz regression files read with the graphics classes
// registered, as the game reads them (some hold geometry): each read gives
// back what it took and leaves the pools' heaps sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

TEST(igGfxIGBFuzzRegressionTest, EveryFileReadsWithoutGrowthOrHeapDamage) {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  int files = 0;
  for (const auto& item :
       std::filesystem::directory_iterator(koru2SourcePath("tests/engine/core/io/fuzz_regressions"))) {
    SCOPED_TRACE(item.path().filename().string());
    std::ifstream in(item.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ++files;
    uint64_t settled = 0;
    for (int round = 0; round < 2; ++round) {
      // The first read may fill caches (the string pool's table).
      if (round == 1) settled = fuzzpools::liveBytes();
      int result = 0;
      igbgen::releaseReadDirectory(igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "fuzz.igb", &result));
      for (igMemoryPool* pool : fuzzpools::pools()) EXPECT_FALSE(pool->checkHeap()) << pool->getName();
    }
    EXPECT_EQ(fuzzpools::liveBytes(), settled);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace Gap::Gfx
