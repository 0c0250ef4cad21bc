// What the converter tests share: the Core started with the graphics library
// registered, images made from bytes, and conversions through the
// registry's converters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx::testing {

using igImageRef = Core::igSmartPointer<igImage>;

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The registry's converter of the format (the test fails without one).
  static igImageConverter* converterOf(IG_GFX_TEXTURE_FORMAT format);
  // A width x height image of the format in DEFAULT order whose buffer
  // starts with the bytes (the rest zero).
  static igImageRef makeImage(IG_GFX_TEXTURE_FORMAT format, int width, int height,
                              const std::vector<uint8_t>& bytes = {});
  // Gives the image an RGBA_8888_32 palette of the entries (4 bytes each).
  static void givePalette(igImage* image, const std::vector<uint8_t>& entries);
  // The source converted into the format by the converters of both formats;
  // null when the conversion answers false.
  static igImageRef convertTo(igImage* source, IG_GFX_TEXTURE_FORMAT target);
  // The first n bytes of the image's buffer.
  static std::vector<uint8_t> bytesOf(const igImage* image, int n);
  static std::vector<uint8_t> bytesOf(const igImage* image) { return bytesOf(image, image->_imageSize); }
};

}  // namespace Gap::Gfx::testing
