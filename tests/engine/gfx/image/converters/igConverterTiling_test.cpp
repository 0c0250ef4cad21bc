// The tiled layouts the converters write: PSP tiles of index images, the
// GameCube 5553 packing and the PSX2 page swizzle.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "engine/gfx/image/converters/igPsx2Swizzle.h"
#include "tests/engine/gfx/image/converters/igConverterTestSupport.h"

namespace Gap::Gfx::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class ConverterTiling : public ConverterTest {};

// Bytes 0, 1, 2, ... wrapping at 256.
Bytes countingBytes(int n) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), 0);
  return bytes;
}

TEST_F(ConverterTiling, PspTilesOfEightBitIndicesAreSixteenByEightPixels) {
  // One tile, and an image smaller than a tile: unchanged.
  for (int width : {16, 8}) {
    igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, width, 8, countingBytes(8 * width));
    givePalette(x8, {1, 2, 3, 4});
    igImageRef tiled = convertTo(x8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP);
    ASSERT_TRUE(tiled) << width;
    EXPECT_EQ(bytesOf(tiled), countingBytes(8 * width)) << width;
    // The tiled image shares the source's palette object.
    EXPECT_EQ(tiled->_pClut, x8->_pClut);
    EXPECT_EQ(x8->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
  }
}

TEST_F(ConverterTiling, PspTilesOfTwoTileImagesHoldEachTilesRowsInTurnAndUntileBack) {
  // A tile is 16 bytes by 8 rows: 16 eight-bit or 32 four-bit indices wide.
  // The first tile holds bytes 0-15 of the 8 rows, the second bytes 16-31.
  struct Case {
    IG_GFX_TEXTURE_FORMAT linear;
    IG_GFX_TEXTURE_FORMAT tiled;
    int width;
  };
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 32},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    igImageRef source = makeImage(c.linear, c.width, 8, countingBytes(256));
    igImageRef tiled = convertTo(source, c.tiled);
    ASSERT_TRUE(tiled);
    const Bytes bytes = bytesOf(tiled);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(bytes[16 * y + x], 32 * y + x);
        EXPECT_EQ(bytes[128 + 16 * y + x], 32 * y + 16 + x);
      }
    }
    igImageRef back = convertTo(tiled, c.linear);
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(back), countingBytes(256));
    EXPECT_EQ(back->_pClut, tiled->_pClut);
  }
}

TEST_F(ConverterTiling, PspTilingRefusesImagesThatAreNeitherWholeTilesNorWithinOne) {
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 24, 8, countingBytes(192));
  EXPECT_FALSE(convertTo(x8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP));
  EXPECT_EQ(x8->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
}

TEST_F(ConverterTiling, GamecubePackingKeepsFiveBitsOfOpaquePixelsAndTilesFourByFour) {
  // 8 x 4: two tiles of 4 x 4 words, the first holding columns 0-3.
  Bytes pixels;
  for (int i = 0; i < 32; ++i) {
    const uint8_t x = static_cast<uint8_t>(i % 8);
    pixels.insert(pixels.end(), {uint8_t(8 * x), 0, 0, 255});
  }
  // (255, 128, 0, 100): alpha 3 bits, colours 4 bits each with the top bit
  // repeated: 0x309F. (0, 0, 0, 224): opaque.
  const Bytes translucent = {255, 128, 0, 100};
  const Bytes opaqueBlack = {0, 0, 0, 224};
  std::copy(translucent.begin(), translucent.end(), pixels.begin() + 4 * 1);
  std::copy(opaqueBlack.begin(), opaqueBlack.end(), pixels.begin() + 4 * 4);
  igImageRef rgba = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 4, pixels);
  igImageRef packed = convertTo(rgba, IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE);
  ASSERT_TRUE(packed);
  const Bytes bytes = bytesOf(packed);
  auto word = [&](int i) { return bytes[2 * i] | bytes[2 * i + 1] << 8; };
  EXPECT_EQ(word(0), 0x8000);
  EXPECT_EQ(word(1), 0x309F);
  // Row 1 of tile 0 is image row 1, columns 0-3; tile 1 starts with column 4.
  EXPECT_EQ(word(4), 0x8000);
  EXPECT_EQ(word(6), 0x8000 | (16 >> 3));
  EXPECT_EQ(word(16), 0x8000);
  EXPECT_EQ(word(17), 0x8000 | (40 >> 3));
  EXPECT_EQ(word(31), 0x8000 | (56 >> 3));
}

TEST_F(ConverterTiling, Psx2ColumnTablesFollowTheirRules) {
  EXPECT_EQ(Bytes(kPsx2Columns8.begin(), kPsx2Columns8.begin() + 8), (Bytes{0, 36, 8, 44, 1, 37, 9, 45}));
  EXPECT_EQ(Bytes(kPsx2Columns4.begin(), kPsx2Columns4.begin() + 8), (Bytes{0, 68, 8, 76, 16, 84, 24, 92}));
  // Each half of each table is a permutation of the group's bytes or pixels.
  for (int half = 0; half < 2; ++half) {
    EXPECT_EQ(std::set<int>(kPsx2Columns8.begin() + 64 * half, kPsx2Columns8.begin() + 64 * half + 64).size(), 64u);
    EXPECT_EQ(*std::max_element(kPsx2Columns8.begin() + 64 * half, kPsx2Columns8.begin() + 64 * half + 64), 63);
    EXPECT_EQ(std::set<int>(kPsx2Columns4.begin() + 128 * half, kPsx2Columns4.begin() + 128 * half + 128).size(), 128u);
    EXPECT_EQ(*std::max_element(kPsx2Columns4.begin() + 128 * half, kPsx2Columns4.begin() + 128 * half + 128), 127);
  }
  EXPECT_EQ(kPsx2Columns8[64], kPsx2Columns8[16]);
  EXPECT_EQ(kPsx2Columns8[32], kPsx2Columns8[0] + 16);
  EXPECT_EQ(kPsx2Columns4[128], kPsx2Columns4[32]);
  EXPECT_EQ(kPsx2Columns4[64], kPsx2Columns4[0] + 32);
}

// Where each source pixel lands: the swizzle run on images whose pixels
// carry their own index, `bits` bits a pass.
std::vector<int> psx2Placement(int width, int height, bool fourBit) {
  const int pixels = width * height;
  const int bits = fourBit ? 4 : 8;
  const int rowBytes = fourBit ? (width + 1) / 2 : width;
  std::vector<int> placement(pixels, 0);
  for (int shift = 0; (1 << shift) < pixels; shift += bits) {
    Bytes source(static_cast<size_t>(rowBytes) * height, 0);
    for (int i = 0; i < pixels; ++i) {
      const int value = (i >> shift) & ((1 << bits) - 1);
      if (fourBit) {
        const int x = i % width;
        const int y = i / width;
        source[y * rowBytes + x / 2] |= static_cast<uint8_t>(value << (x % 2 ? 4 : 0));
      } else {
        source[i] = static_cast<uint8_t>(value);
      }
    }
    Bytes destination(source.size(), 0xEE);
    const bool done = fourBit ? swizzlePsx2Index4(source.data(), rowBytes, width, height, destination.data())
                              : swizzlePsx2Index8(source.data(), rowBytes, width, height, destination.data());
    EXPECT_TRUE(done);
    for (int j = 0; j < pixels; ++j) {
      const int value = fourBit ? (destination[j / 2] >> (j % 2 ? 4 : 0)) & 15 : destination[j];
      placement[j] |= value << shift;
    }
  }
  return placement;
}

TEST_F(ConverterTiling, Psx2SwizzleOfWholeBlocksIsAPermutationWithTheGoldenPlaces) {
  struct Case {
    int width, height;
    bool fourBit;
  };
  const Case cases[] = {{16, 16, false},   {32, 16, false},   {16, 64, false},  {128, 64, false},
                        {256, 128, false}, {128, 256, false}, {32, 16, true},   {64, 16, true},
                        {32, 32, true},    {128, 128, true},  {256, 128, true}, {128, 256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.fourBit ? " 4-bit" : " 8-bit"));
    const std::vector<int> placement = psx2Placement(c.width, c.height, c.fourBit);
    EXPECT_EQ(std::set<int>(placement.begin(), placement.end()).size(), placement.size());
  }

  // Source pixel (x, y) is index x + w y; a destination place is a byte
  // (8-bit) or a nibble (4-bit, low nibble first).
  const std::vector<int> page8 = psx2Placement(128, 64, false);
  EXPECT_EQ(page8[0], 0);
  EXPECT_EQ(page8[1], 4 + 128 * 2);    // group 0 takes input byte 36 next
  EXPECT_EQ(page8[2], 8);              // then input byte 8
  EXPECT_EQ(page8[32], 16);            // block column 1 starts 32 bytes on
  EXPECT_EQ(page8[512], 4 + 128 * 4);  // group 1 starts with its input byte 4
  EXPECT_EQ(page8[2048], 128 * 16);    // block row 1 starts 8 result rows on
  const std::vector<int> page4 = psx2Placement(128, 128, true);
  EXPECT_EQ(page4[0], 0);
  EXPECT_EQ(page4[1], 4 + 128 * 2);  // pixel 68 of the first slice
  EXPECT_EQ(page4[2 * 2048], 32);    // block number 2 stands at row 1, column 0
}

TEST_F(ConverterTiling, Psx2SwizzleThroughTheConvertersRefusesSizesThatAreNotPowersOfTwo) {
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 16, 16, countingBytes(256));
  givePalette(x8, {1, 2, 3, 4});
  igImageRef swizzled = convertTo(x8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2);
  ASSERT_TRUE(swizzled);
  Bytes expected(256);
  ASSERT_TRUE(swizzlePsx2Index8(x8->_pImage, 16, 16, 16, expected.data()));
  EXPECT_EQ(bytesOf(swizzled), expected);

  igImageRef x4 = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 32, 16, countingBytes(256));
  swizzled = convertTo(x4, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2);
  ASSERT_TRUE(swizzled);
  ASSERT_TRUE(swizzlePsx2Index4(x4->_pImage, 16, 32, 16, expected.data()));
  EXPECT_EQ(bytesOf(swizzled), expected);

  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_4}) {
    const IG_GFX_TEXTURE_FORMAT target = format == IG_GFX_TEXTURE_FORMAT_X_8 ? IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2
                                                                             : IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2;
    EXPECT_FALSE(convertTo(makeImage(format, 24, 8), target)) << format;
    EXPECT_FALSE(convertTo(makeImage(format, 2048, 2), target)) << format;
  }
  Bytes untouched(64, 0xEE);
  EXPECT_FALSE(swizzlePsx2Index8(countingBytes(64).data(), 12, 12, 4, untouched.data()));
  EXPECT_EQ(untouched, Bytes(64, 0xEE));
}

}  // namespace
}  // namespace Gap::Gfx::testing
