// Inputs of the event-tracker fuzz harness (seeds and what fuzzing found,
// kept beside this source): each runs through the harness's steps in a Core
// started as the game starts it, with every text inside its buffer, and
// gives back every byte of pool memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/test_paths.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/trackerStreamHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(EventTrackerFuzzRegressionTest, EveryInputRunsCleanlyAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    std::string findings;
    int count = 0;
    const std::filesystem::path folder = koru2SourcePath("tests/engine/core/services/tracker_fuzz_regressions");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      const std::string name = entry.path().filename().string();
      // The first run may grow caches (the string pool's table).
      std::string problems = trackerharness::run(data, bytes.size());
      const uint64_t before = fuzzpools::liveBytes();
      problems += trackerharness::run(data, bytes.size());
      if (fuzzpools::liveBytes() != before) problems += "keeps pool memory\n";
      if (!problems.empty()) findings += name + ": " + problems;
      ++count;
    }
    if (count == 0) findings += "no regression inputs\n";
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
