// Lists the fuzz harness once found faults with run cleanly (the sanitizer build checks them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/platform/ge/raster/raster_test_support.h"
#include "tools/fuzz/geExecutorHarness.h"

namespace platform::ge::testing {
namespace {

TEST(GeFuzzRegressions, RunWithoutFaults) {
  std::string folder = dataFolder("fuzz_regressions");
  ASSERT_FALSE(folder.empty());
  geharness::Bench bench;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bench.run(bytes.data(), bytes.size())) << entry.path();
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace platform::ge::testing
