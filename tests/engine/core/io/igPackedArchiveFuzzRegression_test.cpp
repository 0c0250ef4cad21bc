// Packed archive images that once troubled the packed-archive fuzz harness
// or are built to the same effect (kept beside this source): each is
// activated and read through the harness's steps in a Core started as the
// game starts it, and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/packedArchiveHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(PackedArchiveFuzzRegressionTest, EveryImageRunsAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    std::string findings;
    int count = 0;
    const std::filesystem::path folder = koru2SourcePath("tests/engine/core/io/packed_fuzz_regressions");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      const std::string name = entry.path().filename().string();
      // The first run may grow caches (the string pool's table).
      findings += packedharness::run(data, bytes.size());
      const uint64_t before = fuzzpools::liveBytes();
      findings += packedharness::run(data, bytes.size());
      if (fuzzpools::liveBytes() != before) findings += name + " keeps pool memory\n";
      ++count;
    }
    if (count == 0) findings += "no regression inputs\n";
    return findings;
  });
}

TEST(PackedArchiveFuzzRegressionTest, ImagesOfTheFormatReadWhole) {
  igRunInFreshCore([] {
    const std::string image = packedharness::image({{"a", "alpha"}, {"dir/b", std::string(9000, 'b')}});
    return packedharness::run(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  });
}

}  // namespace
}  // namespace Gap::Core::testing
