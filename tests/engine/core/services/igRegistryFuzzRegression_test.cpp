// Settings texts that once broke the start-up's readers (found by the
// settings-text fuzz harness or built to the same effect, kept beside this
// source): each runs through the harness's steps in a Core started as the
// game starts it, and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/test_paths.h"
#include "tools/fuzz/registryTextHarness.h"

namespace Gap::Core::testing {
namespace {

uint64_t netAllocated() {
  uint64_t total = 0;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    bool first = pool != nullptr;
    for (int other = 0; first && other < handle; ++other)
      first = !context->hasMemoryPool(other) || context->getMemoryPool(other) != pool;
    if (first) total += pool->getNetAllocated();
  }
  return total;
}

TEST(RegistryFuzzRegressionTest, EveryTextRunsAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    std::string findings;
    int count = 0;
    const std::filesystem::path folder = koru2SourcePath("tests/engine/core/services/registry_fuzz_regressions");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The first run may grow caches (the string pool's table).
      registryharness::run(text.data(), text.size());
      const uint64_t before = netAllocated();
      registryharness::run(text.data(), text.size());
      if (netAllocated() != before) findings += entry.path().filename().string() + " keeps pool memory\n";
      ++count;
    }
    if (count == 0) findings += "no regression texts\n";
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
