// Inputs of the driver-database fuzz harness (found by fuzzing or built to
// the same effect, kept beside this source): each is read and applied in a
// Core started as the game starts it, and gives back every byte of pool
// memory it took.
#include <gtest/gtest.h>

#include "tests/engine/core/services/igFreshCore.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/driverDatabaseHarness.h"

namespace Gap::Core::testing {
namespace {

TEST(DriverDatabaseFuzzRegressionTest, EveryInputAppliesAndGivesItsMemoryBack) {
  igRunInFreshCore([] {
    return igRunFuzzRegressions("tests/engine/core/services/driver_database_fuzz_regressions", driverdbharness::run);
  });
}

}  // namespace
}  // namespace Gap::Core::testing
