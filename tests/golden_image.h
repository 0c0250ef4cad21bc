// Golden images: a picture a test makes, compared with a PNG checked in
// beside the test and looked at once by eye.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"

namespace koru2::testing {

// Compares packed RGB `actual` (`width` x `height` pixels) with the PNG at
// `path`. A missing file (or KORU2_UPDATE_GOLDEN=1) writes it instead and
// fails, so that it gets looked at once. On a difference the picture goes to
// $TMPDIR (or /tmp) as <name>.actual.png.
inline ::testing::AssertionResult matchesGoldenRgb(const std::string& path, const std::vector<uint8_t>& actual,
                                                   int width, int height) {
  const std::string file = path.substr(path.rfind('/') + 1);
  const std::string name = file.substr(0, file.rfind('.'));
  std::vector<uint8_t> expected;
  int expectedWidth = 0, expectedHeight = 0;
  const char* update = std::getenv("KORU2_UPDATE_GOLDEN");
  if ((update && *update == '1') || !platform::ge::readRgbPng(path.c_str(), expected, expectedWidth, expectedHeight)) {
    platform::ge::writeRgbPng(path.c_str(), actual.data(), width, height);
    return ::testing::AssertionFailure() << "wrote " << path << "; look at it, then run again";
  }
  if (expectedWidth != width || expectedHeight != height) return ::testing::AssertionFailure() << "size differs";
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i] && differ++ == 0) first = i;
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  const char* temporary = std::getenv("TMPDIR");
  std::string failed = std::string(temporary ? temporary : "/tmp") + "/" + name + ".actual.png";
  platform::ge::writeRgbPng(failed.c_str(), actual.data(), width, height);
  return ::testing::AssertionFailure() << differ << " bytes differ from " << path << ", first at pixel ("
                                       << (first / 3) % static_cast<size_t>(width) << ", "
                                       << (first / 3) / static_cast<size_t>(width) << "); this picture is in "
                                       << failed;
}

// Compares `actual` text with the file at `path` in the same way: a missing
// file (or KORU2_UPDATE_GOLDEN=1) is written and the comparison fails.
inline ::testing::AssertionResult matchesGoldenText(const std::string& path, const std::string& actual) {
  const char* update = std::getenv("KORU2_UPDATE_GOLDEN");
  std::string expected;
  FILE* in = (update && *update == '1') ? nullptr : std::fopen(path.c_str(), "rb");
  if (!in) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return ::testing::AssertionFailure() << "cannot write " << path;
    std::fwrite(actual.data(), 1, actual.size(), out);
    std::fclose(out);
    return ::testing::AssertionFailure() << "wrote " << path << "; look at it, then run again";
  }
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) expected.append(buffer, got);
  std::fclose(in);
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " differs:\n--- expected\n" << expected << "--- actual\n" << actual;
}

}  // namespace koru2::testing
