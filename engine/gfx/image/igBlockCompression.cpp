/*
 * Turns 4 x 4 cells of RGBA pixels into DXT blocks and back, and rewrites finished blocks for the
 * exchanged red and blue order. The image routines check that block grids and buffers agree, then
 * pass plain pointers to the buffer loops, which move one 64-byte cell at a time through the
 * single-block coder. Encoding reduces colours to 565 precision, codes the alpha half where the
 * format has one, and looks for endpoints among the block's own pixels. The order of the two
 * endpoints carries the block's mode, so encoder, decoder and colour exchange must agree on that
 * comparison. No state is kept between calls, and the buffer routines check no buffer lengths.
 */
#include "engine/gfx/image/igBlockCompression.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

namespace {

// Low three bits of red and blue and the low two of green cleared, alpha
// kept: what 565 keeps of a pixel, so that the encoder compares colours as the
// block will hold them.
constexpr uint32_t kDxtPixelMask = 0xFFF8FCF8u;

constexpr int kBlockPixels = 16;

int dxtChannel(uint32_t pixel, int k) { return static_cast<int>((pixel >> (8 * k)) & 0xFF); }

// Assembles the bytes low first whatever the host's byte order, so the masks and shifts on the
// result hold everywhere. It also reads the 32-bit code word of a colour block.
uint32_t loadDxtPixel(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t loadDxtWord(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void storeDxtWord(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void storeDxtLong(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 565 colour word of a pixel's bytes R, G, B: each channel scaled down and
// truncated (a masked 255 is 248 and gives 30, not 31).
uint16_t quantiseDxtColour(uint32_t pixel) {
  // No result exceeds 31 or 63, so the three fields cannot run into each other when they are
  // joined. A channel of 128 gives 31 * 128 / 255 = 15.
  const int r = 31 * dxtChannel(pixel, 0) / 255;
  const int g = 63 * dxtChannel(pixel, 1) / 255;
  const int b = 31 * dxtChannel(pixel, 2) / 255;
  return static_cast<uint16_t>(r | g << 5 | b << 11);
}

// The candidate colours of one block during encoding. `count` keeps the search off rgb[3], which
// stays unset when there are three entries.
struct DxtColourPalette {
  int rgb[4][3];
  int count;
};

// [a, b, (a + b)/2] when `three`, else [a, b, (2a + b)/3, (a + 2b)/3], per
// channel, truncated.
void buildDxtColourPalette(uint32_t a, uint32_t b, bool three, DxtColourPalette* palette) {
  palette->count = three ? 3 : 4;
  for (int k = 0; k < 3; ++k) {
    const int ca = dxtChannel(a, k);
    const int cb = dxtChannel(b, k);
    palette->rgb[0][k] = ca;
    palette->rgb[1][k] = cb;
    // For channels 30 and 90 the three-entry form adds 60; the four-entry form adds (60 + 90) / 3
    // = 50 and (30 + 180) / 3 = 70.
    if (three) {
      palette->rgb[2][k] = (ca + cb) / 2;
    } else {
      palette->rgb[2][k] = (2 * ca + cb) / 3;
      palette->rgb[3][k] = (ca + 2 * cb) / 3;
    }
  }
}

// The nearest entry by summed squared channel differences (ties to the lower
// entry); its distance in *distance.
int nearestDxtColour(const DxtColourPalette& palette, uint32_t pixel, uint32_t* distance) {
  int best = 0;
  uint32_t bestDistance = UINT32_MAX;
  for (int e = 0; e < palette.count; ++e) {
    uint32_t d = 0;
    for (int k = 0; k < 3; ++k) {
      const int diff = dxtChannel(pixel, k) - palette.rgb[e][k];
      d += static_cast<uint32_t>(diff * diff);
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
      // Nothing beats an exact match and a later equal one would lose the tie, so stopping here
      // changes no result.
      if (d == 0) break;
    }
  }
  *distance = bestDistance;
  return best;
}

// Only alpha 0 counts as transparent; a DXT1 pixel of alpha 1 is coded as opaque.
bool isTransparent(uint32_t pixel) { return (pixel >> 24) == 0; }

// The colour block of endpoints a and b: in a transparent-capable block
// (`threeColour`) c0 <= c1, otherwise c0 >= c1. `dxt1` gives transparent
// pixels code 3.
void encodeDxtColourBlock(const uint32_t* pixels, uint32_t a, uint32_t b, bool threeColour, bool dxt1, uint8_t* out) {
  // A DXT1 decoder reads the mode from the order of the two words, so the endpoints are put in the
  // order of the wanted mode. This must come before the palette is built, because codes 0 and 1
  // name the endpoints as stored.
  if (threeColour ? quantiseDxtColour(b) < quantiseDxtColour(a) : quantiseDxtColour(a) < quantiseDxtColour(b)) {
    const uint32_t t = a;
    a = b;
    b = t;
  }
  const uint16_t c0 = quantiseDxtColour(a);
  const uint16_t c1 = quantiseDxtColour(b);
  DxtColourPalette palette;
  // Equal words read back as the three-colour mode in DXT1, where code 3 is transparent. Dropping
  // to three entries keeps opaque pixels off that code even when four colours were asked for.
  buildDxtColourPalette(a, b, threeColour || c0 == c1, &palette);
  uint32_t codes = 0;
  for (int i = 0; i < kBlockPixels; ++i) {
    uint32_t code = 3;
    if (!(dxt1 && isTransparent(pixels[i]))) {
      uint32_t distance;
      code = static_cast<uint32_t>(nearestDxtColour(palette, pixels[i], &distance));
    }
    codes |= code << (2 * i);
  }
  storeDxtWord(out, c0);
  storeDxtWord(out + 2, c1);
  storeDxtLong(out + 4, codes);
}

// The first pair of pixel positions whose palette fits all pixels best
// (smallest summed distance; transparent DXT1 pixels count nothing).
void searchDxtColourPair(const uint32_t* pixels, bool threeColour, bool dxt1, uint32_t* a, uint32_t* b) {
  // Tries all 16 * 15 / 2 = 120 pairs; the strict comparison below keeps the earliest of equally
  // good ones.
  uint64_t bestTotal = UINT64_MAX;
  int bestI = 0;
  int bestJ = 1;
  for (int i = 0; i < kBlockPixels; ++i) {
    for (int j = i + 1; j < kBlockPixels; ++j) {
      DxtColourPalette palette;
      // Different pixels can share a colour word: red 0 and red 8 both give 0, as 31 * 8 / 255
      // truncates. The palette then needs the same three-entry fallback as in
      // encodeDxtColourBlock, or the search would score a palette the block does not use.
      buildDxtColourPalette(pixels[i], pixels[j],
                            threeColour || quantiseDxtColour(pixels[i]) == quantiseDxtColour(pixels[j]), &palette);
      uint64_t total = 0;
      for (int k = 0; k < kBlockPixels; ++k) {
        if (dxt1 && isTransparent(pixels[k])) continue;
        uint32_t distance;
        nearestDxtColour(palette, pixels[k], &distance);
        total += distance;
      }
      if (total < bestTotal) {
        bestTotal = total;
        bestI = i;
        bestJ = j;
      }
    }
  }
  *a = pixels[bestI];
  *b = pixels[bestJ];
}

// The colour half of a block from its 16 masked pixels.
void encodeDxtColours(const uint32_t* pixels, bool threeColour, bool dxt1, uint8_t* out) {
  uint32_t distinct[kBlockPixels];
  int count = 0;
  for (int i = 0; i < kBlockPixels; ++i) {
    if (dxt1 && isTransparent(pixels[i])) continue;
    bool seen = false;
    for (int k = 0; k < count && !seen; ++k) seen = distinct[k] == pixels[i];
    if (!seen) distinct[count++] = pixels[i];
  }
  if (count == 0) {
    // Reached only when all pixels of a DXT1 block are transparent. Equal words select the
    // three-colour mode, and the all-ones codes give each pixel code 3.
    storeDxtWord(out, 0);
    storeDxtWord(out + 2, 0);
    storeDxtLong(out + 4, 0xFFFFFFFFu);
  } else if (count == 1 && !(dxt1 && threeColour)) {
    // With one colour each pixel takes code 0, the first word. The second word of 0 keeps c0 >=
    // c1, and for black the equal words leave the meaning of code 0 unchanged. DXT1 blocks with
    // transparent pixels are kept out because they need c0 <= c1.
    storeDxtWord(out, quantiseDxtColour(distinct[0]));
    storeDxtWord(out + 2, 0);
    storeDxtLong(out + 4, 0);
  } else if (count <= 2) {
    // When a single colour stands beside transparent pixels, both arguments are distinct[0]; the
    // equal words then select the three-colour mode the transparent code needs.
    encodeDxtColourBlock(pixels, distinct[0], distinct[count - 1], threeColour, dxt1, out);
  } else {
    uint32_t a;
    uint32_t b;
    searchDxtColourPair(pixels, threeColour, dxt1, &a, &b);
    encodeDxtColourBlock(pixels, a, b, threeColour, dxt1, out);
  }
}

// The eight alpha entries: the six-value form (with 0 and 255) or the
// eight-value form, truncated.
void buildDxtAlphaPalette(int a0, int a1, bool sixValue, int* palette) {
  palette[0] = a0;
  palette[1] = a1;
  if (sixValue) {
    for (int k = 1; k <= 4; ++k) palette[1 + k] = ((5 - k) * a0 + k * a1 + 2) / 5;
    palette[6] = 0;
    palette[7] = 255;
  } else {
    // Adding 3 before dividing by 7 rounds to the nearest step: 10 and 20 give (30 + 80 + 3) / 7 =
    // 16 at k = 4, where 110 / 7 would truncate to 15. The decoder uses this routine too, so both
    // sides see the same entries.
    for (int k = 1; k <= 6; ++k) palette[1 + k] = ((7 - k) * a0 + k * a1 + 3) / 7;
  }
}

int nearestDxtAlpha(const int* palette, int alpha, uint32_t* distance) {
  int best = 0;
  uint32_t bestDistance = UINT32_MAX;
  for (int e = 0; e < 8; ++e) {
    const int diff = alpha - palette[e];
    const uint32_t d = static_cast<uint32_t>(diff * diff);
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  *distance = bestDistance;
  return best;
}

// The DXT5 alpha half: endpoints by the pair search, a0 <= a1 (six-value
// form) when some alpha is 0 or 255, else a0 >= a1.
void encodeDxt5Alpha(const uint32_t* pixels, uint8_t* out) {
  int alphas[kBlockPixels];
  bool sixValue = false;
  for (int i = 0; i < kBlockPixels; ++i) {
    alphas[i] = static_cast<int>(pixels[i] >> 24);
    // One alpha of 0 or 255 switches the whole block to the form that has both as fixed entries,
    // so they come back exactly. The price is four steps between the endpoints instead of six.
    sixValue = sixValue || alphas[i] == 0 || alphas[i] == 255;
  }
  uint64_t bestTotal = UINT64_MAX;
  int a0 = alphas[0];
  int a1 = alphas[1];
  for (int i = 0; i < kBlockPixels; ++i) {
    for (int j = i + 1; j < kBlockPixels; ++j) {
      int palette[8];
      buildDxtAlphaPalette(alphas[i], alphas[j], sixValue, palette);
      uint64_t total = 0;
      for (int k = 0; k < kBlockPixels; ++k) {
        uint32_t distance;
        nearestDxtAlpha(palette, alphas[k], &distance);
        total += distance;
      }
      if (total < bestTotal) {
        bestTotal = total;
        a0 = alphas[i];
        a1 = alphas[j];
      }
    }
  }
  // The decoder takes a0 <= a1 as the six-value form. Equal endpoints from the eight-value form
  // are therefore read as six-value, but then every alpha equals a0 and each pixel has code 0,
  // which means a0 in both forms.
  if (sixValue ? a0 > a1 : a0 < a1) {
    const int t = a0;
    a0 = a1;
    a1 = t;
  }
  int palette[8];
  // Rebuilt after the possible exchange, since the codes must index the entries in their stored
  // order.
  buildDxtAlphaPalette(a0, a1, sixValue, palette);
  uint64_t codes = 0;
  for (int i = 0; i < kBlockPixels; ++i) {
    uint32_t distance;
    // Sixteen three-bit codes need 48 bits, hence the 64-bit accumulator; pixel 15 starts at bit
    // 45.
    codes |= static_cast<uint64_t>(nearestDxtAlpha(palette, alphas[i], &distance)) << (3 * i);
  }
  out[0] = static_cast<uint8_t>(a0);
  out[1] = static_cast<uint8_t>(a1);
  for (int k = 0; k < 6; ++k) out[2 + k] = static_cast<uint8_t>(codes >> (8 * k));
}

// The DXT3 alpha half: the top four bits of each alpha, two words of eight.
void encodeDxt3Alpha(const uint32_t* pixels, uint8_t* out) {
  uint32_t words[2] = {0, 0};
  // Truncates without rounding: alpha 200 (0xC8) keeps 12, which decodeDxtBlock turns into 12 * 17
  // = 204. Pixel 0 takes the lowest four bits and pixel 8 starts the second word.
  for (int i = 0; i < kBlockPixels; ++i) words[i / 8] |= (pixels[i] >> 28) << (4 * (i % 8));
  storeDxtLong(out, words[0]);
  storeDxtLong(out + 4, words[1]);
}

// The 8-bit channels of a colour word, each scaled up and truncated as the
// 565 conversion does.
void expandDxtColour(uint16_t word, int* rgb) {
  rgb[0] = 255 * (word & 31) / 31;
  rgb[1] = 255 * ((word >> 5) & 63) / 63;
  rgb[2] = 255 * (word >> 11) / 31;
}

// Writes the colours of an 8-byte colour block into pixels' bytes 0-2; the
// answer tells which pixels a three-colour DXT1 block makes transparent.
uint32_t decodeDxtColours(const uint8_t* block, bool dxt1, uint8_t* pixels) {
  const uint16_t c0 = loadDxtWord(block);
  const uint16_t c1 = loadDxtWord(block + 2);
  const uint32_t codes = loadDxtPixel(block + 4);
  int colours[4][3];
  expandDxtColour(c0, colours[0]);
  expandDxtColour(c1, colours[1]);
  // The raw words decide the mode. For DXT3 and DXT5 `dxt1` is false, so their blocks have four
  // colours whatever the order of the words.
  const bool threeColour = dxt1 && c0 <= c1;
  for (int k = 0; k < 3; ++k) {
    if (threeColour) {
      colours[2][k] = (colours[0][k] + colours[1][k]) / 2;
      colours[3][k] = 0;
    } else {
      colours[2][k] = (2 * colours[0][k] + colours[1][k]) / 3;
      colours[3][k] = (colours[0][k] + 2 * colours[1][k]) / 3;
    }
  }
  uint32_t transparent = 0;
  for (int i = 0; i < kBlockPixels; ++i) {
    const int code = static_cast<int>((codes >> (2 * i)) & 3);
    for (int k = 0; k < 3; ++k) pixels[4 * i + k] = static_cast<uint8_t>(colours[code][k]);
    // Byte 3 of the pixels is not written here, so the caller must fill in alpha, from this mask
    // or from the block's alpha half.
    if (threeColour && code == 3) transparent |= 1u << i;
  }
  return transparent;
}

// Exchanging red and blue can reverse which word is larger, and with it the mode. The words
// 0xF800, 0x001F become 0x001F, 0xF800, which would turn four colours into three; they are stored
// as 0xF800, 0x001F instead, and codes 0 and 1 trade places.
void swapDxtColourBlock(uint8_t* block) {
  const uint16_t c0 = loadDxtWord(block);
  const uint16_t c1 = loadDxtWord(block + 2);
  const bool wasThreeColour = c1 >= c0;
  auto exchange = [](uint16_t w) { return static_cast<uint16_t>((w & 0x07E0) | (w & 0x1F) << 11 | (w >> 11)); };
  const uint16_t s0 = exchange(c0);
  const uint16_t s1 = exchange(c1);
  if ((s1 >= s0) == wasThreeColour) {
    storeDxtWord(block, s0);
    storeDxtWord(block + 2, s1);
    return;
  }
  // The mode would change: exchange the words back into their places and
  // renumber the codes so that each pixel keeps its colour.
  uint32_t codes = loadDxtPixel(block + 4);
  uint32_t renumbered = 0;
  for (int i = 0; i < kBlockPixels; ++i) {
    uint32_t code = (codes >> (2 * i)) & 3;
    if (!wasThreeColour) {
      // Flipping the low bit exchanges the endpoints (0 and 1) and also the two steps between them
      // (2 and 3), which lie nearer to one endpoint each.
      code ^= 1;
    } else if (code < 2) {
      // Code 2 is the midpoint and code 3 the transparent one; neither depends on the order of the
      // endpoints, so both stay.
      code ^= 1;
    }
    renumbered |= code << (2 * i);
  }
  storeDxtWord(block, s1);
  storeDxtWord(block + 2, s0);
  storeDxtLong(block + 4, renumbered);
}

// Truncates, with a floor of one block: 2 and 6 both give 1, 16 gives 4, and 0 also gives 1.
int dxtBlocksAcross(unsigned int size) { return size / 4 > 0 ? static_cast<int>(size / 4) : 1; }

// The smallest power of two of at least max(size, 4).
int paddedDxtSize(int size) {
  int padded = 4;
  while (padded < size) padded *= 2;
  return padded;
}

// Whether the image's buffer holds `rows` rows of at least `rowBytes` bytes
// at its pitch.
bool holdsRows(const igImage* image, int rowBytes, int rows) {
  if (!image->_pImage || image->_bytesPerRow < rowBytes || rows <= 0) return false;
  // The last row needs only its own bytes, not a full pitch: 4 rows of 60 bytes at pitch 64 take
  // 64 * 3 + 60 = 252.
  return static_cast<int64_t>(image->_bytesPerRow) * (rows - 1) + rowBytes <= image->_imageSize;
}

// The number of whole blocks of `blockBytes` the image's grid has and its
// buffer holds.
int dxtBlocksHeld(const igImage* image, int blockBytes) {
  if (!image->_pImage || image->_imageSize <= 0) return 0;
  const int64_t grid = static_cast<int64_t>(dxtBlocksAcross(image->_px)) * dxtBlocksAcross(image->_py);
  // A trailing partial block does not count: 20 bytes hold two 8-byte blocks. The swaps simply
  // stop at this number, while encodeDxt and decodeDxt compare it with the full grid and refuse a
  // short buffer.
  const int64_t held = image->_imageSize / blockBytes;
  return static_cast<int>(grid < held ? grid : held);
}

// The colour exchange, with the 16-bit byte swap after it when `bytes`; undone
// in the reverse order when the image comes back to DEFAULT.
void swapDxtImage(igImage* image, int blockBytes, bool bytes) {
  const int count = dxtBlocksHeld(image, blockBytes);
  if (count == 0) return;
  // The colour exchange reads little-endian words, so it must run before the byte swap on the way
  // out and after it on the way back. The direction comes from `_order`, which is not changed here
  // and must still tell the order the blocks are in.
  const bool comingBack = image->_order != IG_GFX_IMAGE_ORDER_DEFAULT;
  if (bytes && comingBack) swapBytes16(image->_pImage, count * blockBytes / 2);
  swapDxtColourBlocks(image->_pImage, count, blockBytes);
  if (bytes && !comingBack) swapBytes16(image->_pImage, count * blockBytes / 2);
}

}  // namespace

// The 0 doubles as the test for a format without blocks. DXN has a size but no coder here, so the
// encoding and decoding routines exclude it separately.
int getDxtBlockBytes(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
      return 8;
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_DXN:
      return 16;
    default:
      return 0;
  }
}

bool encodeDxtBlock(const uint8_t* rgba, IG_GFX_TEXTURE_FORMAT format, uint8_t* block) {
  const bool dxt1 = format == IG_GFX_TEXTURE_FORMAT_RGBA_DXT1;
  if (!dxt1 && format != IG_GFX_TEXTURE_FORMAT_RGBA_DXT3 && format != IG_GFX_TEXTURE_FORMAT_RGBA_DXT5) { return false; }
  uint32_t pixels[kBlockPixels];
  bool transparent = false;
  for (int i = 0; i < kBlockPixels; ++i) {
    pixels[i] = loadDxtPixel(rgba + 4 * i) & kDxtPixelMask;
    transparent = transparent || isTransparent(pixels[i]);
  }
  if (dxt1) {
    encodeDxtColours(pixels, transparent, true, block);
    return true;
  }
  if (format == IG_GFX_TEXTURE_FORMAT_RGBA_DXT3) {
    encodeDxt3Alpha(pixels, block);
  } else {
    encodeDxt5Alpha(pixels, block);
  }
  // Colour fills the last 8 bytes, after the alpha half. Both flags are false because alpha is
  // stored apart, so pixels of alpha 0 still count in the colour search.
  encodeDxtColours(pixels, false, false, block + 8);
  return true;
}

bool encodeDxtBlocks(const uint8_t* rgba, int pitch, int blocksWide, int blocksHigh, IG_GFX_TEXTURE_FORMAT format,
                     uint8_t* blocks) {
  const int blockBytes = getDxtBlockBytes(format);
  if (blockBytes == 0 || format == IG_GFX_TEXTURE_FORMAT_DXN) {
    Core::igReportError("Unsupported dxt format!");
    return false;
  }
  uint8_t cell[4 * kBlockPixels];
  for (int by = 0; by < blocksHigh; ++by) {
    for (int bx = 0; bx < blocksWide; ++bx) {
      for (int row = 0; row < 4; ++row) {
        std::memcpy(cell + 16 * row, rgba + static_cast<size_t>(4 * by + row) * pitch + 16 * bx, 16);
      }
      encodeDxtBlock(cell, format, blocks);
      blocks += blockBytes;
    }
  }
  return true;
}

bool decodeDxtBlock(const uint8_t* block, IG_GFX_TEXTURE_FORMAT format, uint8_t* pixels) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1: {
      const uint32_t transparent = decodeDxtColours(block, true, pixels);
      for (int i = 0; i < kBlockPixels; ++i) pixels[4 * i + 3] = (transparent >> i) & 1 ? 0 : 255;
      return true;
    }
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3: {
      decodeDxtColours(block + 8, false, pixels);
      for (int i = 0; i < kBlockPixels; ++i) {
        const int nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
        pixels[4 * i + 3] = static_cast<uint8_t>(nibble * 17);
      }
      return true;
    }
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5: {
      decodeDxtColours(block + 8, false, pixels);
      int palette[8];
      // The stored order alone selects the form: 40, 200 gives six values with 0 and 255, while
      // 200, 40 gives eight.
      buildDxtAlphaPalette(block[0], block[1], block[0] <= block[1], palette);
      uint64_t codes = 0;
      for (int k = 0; k < 6; ++k) codes |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
      for (int i = 0; i < kBlockPixels; ++i) pixels[4 * i + 3] = static_cast<uint8_t>(palette[(codes >> (3 * i)) & 7]);
      return true;
    }
    default:
      return false;
  }
}

bool decodeDxtBlocks(const uint8_t* blocks, int blocksWide, int blocksHigh, IG_GFX_TEXTURE_FORMAT format, uint8_t* rgba,
                     int pitch, int width, int height) {
  const int blockBytes = getDxtBlockBytes(format);
  if (blockBytes == 0 || format == IG_GFX_TEXTURE_FORMAT_DXN) return false;
  if (width < 0 || height < 0 || 4 * blocksWide < width || 4 * blocksHigh < height) return false;
  uint8_t cell[4 * kBlockPixels];
  for (int by = 0; by < blocksHigh; ++by) {
    for (int bx = 0; bx < blocksWide; ++bx) {
      decodeDxtBlock(blocks, format, cell);
      blocks += blockBytes;
      for (int row = 0; row < 4 && 4 * by + row < height; ++row) {
        // For width 6 the second block has 6 - 4 = 2 columns, or 8 bytes. A block wholly past the
        // edge copies nothing, yet `blocks` has already moved on, which keeps the input in step.
        const int columns = width - 4 * bx < 4 ? width - 4 * bx : 4;
        if (columns <= 0) break;
        std::memcpy(rgba + static_cast<size_t>(4 * by + row) * pitch + 16 * bx, cell + 16 * row, 4 * columns);
      }
    }
  }
  return true;
}

void swapDxtColourBlocks(uint8_t* blocks, int count, int blockBytes) {
  for (int i = 0; i < count; ++i) swapDxtColourBlock(blocks + i * blockBytes + (blockBytes - 8));
}

bool encodeDxt(igImage* source, igImage* destination, IG_GFX_TEXTURE_FORMAT target) {
  const int blockBytes = getDxtBlockBytes(target);
  if (blockBytes == 0 || target == IG_GFX_TEXTURE_FORMAT_DXN) {
    Core::igReportError("Unsupported dxt format!");
    return false;
  }
  if (!source || !destination || source->_pfmt != IG_GFX_TEXTURE_FORMAT_RGBA_8888_32) return false;
  const int width = static_cast<int>(source->_px);
  const int height = static_cast<int>(source->_py);
  if (width == 0 || height == 0 || !holdsRows(source, 4 * width, height)) return false;
  // Sizes that are not multiples of 4 are resampled to powers of two; only
  // those below 4 keep the destination's one block that way.
  const bool padded = width % 4 != 0 || height % 4 != 0;
  const int paddedWidth = padded ? paddedDxtSize(width) : width;
  const int paddedHeight = padded ? paddedDxtSize(height) : height;
  const int blocksWide = paddedWidth / 4;
  const int blocksHigh = paddedHeight / 4;
  // Width 2 pads to 4 and matches the destination's one block, but 6 pads to 8, two blocks against
  // 6 / 4 = 1, and is refused. The destination must hold its whole grid, since encodeDxtBlocks
  // writes without checking.
  if (blocksWide != dxtBlocksAcross(destination->_px) || blocksHigh != dxtBlocksAcross(destination->_py) ||
      dxtBlocksHeld(destination, blockBytes) != blocksWide * blocksHigh) {
    return false;
  }
  if (!padded) {
    encodeDxtBlocks(source->_pImage, source->_bytesPerRow, blocksWide, blocksHigh, target, destination->_pImage);
  } else {
    const int pitch = 4 * paddedWidth;
    unsigned char* pixels = allocateScratchRow(static_cast<unsigned int>(pitch * paddedHeight));
    if (!pixels) return false;
    const float ratio = static_cast<float>(height) / static_cast<float>(paddedHeight);
    for (int row = 0; row < paddedHeight; ++row) {
      // Rows are picked here by the height ratio; resampleRow then fits the picked row to the
      // padded width.
      const int from = igImage::scaleIndex(row, height, ratio);
      resampleRow(pixels + row * pitch, paddedWidth, source->_pImage + from * source->_bytesPerRow, width, 4);
    }
    encodeDxtBlocks(pixels, pitch, blocksWide, blocksHigh, target, destination->_pImage);
    Core::igFree(pixels);
  }
  destination->_compressed = true;
  return true;
}

bool decodeDxt(igImage* source, igImage* destination, IG_GFX_TEXTURE_FORMAT sourceFormat) {
  const int blockBytes = getDxtBlockBytes(sourceFormat);
  if (blockBytes == 0 || sourceFormat == IG_GFX_TEXTURE_FORMAT_DXN || !source || !destination) return false;
  const int blocksWide = dxtBlocksAcross(source->_px);
  const int blocksHigh = dxtBlocksAcross(source->_py);
  // Only a complete grid is decoded. A source 6 wide counts one block across, so decodeDxtBlocks
  // refuses a destination 6 wide, because 4 * 1 < 6.
  if (dxtBlocksHeld(source, blockBytes) != blocksWide * blocksHigh) return false;
  const int width = static_cast<int>(destination->_px);
  const int height = static_cast<int>(destination->_py);
  if (width == 0 || height == 0 || !holdsRows(destination, 4 * width, height)) return false;
  return decodeDxtBlocks(source->_pImage, blocksWide, blocksHigh, sourceFormat, destination->_pImage,
                         destination->_bytesPerRow, width, height);
}

void swapDxtColours(igImage* image) { swapDxtImage(image, 8, false); }

void swapDxtColours16(igImage* image) { swapDxtImage(image, 16, false); }

void swapDxtColoursBytes(igImage* image) { swapDxtImage(image, 8, true); }

void swapDxtColours16Bytes(igImage* image) { swapDxtImage(image, 16, true); }

}  // namespace Gap::Gfx
