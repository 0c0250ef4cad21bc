// Through mode: clears, sprites, vertex colour formats, textures of every format (swizzled
// and linear, palettes), filtering and texture functions.
#include <gtest/gtest.h>

#include "tests/platform/ge/raster/raster_test_support.h"

namespace platform::ge::testing {
namespace {

// Reorders linear texture bytes (rows of `rowBytes`) into the swizzled layout: blocks of 16
// bytes by 8 rows, one after the other.
std::vector<uint8_t> swizzle(const std::vector<uint8_t>& linear, int rowBytes, int rows) {
  std::vector<uint8_t> out(linear.size());
  size_t at = 0;
  for (int by = 0; by < rows; by += 8) {
    for (int bx = 0; bx < rowBytes; bx += 16) {
      for (int y = 0; y < 8; ++y) {
        std::memcpy(&out[at], &linear[(by + y) * rowBytes + bx], 16);
        at += 16;
      }
    }
  }
  return out;
}

void texturedSprite(GeBench& ge, int x0, int y0, int x1, int y1, int u0, int v0, int u1, int v1,
                    uint32_t color = 0xFFFFFFFF) {
  using V = GeBench::ThroughVertex;
  ge.draw<V>(6,
             {{uint16_t(u0), uint16_t(v0), color, int16_t(x0), int16_t(y0), 0, 0},
              {uint16_t(u1), uint16_t(v1), color, int16_t(x1), int16_t(y1), 0, 0}},
             GeBench::kThroughType);
}

TEST(GeThrough, ClearsAndSprites) {
  GeBench ge;
  ge.startScreen(0xFF402010);
  ge.sprite(20, 20, 200, 120, 0xFF0000FF);
  ge.sprite(150, 80, 300, 200, 0xFF00FF00);
  ge.sprite(-50, 230, 100, 400, 0xFFFF0000);  // partly off screen
  ge.sprite(460, -10, 600, 30, 0xFF00FFFF);   // partly off screen
  ge.sprite(400, 150, 330, 100, 0xFFFF00FF);  // corners given the other way round
  // The other vertex colour formats: 565, 5551, 4444 (16-bit colour, 16-bit position).
  struct V16 {
    uint16_t color;
    int16_t x, y, z;
  };
  uint32_t type16[3] = {4u << 2, 5u << 2, 6u << 2};
  uint16_t colors[3] = {0x07E0 | 0x001F, 0x8000 | 0x7C00 | 0x03E0, 0xF0F0};
  for (int i = 0; i < 3; ++i) {
    int x = 320 + i * 50;
    ge.draw<V16>(6, {{colors[i], int16_t(x), 200, 0}, {colors[i], int16_t(x + 40), 260, 0}},
                 1u << 23 | 2u << 7 | type16[i]);
  }
  // No colour in the vertex: the material ambient colour and alpha.
  struct P16 {
    int16_t x, y, z;
  };
  ge.emit(0x55, 0x808080);
  ge.draw<P16>(6, {{20, 140, 0}, {120, 260, 0}}, 1u << 23 | 2u << 7);
  EXPECT_TRUE(drawsGolden(ge, "through_sprites"));
  EXPECT_EQ(ge.pixel(0, 0), 0xFF402010u);
  EXPECT_EQ(ge.pixel(20, 20), 0xFF0000FFu);
  EXPECT_EQ(ge.pixel(149, 119), 0xFF0000FFu);
  EXPECT_EQ(ge.pixel(200, 60), 0xFF402010u);  // the right and bottom edges are outside
  EXPECT_EQ(ge.pixel(60, 140), 0xFF808080u);
}

TEST(GeThrough, TextureFormatsFiltersAndFunctions) {
  GeBench ge;
  ge.startScreen(0xFF303030);
  // A 16 x 16 gradient texture in the four direct formats.
  for (int format = 0; format < 4; ++format) {
    std::vector<uint8_t> texels;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint32_t c = static_cast<uint32_t>(x * 17) | static_cast<uint32_t>(y * 17) << 8 |
                     static_cast<uint32_t>(((x ^ y) & 1) * 255) << 16 | static_cast<uint32_t>(255 - x * 8) << 24;
        if (format == 3) {
          for (int k = 0; k < 4; ++k) texels.push_back(static_cast<uint8_t>(c >> (8 * k)));
        } else {
          uint16_t v = static_cast<uint16_t>(encodeColor16(c, format));
          texels.push_back(static_cast<uint8_t>(v));
          texels.push_back(static_cast<uint8_t>(v >> 8));
        }
      }
    }
    uint32_t address = ge.data(texels);
    bindTexture(ge, address, format, 4, 4, 16);
    texturedSprite(ge, 10 + format * 70, 10, 74 + format * 70, 74, 0, 0, 16, 16);
    ge.emit(0xC6, 0x101);  // linear
    texturedSprite(ge, 10 + format * 70, 90, 74 + format * 70, 154, 0, 0, 16, 16);
    ge.emit(0xC6, 0);
    ge.emit(0xC7, 0x101);  // clamp
    texturedSprite(ge, 10 + format * 70, 170, 74 + format * 70, 234, 0, 0, 32, 32);
    ge.emit(0xC7, 0);
  }
  // The five texture functions over a vertex colour, with alpha use and doubling.
  for (int function = 0; function < 5; ++function) {
    ge.emit(0xC9, 0x100 | static_cast<uint32_t>(function));
    ge.emit(0xCA, 0x00FFFF);
    texturedSprite(ge, 300 + (function % 3) * 55, 10 + (function / 3) * 55, 350 + (function % 3) * 55,
                   60 + (function / 3) * 55, 0, 0, 16, 16, 0xC04080FF);
  }
  ge.emit(0xC9, 0x10000);  // modulate, doubled
  texturedSprite(ge, 410, 65, 460, 115, 0, 0, 16, 16, 0xFF808080);
  // Repeat: a sprite four textures wide.
  ge.emit(0xC9, 0x103);
  texturedSprite(ge, 300, 130, 460, 170, 0, 0, 64, 16);
  EXPECT_TRUE(drawsGolden(ge, "through_textures"));
}

TEST(GeThrough, SwizzledFourBitPaletteTexture) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  // 32 x 32 texels of 4 bits: rings of palette entries.
  std::vector<uint8_t> linear(16 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      int dx = x - 16, dy = y - 16;
      int index = ((dx * dx + dy * dy) / 24) & 15;
      linear[y * 16 + x / 2] |= static_cast<uint8_t>(index << ((x & 1) * 4));
    }
  }
  uint32_t address = ge.data(swizzle(linear, 16, 32));
  // Sixteen 5551 entries; the palette's start (16-entry blocks) picks the second half.
  std::vector<uint16_t> palette(32);
  for (int i = 0; i < 16; ++i) {
    palette[i] = static_cast<uint16_t>(0x8000 | (i * 2) | (31 - i * 2) << 10);
    palette[16 + i] = static_cast<uint16_t>(0x8000 | (i * 2) << 5);
  }
  palette[15] = 0;  // transparent
  uint32_t clut = ge.data(palette);
  ge.list().emitPaletteAddress(clut);
  ge.emit(0xC5, 0xFF00 | 1);  // 5551, no shift, mask 0xFF, start 0
  ge.emit(0xC4, 2);           // 64 bytes: 32 entries
  bindTexture(ge, address, 4, 5, 5, 32, true);
  ge.emit(0x21, 1);  // blend: source alpha, one minus source alpha
  ge.emit(0xDF, 0x32);
  texturedSprite(ge, 16, 16, 208, 208, 0, 0, 32, 32);
  ge.emit(0xC5, 0x01FF00 | 1);  // start at entry 16
  texturedSprite(ge, 240, 16, 464, 208, 0, 0, 32, 32);
  EXPECT_TRUE(drawsGolden(ge, "clut4_swizzled"));
}

// The colours of 4- and 8-bit texels follow every change of the palette between draws of one
// list: a load alone (no other state word between the draws), and the palette's format, shift,
// mask and start. Palette A holds red i at entry i, palette B green i; the textures hold one
// index everywhere (0x35, or 3 in 4 bits).
TEST(GeThrough, PaletteChangesBetweenDrawsReachTheTexels) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  std::vector<uint32_t> paletteA(256), paletteB(256);
  for (uint32_t i = 0; i < 256; ++i) {
    paletteA[i] = 0xFF000000u | i;
    paletteB[i] = 0xFF000000u | i << 8;
  }
  const uint32_t palettes[2] = {ge.data(paletteA), ge.data(paletteB)};
  const uint32_t textures[2] = {ge.data(std::vector<uint8_t>(16 * 16, 0x35)),
                                ge.data(std::vector<uint8_t>(8 * 16, 0x33))};
  struct Step {
    const char* what;
    int texture;          // bind the 8-bit (0) or 4-bit (1) texture first; -1 keeps it
    int address;          // palette address set (A 0, B 1) before the words; -1 keeps it
    uint32_t clut;        // the palette word, 0 keeps it
    uint32_t loadBlocks;  // palette load of this many 32-byte blocks; 0 loads nothing
    uint32_t expected;
  };
  const Step steps[] = {
      {"A loaded", 0, 0, 0xFF03, 32, 0xFF000035u},
      {"B's address alone", -1, 1, 0, 0, 0xFF000035u},
      {"B loaded, nothing else", -1, -1, 0, 32, 0xFF003500u},
      {"shift 1", -1, -1, 0xFF07, 0, 0xFF001A00u},
      {"mask 15", -1, -1, 0x0F03, 0, 0xFF000500u},
      {"mask 15, start 2", -1, -1, 0x020F03, 0, 0xFF002500u},
      {"5551 entries", -1, -1, 0xFF01, 0, 0xFFFFC600u},  // 16-bit entry 0x35: 0xFF00
      {"4-bit texels", 1, -1, 0xFF03, 0, 0xFF000300u},
      {"4-bit, A loaded", -1, 0, 0, 32, 0xFF000003u},
      {"4-bit, start 1", -1, -1, 0x01FF03, 0, 0xFF000013u},
  };
  // Draws that set no state word of their own: the vertex type is given once.
  ge.emit(0x12, GeBench::kThroughType);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    if (step.texture >= 0) { bindTexture(ge, textures[step.texture], step.texture == 0 ? 5 : 4, 4, 4, 16); }
    if (step.address >= 0) ge.list().emitPaletteAddress(palettes[step.address]);
    if (step.clut != 0) ge.emit(0xC5, step.clut);
    if (step.loadBlocks != 0) ge.emit(0xC4, step.loadBlocks);
    int16_t x = static_cast<int16_t>(i * 10);
    std::vector<GeBench::ThroughVertex> sprite = {{0, 0, 0xFFFFFFFF, x, 0, 0, 0},
                                                  {8, 8, 0xFFFFFFFF, static_cast<int16_t>(x + 8), 8, 0, 0}};
    ge.emitAddress(0x01, ge.data(sprite));
    ge.emit(0x04, 6u << 16 | 2);
  }
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(ge.pixel(static_cast<int>(i) * 10 + 3, 3), steps[i].expected) << steps[i].what;
  }
}

// A reset empties the palette: texels of the next list that loads none are transparent black,
// even with the same palette word and texel format as before the reset.
TEST(GeThrough, AResetEmptiesThePalette) {
  GeBench ge;
  std::vector<uint32_t> palette(256, 0xFF00FF00u);
  uint32_t clut = ge.data(palette);
  uint32_t texture = ge.data(std::vector<uint8_t>(16 * 16, 0x35));
  auto drawIndexed = [&](int x, bool loadPalette) {
    ge.emit(0xC5, 0xFF03);
    if (loadPalette) {
      ge.list().emitPaletteAddress(clut);
      ge.emit(0xC4, 32);
    }
    bindTexture(ge, texture, 5, 4, 4, 16);
    texturedSprite(ge, x, 0, x + 8, 8, 0, 0, 8, 8);
  };
  ge.startScreen(0xFF808080);
  drawIndexed(0, true);
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  EXPECT_EQ(ge.pixel(3, 3), 0xFF00FF00u);
  ge.executor.reset();
  ge.setupScreen();
  drawIndexed(10, false);
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  EXPECT_EQ(ge.pixel(13, 3), 0u);
}

// Levels of detail that do not come from the texture's slope on the screen, with an 8 x 8
// texture of four levels, each one colour. Constant: the bias alone picks the level. Slope:
// log2(slope x w) plus the bias, where w is 1 in through mode; below level 0 the texture is
// magnified and level 0 is used. Nearest level, then linear between levels.
TEST(GeThrough, ConstantAndSlopeLevelModesPickTheMipLevel) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  const uint32_t colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  bindMipLevels(ge, 3, 4, [&](int level, int, int) { return colors[level]; });
  struct Case {
    int mode;  // 1 constant, 2 slope
    int filter;
    int bias;  // in 1/16 levels
    float slope;
    uint32_t expected;
  };
  const Case cases[] = {
      {1, 4, 0x00, 0, 0xFF0000FF},     {1, 4, 0x10, 0, 0xFF00FF00},    {1, 4, 0x20, 0, 0xFFFF0000},
      {1, 4, 0x30, 0, 0xFFFFFFFF},     {1, 4, 0x50, 0, 0xFFFFFFFF},  // beyond the last level
      {1, 4, 0x17, 0, 0xFF00FF00},     {1, 4, 0x19, 0, 0xFFFF0000},  // nearest level
      {1, 6, 0x18, 0, 0xFF808000},                                   // half way between levels 1 and 2
      {2, 4, 0x00, 1, 0xFF0000FF},     {2, 4, 0x00, 2, 0xFF00FF00},    {2, 4, 0x00, 4, 0xFFFF0000},
      {2, 4, 0x00, 8, 0xFFFFFFFF},     {2, 4, 0x00, 64, 0xFFFFFFFF},  // beyond the last level
      {2, 4, 0x00, 0.25f, 0xFF0000FF}, {2, 4, 0x00, 0, 0xFF0000FF},    {2, 4, 0x00, -4, 0xFF0000FF},
      {2, 4, 0xF0, 4, 0xFF00FF00},                                      // bias -1
      {2, 4, 0x00, 2.9f, 0xFFFF0000},  {2, 4, 0x00, 2.7f, 0xFF00FF00},  // nearest level (log2 1.54, 1.43)
      {2, 6, 0x08, 2, 0xFF808000},                                      // half way between levels 1 and 2
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ge.emit(0xC6, static_cast<uint32_t>(cases[i].filter));
    ge.emit(0xC8, static_cast<uint32_t>(cases[i].bias) << 16 | static_cast<uint32_t>(cases[i].mode));
    ge.emitFloat(0xD0, cases[i].slope);
    int x = static_cast<int>(i) * 10;
    texturedSprite(ge, x, 0, x + 8, 8, 0, 0, 8, 8);
  }
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ge.pixel(static_cast<int>(i) * 10 + 3, 3), cases[i].expected) << "case " << i;
  }
}

// One level with different filters for minifying and magnifying: the automatic level of detail
// picks between them. An 8 x 8 checker drawn at half size (pixel (0, 0) falls on the corner of
// four texels) or at double size.
TEST(GeThrough, OneLevelMinifiesAndMagnifiesWithItsOwnFilters) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  bindMipLevels(ge, 3, 1, [](int, int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u; });
  struct Case {
    uint32_t filters;  // minifying in bits 0-2, magnifying in bit 8
    int size;          // of the sprite
    uint32_t expected;
  };
  const Case cases[] = {
      {0x001, 4, 0xFF808080},   // minified, linear: the four texels mixed
      {0x001, 16, 0xFF000000},  // magnified, nearest
      {0x100, 4, 0xFF000000},   // minified, nearest: texel (1, 1)
      {0x100, 16, 0xFF606060},  // magnified, linear: a quarter texel in, mixed with the far (repeated) edge
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ge.emit(0xC6, cases[i].filters);
    int x = static_cast<int>(i) * 20;
    texturedSprite(ge, x, 0, x + cases[i].size, cases[i].size, 0, 0, 8, 8);
  }
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ge.pixel(static_cast<int>(i) * 20, 0), cases[i].expected) << "case " << i;
  }
}

TEST(GeThrough, BlockTransferCopiesRectangles) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  ge.sprite(10, 10, 110, 60, 0xFF2040E0);
  ge.sprite(30, 30, 60, 50, 0xFFE0E020);
  // Copy 100 x 50 pixels from (10, 10) to (200, 120) of the same buffer, 32-bit pixels.
  auto transfer = [&](uint32_t from, int sx, int sy, uint32_t to, int dx, int dy, int w, int h, bool wide) {
    uint32_t stride = wide ? GeBench::kStride : GeBench::kStride * 2;
    ge.emit(0xB2, from & 0xFFFFFF);
    ge.emit(0xB3, ((from >> 8) & 0x0F0000) | stride);
    ge.emit(0xB4, to & 0xFFFFFF);
    ge.emit(0xB5, ((to >> 8) & 0x0F0000) | stride);
    ge.emit(0xEB, static_cast<uint32_t>(sy << 10 | sx));
    ge.emit(0xEC, static_cast<uint32_t>(dy << 10 | dx));
    ge.emit(0xEE, static_cast<uint32_t>((h - 1) << 10 | (w - 1)));
    ge.emit(0xEA, wide ? 1 : 0);
  };
  transfer(kEdram, 10, 10, kEdram, 200, 120, 100, 50, true);
  // 16-bit pixels: the same bytes, counted as twice as many half-width pixels.
  transfer(kEdram, 20, 10, kEdram + 0x90000, 0, 0, 200, 50, false);
  transfer(kEdram + 0x90000, 0, 0, kEdram, 700, 200, 200, 50, false);
  EXPECT_TRUE(drawsGolden(ge, "block_transfer"));
  EXPECT_EQ(ge.pixel(200, 120), ge.pixel(10, 10));
  EXPECT_EQ(ge.pixel(220, 140), ge.pixel(30, 30));
  EXPECT_EQ(ge.pixel(350, 200), ge.pixel(10, 10));
}

}  // namespace
}  // namespace platform::ge::testing
