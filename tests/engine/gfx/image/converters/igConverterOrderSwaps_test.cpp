// The converters' order swaps: what each does to the pixels out of DEFAULT,
// and that the way back restores them.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/gfx/image/converters/igConverterTestSupport.h"

namespace Gap::Gfx::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class ConverterOrderSwaps : public ConverterTest {};

TEST_F(ConverterOrderSwaps, EachSwapRearrangesThePixelsAndTheWayBackRestoresThem) {
  // One row is a single-pixel image: the buffer's leading bytes in DEFAULT order, and the same
  // bytes once the order has been applied.
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    IG_GFX_IMAGE_ORDER order;
    Bytes before;
    Bytes after;
  };
  constexpr auto RGBA = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  constexpr auto RGB = IG_GFX_TEXTURE_FORMAT_RGB_888_24;
  constexpr auto W5551 = IG_GFX_TEXTURE_FORMAT_RGBA_5551_16;
  constexpr auto W4444 = IG_GFX_TEXTURE_FORMAT_RGBA_4444_16;
  constexpr auto W565 = IG_GFX_TEXTURE_FORMAT_RGB_565_16;
  constexpr auto GC5553 = IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE;
  // The 16-bit rows list the low byte first, so {0x34, 0x12} is the word 0x1234. For RGBA_4444, DX
  // exchanges the lowest and third nibbles to give 0x1432, stored {0x32, 0x14}; XENON and PS3 give
  // the same word with its bytes exchanged, {0x14, 0x32}; OGL reverses all four nibbles to 0x4321.
  // In the 5551 PS3 row, 0x801F keeps its alpha bit and moves red up to give 0xFC00, stored high
  // byte first.
  const Case cases[] = {
      {RGBA, IG_GFX_IMAGE_ORDER_DX, {1, 2, 3, 4}, {3, 2, 1, 4}},
      {RGBA, IG_GFX_IMAGE_ORDER_GAMECUBE, {1, 2, 3, 4}, {4, 1, 2, 3}},
      {RGBA, IG_GFX_IMAGE_ORDER_XENON, {1, 2, 3, 4}, {4, 1, 2, 3}},
      {RGBA, IG_GFX_IMAGE_ORDER_PS3, {1, 2, 3, 4}, {4, 1, 2, 3}},
      // No routine for the platform order: the pixels stay.
      {RGBA, IG_GFX_IMAGE_ORDER_PSP, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {RGB, IG_GFX_IMAGE_ORDER_DX, {1, 2, 3}, {3, 2, 1}},
      {RGB, IG_GFX_IMAGE_ORDER_XENON, {1, 2, 3}, {1, 3, 2}},
      {RGB, IG_GFX_IMAGE_ORDER_PS3, {1, 2, 3}, {1, 3, 2}},
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, IG_GFX_IMAGE_ORDER_DX, {0xA5}, {0x5A}},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_IMAGE_ORDER_GAMECUBE, {0x21}, {0x12}},
      // Red 31: 0x001F becomes 0x7C00.
      {W5551, IG_GFX_IMAGE_ORDER_DX, {0x1F, 0x00}, {0x00, 0x7C}},
      {W5551, IG_GFX_IMAGE_ORDER_XENON, {0x1F, 0x00}, {0x7C, 0x00}},
      {W5551, IG_GFX_IMAGE_ORDER_PS3, {0x1F, 0x80}, {0xFC, 0x00}},
      // OGL: red to bits 11-15, green to 6-10, blue to 1-5, alpha to bit 0.
      {W5551, IG_GFX_IMAGE_ORDER_OGL, {0x1F, 0x80}, {0x01, 0xF8}},
      {W5551, IG_GFX_IMAGE_ORDER_OGL, {0xE0, 0x03}, {0xC0, 0x07}},
      {W5551, IG_GFX_IMAGE_ORDER_OGL, {0x00, 0x7C}, {0x3E, 0x00}},
      {W4444, IG_GFX_IMAGE_ORDER_DX, {0x34, 0x12}, {0x32, 0x14}},
      {W4444, IG_GFX_IMAGE_ORDER_OGL, {0x34, 0x12}, {0x21, 0x43}},
      {W4444, IG_GFX_IMAGE_ORDER_XENON, {0x34, 0x12}, {0x14, 0x32}},
      {W4444, IG_GFX_IMAGE_ORDER_PS3, {0x34, 0x12}, {0x14, 0x32}},
      {W565, IG_GFX_IMAGE_ORDER_DX, {0x1F, 0x00}, {0x00, 0xF8}},
      {W565, IG_GFX_IMAGE_ORDER_XENON, {0x1F, 0x00}, {0xF8, 0x00}},
      {W565, IG_GFX_IMAGE_ORDER_PS3, {0x1F, 0x00}, {0xF8, 0x00}},
      {W565, IG_GFX_IMAGE_ORDER_GAMECUBE, {0x1F, 0x00}, {0xF8, 0x00}},
      {IG_GFX_TEXTURE_FORMAT_RGBA_128F,
       IG_GFX_IMAGE_ORDER_XENON,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13}},
      // Opaque words exchange their 5-bit fields, the others their 4-bit
      // ones; then the bytes change places.
      {GC5553, IG_GFX_IMAGE_ORDER_GAMECUBE, {0x1F, 0x80}, {0xFC, 0x00}},
      {GC5553, IG_GFX_IMAGE_ORDER_GAMECUBE, {0x9F, 0x30}, {0x3F, 0x90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.format << " order " << c.order);
    igImageRef image = makeImage(c.format, 1, 1, c.before);
    igImageConverter* converter = converterOf(c.format);
    converter->swapOrder(c.order, image);
    // The new order is recorded even where no byte moves, as in the PSP row.
    EXPECT_EQ(image->_order, c.order);
    EXPECT_EQ(bytesOf(image, static_cast<int>(c.after.size())), c.after);
    // The way back is the same call with the same order: on an image already in that order it
    // returns the pixels to DEFAULT instead of applying the swap again.
    converter->swapOrder(c.order, image);
    EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_DEFAULT);
    EXPECT_EQ(bytesOf(image, static_cast<int>(c.before.size())), c.before);
  }
}

// The table above pins the arrangements for single pixels; here whole 8 x 8 images of random bytes
// go out and back, so a swap that drops or merges bits for some value shows up.
TEST_F(ConverterOrderSwaps, EveryOrderOfEveryConverterRestoresArbitraryData) {
  const IG_GFX_TEXTURE_FORMAT formats[] = {
      IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
      IG_GFX_TEXTURE_FORMAT_X_8,
      IG_GFX_TEXTURE_FORMAT_X_4,
      IG_GFX_TEXTURE_FORMAT_LA_88_16,
      IG_GFX_TEXTURE_FORMAT_LA_44_8,
      IG_GFX_TEXTURE_FORMAT_L_8,
      IG_GFX_TEXTURE_FORMAT_A_8,
      IG_GFX_TEXTURE_FORMAT_RGB_888_24,
      IG_GFX_TEXTURE_FORMAT_RGBA_DXT1,
      IG_GFX_TEXTURE_FORMAT_RGBA_DXT3,
      IG_GFX_TEXTURE_FORMAT_RGBA_DXT5,
      IG_GFX_TEXTURE_FORMAT_DXN,
      IG_GFX_TEXTURE_FORMAT_RGBA_5551_16,
      IG_GFX_TEXTURE_FORMAT_RGBA_4444_16,
      IG_GFX_TEXTURE_FORMAT_RGB_565_16,
      IG_GFX_TEXTURE_FORMAT_RGBA_128F,
      IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP,
      IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP,
      IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2,
      IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2,
      IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE,
  };
  // Every platform order but PSX2, whose alpha halving loses the low bit.
  const IG_GFX_IMAGE_ORDER orders[] = {IG_GFX_IMAGE_ORDER_DX,    IG_GFX_IMAGE_ORDER_GAMECUBE, IG_GFX_IMAGE_ORDER_PSP,
                                       IG_GFX_IMAGE_ORDER_XENON, IG_GFX_IMAGE_ORDER_PS3,      IG_GFX_IMAGE_ORDER_OGL};
  // The fixed seed makes each run fill the images with the same bytes, so a failure can be
  // repeated.
  std::mt19937 random(14);
  for (IG_GFX_TEXTURE_FORMAT format : formats) {
    igImageRef image = makeImage(format, 8, 8);
    // An empty buffer would make the byte comparisons below pass without testing anything, so the
    // test stops here.
    ASSERT_GT(image->_imageSize, 0) << format;
    for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<uint8_t>(random());
    // Taken once per format, before the first swap. All the orders then run on the same image,
    // each starting from what the previous pair restored, so after one mismatch the later orders
    // of that format may report failures too.
    const Bytes original = bytesOf(image);
    for (IG_GFX_IMAGE_ORDER order : orders) {
      converterOf(format)->swapOrder(order, image);
      converterOf(format)->swapOrder(order, image);
      EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_DEFAULT);
      EXPECT_EQ(bytesOf(image), original) << format << " order " << order;
    }
  }
}

// Halving is (a + 1) / 2 truncated: 255 gives 128, 128 gives 64, 1 stays 1, 254 gives 127 and 0
// stays 0. The colour bytes are left alone. On the way back 64 gives 128 and 127 gives 254, while
// 128 gives 254 as well, since 256 would not fit in a byte.
TEST_F(ConverterOrderSwaps, Psx2OrderHalvesAlphaRoundingUpAndDoublesItBack) {
  igImageRef image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 6, 1,
                               {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 1, 0, 0, 0, 0, 1, 1, 1, 254, 2, 2, 2, 2});
  igImageConverter* converter = converterOf(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);
  EXPECT_EQ(bytesOf(image), (Bytes{1, 2, 3, 128, 4, 5, 6, 64, 7, 8, 9, 1, 0, 0, 0, 0, 1, 1, 1, 127, 2, 2, 2, 1}));
  converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);
  // 255 comes back as 254, 1 as 2: within the halving's rounding.
  EXPECT_EQ(bytesOf(image), (Bytes{1, 2, 3, 254, 4, 5, 6, 128, 7, 8, 9, 2, 0, 0, 0, 0, 1, 1, 1, 254, 2, 2, 2, 2}));
}

// For index images the alpha lives in the palette, so the swap changes the palette's entries and
// leaves the pixel bytes as they are. The palette's _isAlphaScaled flag tells whether its alphas
// are currently halved.
TEST_F(ConverterOrderSwaps, Psx2OrderOfIndexImagesScalesThePalettesAlphaOnce) {
  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_4}) {
    SCOPED_TRACE(format);
    igImageRef image = makeImage(format, 2, 1, {0x10});
    igImageConverter* converter = converterOf(format);
    // Without a palette only the order changes.
    converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);
    EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSX2);
    // Returns the image to DEFAULT, so that the swap after the palette is attached is again a way
    // out and not a way back.
    converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);

    // Two entries with their alphas at bytes 3 and 7: 255 and 128 become 128 and 64, then 254 and
    // 128 after the way back.
    givePalette(image, {10, 20, 30, 255, 1, 1, 1, 128});
    converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);
    EXPECT_TRUE(image->_pClut->_isAlphaScaled);
    EXPECT_EQ(image->_pClut->_pData[3], 128);
    EXPECT_EQ(image->_pClut->_pData[7], 64);
    EXPECT_EQ(bytesOf(image, 1), Bytes{0x10});
    converter->swapOrder(IG_GFX_IMAGE_ORDER_PSX2, image);
    EXPECT_FALSE(image->_pClut->_isAlphaScaled);
    EXPECT_EQ(image->_pClut->_pData[3], 254);
    EXPECT_EQ(image->_pClut->_pData[7], 128);
    // A colour byte of the first entry, to show that the scaling touches alpha only.
    EXPECT_EQ(image->_pClut->_pData[0], 10);
  }
}

}  // namespace
}  // namespace Gap::Gfx::testing
