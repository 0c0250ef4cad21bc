// Cutting, scaling and halving an image's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Core;
using namespace Gap::Gfx;
using Bytes = std::vector<unsigned char>;

// Exercises extractRegion, resample, halveSize and halveSizeSampled on tiny images. makeImage
// fills a buffer with counting bytes unless given others, so a byte's value tells the offset it
// came from, and a test can name the expected source pixels outright. Each operation takes a
// source image; the tests run it both on the image itself (null or its own pointer) and on another
// image, where the source's pixels must survive and its palette must arrive as a separate object.
class ImagePixelsTest : public ::testing::Test {
 protected:
  void SetUp() override { Math::testing::igStartMathTestCore(); }

  // An owned image of the format whose bytes are given (or count up from 0).
  static igSmartPointer<igImage> makeImage(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height,
                                           const Bytes& bytes = {}) {
    igSmartPointer<igImage> image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    image->setWidth(width);
    image->setHeight(height);
    image->setFormat(format);
    // Width, height and format come first because allocateImageData takes no arguments and can
    // only size the buffer from them; the loop below then relies on the _imageSize it leaves.
    EXPECT_TRUE(image->allocateImageData());
    for (int i = 0; i < image->_imageSize; ++i) {
      // Given bytes must number at least _imageSize, since the index is not checked. Counted bytes
      // wrap after 255, which the small images here do not reach: 4 x 4 pixels of 4 bytes end at
      // 63.
      image->_pImage[i] = bytes.empty() ? static_cast<unsigned char>(i) : bytes[i];
    }
    return image;
  }
  static igSmartPointer<igImage> emptyImage() {
    igSmartPointer<igImage> image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    return image;
  }
  // Copies _imageSize bytes, so comparing the result checks the buffer's length as well as its
  // content.
  static Bytes pixels(const igImage* image) { return Bytes(image->_pImage, image->_pImage + image->_imageSize); }
  // Meant for an image that has no palette yet: the pointer is simply overwritten. Colour byte i
  // is 3 * i, so 16 entries fill 64 bytes and end at 189 without wrapping.
  static void givePalette(igImage* image, unsigned int entries) {
    Bytes colours(4 * entries);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<unsigned char>(3 * i);
    image->_pClut = igClut::instantiateFromPool(nullptr);
    ASSERT_TRUE(image->_pClut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, entries, colours.data()));
  }
};

TEST_F(ImagePixelsTest, ExtractRegionCopiesTheRectangleRows) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4);
  auto region = emptyImage();
  ASSERT_TRUE(region->extractRegion(source.get(), 1, 1, 2, 2));
  EXPECT_EQ(region->_px, 2u);
  EXPECT_EQ(region->_py, 2u);
  // The pitch is that of the region, 2 pixels x 4 bytes, and not the source's 16, so the copied
  // rows lie tightly packed.
  EXPECT_EQ(region->_bytesPerRow, 8);
  EXPECT_EQ(region->_imageSize, 16);
  EXPECT_TRUE(region->_localImage);
  // Row 1 starts 4 x 4 + 1 x 4 = 20 bytes in; row 2 one pitch (16) later.
  EXPECT_EQ(pixels(region.get()), (Bytes{20, 21, 22, 23, 24, 25, 26, 27, 36, 37, 38, 39, 40, 41, 42, 43}));
}

// With the image as its own source, the old pixels must be read before the buffer gives way to the
// smaller one. Row 1 starts at byte 4 and column 2 is two further on, hence 6 and 7.
TEST_F(ImagePixelsTest, ExtractRegionOfItselfAndWithItsPalette) {
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 2);
  ASSERT_TRUE(image->extractRegion(image.get(), 2, 1, 2, 1));
  EXPECT_EQ(pixels(image.get()), (Bytes{6, 7}));

  auto indexed = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 2);
  givePalette(indexed.get(), 16);
  auto region = emptyImage();
  ASSERT_TRUE(region->extractRegion(indexed.get(), 0, 0, 1, 1));
  ASSERT_NE(region->_pClut, nullptr);
  // The region gets a palette object of its own with the same number of entries, even for a single
  // pixel, so neither image depends on the other's.
  EXPECT_NE(region->_pClut, indexed->_pClut);
  EXPECT_EQ(region->_pClut->_numEntries, 16u);
}

TEST_F(ImagePixelsTest, ExtractRegionOutsideTheSourceIsRefused) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4);
  struct Rect {
    int x, y, width, height;
  };
  // Past the right or top edge (3 + 2 = 5 > 4), negative origins, empty sides, too wide, and an x
  // for which x + width overflows an int, so that a plain sum would wrap to a negative number and
  // seem to fit.
  const Rect outside[] = {{3, 0, 2, 1}, {0, 3, 1, 2}, {-1, 0, 1, 1}, {0, -1, 1, 1},
                          {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 5, 1},  {0x7FFFFFFF, 0, 2, 1}};
  for (const Rect& r : outside) {
    auto region = makeImage(IG_GFX_TEXTURE_FORMAT_L_8, 3, 1, {9, 8, 7});
    EXPECT_FALSE(region->extractRegion(source.get(), r.x, r.y, r.width, r.height)) << r.x << "," << r.y;
    // A refusal must come before anything is changed: the destination keeps its former format and
    // bytes.
    EXPECT_EQ(region->_pfmt, IG_GFX_TEXTURE_FORMAT_L_8);
    EXPECT_EQ(pixels(region.get()), (Bytes{9, 8, 7}));
  }
  // A buffer shorter than the picture it describes.
  source->_imageSize = 40;
  auto region = emptyImage();
  // The rectangle lies inside the 4 x 4 picture, but row 3 starts at byte 3 x 16 = 48, beyond the
  // 40 bytes claimed, so only a check against _imageSize can refuse it.
  EXPECT_FALSE(region->extractRegion(source.get(), 0, 3, 1, 1));
}

// Output position i takes source position int(i * ratio + 0.5), with ratio = old size / new size,
// capped at the last one; columns and rows are worked out separately. For 2 x 2 to 4 x 1 the row
// is 0 and the columns come from 0.5, 1, 1.5 and 2, giving 0, 1, 1 and the capped 1.
TEST_F(ImagePixelsTest, ResampleTakesTheNearestColumnsAndRows) {
  struct Case {
    unsigned int fromWidth, fromHeight;
    int width, height;
    Bytes picked;  // source pixel of each output pixel
  };
  const Case cases[] = {
      {4, 1, 2, 1, {0, 2}},                    // ratio 2: int(0.5) = 0, int(2.5) = 2
      {4, 1, 8, 1, {0, 1, 1, 2, 2, 3, 3, 3}},  // ratio 0.5, capped at 3
      {1, 4, 1, 2, {0, 2}},
      {2, 2, 4, 1, {0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    auto image = makeImage(IG_GFX_TEXTURE_FORMAT_LA_88_16, c.fromWidth, c.fromHeight);
    ASSERT_TRUE(image->resample(c.width, c.height, nullptr));
    EXPECT_EQ(image->_px, static_cast<unsigned int>(c.width));
    EXPECT_EQ(image->_bytesPerRow, 2 * c.width);
    EXPECT_EQ(image->_imageSize, 2 * c.width * c.height);
    Bytes expected;
    // LA_88_16 has two bytes to a pixel, which must move together: source pixel 3 appears as bytes
    // 6 and 7.
    for (unsigned char p : c.picked)
      expected.insert(expected.end(), {static_cast<unsigned char>(2 * p), static_cast<unsigned char>(2 * p + 1)});
    EXPECT_EQ(pixels(image.get()), expected) << c.width << "x" << c.height;
  }
}

TEST_F(ImagePixelsTest, ResampleOfAnotherImageKeepsItAndCopiesThePalette) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 2, 1, {5, 6});
  givePalette(source.get(), 4);
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1);
  ASSERT_TRUE(image->resample(4, 1, source.get()));
  // The destination takes over the source's format; its own former RGBA picture plays no part. At
  // ratio 0.5 the columns are 0, 1, 1, 1, hence 5, 6, 6, 6.
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
  EXPECT_EQ(pixels(image.get()), (Bytes{5, 6, 6, 6}));
  EXPECT_EQ(pixels(source.get()), (Bytes{5, 6}));
  ASSERT_NE(image->_pClut, nullptr);
  EXPECT_NE(image->_pClut, source->_pClut);
}

TEST_F(ImagePixelsTest, ResampleRefusesWhatItCannotMoveByteWise) {
  // 16-bit packed pixels (no row functions), float channels, a block format,
  // a zero size and a buffer shorter than the picture.
  auto packed = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 4, 4);
  EXPECT_FALSE(packed->resample(8, 8, nullptr));
  EXPECT_EQ(packed->_px, 4u);
  auto floats = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_128F, 2, 2);
  EXPECT_FALSE(floats->resample(4, 4, nullptr));
  auto blocks = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 4, 4);
  EXPECT_FALSE(blocks->resample(8, 8, nullptr));
  auto plain = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4);
  // With a width of 0 there is no ratio 4 / 0 to step by.
  EXPECT_FALSE(plain->resample(0, 4, nullptr));
  // The picture needs 4 x 4 x 4 = 64 bytes, so 60 is one pixel short.
  plain->_imageSize = 60;
  EXPECT_FALSE(plain->resample(2, 2, nullptr));
}

TEST_F(ImagePixelsTest, HalveSizeAveragesOrPointSamples) {
  // Palette images take the bottom-left index of each 2 x 2 block (row 2k,
  // column 2i of the buffer).
  auto indexed = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4);
  // An average of indices would name some unrelated colour, so one index is kept. The image has no
  // palette attached here: the format alone decides.
  ASSERT_TRUE(indexed->halveSize(nullptr));
  EXPECT_EQ(indexed->_px, 2u);
  EXPECT_EQ(indexed->_py, 2u);
  EXPECT_EQ(indexed->_imageSize, 4);
  EXPECT_EQ(Bytes(indexed->_pImage, indexed->_pImage + 4), (Bytes{0, 2, 8, 10}));

  // Others average with truncation: 1, 2, 2, 2 give 1.
  Bytes rgba(4 * 4 * 4, 0);
  const int corners[4] = {0, 4, 16 * 1, 16 * 1 + 4};  // pixels (0,0), (1,0), (0,1), (1,1)
  const unsigned char values[4] = {1, 2, 2, 2};
  // Only red is set; with a pitch of 16 bytes the pixel above (0,0) starts at byte 16. The sum 7
  // >> 2 is 1, where rounding 1.75 would give 2.
  for (int k = 0; k < 4; ++k) rgba[corners[k]] = values[k];
  rgba[8] = 200, rgba[12] = 101;  // pixels (2,0), (3,0): red (200 + 101 + 0 + 0) >> 2 = 75
  auto colour = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4, rgba);
  ASSERT_TRUE(colour->halveSize(nullptr));
  EXPECT_EQ(colour->_bytesPerRow, 8);
  EXPECT_EQ(colour->_pImage[0], 1);
  EXPECT_EQ(colour->_pImage[4], 75);
}

// A side of length 1 stays 1 and pixels are joined in pairs along the other side. Point sampling
// keeps the first of each pair instead: of 0, 2, 4, 6 it takes 0 and 4.
TEST_F(ImagePixelsTest, HalveSizeAlongOneSideAndOfOnePixel) {
  struct Case {
    unsigned int width, height;
    bool pointSample;
    Bytes expected;
  };
  const Case cases[] = {
      {1, 4, false, {1, 5}},  // values 2i: (0 + 2) >> 1 and (4 + 6) >> 1
      {4, 1, false, {1, 5}},
      {4, 1, true, {0, 4}},
      {5, 1, false, {1, 5}},  // the odd last pixel is dropped
  };
  for (const Case& c : cases) {
    Bytes values(c.width * c.height);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<unsigned char>(2 * i);
    auto image = makeImage(IG_GFX_TEXTURE_FORMAT_L_8, c.width, c.height, values);
    ASSERT_TRUE(image->halveSizeSampled(nullptr, c.pointSample));
    EXPECT_EQ(Bytes(image->_pImage, image->_pImage + image->_imageSize), c.expected) << c.width << "x" << c.height;
  }

  auto single = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1);
  unsigned char* buffer = single->_pImage;
  ASSERT_TRUE(single->halveSize(nullptr));
  // A single pixel cannot shrink further: the call succeeds and leaves the buffer in place. With
  // another image as source, the pixel is copied into a buffer of the destination's own.
  EXPECT_EQ(single->_pImage, buffer);
  auto copy = emptyImage();
  ASSERT_TRUE(copy->halveSize(single.get()));
  EXPECT_NE(copy->_pImage, single->_pImage);
  EXPECT_EQ(pixels(copy.get()), (Bytes{0, 1, 2, 3}));
}

TEST_F(ImagePixelsTest, HalvingAnotherPaletteImageKeepsItsColours) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 2, 2, {3, 1, 2, 0});
  givePalette(source.get(), 4);
  auto image = emptyImage();
  ASSERT_TRUE(image->halveSize(source.get()));
  // The first index of the block is taken; averaging would give (3 + 1 + 2 + 0) >> 2 = 1.
  EXPECT_EQ(pixels(image.get()), (Bytes{3}));
  ASSERT_NE(image->_pClut, nullptr);
  EXPECT_EQ(image->_pClut->_numEntries, 4u);
  EXPECT_EQ(source->_px, 2u);
}

TEST_F(ImagePixelsTest, FourBitRowsAreUnpackedAroundScalingAndHalving) {
  // Indices 1, 2, 3, 4 over 5, 6, 7, 8, two to a byte, the first in the low nibble.
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 4, 2, {0x21, 0x43, 0x65, 0x87});
  ASSERT_TRUE(image->halveSize(nullptr));
  EXPECT_EQ(image->_bytesPerRow, 1);
  // Columns 0 and 2 of row 0 hold indices 1 and 3, packed again into one byte with the 1 in the
  // low nibble.
  EXPECT_EQ(pixels(image.get()), (Bytes{0x31}));

  auto wide = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 4, 1, {0x21, 0x43});
  ASSERT_TRUE(wide->resample(3, 1, nullptr));  // ratio 4/3: columns 0, 1, 3
  // Three four-bit indices take 12 bits, so the pitch rounds up to two bytes.
  EXPECT_EQ(wide->_bytesPerRow, 2);
  EXPECT_EQ(pixels(wide.get()), (Bytes{0x21, 0x40}));
}

TEST_F(ImagePixelsTest, FourBitRegionsAreCutInTheirBaseFormat) {
  Gfx::igGfxLibraryRegister();
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 4, 2, {0x21, 0x43, 0x65, 0x87});
  givePalette(source.get(), 16);
  auto region = emptyImage();
  ASSERT_TRUE(region->extractRegion(source.get(), 1, 1, 2, 1));
  EXPECT_EQ(region->_pfmt, IG_GFX_TEXTURE_FORMAT_X_4);
  EXPECT_EQ(region->_order, source->_order);
  EXPECT_EQ(region->_bytesPerRow, 1);
  // Row 1 holds indices 5, 6, 7, 8. Columns 1 and 2 straddle a byte boundary, so 6 and 7 have to
  // be repacked and cannot be copied as whole bytes.
  EXPECT_EQ(pixels(region.get()), (Bytes{0x76}));
  ASSERT_NE(region->_pClut, nullptr);
  EXPECT_EQ(region->_pClut->_numEntries, 16u);
}

// Source and destination are one object, so the palette has to outlast the replacement of the
// pixels it belongs to.
TEST_F(ImagePixelsTest, AFourBitImageCutFromItselfKeepsItsPalette) {
  Gfx::igGfxLibraryRegister();
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 4, 2, {0x21, 0x43, 0x65, 0x87});
  givePalette(image.get(), 16);
  ASSERT_TRUE(image->extractRegion(image.get(), 1, 1, 2, 1));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_X_4);
  EXPECT_EQ(pixels(image.get()), (Bytes{0x76}));
  ASSERT_NE(image->_pClut, nullptr);
  EXPECT_EQ(image->_pClut->_numEntries, 16u);
}

}  // namespace
