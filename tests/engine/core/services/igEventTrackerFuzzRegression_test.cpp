// Inputs of the event-tracker fuzz harness (seeds and what fuzzing found,
// kept beside this source): each runs through the harness's steps in a Core
// started as the game starts it, with every text inside its buffer, and
// gives back every byte of pool memory.
#include <gtest/gtest.h>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/trackerStreamHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(EventTrackerFuzzRegressionTest, EveryInputRunsCleanlyAndGivesItsMemoryBack) {
  igRunInFreshCore(
      [] { return igRunFuzzRegressions("tests/engine/core/services/tracker_fuzz_regressions", trackerharness::run); });
}

}  // namespace
}  // namespace Gap::Core::testing
