// Settings texts that once broke the start-up's readers (found by the
// settings-text fuzz harness or built to the same effect, kept beside this
// source): each runs through the harness's steps in a Core started as the
// game starts it, and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/registryTextHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(RegistryFuzzRegressionTest, EveryTextRunsAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    return igRunFuzzRegressions("tests/engine/core/services/registry_fuzz_regressions", registryharness::run);
  });
}

}  // namespace
}  // namespace Gap::Core::testing
