/*
 * Prepares the engine for each converter test and supplies the steps the tests share. Images and
 * palettes come from the engine's pools, are filled from plain byte lists, and pass through
 * converters looked up by format. SetUp has to run first, because the lookups depend on the
 * registered graphics library.
 */
#include "tests/engine/gfx/image/converters/igConverterTestSupport.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx::testing {

void ConverterTest::SetUp() {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
}

igImageConverter* ConverterTest::converterOf(IG_GFX_TEXTURE_FORMAT format) {
  igImageConverter* converter = igImageConverterHelper::findConverter(format);
  EXPECT_NE(converter, nullptr) << "no converter of format " << format;
  return converter;
}

igImageRef ConverterTest::makeImage(IG_GFX_TEXTURE_FORMAT format, int width, int height,
                                    const std::vector<uint8_t>& bytes) {
  igImageRef image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  image->setWidth(width);
  image->setHeight(height);
  image->setFormat(format);
  image->setOrder(IG_GFX_IMAGE_ORDER_DEFAULT);
  EXPECT_TRUE(image->allocateImageData());
  // The expectation above does not end the test, so a failed allocation must be kept away from the
  // writes.
  if (image->_pImage) {
    std::memset(image->_pImage, 0, image->_imageSize);
    // Copies no more than the buffer holds; a shorter list leaves the zeros behind it.
    if (!bytes.empty()) std::memcpy(image->_pImage, bytes.data(), std::min<size_t>(bytes.size(), image->_imageSize));
  }
  return image;
}

void ConverterTest::givePalette(igImage* image, const std::vector<uint8_t>& entries) {
  igClut* palette = igClut::instantiateFromPool(nullptr);
  EXPECT_TRUE(palette->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, static_cast<unsigned int>(entries.size() / 4),
                                  entries.data()));
  // The old palette is released before its pointer is overwritten; the new one's reference passes
  // to the image.
  Core::igObject::releaseIfSet(image->_pClut);
  image->_pClut = palette;
}

igImageRef ConverterTest::convertTo(igImage* source, IG_GFX_TEXTURE_FORMAT target) {
  igImageRef destination;
  destination.adopt(igImage::instantiateFromPool(nullptr));
  igImageConverter* from = converterOf(source->_pfmt);
  igImageConverter* to = converterOf(target);
  // converterOf only records a failure and still returns null, so both results are checked before
  // use.
  if (!from || !to || !from->convert(to, source, destination)) return igImageRef();
  return destination;
}

std::vector<uint8_t> ConverterTest::bytesOf(const igImage* image, int n) {
  // n is not limited to the buffer here; callers must keep it within _imageSize.
  if (!image->_pImage || n <= 0) return {};
  return std::vector<uint8_t>(image->_pImage, image->_pImage + n);
}

}  // namespace Gap::Gfx::testing
