// Image files that once troubled the TGA and DDS fuzz harnesses (kept
// beside this source): each runs through its harness's steps and gives back
// every byte of pool memory it took.
#include <gtest/gtest.h>

#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tools/fuzz/ddsHarness.h"
#include "tools/fuzz/tgaHarness.h"

namespace Gap::Gfx {
namespace {

class ImageFileFuzzRegression : public testing::ImageFileTest {};

TEST_F(ImageFileFuzzRegression, EveryTgaFileRunsAndGivesItsMemoryBack) {
  EXPECT_EQ(Core::testing::igRunFuzzRegressions("tests/engine/gfx/image/tga_fuzz_regressions", tgaharness::run), "");
}

TEST_F(ImageFileFuzzRegression, EveryDdsFileRunsAndGivesItsMemoryBack) {
  EXPECT_EQ(Core::testing::igRunFuzzRegressions("tests/engine/gfx/image/dds_fuzz_regressions", ddsharness::run), "");
}

}  // namespace
}  // namespace Gap::Gfx
