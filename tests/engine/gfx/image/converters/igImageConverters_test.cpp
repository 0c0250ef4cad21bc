// The 21 converters: how each lays out and describes images of its format,
// and the exact values of their direct conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/object/igTypedLists.h"
#include "tests/engine/gfx/image/converters/igConverterTestSupport.h"

namespace Gap::Gfx::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class ImageConverters : public ConverterTest {};

// Calls the converter directly on an image that has only a width and a height. No format is set
// and no buffer is allocated, so the figures come from the converter alone.
TEST_F(ImageConverters, EachFormatsConverterLaysOutAndDescribesItsImages) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    bool clut;
    unsigned int components;
    int bytesPerRow;  // of a 5 x 3 image
    int imageSize;
    // Bits per channel, in the order in which the checks below read them. An index format fills
    // only the last column, a luminance format the one before it.
    unsigned int red, green, blue, alpha, intensity, index;
  };
  // Plain formats multiply out: RGBA_8888 has 5 x 4 = 20 bytes a row and 20 x 3 = 60 in all. X_4
  // has (5 + 1) / 2 = 3 bytes a row and 9 in all. For the DXT formats and DXN a 5 x 3 image counts
  // as a single block, of 8 bytes for DXT1 and 16 for the others.
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, false, 4, 20, 60, 8, 8, 8, 8, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_X_8, true, 1, 5, 15, 0, 0, 0, 0, 0, 8},
      // Rows of 4-bit indices hold (w + 1) / 2 bytes.
      {IG_GFX_TEXTURE_FORMAT_X_4, true, 1, 3, 9, 0, 0, 0, 0, 0, 4},
      {IG_GFX_TEXTURE_FORMAT_LA_88_16, false, 2, 10, 30, 0, 0, 0, 8, 8, 0},
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, false, 2, 5, 15, 0, 0, 0, 4, 4, 0},
      {IG_GFX_TEXTURE_FORMAT_L_8, false, 1, 5, 15, 0, 0, 0, 0, 8, 0},
      {IG_GFX_TEXTURE_FORMAT_A_8, false, 1, 5, 15, 0, 0, 0, 8, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, false, 3, 15, 45, 8, 8, 8, 0, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, false, 4, 8, 8, 8, 8, 8, 8, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, false, 4, 16, 16, 8, 8, 8, 8, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, false, 4, 16, 16, 8, 8, 8, 8, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_DXN, false, 2, 16, 16, 8, 8, 0, 0, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, false, 4, 10, 30, 5, 5, 5, 1, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, false, 4, 10, 30, 4, 4, 4, 4, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, false, 3, 10, 30, 5, 6, 5, 0, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_RGBA_128F, false, 4, 80, 240, 32, 32, 32, 32, 0, 0},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, true, 1, 5, 15, 0, 0, 0, 0, 0, 8},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, true, 1, 3, 9, 0, 0, 0, 0, 0, 4},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2, true, 1, 5, 15, 0, 0, 0, 0, 0, 8},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2, true, 1, 3, 9, 0, 0, 0, 0, 0, 4},
      {IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE, false, 4, 10, 30, 5, 5, 5, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    igImageConverter* converter = converterOf(c.format);
    // The calls that follow dereference the converter, so a missing one has to end the test.
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->getFormat(), c.format);
    EXPECT_EQ(converter->hasClut(), c.clut);
    igImageRef image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    image->setWidth(5);
    image->setHeight(3);
    // A value no format here uses, so that the 0 expected at the end shows the field was really
    // written.
    image->_bitsDepth = 9;
    converter->computeImageSize(image);
    converter->setImageBits(image);
    EXPECT_EQ(image->_pz, c.components);
    EXPECT_EQ(image->_bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(image->_imageSize, c.imageSize);
    EXPECT_EQ(image->_bitsRed, c.red);
    EXPECT_EQ(image->_bitsGrn, c.green);
    EXPECT_EQ(image->_bitsBlu, c.blue);
    EXPECT_EQ(image->_bitsAlpha, c.alpha);
    EXPECT_EQ(image->_bitsInt, c.intensity);
    EXPECT_EQ(image->_bitsIdx, c.index);
    EXPECT_EQ(image->_bitsDepth, 0u);
  }
}

// Each dimension counts size / 4 blocks, truncated but never below one, and bytesPerRow is the
// length of one row of blocks rather than of pixels.
TEST_F(ImageConverters, BlockFormatsCountAtLeastOneBlockEachWay) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    int width, height, bytesPerRow, imageSize;
  };
  // DXT1 at 64 x 32 has 16 x 8 blocks: 16 x 8 bytes = 128 a row, times 8 rows = 1024. DXT5 at 8 x
  // 1 has two blocks of 16 bytes in one row. DXN at 7 x 9 counts 7 / 4 = 1 block across and 9 / 4
  // = 2 down, so 16 bytes a row and 32 in all.
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 2, 2, 8, 8},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 64, 32, 128, 1024},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, 8, 1, 32, 32},
      {IG_GFX_TEXTURE_FORMAT_DXN, 7, 9, 16, 32},
  };
  for (const Case& c : cases) {
    igImageRef image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    image->setWidth(c.width);
    image->setHeight(c.height);
    converterOf(c.format)->computeImageSize(image);
    EXPECT_EQ(image->_bytesPerRow, c.bytesPerRow) << c.format << " " << c.width << "x" << c.height;
    EXPECT_EQ(image->_imageSize, c.imageSize) << c.format << " " << c.width << "x" << c.height;
  }
}

TEST_F(ImageConverters, DirectConversionsGiveTheExactValues) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT from;
    Bytes source;
    IG_GFX_TEXTURE_FORMAT to;
    Bytes expected;
  };
  constexpr auto RGBA = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  // Packed 16-bit pixels hold red in the lowest bits and are stored low byte first. {0x12, 0x34,
  // 0x56, 0x78} keeps the nibbles 1, 3, 5, 7, making 0x7531. {8, 16, 24, 127} gives the 5-bit
  // fields 1, 2, 3 and alpha 0: 1 + (2 << 5) + (3 << 10) = 0x0C41. Going back, a 4-bit field is
  // multiplied by 17. RGBA to A_8 or L_8 takes the red byte, so A_8 receives 10 and not the alpha
  // 40.
  const Case cases[] = {
      // Top 4 bits of each channel: 0xF00F.
      {RGBA, {255, 0, 0, 255}, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, {0x0F, 0xF0}},
      {RGBA, {0x12, 0x34, 0x56, 0x78}, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, {0x31, 0x75}},
      // Top 5 bits and the top bit of alpha: 0x801F.
      {RGBA, {255, 0, 0, 255}, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, {0x1F, 0x80}},
      {RGBA, {8, 16, 24, 127}, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, {0x41, 0x0C}},
      {RGBA, {1, 2, 3, 4}, IG_GFX_TEXTURE_FORMAT_RGB_888_24, {1, 2, 3}},
      {RGBA, {10, 20, 30, 40}, IG_GFX_TEXTURE_FORMAT_A_8, {10}},
      {RGBA, {10, 20, 30, 40}, IG_GFX_TEXTURE_FORMAT_L_8, {10}},
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, {0x1F, 0x80}, RGBA, {255, 0, 0, 255}},
      // 255 x 1 / 31 = 8; alpha bit clear gives 0.
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, {0x21, 0x04}, RGBA, {8, 8, 8, 0}},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, {0x34, 0x12}, RGBA, {68, 51, 34, 17}},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, {0xFF, 0xFF}, IG_GFX_TEXTURE_FORMAT_RGB_888_24, {255, 255, 255}},
      // A 5-bit field of 1 gives 8, a 6-bit field of 1 gives 4.
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, {0x21, 0x08}, IG_GFX_TEXTURE_FORMAT_RGB_888_24, {8, 4, 8}},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, {1, 2, 3}, RGBA, {1, 2, 3, 255}},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, {255, 255, 255}, IG_GFX_TEXTURE_FORMAT_RGB_565_16, {0xFF, 0xFF}},
      // 31 x 128 / 255 = 15, 63 x 128 / 255 = 31 (truncated): 0x7BEF.
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, {128, 128, 128}, IG_GFX_TEXTURE_FORMAT_RGB_565_16, {0xEF, 0x7B}},
      // LA_44_8 0xA5: luminance 5 x 17, alpha 10 x 17.
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, {0xA5}, IG_GFX_TEXTURE_FORMAT_LA_88_16, {0x55, 0xAA}},
      {IG_GFX_TEXTURE_FORMAT_LA_88_16, {0x5A, 0xC3}, IG_GFX_TEXTURE_FORMAT_LA_44_8, {0xC5}},
      {IG_GFX_TEXTURE_FORMAT_L_8, {7}, IG_GFX_TEXTURE_FORMAT_LA_88_16, {7, 255}},
      {IG_GFX_TEXTURE_FORMAT_L_8, {7, 8, 9}, IG_GFX_TEXTURE_FORMAT_A_8, {7, 8, 9}},
      {IG_GFX_TEXTURE_FORMAT_A_8, {9}, IG_GFX_TEXTURE_FORMAT_LA_88_16, {0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    // Only the L_8 to A_8 row lists three source pixels; the other rows describe one.
    const int width = c.from == IG_GFX_TEXTURE_FORMAT_L_8 && c.to == IG_GFX_TEXTURE_FORMAT_A_8 ? 3 : 1;
    igImageRef source = makeImage(c.from, width, 1, c.source);
    igImageRef destination = convertTo(source, c.to);
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->_pfmt, c.to);
    // Only as many bytes as the row lists are compared, so anything behind them in the buffer goes
    // unchecked.
    EXPECT_EQ(bytesOf(destination, static_cast<int>(c.expected.size())), c.expected);
  }
}

TEST_F(ImageConverters, RowsAreWalkedWithEachImagesOwnPitch) {
  // A 3 x 2 RGB image whose rows are padded to 12 bytes.
  const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  // Created 4 pixels wide so that the buffer really has 4 x 3 = 12 bytes for each row; narrowing
  // the width afterwards turns the last 3 into padding.
  igImageRef padded = makeImage(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 4, 2, rows);
  padded->setWidth(3);
  // With a tight pitch of 9 the second row would be read from byte 9, in the padding. With 12 it
  // starts at the value 11.
  padded->_bytesPerRow = 12;
  igImageRef destination = convertTo(padded, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(destination);
  // The destination has its own tight pitch of 3 x 4 = 12 bytes, and alpha is filled with 255
  // because the source has none.
  EXPECT_EQ(bytesOf(destination), (Bytes{1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,  //
                                         11, 12, 13, 255, 14, 15, 16, 255, 17, 18, 19, 255}));
}

TEST_F(ImageConverters, FloatChannelsAreScaledAndClampedTruncating) {
  igImageRef source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1, {255, 0, 51, 128});
  igImageRef floats = convertTo(source, IG_GFX_TEXTURE_FORMAT_RGBA_128F);
  ASSERT_TRUE(floats);
  float channels[4];
  // The buffer is an array of bytes, so the four floats are copied out and not read through a cast
  // pointer.
  std::memcpy(channels, floats->_pImage, 16);
  EXPECT_EQ(channels[0], 1.0f);
  EXPECT_EQ(channels[1], 0.0f);
  EXPECT_EQ(channels[2], 51 / 255.0f);
  EXPECT_EQ(channels[3], 128 / 255.0f);

  // Back: 255 x the clamped float, truncated; a NaN counts as 0.
  const float values[4] = {2.0f, -1.0f, 0.5f, std::nanf("")};
  // Reuses the converted image and overwrites its single pixel with out-of-range values.
  std::memcpy(floats->_pImage, values, 16);
  igImageRef bytes = convertTo(floats, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(bytes);
  // 2.0 is clamped to 1 and gives 255, -1.0 is clamped to 0, and 0.5 gives 127.5, truncated to
  // 127.
  EXPECT_EQ(bytesOf(bytes), (Bytes{255, 0, 127, 0}));
  // The exact products of the forward conversion come back unchanged.
  std::memcpy(floats->_pImage, channels, 16);
  // Because the way back truncates, a product falling just below a whole number would lose one,
  // for example 51 returning as 50.
  EXPECT_EQ(bytesOf(convertTo(floats, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)), (Bytes{255, 0, 51, 128}));
}

TEST_F(ImageConverters, IndexImagesExpandThroughThePaletteWithTheIndexLimitedToTheLastEntry) {
  Bytes entries;
  // Entry i is (i, 2i, 3i, 255), so each expanded pixel shows which entry it was read from.
  for (int i = 0; i < 16; ++i) entries.insert(entries.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 255});
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 3, 1, {1, 200, 0});
  givePalette(x8, entries);
  igImageRef rgba = convertTo(x8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(rgba);
  // Index 200 lies past the 16 entries and is limited to 15, which gives 15, 30, 45.
  EXPECT_EQ(bytesOf(rgba), (Bytes{1, 2, 3, 255, 15, 30, 45, 255, 0, 0, 0, 255}));

  // X_4: the low nibble is the left pixel; an odd last pixel sits in the
  // high nibble of its byte, as the row packing puts it.
  igImageRef x4 = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, 3, 1, {0x21, 0x30});
  givePalette(x4, entries);
  rgba = convertTo(x4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(bytesOf(rgba), (Bytes{1, 2, 3, 255, 2, 4, 6, 255, 3, 6, 9, 255}));
}

// Covers both ways of having no entries: no palette object at all, and a palette object holding
// zero entries. With nothing to limit the index to, the conversion has to answer false.
TEST_F(ImageConverters, ExpandingAnIndexImageWithoutPaletteEntriesFails) {
  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_4}) {
    igImageRef image = makeImage(format, 2, 2, {1, 2, 3, 4});
    EXPECT_FALSE(convertTo(image, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)) << format;
    givePalette(image, {});
    EXPECT_FALSE(convertTo(image, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)) << format;
  }
  igImageRef image = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 2, 2, {1, 2, 3, 4});
  // The luminance route reads the palette too, so it fails in the same way.
  EXPECT_FALSE(convertTo(image, IG_GFX_TEXTURE_FORMAT_L_8));
}

TEST_F(ImageConverters, APaletteShorterThanItsCountIsReadOnlyAsFarAsItsEntriesReach) {
  // A palette of RGB_888_24 entries claims 2 entries in 6 bytes: one 4-byte
  // word fits, so every index reads entry 0.
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 2, 1, {0, 1});
  // Built by hand because givePalette makes only RGBA_8888_32 palettes, whose data always matches
  // their count.
  igClut* palette = igClut::instantiateFromPool(nullptr);
  const uint8_t entries[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(palette->setPalette(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 2, entries));
  // The new image has no palette yet, so there is nothing to release before the pointer is stored.
  x8->_pClut = palette;
  igImageRef rgba = convertTo(x8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(rgba);
  // The expansion reads entries as 4-byte words whatever the palette's format: 6 / 4 = 1 whole
  // word, so the limit is entry 0. Its fourth byte, 4, is really the start of the second RGB entry
  // and comes out as alpha.
  EXPECT_EQ(bytesOf(rgba), (Bytes{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST_F(ImageConverters, PaletteLuminanceWeighsRedGreenAndBlueAndClearsTheDestinationsPalette) {
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 1, {0, 1, 2, 3});
  givePalette(x8, {255, 255, 255, 255,  //
                   0, 0, 0, 0,          // an all-zero word gives 0
                   100, 50, 200, 255,   // 0.299 x 100 + 0.587 x 50 + 0.114 x 200 = 82.05
                   0, 0, 0, 255});
  igImageRef destination;
  destination.adopt(igImage::instantiateFromPool(nullptr));
  givePalette(destination, {1, 2, 3, 4});
  // Calls convert directly instead of through convertTo, which always starts from a fresh
  // destination; this one must already own a palette to show that the conversion drops it.
  ASSERT_TRUE(converterOf(IG_GFX_TEXTURE_FORMAT_X_8)->convert(converterOf(IG_GFX_TEXTURE_FORMAT_L_8), x8, destination));
  // The weighted sum 82.05 is stored as 82, and white gives the full 255.
  EXPECT_EQ(bytesOf(destination), (Bytes{255, 0, 82, 0}));
  EXPECT_EQ(destination->_pClut, nullptr);
}

TEST_F(ImageConverters, IndexRowsPackAndUnpackRowByRow) {
  // Rows of 3 indices become rows of 2 bytes; the odd last index goes into
  // the high nibble.
  igImageRef x8 = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, 3, 2, {1, 2, 3, 4, 5, 6});
  igImageRef x4 = convertTo(x8, IG_GFX_TEXTURE_FORMAT_X_4);
  ASSERT_TRUE(x4);
  EXPECT_EQ(x4->_bytesPerRow, 2);
  // The first pixel of a pair goes into the low nibble, so 1 and 2 make 0x21 and the leftover 3
  // makes 0x30. The second row begins on a new byte with 4 and 5 as 0x54, rather than filling the
  // free nibble of the first row.
  EXPECT_EQ(bytesOf(x4), (Bytes{0x21, 0x30, 0x54, 0x60}));
  igImageRef back = convertTo(x4, IG_GFX_TEXTURE_FORMAT_X_8);
  ASSERT_TRUE(back);
  // The odd last index of each row has to be read from the high nibble, or 3 and 6 would come back
  // as 0.
  EXPECT_EQ(bytesOf(back), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(ImageConverters, FormatsWithoutRoutesConvertNowhere) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT from, to;
  };
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {IG_GFX_TEXTURE_FORMAT_LA_88_16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {IG_GFX_TEXTURE_FORMAT_DXN, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
  };
  // Asks only whether a route exists; nothing is converted.
  for (const Case& c : cases) { EXPECT_FALSE(converterOf(c.from)->canConvertTo(c.to)) << c.from << " -> " << c.to; }
  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2,
                                       IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE, IG_GFX_TEXTURE_FORMAT_DXN}) {
    // These four list no targets at all, whereas RGB_565 and LA_88 merely lack a route to RGBA and
    // do convert to other formats in the tests above.
    EXPECT_EQ(converterOf(format)->_converterEnums->getCount(), 0) << format;
  }
}

TEST_F(ImageConverters, SourcesWhoseBuffersAreShortOfTheirRowsAreRefused) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT from, to;
  };
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE},
      {IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_TEXTURE_FORMAT_A_8},
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_4},
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2},
  };
  for (const Case& c : cases) {
    // A fresh image for each case, since the fields below are altered and the pitch is not put
    // back.
    igImageRef source = makeImage(c.from, 4, 4);
    // One byte short of the full rows, while the width, height and pitch still claim all of them.
    source->_imageSize -= 1;
    EXPECT_FALSE(convertTo(source, c.to)) << c.from << " -> " << c.to;
    // The size is made right again so that the next refusal can come only from the pitch.
    source->_imageSize += 1;
    source->_bytesPerRow -= 1;
    // Narrow rows are tried for the other targets only: an RGBA row of 4 pixels needs 16 bytes and
    // is given 15.
    if (c.to != IG_GFX_TEXTURE_FORMAT_A_8 && c.to != IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE) {
      EXPECT_FALSE(convertTo(source, c.to)) << c.from << " -> " << c.to << " (narrow rows)";
    }
  }
}

TEST_F(ImageConverters, DxtImagesEncodeFromAndDecodeToRgba) {
  const IG_GFX_TEXTURE_FORMAT formats[] = {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3,
                                           IG_GFX_TEXTURE_FORMAT_RGBA_DXT5};
  Bytes pixels;
  // One 4 x 4 block of a single opaque colour, so the differences measured below come from
  // rounding that colour and not from blending several.
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {200, 100, 50, 255});
  igImageRef rgba = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4, pixels);
  for (IG_GFX_TEXTURE_FORMAT format : formats) {
    SCOPED_TRACE(format);
    igImageRef blocks = convertTo(rgba, format);
    ASSERT_TRUE(blocks);
    EXPECT_TRUE(blocks->_compressed);
    igImageRef back = convertTo(blocks, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    ASSERT_TRUE(back);
    const Bytes decoded = bytesOf(back);
    // The loop below indexes both lists by the same position, so a difference in length must end
    // the test first.
    ASSERT_EQ(decoded.size(), pixels.size());
    // Within the encoder's quantisation: masked to 5 or 6 bits, then
    // scaled down truncating.
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_NEAR(decoded[i], pixels[i], 16) << i;
  }
}

}  // namespace
}  // namespace Gap::Gfx::testing
