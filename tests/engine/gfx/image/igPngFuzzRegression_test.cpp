// PNG files that once troubled the PNG fuzz harness or are built to the
// same effect (kept beside this source): each runs through the harness's
// steps and gives back every byte of pool memory it took.
#include <gtest/gtest.h>

#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/fuzz/pngHarness.h"

namespace Gap::Gfx::testing {
namespace {

TEST(PngFuzzRegressionTest, EveryFileRunsAndGivesItsMemoryBack) {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  EXPECT_EQ(Core::testing::igRunFuzzRegressions("tests/engine/gfx/image/png_fuzz_regressions", pngharness::run), "");
}

}  // namespace
}  // namespace Gap::Gfx::testing
