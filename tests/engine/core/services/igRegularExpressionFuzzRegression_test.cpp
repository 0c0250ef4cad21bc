// Inputs of the regular-expression fuzz harness (found by fuzzing or built
// to the same effect, kept beside this source): each runs through the
// harness's steps in a Core started as the game starts it, with every
// position inside its text, and gives back every byte of pool memory.
#include <gtest/gtest.h>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/regexHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(RegularExpressionFuzzRegressionTest, EveryInputRunsCleanlyAndGivesItsMemoryBack) {
  igRunInFreshCore(
      [] { return igRunFuzzRegressions("tests/engine/core/services/regex_fuzz_regressions", regexharness::run); });
}

}  // namespace
}  // namespace Gap::Core::testing
