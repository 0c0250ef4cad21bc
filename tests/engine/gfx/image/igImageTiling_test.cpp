// Row layout, tile geometry, tiling and untiling, and the block-pair reorder
// of compressed images.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Core;
using namespace Gap::Gfx;
using Bytes = std::vector<unsigned char>;

class ImageTilingTest : public ::testing::Test {
 protected:
  // The images are created from an engine pool, so the core is started before a test makes one.
  void SetUp() override { Math::testing::igStartMathTestCore(); }

  // An owned image whose bytes count up from 0 (modulo 256).
  static igSmartPointer<igImage> makeImage(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height) {
    igSmartPointer<igImage> image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    image->setWidth(width);
    image->setHeight(height);
    image->setFormat(format);
    EXPECT_TRUE(image->allocateImageData());
    // Byte i becomes i * 7 + 1 modulo 256, that is 1, 8, 15 and so on. Because 7 is odd, the
    // values repeat only after 256 bytes, which makes a run copied from the wrong column or a
    // nearby row visible.
    for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<unsigned char>(i * 7 + 1);
    return image;
  }
  // A zeroed image of the same size to tile into.
  static igSmartPointer<igImage> target(const igImage* like) {
    auto image = makeImage(like->_pfmt, like->_px, like->_py);
    // Clearing the bytes lets a test tell an untouched destination from one that was written.
    for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = 0;
    return image;
  }
  static Bytes pixels(const igImage* image) { return Bytes(image->_pImage, image->_pImage + image->_imageSize); }
};

TEST_F(ImageTilingTest, SetRowLayoutSizesTheImageByItsRows) {
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 5, 3);
  // The given pitch wins over the width: 12 bytes times 3 rows is 36, although five RGBA pixels
  // would need 20 bytes a row.
  image->setRowLayout(2, 12);
  EXPECT_EQ(image->_pz, 2u);
  EXPECT_EQ(image->_bytesPerRow, 12);
  EXPECT_EQ(image->_imageSize, 36);
  // Rows past an int's worth of bytes give no size, never a wrapped one.
  image->_py = 65535;
  // 65535 rows of 1048576 bytes are about 68.7 billion bytes, far past the largest int, so the
  // size becomes -1.
  image->setRowLayout(4, 1 << 20);
  EXPECT_EQ(image->_imageSize, -1);
}

TEST_F(ImageTilingTest, TileSizeByFormatAndBits) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    bool tiled;
    int width, height, halfBytes;
  };
  // The last number is the pixel size in half bytes, so that four-bit pixels can be counted as 1.
  // A 32 x 8 tile of them takes 32 * 8 / 2 = 128 bytes, the same as a 16 x 8 tile of whole bytes.
  // Pixel bits alone do not decide: RGB_565_16 has a tile and RGBA_4444_16 has none.
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, true, 16, 8, 2},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, true, 32, 8, 1},
      {IG_GFX_TEXTURE_FORMAT_X_8, true, 8, 4, 2},
      {IG_GFX_TEXTURE_FORMAT_X_4, true, 8, 8, 1},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, true, 4, 4, 8},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, true, 4, 4, 4},
      {IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE, true, 4, 4, 4},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, false, 0, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2, false, 0, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto image = makeImage(c.format, 4, 4);
    int width = 0, height = 0, halfBytes = 0;
    EXPECT_EQ(image->getTileSize(&width, &height, &halfBytes), c.tiled) << c.format;
    if (!c.tiled) continue;
    EXPECT_EQ(width, c.width) << c.format;
    EXPECT_EQ(height, c.height) << c.format;
    EXPECT_EQ(halfBytes, c.halfBytes) << c.format;
  }
}

TEST_F(ImageTilingTest, PspTilesFollowEachOtherAndUntileBack) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    unsigned int width, height;
    int tileRowBytes;  // bytes of one tile row: 16 for the PSP tiles
  };
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 32, 8, 16},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 32, 16, 16},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, 64, 16, 16},
  };
  for (const Case& c : cases) {
    auto image = makeImage(c.format, c.width, c.height);
    auto tiled = target(image.get());
    ASSERT_TRUE(image->tile(tiled.get())) << c.width;
    const int pitch = image->_bytesPerRow;
    const int tilesAcross = pitch / c.tileRowBytes;
    // Tiles are numbered left to right, then down, and each fills 128 bytes in a row: 8 rows of
    // 16. In the 32 x 16 case, tile 3 row 2 comes from image row 10, column 16, which is offset
    // 336, and lands at 3 * 128 + 2 * 16 = 416.
    for (int t = 0; t < tilesAcross * static_cast<int>(c.height / 8); ++t) {
      for (int r = 0; r < 8; ++r) {
        const int row = (t / tilesAcross) * 8 + r;
        const int column = (t % tilesAcross) * c.tileRowBytes;
        const Bytes expected(image->_pImage + row * pitch + column, image->_pImage + row * pitch + column + 16);
        const Bytes got(tiled->_pImage + t * 128 + r * 16, tiled->_pImage + t * 128 + r * 16 + 16);
        EXPECT_EQ(got, expected) << c.width << "x" << c.height << " tile " << t << " row " << r;
      }
    }
    // Untiling must undo the reorder exactly, so the round trip is compared with the source over
    // its full size.
    auto back = target(image.get());
    ASSERT_TRUE(tiled->untile(back.get()));
    EXPECT_EQ(pixels(back.get()), pixels(image.get()));
  }
}

TEST_F(ImageTilingTest, AnImageWithinOneTileIsCopiedAsItStands) {
  // With a single tile there is no neighbour to interleave with, so the order is unchanged. The
  // narrower images also keep their own pitch and are not widened to 16 bytes a row.
  for (unsigned int width : {16u, 8u, 3u}) {
    auto image = makeImage(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, width, 8);
    auto tiled = target(image.get());
    ASSERT_TRUE(image->tile(tiled.get()));
    EXPECT_EQ(pixels(tiled.get()), pixels(image.get())) << width;
  }
  // An odd-width 4-bit image keeps its rows of (w + 1) / 2 bytes.
  auto odd = makeImage(IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, 5, 3);
  auto tiled = target(odd.get());
  // Five four-bit pixels need 3 bytes, so the three rows take 9 bytes.
  ASSERT_TRUE(odd->untile(tiled.get()));
  EXPECT_EQ(pixels(tiled.get()), pixels(odd.get()));
}

TEST_F(ImageTilingTest, ImagesNeitherWholeTilesNorWithinOneAreRefused) {
  struct Case {
    unsigned int width, height;
  };
  // Each size breaks the rule in its own way: 24 is one and a half tiles across, 32 x 4 is two
  // tiles wide but half a tile high, 12 rows are one and a half tiles, and 9 rows leave one over.
  const Case cases[] = {{24, 8}, {32, 4}, {16, 12}, {48, 9}};
  for (const Case& c : cases) {
    auto image = makeImage(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, c.width, c.height);
    auto tiled = target(image.get());
    EXPECT_FALSE(image->tile(tiled.get())) << c.width << "x" << c.height;
    EXPECT_FALSE(image->untile(tiled.get())) << c.width << "x" << c.height;
    // A refusal must come before the first write, so the destination is still zero after both
    // calls.
    for (unsigned char b : pixels(tiled.get())) ASSERT_EQ(b, 0);
  }
  // A destination too small for the tiles.
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 32, 8);
  // The source fills two tiles, 256 bytes, while this destination holds only 128.
  auto small = makeImage(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 16, 8);
  EXPECT_FALSE(image->tile(small.get()));
}

TEST_F(ImageTilingTest, ThirtyTwoBitPixelsSplitIntoHighAndLowHalves) {
  // 8 x 4 RGBA: two 4 x 4 tiles of 64 bytes; the high halves (bytes 2, 3) of
  // the 16 pixels come first, the low halves (bytes 0, 1) 16 halfwords later.
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 4);
  auto tiled = target(image.get());
  ASSERT_TRUE(image->tile(tiled.get()));
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 16; ++k) {
      // An image row is 32 bytes and tile t starts 4 pixels further right. For t = 1 and k = 5 the
      // pixel is row 1, column 5, at offset 32 + 20 = 52; its high half goes to bytes 10 and 11 of
      // the tile and its low half to bytes 42 and 43.
      const unsigned char* pixel = image->_pImage + (k / 4) * 32 + (t * 4 + k % 4) * 4;
      const unsigned char* tile = tiled->_pImage + t * 64;
      EXPECT_EQ(tile[2 * k], pixel[2]) << t << " " << k;
      EXPECT_EQ(tile[2 * k + 1], pixel[3]) << t << " " << k;
      EXPECT_EQ(tile[32 + 2 * k], pixel[0]) << t << " " << k;
      EXPECT_EQ(tile[32 + 2 * k + 1], pixel[1]) << t << " " << k;
    }
  }
  auto back = target(image.get());
  ASSERT_TRUE(tiled->untile(back.get()));
  EXPECT_EQ(pixels(back.get()), pixels(image.get()));
}

TEST_F(ImageTilingTest, CompressedImagesReorderTheirBlocksInPairs) {
  // 16 x 8 DXT1: blocks A B C D over E F G H become A B E F C D G H.
  auto image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 16, 8);
  ASSERT_TRUE(image->_compressed);
  // A DXT1 block takes 8 bytes, so i / 8 fills each block with its own number and the 4 x 2 grid
  // holds 0 to 7.
  for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<unsigned char>(i / 8);
  auto tiled = target(image.get());
  ASSERT_TRUE(image->tile(tiled.get()));
  Bytes order;
  // The first byte of a block is enough to identify it, hence the step of 8.
  for (int i = 0; i < tiled->_imageSize; i += 8) order.push_back(tiled->_pImage[i]);
  EXPECT_EQ(order, (Bytes{0, 1, 4, 5, 2, 3, 6, 7}));
  // Untiling has no block case; a grid that does not pair up is refused.
  EXPECT_FALSE(tiled->untile(image.get()));
  // Twelve pixels make three blocks across, so the third block of a row has no partner.
  auto odd = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 12, 8);
  auto oddTiled = target(odd.get());
  EXPECT_FALSE(odd->tile(oddTiled.get()));
}

}  // namespace
