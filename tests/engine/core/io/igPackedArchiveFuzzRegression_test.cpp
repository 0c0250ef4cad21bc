// Packed archive images that once troubled the packed-archive fuzz harness
// or are built to the same effect (kept beside this source): each is
// activated and read through the harness's steps in a Core started as the
// game starts it, and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/packedArchiveHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(PackedArchiveFuzzRegressionTest, EveryImageRunsAndGivesItsMemoryBack) {
  igRunInFreshCore(
      [] { return igRunFuzzRegressions("tests/engine/core/io/packed_fuzz_regressions", packedharness::run); });
}

TEST(PackedArchiveFuzzRegressionTest, ImagesOfTheFormatReadWhole) {
  igRunInFreshCore([] {
    const std::string image = packedharness::image({{"a", "alpha"}, {"dir/b", std::string(9000, 'b')}});
    return packedharness::run(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  });
}

}  // namespace
}  // namespace Gap::Core::testing
