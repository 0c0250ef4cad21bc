// The per-format tables: sizes, bit counts and format classes of every
// pixel-format code.
#include "engine/gfx/image/igImageFormats.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace Gap::Gfx;

// Pastes the short name onto the enum's prefix, so F(L_8) is IG_GFX_TEXTURE_FORMAT_L_8. It keeps
// the table below readable.
#define F(name) IG_GFX_TEXTURE_FORMAT_##name

// The expected answers for one format code, one row a code. The rows are positional initialisers,
// so a field that is added or moved here shifts the meaning of the columns in the whole table.
struct FormatRow {
  IG_GFX_TEXTURE_FORMAT format;
  // Whether getImageSizes() knows the format. Where this is false, the components and sizes in the
  // row are mere fillers that the test does not compare.
  bool sized;
  int components;
  // A 7 x 5 image, then a 16 x 16 one.
  int size7x5;
  // Bytes in one row, which for the DXT formats is a row of blocks: RGBA_DXT1 at 16 pixels wide
  // has 4 blocks of 8 bytes, 32 in all. For X_4, 7 pixels are 28 bits and round up to 4 bytes, so
  // 5 rows take 20.
  int row7x5;
  // 16 is a whole number of blocks both ways, so this size shows the plain block arithmetic:
  // RGBA_DXT1 has 4 x 4 blocks of 8 bytes, 128 in all. The 7 x 5 size shows the rounding instead.
  int size16x16;
  int row16x16;
  // Intensity, index, red, green, blue, alpha, depth.
  unsigned int bits[7];
  // Does not follow from an X in the name: X_16 and X_32 are expected to answer false, and so is
  // HAS_CLUT_MASK itself.
  bool hasClut;
  // True in exactly those rows whose base format differs from the format itself. A new row has to
  // keep the two columns in step.
  bool needsRowConversion;
  // Independent of `sized`: UNINTERPRETED counts as compressed although it has no sizes.
  bool compressed;
  // The format itself where no conversion is needed, a wider one where there is one, as RGB_888_24
  // for RGB_565_16 or X_8 for X_4, and INVALID for formats without a base, such as the DXT ones.
  IG_GFX_TEXTURE_FORMAT base;
};

// Every code of IG_GFX_TEXTURE_FORMAT (second names share their values).
const FormatRow kFormats[] = {
    {F(INVALID), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(INVALID)},
    {F(L_8), true, 1, 35, 7, 256, 16, {8, 0, 0, 0, 0, 0, 0}, false, false, false, F(L_8)},
    {F(A_8), true, 1, 35, 7, 256, 16, {0, 0, 0, 0, 0, 8, 0}, false, false, false, F(A_8)},
    {F(LA_44_8), true, 2, 35, 7, 256, 16, {4, 0, 0, 0, 0, 4, 0}, false, true, false, F(LA_88_16)},
    {F(LA_88_16), true, 2, 70, 14, 512, 32, {8, 0, 0, 0, 0, 8, 0}, false, false, false, F(LA_88_16)},
    {F(RGB_332_8), true, 3, 35, 7, 256, 16, {0, 0, 3, 3, 2, 0, 0}, false, true, false, F(RGB_888_24)},
    {F(RGB_888_24), true, 3, 105, 21, 768, 48, {0, 0, 8, 8, 8, 0, 0}, false, false, false, F(RGB_888_24)},
    {F(RGBA_2222_8), true, 4, 35, 7, 256, 16, {0, 0, 2, 2, 2, 2, 0}, false, true, false, F(RGBA_8888_32)},
    {F(RGBA_8888_32), true, 4, 140, 28, 1024, 64, {0, 0, 8, 8, 8, 8, 0}, false, false, false, F(RGBA_8888_32)},
    {F(RGBA_5551_16), true, 4, 70, 14, 512, 32, {0, 0, 5, 5, 5, 1, 0}, false, true, false, F(RGBA_8888_32)},
    {F(RGBA_4444_16), true, 4, 70, 14, 512, 32, {0, 0, 4, 4, 4, 4, 0}, false, true, false, F(RGBA_8888_32)},
    {F(RGB_565_16), true, 3, 70, 14, 512, 32, {0, 0, 5, 6, 5, 0, 0}, false, true, false, F(RGB_888_24)},
    {F(RGBA_3328_16), true, 4, 70, 14, 512, 32, {0, 0, 3, 3, 2, 8, 0}, false, true, false, F(RGBA_8888_32)},
    {F(RGBA_5553_16), true, 4, 32, 8, 512, 32, {0, 0, 4, 4, 4, 4, 0}, false, true, false, F(RGBA_8888_32)},
    {F(RGB_DXT1), true, 4, 8, 8, 128, 32, {0, 0, 1, 1, 1, 1, 0}, false, true, true, F(INVALID)},
    {F(RGBA_DXT1), true, 4, 8, 8, 128, 32, {0, 0, 1, 1, 1, 1, 0}, false, true, true, F(INVALID)},
    {F(RGBA_DXT3), true, 4, 16, 16, 256, 64, {0, 0, 2, 2, 2, 2, 0}, false, true, true, F(INVALID)},
    {F(RGBA_DXT5), true, 4, 16, 16, 256, 64, {0, 0, 2, 2, 2, 2, 0}, false, true, true, F(INVALID)},
    {F(Z_8), true, 1, 35, 7, 256, 16, {0, 0, 0, 0, 0, 0, 8}, false, false, false, F(Z_8)},
    {F(Z_16), true, 2, 70, 14, 512, 32, {0, 0, 0, 0, 0, 0, 16}, false, false, false, F(Z_16)},
    {F(Z_24), true, 3, 105, 21, 768, 48, {0, 0, 0, 0, 0, 0, 24}, false, false, false, F(Z_24)},
    {F(Z_32), true, 4, 140, 28, 1024, 64, {0, 0, 0, 0, 0, 0, 32}, false, false, false, F(Z_32)},
    {F(TILED_RGBA_5553_16_GAMECUBE), true, 4, 32, 8, 512, 32, {0, 0, 4, 4, 4, 4, 0}, false, true, false, F(INVALID)},
    {F(TILED_RGB_565_16_GAMECUBE), true, 3, 32, 8, 512, 32, {0, 0, 5, 6, 5, 0, 0}, false, true, false, F(INVALID)},
    {F(TILED_L_8_GAMECUBE), true, 1, 32, 4, 256, 16, {8, 0, 0, 0, 0, 0, 0}, false, false, false, F(TILED_L_8_GAMECUBE)},
    {F(TILED_LA_88_16_GAMECUBE),
     true,
     2,
     32,
     8,
     512,
     32,
     {8, 0, 0, 0, 0, 8, 0},
     false,
     false,
     false,
     F(TILED_LA_88_16_GAMECUBE)},
    {F(TILED_LA_44_8_GAMECUBE), true, 2, 32, 4, 256, 16, {4, 0, 0, 0, 0, 4, 0}, false, true, false, F(INVALID)},
    {F(TILED_Z_8_GAMECUBE), true, 1, 64, 4, 512, 16, {0, 0, 0, 0, 0, 0, 8}, false, false, false, F(TILED_Z_8_GAMECUBE)},
    {F(TILED_Z_16_GAMECUBE),
     true,
     1,
     32,
     8,
     512,
     32,
     {0, 0, 0, 0, 0, 0, 16},
     false,
     false,
     false,
     F(TILED_Z_16_GAMECUBE)},
    {F(TILED_Z_32_GAMECUBE),
     true,
     1,
     64,
     16,
     1024,
     64,
     {0, 0, 0, 0, 0, 0, 32},
     false,
     false,
     false,
     F(TILED_Z_32_GAMECUBE)},
    {F(V8U8_DX), true, 2, 70, 14, 512, 32, {0, 0, 8, 8, 0, 0, 0}, false, false, false, F(V8U8_DX)},
    {F(V16U16_DX), true, 2, 140, 28, 1024, 64, {0, 0, 16, 16, 0, 0, 0}, false, false, false, F(V16U16_DX)},
    {F(L6V5U5_DX), true, 3, 70, 14, 512, 32, {0, 0, 5, 5, 0, 6, 0}, false, false, false, F(L6V5U5_DX)},
    {F(Q8W8V8U8_DX), true, 4, 140, 28, 1024, 64, {0, 0, 8, 8, 8, 8, 0}, false, false, false, F(Q8W8V8U8_DX)},
    {F(X8L8V8U8_DX), true, 4, 140, 28, 1024, 64, {0, 0, 8, 8, 8, 8, 0}, false, false, false, F(X8L8V8U8_DX)},
    {F(TILED_DXT1_GAMECUBE), true, 4, 8, 8, 128, 32, {0, 0, 1, 1, 1, 1, 0}, false, true, true, F(INVALID)},
    {F(TILED_RGBA_8888_32_GAMECUBE), true, 4, 140, 28, 1024, 64, {0, 0, 8, 8, 8, 8, 0}, false, true, false, F(INVALID)},
    {F(R16F), true, 1, 70, 14, 512, 32, {0, 0, 16, 0, 0, 0, 0}, false, false, false, F(R16F)},
    {F(G16R16F), true, 2, 140, 28, 1024, 64, {0, 0, 16, 16, 0, 0, 0}, false, false, false, F(G16R16F)},
    {F(R32F), true, 1, 140, 28, 1024, 64, {0, 0, 32, 0, 0, 0, 0}, false, false, false, F(R32F)},
    {F(G32R32F), true, 2, 280, 56, 2048, 128, {0, 0, 32, 32, 0, 0, 0}, false, false, false, F(G32R32F)},
    {F(RGBA_64F), true, 4, 280, 56, 2048, 128, {0, 0, 16, 16, 16, 16, 0}, false, false, false, F(RGBA_64F)},
    {F(RGBA_128F), true, 4, 560, 112, 4096, 256, {0, 0, 32, 32, 32, 32, 0}, false, false, false, F(RGBA_128F)},
    {F(TILED_X_8_PSP), true, 1, 35, 7, 256, 16, {0, 8, 0, 0, 0, 0, 0}, true, true, false, F(INVALID)},
    {F(TILED_X_4_PSP), true, 1, 20, 4, 128, 8, {0, 4, 0, 0, 0, 0, 0}, true, true, false, F(X_8)},
    {F(DXN), true, 4, 16, 16, 256, 64, {0, 0, 4, 4, 0, 0, 0}, false, true, true, F(INVALID)},
    {F(TILED_X_8_PSX2), true, 1, 35, 7, 256, 16, {0, 0, 0, 0, 0, 0, 0}, true, true, false, F(X_8)},
    {F(TILED_X_4_PSX2), true, 1, 20, 4, 128, 8, {0, 0, 0, 0, 0, 0, 0}, true, true, false, F(X_8)},
    {F(RGBA_1010102_32), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(RGBA_1010102_32)},
    {F(B8R8_G8R8_PS3), true, 1, 70, 14, 512, 32, {0, 0, 2, 2, 2, 2, 0}, false, true, false, F(INVALID)},
    {F(UNINTERPRETED), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, true, F(UNINTERPRETED)},
    {F(DDS), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(DDS)},
    {F(X_8), true, 1, 35, 7, 256, 16, {0, 8, 0, 0, 0, 0, 0}, true, false, false, F(X_8)},
    {F(X_4), true, 1, 20, 4, 128, 8, {0, 4, 0, 0, 0, 0, 0}, true, true, false, F(X_8)},
    {F(XA_88_16), true, 2, 70, 14, 512, 32, {0, 8, 0, 0, 0, 8, 0}, true, false, false, F(XA_88_16)},
    {F(X_16), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(X_16)},
    {F(X_32), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(X_32)},
    {F(HAS_CLUT_MASK), false, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false, false, false, F(HAS_CLUT_MASK)},
};

// Runs each row of kFormats through the size, bit count and class functions. The trace names the
// numeric code, since a failure would otherwise not tell which row it came from.
TEST(ImageFormats, EveryFormatCodeHasItsSizesBitsAndClasses) {
  for (const FormatRow& row : kFormats) {
    SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(row.format));
    // No expected value is -7, so it serves as a mark: if it is still there after a refused call,
    // the function has left its outputs alone.
    int size = -7;
    int components = -7;
    int bytesPerRow = -7;
    // The answer is checked before the outputs, because it decides which of the two branches
    // applies. A mismatch ends the test at this row.
    ASSERT_EQ(getImageSizes(row.format, 7, 5, &size, &components, &bytesPerRow), row.sized);
    if (row.sized) {
      EXPECT_EQ(components, row.components);
      EXPECT_EQ(size, row.size7x5);
      EXPECT_EQ(bytesPerRow, row.row7x5);
      // The same variables are used again, so the values compared next come from this second call.
      // The component count does not depend on the size and is not compared twice.
      ASSERT_TRUE(getImageSizes(row.format, 16, 16, &size, &components, &bytesPerRow));
      EXPECT_EQ(size, row.size16x16);
      EXPECT_EQ(bytesPerRow, row.row16x16);
    } else {
      EXPECT_EQ(size, -7) << "nothing given";
      EXPECT_EQ(components, -7);
      EXPECT_EQ(bytesPerRow, -7);
    }
    const igImageFormatBits bits = getFormatBits(row.format);
    // The order has to match the comment on FormatRow::bits, as the loop below compares by
    // position and a failure gives nothing but the index, 2 for red for example.
    const unsigned int got[7] = {bits.intensity, bits.index, bits.red, bits.green, bits.blue, bits.alpha, bits.depth};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], row.bits[i]) << "bit count " << i;
    EXPECT_EQ(formatHasClut(row.format), row.hasClut);
    EXPECT_EQ(formatNeedsRowConversion(row.format), row.needsRowConversion);
    EXPECT_EQ(formatIsCompressed(row.format), row.compressed);
    EXPECT_EQ(getBaseFormat(row.format), row.base);
  }
}

// The number of blocks is rounded down but is at least one each way. RGBA_DXT1 at 7 x 5 is
// therefore one block of 8 bytes, not four, and RGBA_DXT5 at 0 x 0 still takes 16 bytes.
TEST(ImageFormats, BlockFormatsCountAtLeastOneBlockEachWay) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    unsigned int width;
    unsigned int height;
    int size;
  };
  const Case cases[] = {
      {F(RGBA_DXT1), 1, 1, 8},         {F(RGBA_DXT1), 7, 5, 8},           {F(RGBA_DXT1), 64, 32, 1024},
      {F(RGBA_DXT5), 0, 0, 16},        {F(TILED_L_8_GAMECUBE), 4, 7, 32}, {F(TILED_L_8_GAMECUBE), 4, 16, 64},
      {F(RGBA_8888_32), 64, 32, 8192},
  };
  // TILED_L_8_GAMECUBE shows a block that is not square, 4 pixels wide and 8 high with 32 bytes: a
  // height of 7 gives one block and 16 gives two, 64 bytes. RGBA_8888_32 has no blocks and is
  // simply 64 * 32 * 4 = 8192.
  for (const Case& c : cases) {
    int size = 0;
    // Outputs the caller does not want may be null. Here only the size is asked for, and the call
    // after the loop asks only for the row.
    ASSERT_TRUE(getImageSizes(c.format, c.width, c.height, &size, nullptr, nullptr));
    EXPECT_EQ(size, c.size) << static_cast<int>(c.format) << " " << c.width << "x" << c.height;
  }
  int bytesPerRow = 0;
  ASSERT_TRUE(getImageSizes(F(RGBA_8888_32), 64, 32, nullptr, nullptr, &bytesPerRow));
  // 64 pixels of 4 bytes. The height plays no part in it.
  EXPECT_EQ(bytesPerRow, 256);
}

TEST(ImageFormats, SizesThatDoNotFitAnIntAreRefused) {
  int size = 0;
  // 65535 * 65535 pixels of 16 bytes come to about 68.7 thousand million bytes, far above INT_MAX.
  // The call has to refuse instead of giving a truncated size.
  EXPECT_FALSE(getImageSizes(F(RGBA_128F), 65535, 65535, &size, nullptr, nullptr));
  // One huge side is enough: UINT_MAX pixels of 4 bytes are about 17 thousand million bytes, even
  // with a height of 1.
  EXPECT_FALSE(getImageSizes(F(RGBA_8888_32), UINT_MAX, 1, &size, nullptr, nullptr));
  // Sizes a file may give whose products leave 64 bits too.
  for (IG_GFX_TEXTURE_FORMAT format : {F(RGBA_128F), F(RGBA_8888_32), F(X_4), F(RGBA_DXT5)})
    EXPECT_FALSE(getImageSizes(format, UINT_MAX, UINT_MAX, &size, nullptr, nullptr)) << static_cast<int>(format);
  // The accepted side of the limit: 65535 * 32767 is 2147385345, a little below INT_MAX at
  // 2147483647. The product in the next check therefore fits an int as well.
  EXPECT_TRUE(getImageSizes(F(L_8), 65535, 32767, &size, nullptr, nullptr));
  EXPECT_EQ(size, 65535 * 32767);
}

// Several formats share a component count, as L_8, A_8 and Z_8 do with 1, so this is not the
// inverse of getImageSizes(). Counts just outside 1 to 4 give INVALID.
TEST(ImageFormats, ComponentCountsNameTheEightBitFormats) {
  EXPECT_EQ(formatFromComponents(1), F(L_8));
  EXPECT_EQ(formatFromComponents(2), F(LA_88_16));
  EXPECT_EQ(formatFromComponents(3), F(RGB_888_24));
  EXPECT_EQ(formatFromComponents(4), F(RGBA_8888_32));
  EXPECT_EQ(formatFromComponents(0), F(INVALID));
  EXPECT_EQ(formatFromComponents(5), F(INVALID));
}

}  // namespace
