// What the image-file tests share: the Core and the graphics library
// started, files read from memory (every igFile the test creates is a
// memory file), and writes through the scheduler imageharness::kScheduler
// captured in memory (tools/fuzz/imageFileHarness.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/io/igMemoryFile.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/fuzz/imageFileHarness.h"

namespace Gap::Gfx::testing {

class ImageFileTest : public ::testing::Test {
 protected:
  // The scheduler name writes go to.
  static constexpr const char* kCapture = imageharness::kScheduler;

  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    imageharness::useMemoryFiles();
    ASSERT_TRUE(imageharness::enterCaptureScheduler(kCapture));
    igImageCaptureArchive::files.clear();
  }
  void TearDown() override { igImageCaptureArchive::files.clear(); }

  // Runs `load(name)` with the bytes registered as the memory file `name`.
  template <class Load>
  static auto withFile(const char* name, const std::string& bytes, Load load) {
    return imageharness::withMemoryFile(name, bytes.data(), bytes.size(), load);
  }
  // A new image (the platform's class).
  static igImage* newImage() { return igImage::instantiateFromPool(nullptr); }
  // The image's pixel bytes.
  static std::string pixels(const igImage* image) {
    if (!image->_pImage || image->_imageSize <= 0) return {};
    return std::string(reinterpret_cast<const char*>(image->_pImage), image->_imageSize);
  }
};

}  // namespace Gap::Gfx::testing
