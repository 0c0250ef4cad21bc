/*
 * Checks the DXT1, DXT3 and DXT5 block coder at three levels: single 4 x 4 blocks, grids of blocks
 * in plain buffers, and whole igImage objects. The coding tests build RGBA bytes, encode them,
 * pick the packed words and codes apart with the small helpers, and decode again to compare with
 * the input within a rounding tolerance. The swap tests rewrite encoded blocks in place to
 * exchange red and blue, and do it twice to get the first bytes back. The image tests share a
 * fixture that fills each new image with a fixed pattern, so two images of one format and size
 * begin equal.
 */
#include "engine/gfx/image/igBlockCompression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

struct Rgba {
  uint8_t r, g, b, a;
};

// 16 pixels of a block, row-major, as the encoder reads them.
std::vector<uint8_t> blockOf(const Rgba (&pixels)[16]) {
  std::vector<uint8_t> bytes;
  // Field by field, so pixel i starts at byte 4 * i of the 64.
  for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  return bytes;
}

std::vector<uint8_t> uniformBlock(Rgba p) {
  Rgba pixels[16];
  for (Rgba& q : pixels) q = p;
  return blockOf(pixels);
}

// Blocks store their words low byte first: the bytes DE F7 read as 0xF7DE on any host.
uint16_t word16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }
// The cast on the top byte keeps the shift by 24 out of the sign bit of int.
uint32_t word32(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }
// Pixel 0 sits in the lowest two bits: a code byte of 0xE4 gives pixels 0 to 3 the codes 0, 1, 2,
// 3.
int code2(uint32_t codes, int pixel) { return static_cast<int>((codes >> (2 * pixel)) & 3); }

// Gathers the 48 bits behind the two alpha ends of a DXT5 block, three bits a pixel with pixel 0
// lowest. Each byte is widened before its shift, because shifts of up to 40 do not fit an int.
uint64_t alphaCodes(const uint8_t* block) {
  uint64_t codes = 0;
  for (int k = 0; k < 6; ++k) codes |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
  return codes;
}

// The widest error 565 quantisation allows: one step of the 5-bit field.
constexpr int kQuantisationError = 9;

// The words carry red in bits 0-4, green in 5-10 and blue in 11-15, so white is 30 << 11 | 62 << 5
// | 30. A second word of 0 keeps the first one larger, which selects the four-colour form, where
// no code means transparent, and code 0 gives every pixel the first word.
TEST(DxtBlock, OneOpaqueColourKeepsTheSecondWordZero) {
  const auto pixels = uniformBlock({255, 255, 255, 255});
  uint8_t block[8];
  ASSERT_TRUE(encodeDxtBlock(pixels.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, block));
  EXPECT_EQ(word16(block), 0xF7DE);  // masked 248 and 252 quantise to 30 and 62
  EXPECT_EQ(word16(block + 2), 0);
  EXPECT_EQ(word32(block + 4), 0u);
}

TEST(DxtBlock, AllTransparentPixelsTakeCodeThree) {
  const auto pixels = uniformBlock({90, 10, 200, 0});
  uint8_t block[8];
  ASSERT_TRUE(encodeDxtBlock(pixels.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, block));
  // Equal words select the three-colour form, the one where code 3 means transparent, so sixteen
  // codes of 3 fill the code word with ones. The colour 90, 10, 200 leaves no trace in the block.
  EXPECT_EQ(word16(block), 0);
  EXPECT_EQ(word16(block + 2), 0);
  EXPECT_EQ(word32(block + 4), 0xFFFFFFFFu);
  uint8_t decoded[64];
  ASSERT_TRUE(decodeDxtBlock(block, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, decoded));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(decoded[4 * i + 3], 0) << i;
}

TEST(DxtBlock, FourRedsSpreadOverTheFourCodesAndDecodeBack) {
  const uint8_t reds[4] = {240, 160, 80, 0};
  Rgba pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = {reds[i % 4], 0, 0, 255};
  const auto bytes = blockOf(pixels);
  uint8_t block[8];
  ASSERT_TRUE(encodeDxtBlock(bytes.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, block));
  // 240 x 31 / 255 is 29.2, stored as 29 in the low five bits.
  EXPECT_EQ(word16(block), 29);
  EXPECT_EQ(word16(block + 2), 0);
  const uint32_t codes = word32(block + 4);
  // Codes 0 and 1 name the two words, 2 and 3 the blends one third and two thirds of the way from
  // the first to the second. Falling reds therefore take 0, 2, 3, 1 and not 0, 1, 2, 3.
  const int expectedCode[4] = {0, 2, 3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(code2(codes, i), expectedCode[i % 4]) << i;

  uint8_t decoded[64];
  ASSERT_TRUE(decodeDxtBlock(block, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, decoded));
  for (int i = 0; i < 16; ++i) {
    // 29 expands to about 239, and the blends come to about 159 and 80, all well inside the
    // tolerance.
    EXPECT_LE(std::abs(decoded[4 * i] - reds[i % 4]), kQuantisationError) << i;
    EXPECT_EQ(decoded[4 * i + 1], 0);
    EXPECT_EQ(decoded[4 * i + 3], 255);
  }
}

TEST(DxtBlock, OneTransparentPixelMakesAThreeColourBlock) {
  Rgba pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = i < 8 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
  // This pixel lies among the blue ones with a colour of its own, which does not have to survive:
  // only its alpha is checked after decoding.
  pixels[5] = {12, 34, 56, 0};
  const auto bytes = blockOf(pixels);
  uint8_t block[8];
  ASSERT_TRUE(encodeDxtBlock(bytes.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, block));
  // A first word not above the second marks the three-colour form. In the other order code 3 would
  // be an opaque blend and pixel 5 would lose its transparency.
  EXPECT_LE(word16(block), word16(block + 2));
  const uint32_t codes = word32(block + 4);
  EXPECT_EQ(code2(codes, 5), 3);
  uint8_t decoded[64];
  ASSERT_TRUE(decodeDxtBlock(block, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, decoded));
  for (int i = 0; i < 16; ++i) {
    if (i == 5) {
      EXPECT_EQ(decoded[4 * i + 3], 0);
      continue;
    }
    EXPECT_EQ(decoded[4 * i + 3], 255) << i;
    EXPECT_LE(std::abs(decoded[4 * i] - pixels[i].r), kQuantisationError) << i;
    EXPECT_LE(std::abs(decoded[4 * i + 2] - pixels[i].b), kQuantisationError) << i;
  }
}

TEST(DxtBlock, Dxt5AlphaFormFollowsTheExtremes) {
  uint8_t block[16];
  // All 128: the eight-value form with equal ends, every code 0.
  const auto grey = uniformBlock({10, 20, 30, 128});
  ASSERT_TRUE(encodeDxtBlock(grey.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, block));
  EXPECT_EQ(block[0], 128);
  EXPECT_EQ(block[1], 128);
  // With both ends at 128, code 0 yields 128 whichever alpha form the decoder assumes.
  EXPECT_EQ(alphaCodes(block), 0u);

  // An alpha of 255 asks for the six-value form (a0 <= a1); the colour half
  // stays a four-colour block.
  Rgba pixels[16];
  for (int i = 0; i < 16; ++i) {
    pixels[i] = {static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - 16 * i), 40, static_cast<uint8_t>(100 + i)};
  }
  // The other alphas run from 100 to 115. The six-value form has a code with the fixed value 255,
  // so the two ends can stay close to that narrow range.
  pixels[3].a = 255;
  const auto bytes = blockOf(pixels);
  ASSERT_TRUE(encodeDxtBlock(bytes.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, block));
  EXPECT_LE(block[0], block[1]);
  // The colour words start at byte 8, behind the alpha half.
  EXPECT_GE(word16(block + 8), word16(block + 10));
  uint8_t decoded[64];
  ASSERT_TRUE(decodeDxtBlock(block, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, decoded));
  EXPECT_EQ(decoded[4 * 3 + 3], 255);
  // The bound of 10 also rules out 255 as an end: six values from 100 to 255 lie 31 apart, which
  // would put 115 at least 15 off.
  for (int i = 0; i < 16; ++i) EXPECT_LE(std::abs(decoded[4 * i + 3] - pixels[i].a), 10) << i;
}

TEST(DxtBlock, Dxt3KeepsTheTopFourBitsOfAlpha) {
  Rgba pixels[16];
  // The added 7 tells cutting off the low bits from scaling down: pixel 8 has alpha 135, which
  // keeps 8 as its top four bits, while 135 x 15 / 255 is 7.9 and would be cut to 7.
  for (int i = 0; i < 16; ++i) pixels[i] = {50, 60, 70, static_cast<uint8_t>(i * 16 + 7)};
  pixels[0].a = 0xF7;
  const auto bytes = blockOf(pixels);
  uint8_t block[16];
  ASSERT_TRUE(encodeDxtBlock(bytes.data(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, block));
  EXPECT_EQ(block[0] & 15, 0xF);
  // Two pixels share a byte, the even one in its low half: pixel 5 is the high half of byte 2.
  for (int i = 1; i < 16; ++i) EXPECT_EQ((block[i / 2] >> (4 * (i % 2))) & 15, i) << i;
  uint8_t decoded[64];
  ASSERT_TRUE(decodeDxtBlock(block, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, decoded));
  EXPECT_EQ(decoded[3], 0xFF);
  // Four bits widen by a factor of 17, which takes 15 to 255. Pixel 5 goes in as 87, is stored as
  // 5 and comes back as 85.
  EXPECT_EQ(decoded[4 * 5 + 3], 5 * 17);
}

// The error-level reports made while a test runs.
std::vector<std::string>& reportedErrors() {
  // The report handler is a plain function pointer with no room for a test's own state, so the
  // texts live in a static list that both sides can reach.
  static std::vector<std::string> texts;
  return texts;
}
int recordError(int level, const char* text) {
  // Reports of other levels are dropped, so they cannot disturb the exact comparison of the list.
  if (level == Core::kError) reportedErrors().push_back(text);
  return 0;
}

TEST(DxtBlock, OtherFormatsAreRefused) {
  const auto pixels = uniformBlock({1, 2, 3, 4});
  uint8_t block[16] = {};
  // Asking the encoder for a format it does not make is reported as an error.
  Core::igSetReportHandler(&recordError);
  EXPECT_FALSE(encodeDxtBlocks(pixels.data(), 16, 1, 1, IG_GFX_TEXTURE_FORMAT_DXN, block));
  // Taken off before the loop, so the further refusals there add nothing to the list.
  Core::igSetReportHandler(nullptr);
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{"Unsupported dxt format!"});
  for (IG_GFX_TEXTURE_FORMAT format :
       {IG_GFX_TEXTURE_FORMAT_DXN, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_FORMAT_RGB_DXT1}) {
    EXPECT_FALSE(encodeDxtBlock(pixels.data(), format, block)) << format;
    EXPECT_FALSE(encodeDxtBlocks(pixels.data(), 16, 1, 1, format, block)) << format;
    uint8_t decoded[64];
    EXPECT_FALSE(decodeDxtBlock(block, format, decoded)) << format;
  }
  // The block started as zeros and must still be zero: a refused encode writes nothing to its
  // output.
  for (uint8_t b : block) EXPECT_EQ(b, 0);
}

TEST(DxtBlocks, GridRunsInBufferOrderAndDecodesBack) {
  // 8 x 8 pixels: four blocks, each one colour; block (1, 0) is the second
  // block of buffer rows 0-3.
  const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  std::vector<uint8_t> rgba(8 * 8 * 4);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Two blocks to a row of blocks: pixel (5, 2) takes colour 1 and pixel (2, 6) colour 2.
      const Rgba& c = colours[(y / 4) * 2 + x / 4];
      uint8_t* p = &rgba[(y * 8 + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  for (IG_GFX_TEXTURE_FORMAT format :
       {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5}) {
    const int blockBytes = getDxtBlockBytes(format);
    std::vector<uint8_t> blocks(4 * blockBytes);
    // The pitch is in bytes, 8 pixels of 4, while the grid is counted in blocks.
    ASSERT_TRUE(encodeDxtBlocks(rgba.data(), 32, 2, 2, format, blocks.data()));
    // The second block is all green: 63 x 252 / 255 = 62 in bits 5-10.
    EXPECT_EQ(word16(&blocks[blockBytes + blockBytes - 8]), 62 << 5) << format;
    // 0xCD is 205, at least 50 away from both 0 and 255, so a pixel the decoder skipped would fail
    // the comparison.
    std::vector<uint8_t> decoded(rgba.size(), 0xCD);
    ASSERT_TRUE(decodeDxtBlocks(blocks.data(), 2, 2, format, decoded.data(), 32, 8, 8));
    // A full red or blue is stored as 30, and 30 x 255 / 31 is 246.8, so 255 may come back as much
    // as 9 lower.
    for (size_t i = 0; i < rgba.size(); ++i) EXPECT_LE(std::abs(decoded[i] - rgba[i]), kQuantisationError) << i;
    // Blocks that do not cover the picture are refused.
    EXPECT_FALSE(decodeDxtBlocks(blocks.data(), 2, 1, format, decoded.data(), 32, 8, 8));
  }
}

TEST(DxtSwap, ExchangesRedAndBlueAndUndoesItself) {
  struct Case {
    uint16_t c0, c1;
    uint32_t codes;
    uint16_t swapped0, swapped1;
    uint32_t swappedCodes;
  };
  // The first case in numbers: 0x001F is red 31 and 0xF800 blue 31. Exchanged they read 0xF800,
  // 0x001F, which would make the block four-colour, so the words trade places and the codes
  // follow: 0xE4, codes 0, 1, 2, 3, becomes 0xE1, codes 1, 0, 2, 3. In the four-colour case the
  // two blends trade as well, which gives 0xB1, codes 1, 0, 3, 2.
  const Case cases[] = {
      // Three-colour block: the exchanged fields compare the other way, so the
      // words go back to their places; codes 0 and 1 exchange, 2 and 3 stay.
      {0x001F, 0xF800, 0xE4E4E4E4u, 0x001F, 0xF800, 0xE1E1E1E1u},
      // Four-colour block (blue 1 over red 31) that would turn three-colour: every code flips its low bit.
      {0x0800, 0x001F, 0xE4E4E4E4u, 0xF800, 0x0001, 0xB1B1B1B1u},
      // Green only: nothing moves.
      {0x07E0, 0x0020, 0x1B1B1B1Bu, 0x07E0, 0x0020, 0x1B1B1B1Bu},
  };
  for (const Case& c : cases) {
    uint8_t block[8] = {static_cast<uint8_t>(c.c0), static_cast<uint8_t>(c.c0 >> 8), static_cast<uint8_t>(c.c1),
                        static_cast<uint8_t>(c.c1 >> 8)};
    for (int k = 0; k < 4; ++k) block[4 + k] = static_cast<uint8_t>(c.codes >> (8 * k));
    uint8_t original[8];
    std::copy(block, block + 8, original);
    swapDxtColourBlocks(block, 1, 8);
    EXPECT_EQ(word16(block), c.swapped0) << std::hex << c.c0;
    EXPECT_EQ(word16(block + 2), c.swapped1) << std::hex << c.c0;
    EXPECT_EQ(word32(block + 4), c.swappedCodes) << std::hex << c.c0;
    // Each pass keeps the block in its form, three-colour or four-colour, so a second pass makes
    // the same choice and restores the first bytes.
    swapDxtColourBlocks(block, 1, 8);
    EXPECT_TRUE(std::equal(block, block + 8, original)) << std::hex << c.c0;
  }
}

TEST(DxtSwap, SixteenByteBlocksChangeOnlyTheirColourHalf) {
  uint8_t blocks[32];
  for (int i = 0; i < 32; ++i) blocks[i] = static_cast<uint8_t>(i * 7 + 3);
  uint8_t original[32];
  std::copy(blocks, blocks + 32, original);
  swapDxtColourBlocks(blocks, 2, 16);
  EXPECT_TRUE(std::equal(blocks, blocks + 8, original));
  EXPECT_TRUE(std::equal(blocks + 16, blocks + 24, original + 16));
  // The first colour word is made of bytes 59 and 66, red 27 and blue 8. The fields differ, so an
  // exchange has to show.
  EXPECT_FALSE(std::equal(blocks + 8, blocks + 16, original + 8));
  swapDxtColourBlocks(blocks, 2, 16);
  EXPECT_TRUE(std::equal(blocks, blocks + 32, original));
}

// Adds what the tests on igImage need and those on raw bytes do not: a started core and a maker of
// filled images.
class DxtImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Math::testing::igStartMathTestCore(); }

  static Core::igSmartPointer<igImage> makeImage(IG_GFX_TEXTURE_FORMAT format, unsigned int width,
                                                 unsigned int height) {
    Core::igSmartPointer<igImage> image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    // Size and format are set before the allocation, which takes no arguments and has only the
    // image to go by. _imageSize is read after it.
    image->setWidth(width);
    image->setHeight(height);
    image->setFormat(format);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the image.
    EXPECT_TRUE(image->allocateImageData());
    // i * 37 alone would repeat every 256 bytes; the added i >> 3 makes later stretches differ.
    for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    return image;
  }
};

TEST_F(DxtImageTest, ASmallImageEncodesAsOneBlockOfItsResampledPixels) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, 2);
  for (IG_GFX_TEXTURE_FORMAT format :
       {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5}) {
    auto destination = makeImage(format, 2, 2);
    ASSERT_TRUE(encodeDxt(source.get(), destination.get(), format));
    EXPECT_TRUE(destination->_compressed);
    // Resampled to 4 x 4, columns and rows 0, 1, 1, 1 of the 2 x 2 source.
    const int pick[4] = {0, 1, 1, 1};
    uint8_t cell[64];
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // A source row is 8 bytes, so cell pixel (2, 3) comes from column 1 of row 1, source bytes
        // 12 to 15.
        std::copy(source->_pImage + pick[y] * 8 + pick[x] * 4, source->_pImage + pick[y] * 8 + pick[x] * 4 + 4,
                  cell + 16 * y + 4 * x);
      }
    }
    std::vector<uint8_t> expected(getDxtBlockBytes(format));
    ASSERT_TRUE(encodeDxtBlock(cell, format, expected.data()));
    // Comparing whole vectors checks the size too: a 2 x 2 picture occupies exactly one block.
    EXPECT_EQ(std::vector<uint8_t>(destination->_pImage, destination->_pImage + destination->_imageSize), expected)
        << format;
  }
}

TEST_F(DxtImageTest, GridsThatDifferFromTheDestinationsAreRefused) {
  struct Case {
    unsigned int width, height;
    bool encodes;
  };
  // Being a multiple of four does not decide it: 8 x 2 and 3 x 1 encode, while 12 x 2 is refused.
  // Source and destination have the same pixel size in each case, so a refusal cannot come from
  // differing sizes.
  const Case cases[] = {{8, 8, true}, {8, 2, true}, {3, 1, true}, {6, 4, false}, {12, 2, false}, {4, 6, false}};
  for (const Case& c : cases) {
    auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, c.width, c.height);
    auto destination = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, c.width, c.height);
    const std::vector<uint8_t> before(destination->_pImage, destination->_pImage + destination->_imageSize);
    EXPECT_EQ(encodeDxt(source.get(), destination.get(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1), c.encodes)
        << c.width << "x" << c.height;
    if (!c.encodes) {
      // A refusal has to come before the first block is written.
      EXPECT_EQ(std::vector<uint8_t>(destination->_pImage, destination->_pImage + destination->_imageSize), before);
    }
  }
  // Not RGBA_8888_32, or not a DXT target.
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 4, 4);
  auto destination = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 4, 4);
  EXPECT_FALSE(encodeDxt(source.get(), destination.get(), IG_GFX_TEXTURE_FORMAT_RGBA_DXT1));
  auto rgba = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4);
  // The source is acceptable this time, so the refusal comes from the requested format.
  EXPECT_FALSE(encodeDxt(rgba.get(), destination.get(), IG_GFX_TEXTURE_FORMAT_DXN));
}

TEST_F(DxtImageTest, DecodingFillsTheRgbaPicture) {
  auto source = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 4);
  // One flat colour keeps blending error out and leaves only rounding: 96 is 11.7 steps of the
  // 5-bit field, less than 9 from the step on either side.
  for (int i = 0; i < source->_imageSize; ++i) source->_pImage[i] = static_cast<uint8_t>((i % 4) == 3 ? 255 : 96);
  for (IG_GFX_TEXTURE_FORMAT format :
       {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5}) {
    auto blocks = makeImage(format, 8, 4);
    ASSERT_TRUE(encodeDxt(source.get(), blocks.get(), format));
    auto decoded = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 4);
    ASSERT_TRUE(decodeDxt(blocks.get(), decoded.get(), format));
    for (int i = 0; i < decoded->_imageSize; ++i) {
      EXPECT_LE(std::abs(decoded->_pImage[i] - source->_pImage[i]), kQuantisationError) << format << " " << i;
    }
    // A destination with a short buffer is refused.
    decoded->_imageSize = 100;
    // 8 x 4 pixels of 4 bytes need 128. Only the recorded size was lowered, so that is what the
    // check must go by.
    EXPECT_FALSE(decodeDxt(blocks.get(), decoded.get(), format));
  }
}

TEST_F(DxtImageTest, OrderRewritesUndoThemselves) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    void (*swap)(igImage*);
  };
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, swapDxtColours},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, swapDxtColoursBytes},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, swapDxtColours16},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, swapDxtColours16Bytes},
  };
  for (const Case& c : cases) {
    auto image = makeImage(c.format, 8, 8);
    const std::vector<uint8_t> before(image->_pImage, image->_pImage + image->_imageSize);
    // The converter flips the order after each call.
    image->setOrder(IG_GFX_IMAGE_ORDER_DEFAULT);
    c.swap(image.get());
    // Without this check a rewrite that did nothing would pass as its own inverse.
    EXPECT_NE(std::vector<uint8_t>(image->_pImage, image->_pImage + image->_imageSize), before);
    // Reversing bytes and exchanging colours give different results in different sequence, so
    // undoing them is not the same work as doing them. The order set here is the only thing that
    // differs between the two calls.
    image->setOrder(IG_GFX_IMAGE_ORDER_XENON);
    c.swap(image.get());
    EXPECT_EQ(std::vector<uint8_t>(image->_pImage, image->_pImage + image->_imageSize), before) << c.format;
  }
  // The byte-swapping form reverses each word after the colour exchange.
  auto plain = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 4, 4);
  auto swapped = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 4, 4);
  // Both images hold the same pattern, so this one shows what the colour exchange gives by itself.
  swapDxtColours(plain.get());
  swapDxtColoursBytes(swapped.get());
  // i ^ 1 pairs bytes 0 and 1, 2 and 3 and so on, so the four code bytes are reversed in pairs
  // just like the colour words.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(swapped->_pImage[i], plain->_pImage[i ^ 1]) << i;
}

}  // namespace
