// The TGA reader: every image type and depth it reads, run-length packets,
// row order, colour maps, and the files it refuses, from byte tables.
#include "engine/gfx/image/igTgaLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tests/engine/gfx/image/igTgaBytes.h"

namespace Gap::Gfx {
namespace {

using testing::tgaFile;
using testing::TgaHeader;

// Checks the TGA reader by building small files as byte strings, loading them and comparing the
// image's format, size, pixels and palette with values worked out by hand. The bytes come from
// tgaFile and go through load, which writes them to a named file and runs a pooled loader on it.
// paletteEntries and the inherited pixels helper then turn the image's buffers into values that
// can be compared. The caller owns the image and passes it in, so a test can also see what a
// failed load left in it.
class TgaLoader : public testing::ImageFileTest {
 protected:
  // Loads the bytes as a TGA file into `image`.
  static bool load(const std::string& bytes, igImage* image) {
    // The lambda's answer travels back through withFile, so load returns what the loader said. The
    // loader is released before the tests look at the image, so the results they check must not
    // depend on the loader still being alive.
    return withFile("image.tga", bytes, [image](const char* name) {
      auto* loader = igTgaLoader::instantiateFromPool(nullptr);
      const bool loaded = loader->load(name, image);
      loader->release();
      return loaded;
    });
  }
  // Copies _clutSize bytes out of the palette. An image without a palette, or with one that has no
  // data, gives an empty vector, so a comparison with expected entries fails instead of reading
  // through null.
  static std::vector<unsigned char> paletteEntries(const igImage* image) {
    const igClut* clut = image->_pClut;
    if (!clut || !clut->_pData) return {};
    return std::vector<unsigned char>(clut->_pData, clut->_pData + clut->_clutSize);
  }
};

// One image of 2 x 2 pixels of each depth: the file's pixels and what the
// image holds (the first file row is the image's row 0).
struct TgaCaseRow {
  // The uncompressed image type. The test adds 8 for the run-length form, so 1, 2 and 3 also serve
  // as 9, 10 and 11.
  int type;
  int depth;
  // Rows that contain zero bytes must pass an explicit length when this string is built, since
  // construction from a plain literal stops at the first zero.
  std::string filePixels;
  IG_GFX_TEXTURE_FORMAT format;
  std::string imagePixels;
};

// In the 16-bit colour row, the bytes 00 7C are the word 0x7C00: red in the high field and a clear
// top bit. The image holds 0x801F, with red in the low field and the top bit set. The 32-bit row
// swaps bytes 0 and 2 of a pixel and leaves the fourth in place, so 01 02 03 04 becomes 03 02 01
// 04.
const std::vector<TgaCaseRow>& tgaCaseRows() {
  static const std::vector<TgaCaseRow> rows = {
      {1, 8, std::string("\x00\x01\x02\x01", 4), IG_GFX_TEXTURE_FORMAT_X_8, std::string("\x00\x01\x02\x01", 4)},
      // The low byte of 16-bit indices.
      {1, 16, std::string("\x00\x01\x01\x01\x02\x00\x01\xFF", 8), IG_GFX_TEXTURE_FORMAT_X_8,
       std::string("\x00\x01\x02\x01", 4)},
      // Red, green, blue swapped end for end and the alpha bit inverted.
      {2, 16, std::string("\x00\x7C\xE0\x83\x1F\x00\xFF\xFF", 8), IG_GFX_TEXTURE_FORMAT_RGBA_5551_16,
       std::string("\x1F\x80\xE0\x03\x00\xFC\xFF\x7F", 8)},
      {2, 24, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", IG_GFX_TEXTURE_FORMAT_RGB_888_24,
       "\x03\x02\x01\x06\x05\x04\x09\x08\x07\x0C\x0B\x0A"},
      {2, 32, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
       "\x03\x02\x01\x04\x07\x06\x05\x08\x0B\x0A\x09\x0C\x0F\x0E\x0D\x10"},
      {3, 8, "\x10\x20\x30\x40", IG_GFX_TEXTURE_FORMAT_L_8, "\x10\x20\x30\x40"},
  };
  return rows;
}

TEST_F(TgaLoader, EachImageTypeAndDepthReadsItsFormatAndPixelsUncompressedAndRunLength) {
  for (const TgaCaseRow& row : tgaCaseRows()) {
    for (bool runLength : {false, true}) {
      SCOPED_TRACE("type " + std::to_string(row.type + (runLength ? 8 : 0)) + " depth " + std::to_string(row.depth));
      TgaHeader header;
      header.imageType = row.type + (runLength ? 8 : 0);
      header.width = 2;
      header.height = 2;
      header.depth = row.depth;
      // One literal packet of all four pixels, across both rows.
      const std::string payload = runLength ? "\x03" + row.filePixels : row.filePixels;
      // The packet byte 0x03 has its top bit clear, so it announces 3 + 1 = 4 listed pixels, which
      // is the whole 2 x 2 image. Both forms of the file must therefore give identical results
      // below.
      igImage* image = newImage();
      ASSERT_TRUE(load(tgaFile(header, payload), image));
      EXPECT_EQ(image->_pfmt, row.format);
      EXPECT_EQ(image->_px, 2u);
      EXPECT_EQ(image->_py, 2u);
      EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
      EXPECT_TRUE(image->_localImage);
      EXPECT_EQ(pixels(image), row.imagePixels);
      // The type 1 rows declare no colour map, so even the indexed images come back without a
      // palette.
      EXPECT_EQ(image->_pClut, nullptr);
      image->release();
    }
  }
}

// The top bit of a packet byte selects repetition and the low seven bits hold the count less one,
// so 0x83 repeats one pixel four times. With rows of three pixels that packet crosses a row
// boundary, which a reader that restarts its packets at each row would get wrong. Both payloads
// add up to the six pixels of a 3 x 2 image: 4 + 2 and 3 + 3.
TEST_F(TgaLoader, RunLengthPacketsRepeatOrListPixelsAndRunAcrossRows) {
  const std::string a = "\x01\x02\x03", b = "\x04\x05\x06", c = "\x07\x08\x09";
  // The same three pixels as the image holds them, with the first and third bytes swapped.
  const std::string ai = "\x03\x02\x01", bi = "\x06\x05\x04", ci = "\x09\x08\x07";
  struct Row {
    std::string payload;
    std::string image;
  };
  const std::vector<Row> rows = {
      // Four repeated pixels end in the second row; a literal packet of two follows.
      {"\x83" + a + "\x01" + b + c, ai + ai + ai + ai + bi + ci},
      // 0x82: three equal pixels; 0x02: the three pixels listed.
      {"\x82" + a + "\x02" + b + c + a, ai + ai + ai + bi + ci + ai},
  };
  for (const Row& row : rows) {
    TgaHeader header;
    header.imageType = 10;
    header.width = 3;
    header.height = 2;
    header.depth = 24;
    igImage* image = newImage();
    ASSERT_TRUE(load(tgaFile(header, row.payload), image));
    EXPECT_EQ(pixels(image), row.image);
    image->release();
  }
}

TEST_F(TgaLoader, ACaseReachedWithWiderPixelsReadsPixelsOfTheFileDepth) {
  // 4 x 8 + 104 / 8 = 45: the run-length grey case, with 13-byte pixels.
  TgaHeader header;
  // Ordinary run-length grey, type 11 at depth 8, gives the same number: 4 x 11 + 8 / 8 = 45. That
  // is how this odd pair of type and depth reaches the grey case.
  header.imageType = 8;
  header.width = 2;
  header.height = 1;
  header.depth = 104;
  igImage* image = newImage();
  // The packet byte 0x01 lists two pixels, so 26 bytes follow. Each 13-byte pixel must shrink to
  // one byte, and the second must start 13 bytes after the first; stepping by one byte would give
  // "aa" instead of "ab".
  ASSERT_TRUE(load(tgaFile(header, "\x01" + std::string(13, 'a') + std::string(13, 'b')), image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_L_8);
  EXPECT_EQ(pixels(image), "ab");
}

TEST_F(TgaLoader, ATopDownFileHasItsFirstRowStoredLast) {
  TgaHeader header;
  header.imageType = 2;
  header.width = 1;
  header.height = 3;
  header.depth = 24;
  // Bit 5 of the descriptor marks a file whose rows run from top to bottom. The other tests leave
  // it clear, and there the file's first row stays row 0.
  header.descriptor = 0x20;
  igImage* image = newImage();
  // Each one-pixel row repeats a single value, so the red and blue swap cannot be seen and the
  // result shows row order alone.
  ASSERT_TRUE(load(tgaFile(header, "\x01\x01\x01\x02\x02\x02\x03\x03\x03"), image));
  EXPECT_EQ(pixels(image), "\x03\x03\x03\x02\x02\x02\x01\x01\x01");
}

TEST_F(TgaLoader, FifteenBitPixelsReadAsRgba5551WithTheAlphaBitInverted) {
  TgaHeader header;
  header.imageType = 2;
  header.width = 2;
  header.height = 1;
  header.depth = 15;
  igImage* image = newImage();
  // A 15-bit pixel still takes two bytes. The words 0x7C00 and 0x801F become 0x801F and 0x7C00:
  // the outer colour fields trade places and the top bit flips in both directions.
  ASSERT_TRUE(load(tgaFile(header, std::string("\x00\x7C\x1F\x80", 4)), image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16);
  EXPECT_EQ(pixels(image), std::string("\x1F\x80\x00\x7C", 4));
}

TEST_F(TgaLoader, ATwentyFourBitMapOf256EntriesBecomesAnOpaqueRgbaPalette) {
  std::string map;
  // Entries are stored blue, green, red. Entry 5 is 05 FA 07 in the file and must come out as 07
  // FA 05 FF, the last byte being the alpha that a 24-bit entry lacks.
  for (int i = 0; i < 256; ++i) map += {static_cast<char>(i), static_cast<char>(255 - i), 7};
  TgaHeader header;
  header.idLength = 3;
  header.colourMapType = 1;
  header.imageType = 1;
  header.mapLength = 256;
  header.mapEntryBits = 24;
  header.width = 2;
  header.height = 1;
  header.depth = 8;
  igImage* image = newImage();
  // The three ID bytes stand before the map, so a reader that ignored idLength would shift the
  // palette and the pixels after it.
  ASSERT_TRUE(load(tgaFile(header, std::string("\x05\xFF", 2), "id!", "", map), image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
  EXPECT_EQ(pixels(image), std::string("\x05\xFF", 2));
  ASSERT_NE(image->_pClut, nullptr);
  EXPECT_EQ(image->_pClut->_fmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(image->_pClut->_numEntries, 256u);
  const std::vector<unsigned char> entries = paletteEntries(image);
  // 256 entries of four bytes each, although the file stores three bytes per entry.
  ASSERT_EQ(entries.size(), 1024u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(entries[4 * i], 7);
    EXPECT_EQ(entries[4 * i + 1], 255 - i);
    EXPECT_EQ(entries[4 * i + 2], i);
    EXPECT_EQ(entries[4 * i + 3], 255);
  }
}

TEST_F(TgaLoader, SixteenAndThirtyTwoBitMapEntriesAndTheFirstEntryFieldSkippingBytes) {
  struct Row {
    int entryBits;
    int firstEntry;
    std::string skipped;
    std::string map;
    std::vector<unsigned char> entries;
  };
  // The first map holds the words 0x7C21 and 0x154F. In the second, the fields 5, 10 and 15 widen
  // to 41, 82 and 123 after rounding down, and alpha is 255 although the top bit is clear.
  const std::vector<Row> rows = {
      // 5-bit fields widened as i x 255 / 31: 31, 1, 1 and 5, 10, 15.
      {16, 0, "", std::string("\x21\x7C\x4F\x15", 4), {255, 8, 8, 255, 41, 82, 123, 255}},
      {32, 0, "", "\x01\x02\x03\x04\x05\x06\x07\x08", {3, 2, 1, 4, 7, 6, 5, 8}},
      // The field counts bytes, not entries.
      {32, 2, "xy", "\x01\x02\x03\x04\x05\x06\x07\x08", {3, 2, 1, 4, 7, 6, 5, 8}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entryBits);
    TgaHeader header;
    header.colourMapType = 1;
    header.imageType = 1;
    // With a value of 2 and 32-bit entries, the reader must pass over the two bytes "xy". Skipping
    // two entries would pass over eight bytes and run into the map.
    header.mapFirstEntry = row.firstEntry;
    header.mapLength = 2;
    header.mapEntryBits = row.entryBits;
    header.width = 1;
    header.height = 1;
    header.depth = 8;
    igImage* image = newImage();
    ASSERT_TRUE(load(tgaFile(header, "\x01", "", row.skipped, row.map), image));
    EXPECT_EQ(paletteEntries(image), row.entries);
    image->release();
  }
}

TEST_F(TgaLoader, ATrueColourImageIgnoresItsMapAndAColourMappedOneWithoutMapHasNoPalette) {
  TgaHeader header;
  header.colourMapType = 1;
  header.imageType = 2;
  header.mapLength = 2;
  header.mapEntryBits = 24;
  header.width = 1;
  header.height = 1;
  header.depth = 24;
  igImage* image = newImage();
  // The unused map still has to be passed over: 2 entries x 3 bytes is the six letters. A reader
  // that forgot them would take "abc" as the pixel.
  ASSERT_TRUE(load(tgaFile(header, "\x01\x02\x03", "", "", "abcdef"), image));
  EXPECT_EQ(pixels(image), "\x03\x02\x01");
  EXPECT_EQ(image->_pClut, nullptr);

  TgaHeader mapped;
  mapped.imageType = 1;
  mapped.width = 1;
  mapped.height = 1;
  mapped.depth = 8;
  igImage* indexed = newImage();
  ASSERT_TRUE(load(tgaFile(mapped, "\x09"), indexed));
  EXPECT_EQ(indexed->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
  EXPECT_EQ(indexed->_pClut, nullptr);
}

TEST_F(TgaLoader, RefusedFilesAnswerFalseAndLeaveTheImageAlone) {
  auto header = [](int type, int depth, unsigned int width = 2, unsigned int height = 2) {
    TgaHeader made;
    made.imageType = type;
    made.depth = depth;
    made.width = width;
    made.height = height;
    return made;
  };
  // The map and the pixel are both complete here, which leaves the 15-bit entry size as the reason
  // for refusal.
  TgaHeader mapped15 = header(1, 8, 1, 1);
  mapped15.colourMapType = 1;
  mapped15.mapLength = 1;
  mapped15.mapEntryBits = 15;
  // Four 24-bit entries need 12 bytes, but the row built from this header supplies three.
  TgaHeader shortMap = header(1, 8, 1, 1);
  shortMap.colourMapType = 1;
  shortMap.mapLength = 4;
  shortMap.mapEntryBits = 24;
  struct Row {
    const char* what;
    std::string bytes;
  };
  // The cut files stop just short or well short of what the header promises. A 2 x 2 image at 24
  // bits needs 12 bytes and gets 11, 16-bit indices need 8 and get 7, and the packet 0x81 covers
  // two of the four pixels with nothing after it.
  const std::vector<Row> rows = {
      {"16-bit grey", tgaFile(header(3, 16), std::string(8, '\1'))},
      {"8-bit true colour", tgaFile(header(2, 8), std::string(4, '\1'))},
      {"no image type", tgaFile(header(0, 8), std::string(4, '\1'))},
      {"run-length 24-bit grey", tgaFile(header(11, 24), std::string(16, '\1'))},
      {"zero width", tgaFile(header(2, 24, 0, 2), std::string(12, '\1'))},
      {"zero height", tgaFile(header(2, 24, 2, 0), std::string(12, '\1'))},
      {"a cut header", tgaFile(header(2, 24), std::string(12, '\1')).substr(0, 10)},
      {"cut pixels", tgaFile(header(2, 24), std::string(11, '\1'))},
      {"cut 16-bit index rows", tgaFile(header(1, 16), std::string(7, '\1'))},
      // A literal packet of four pixels whose last pixel is missing.
      {"run-length input ending early", tgaFile(header(10, 24), "\x03" + std::string(9, '\1'))},
      {"a run-length packet missing", tgaFile(header(10, 24), "\x81" + std::string(3, '\1'))},
      {"a 15-bit colour map", tgaFile(mapped15, "\x01", "", "", "\x01\x01")},
      {"a cut colour map", tgaFile(shortMap, "", "", "", "\x01\x02\x03")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    igImage* image = newImage();
    EXPECT_FALSE(load(row.bytes, image));
    // These must hold even when the fault appears after a valid header, as with cut pixels, so the
    // reader may not store the size or format before the whole file has been accepted.
    EXPECT_EQ(image->_pImage, nullptr);
    EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    EXPECT_EQ(image->_px, 0u);
    image->release();
  }
  auto* loader = igTgaLoader::instantiateFromPool(nullptr);
  igImage* image = newImage();
  // This calls the loader directly because withFile would create the file that has to be absent.
  EXPECT_FALSE(loader->load("missing.tga", image));
  loader->release();
}

}  // namespace
}  // namespace Gap::Gfx
