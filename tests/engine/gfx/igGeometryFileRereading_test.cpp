// The IGB reader's geometry seeds (vertex, index, strip-length and sprite
// arrays, vertex arrays 2, a list of them all) read back again and again:
// every read succeeds, gives back what it took, and leaves the pools' heaps
// sound, so a read hook that frees a block its reader frees too shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/igbGeometrySeeds.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

TEST(igGeometryFileRereadingTest, EverySeedReadsAgainWithoutGrowthOrHeapDamage) {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  for (auto& [name, object] : fuzzseed::geometry::objects()) {
    ASSERT_NE(object, nullptr) << name;
    for (bool swap : {false, true}) {
      SCOPED_TRACE(name + (swap ? " swapped" : " native"));
      int written = 0;
      const std::string bytes = igbgen::writeObjectBytes(object, "object", swap, &written);
      ASSERT_GT(written, 0);
      uint64_t settled = 0;
      for (int round = 0; round < 3; ++round) {
        int result = 0;
        igbgen::releaseReadDirectory(igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "seed.igb", &result));
        EXPECT_GT(result, 0) << "round " << round;
        for (igMemoryPool* pool : fuzzpools::pools()) EXPECT_FALSE(pool->checkHeap()) << pool->getName();
        // The first read may fill caches (the string pool's table); later
        // reads give back every byte they take.
        if (round == 1) settled = fuzzpools::liveBytes();
        if (round == 2) { EXPECT_EQ(fuzzpools::liveBytes(), settled); }
      }
    }
    object->release();
  }
}

}  // namespace
}  // namespace Gap::Gfx
