// Inputs of the driver-database fuzz harness (found by fuzzing or built to
// the same effect, kept beside this source): each is read and applied in a
// Core started as the game starts it, and gives back every byte of pool
// memory it took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/test_paths.h"
#include "tools/fuzz/driverDatabaseHarness.h"
#include "tools/fuzz/enginePools.h"

namespace Gap::Core::testing {
namespace {

TEST(DriverDatabaseFuzzRegressionTest, EveryInputAppliesAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    std::string findings;
    int count = 0;
    const std::filesystem::path folder = koru2SourcePath("tests/engine/core/services/driver_database_fuzz_regressions");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      // The first run may grow caches (the string pool's table).
      driverdbharness::run(data, bytes.size());
      const uint64_t before = fuzzpools::liveBytes();
      driverdbharness::run(data, bytes.size());
      if (fuzzpools::liveBytes() != before) findings += entry.path().filename().string() + " keeps pool memory\n";
      ++count;
    }
    if (count == 0) findings += "no regression inputs\n";
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
