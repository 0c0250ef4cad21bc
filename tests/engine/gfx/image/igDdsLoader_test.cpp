// The DDS reader: the header's acceptance test, the format choice, and the
// pixel path (blocks and rows turned upside down, channels brought into the
// platform's order) through an image class that keeps the header.
#include "engine/gfx/image/igDdsLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/image/igDdsPixelFormat.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/gfx/image/igDdsHeaderImage.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tools/fuzz/ddsHarness.h"

namespace Gap::Gfx {
namespace {

using testing::ddsFile;
using testing::ddsFourCC;
using testing::DdsHeader;

class DdsLoader : public testing::ImageFileTest {
 protected:
  static igDdsHeaderImage* newHeaderImage() { return igDdsHeaderImage::instantiateFromPool(nullptr); }
  // The reader takes a file name, so the bytes go through withFile, which hands the callback the
  // name to load. The reader's own answer comes back, false for a refused file.
  static bool load(const std::string& bytes, igImage* image) {
    return withFile("image.dds", bytes, [image](const char* name) { return ddsharness::load(name, image); });
  }
  // A header of the size with a four-character code.
  static DdsHeader compressedHeader(const char* code, uint32_t width, uint32_t height) {
    // pixelFlags keeps its default 0x4, under which the four-character code counts; the bit count
    // and the masks stay 0.
    DdsHeader header;
    header.width = width;
    header.height = height;
    header.fourCC = ddsFourCC(code);
    return header;
  }
  static DdsHeader rgbaHeader(uint32_t width, uint32_t height) {
    DdsHeader header;
    header.width = width;
    header.height = height;
    // Only the alpha mask is set. The red, green and blue masks stay 0, and loads with this header
    // still expect RGBA_8888_32, with the file's bytes taken as blue, green, red, alpha.
    header.pixelFlags = 0x41;
    header.bitCount = 32;
    header.masks[3] = 0xFF000000u;
    return header;
  }
};

TEST(DdsPixelFormat, FlagsBitCountAndMasksPickTheTextureFormat) {
  struct Row {
    igDdsPixelFormat pf;
    IG_GFX_TEXTURE_FORMAT format;
  };
  // Each pixel format is size, flags, four-character code, bit count, then the red, green, blue
  // and alpha masks. The last three rows must match nothing: one has the 5551 colour masks but
  // alpha in bit 0 instead of bit 15, one has the 565 masks with green a bit short (0x03E0 for
  // 0x07E0), and one has flag 0x4 with a code of 0.
  const std::vector<Row> rows = {
      {{32, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32},
      {{32, 0x40, 0, 24, 0, 0, 0, 0}, IG_GFX_TEXTURE_FORMAT_RGB_888_24},
      {{32, 0x40, 0, 16, 0xF800, 0x07E0, 0x1F, 0}, IG_GFX_TEXTURE_FORMAT_RGB_565_16},
      {{32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000}, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16},
      {{32, 0x41, 0, 16, 0xF00, 0xF0, 0xF, 0xF000}, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16},
      {{32, 0x2, 0, 8, 0, 0, 0, 0xFF}, IG_GFX_TEXTURE_FORMAT_A_8},
      {{32, 0x20000, 0, 8, 0xFF, 0, 0, 0}, IG_GFX_TEXTURE_FORMAT_L_8},
      {{32, 0x80000, 0, 16, 0xFF, 0xFF00, 0, 0}, IG_GFX_TEXTURE_FORMAT_V8U8_DX},
      {{32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x0001}, IG_GFX_TEXTURE_FORMAT_INVALID},
      {{32, 0x40, 0, 16, 0xF800, 0x03E0, 0x1F, 0}, IG_GFX_TEXTURE_FORMAT_INVALID},
      {{32, 0x4, 0, 32, 0, 0, 0, 0xFF000000u}, IG_GFX_TEXTURE_FORMAT_INVALID},
  };
  for (const Row& row : rows) EXPECT_EQ(getTextureFormatFromDds(row.pf), row.format) << row.pf.flags;
}

TEST_F(DdsLoader, TheHeaderIsTakenBySizeOrFlagsUnlessItGivesAPitch) {
  struct Row {
    uint32_t size;
    uint32_t flags;
    bool swapped;
    bool taken;
  };
  // Flag 0x8 refuses the header even with the right size: 0x100F is 0x1007 with that bit added.
  // Without it a size of 124 is enough, and with a size of 0 either flag 0x1 or 0x80000 will do.
  // The swapped rows expect the same rule once the numbers are brought into the right byte order.
  const std::vector<Row> rows = {
      {124, 0x1007, false, true}, {124, 0x100F, false, false}, {0, 0, false, false},      {0, 0x80000, false, true},
      {0, 0x1, false, true},      {124, 0x8, false, false},    {124, 0x1007, true, true}, {0, 0x100F, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.size) + " " + std::to_string(row.flags) + (row.swapped ? " swapped" : ""));
    // The rest of the file is complete, 2 x 2 pixels of 4 bytes and 16 bytes of data, so the
    // answer hangs on the size and the flags alone.
    DdsHeader header = rgbaHeader(2, 2);
    header.size = row.size;
    header.flags = row.flags;
    igDdsHeaderImage* image = newHeaderImage();
    EXPECT_EQ(load(ddsFile(header, std::string(16, '\x7F'), row.swapped), image), row.taken);
    if (row.taken) { EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32); }
    image->release();
  }
}

TEST_F(DdsLoader, FormatsWithoutAConverterSizesOutOfRangeAndCutFilesAreRefused) {
  DdsHeader unknown = rgbaHeader(2, 2);
  unknown.pixelFlags = 0x4;
  unknown.fourCC = ddsFourCC("XXXX");
  // Flags, bit count and masks equal the V8U8_DX row of the format test, which is why the alpha
  // mask must be cleared. The format is therefore recognised, and the file is refused for want of
  // a converter.
  DdsHeader bump = rgbaHeader(2, 2);
  bump.pixelFlags = 0x80000;
  bump.bitCount = 16;
  bump.masks[0] = 0xFF;
  bump.masks[1] = 0xFF00;
  bump.masks[3] = 0;
  struct Row {
    const char* what;
    std::string bytes;
  };
  // The cut files miss their needs narrowly: 15 of 16 bytes for 2 x 2 pixels, 7 of the 8 bytes of
  // one DXT1 block, 48 of the 64 bytes that four DXT5 blocks take. The cut header keeps the 4-byte
  // mark and 96 of its 124 bytes. 65535 x 65535 passes the limit on each side, but at 4 bytes a
  // pixel needs about 17 GB, more than a 32-bit size can hold.
  const std::vector<Row> rows = {
      {"an unknown four-character code", ddsFile(unknown, std::string(16, '\1'))},
      {"V8U8_DX", ddsFile(bump, std::string(8, '\1'))},
      {"zero width", ddsFile(rgbaHeader(0, 2), std::string(16, '\1'))},
      {"a height above 65535", ddsFile(rgbaHeader(2, 65536), std::string(16, '\1'))},
      {"a size beyond the image's size fields", ddsFile(rgbaHeader(65535, 65535), std::string(16, '\1'))},
      {"a cut header", ddsFile(rgbaHeader(2, 2), "").substr(0, 100)},
      {"cut rows", ddsFile(rgbaHeader(2, 2), std::string(15, '\1'))},
      {"a cut block", ddsFile(compressedHeader("DXT1", 4, 4), std::string(7, '\1'))},
      {"a missing block row", ddsFile(compressedHeader("DXT5", 8, 8), std::string(48, '\1'))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    igDdsHeaderImage* image = newHeaderImage();
    EXPECT_FALSE(load(row.bytes, image));
    // A refusal partway through the data must not leave a partly filled buffer behind.
    EXPECT_EQ(image->_pImage, nullptr);
    image->release();
  }
}

TEST_F(DdsLoader, ThePlatformImageClassRefusesAWellFormedFileAfterItsHeader) {
  igImage* image = newImage();
  // The data is complete (4 x 2 x 4 = 32 bytes), so the refusal comes from the class, which has no
  // `_ddsHeader` to keep the header in. Format, order and size are already set by then and stay
  // set, as the checks below show.
  EXPECT_FALSE(load(ddsFile(rgbaHeader(4, 2), std::string(32, '\1')), image));
  EXPECT_EQ(image->_pImage, nullptr);
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(image->_px, 4u);
  EXPECT_EQ(image->_py, 2u);
}

TEST_F(DdsLoader, UncompressedRowsAreTurnedUpsideDownAndTheirChannelsIntoPlatformOrder) {
  // Top row first in the file, blue, green, red, alpha.
  const std::string file =
      "\x01\x02\x03\x04\x05\x06\x07\x08"
      "\x11\x12\x13\x14\x15\x16\x17\x18";
  const std::string bytes = ddsFile(rgbaHeader(2, 2), file);
  igDdsHeaderImage* image = newHeaderImage();
  ASSERT_TRUE(load(bytes, image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(image->_imageSize, 16);
  EXPECT_EQ(image->_bytesPerRow, 8);
  EXPECT_FALSE(image->_compressed);
  // The file's second row comes first, and in each pixel bytes 0 and 2 change places: 11 12 13 14
  // becomes 13 12 11 14. No byte is zero, because a string made from a plain literal ends at the
  // first zero.
  EXPECT_EQ(pixels(image),
            "\x13\x12\x11\x14\x17\x16\x15\x18"
            "\x03\x02\x01\x04\x07\x06\x05\x08");
  // The header is kept as the file's raw bytes, after the 4 bytes of "DDS ".
  EXPECT_EQ(std::memcmp(image->_ddsHeader, bytes.data() + 4, 124), 0);

  // One byte a pixel leaves no channels to exchange, so only the rows move. The odd width shows
  // that rows of 3 bytes are packed without padding.
  DdsHeader grey;
  grey.width = 3;
  grey.height = 3;
  grey.pixelFlags = 0x20000;
  grey.bitCount = 8;
  igDdsHeaderImage* luminance = newHeaderImage();
  ASSERT_TRUE(load(ddsFile(grey, "abcdefghi"), luminance));
  EXPECT_EQ(luminance->_pfmt, IG_GFX_TEXTURE_FORMAT_L_8);
  EXPECT_EQ(pixels(luminance), "ghidefabc");
}

TEST_F(DdsLoader, ByteSwappedFilesReadTheirNumbersTheOtherWayRound) {
  igDdsHeaderImage* image = newHeaderImage();
  // Only the mark and the header's numbers are swapped; the pixel bytes are not, so they get the
  // same row flip and channel exchange as in an ordinary file. Read in the wrong order, the width
  // 1 would be 0x01000000.
  ASSERT_TRUE(load(ddsFile(rgbaHeader(1, 2), "\x01\x02\x03\x04\x05\x06\x07\x08", true), image));
  EXPECT_EQ(image->_px, 1u);
  EXPECT_EQ(image->_py, 2u);
  EXPECT_EQ(pixels(image), "\x07\x06\x05\x08\x03\x02\x01\x04");
}

// A DXT1 block whose endpoints hold only green (which no order swap
// touches) numbering the block, with colour index rows 00 55 AA FF.
std::string numberedDxt1Block(int n) {
  // The low six bits of n fill the green field of c0 and the rest goes to c1, so each block is
  // distinct: n = 70 gives c0 = 6 << 5 = 0xC0 and c1 = 1 << 5 = 0x20.
  const uint16_t c0 = static_cast<uint16_t>((n & 63) << 5), c1 = static_cast<uint16_t>((n >> 6) << 5);
  // Endpoints are stored low byte first. The index rows need the explicit length 4, since they
  // begin with a zero byte.
  return std::string{static_cast<char>(c0 & 0xFF), static_cast<char>(c0 >> 8), static_cast<char>(c1 & 0xFF),
                     static_cast<char>(c1 >> 8)} +
         std::string("\x00\x55\xAA\xFF", 4);
}

TEST_F(DdsLoader, Dxt1BlocksLandBottomRowFirstEachTurnedUpsideDown) {
  std::string data;
  for (int n = 0; n < 16 * 8; ++n) data += numberedDxt1Block(n);
  igDdsHeaderImage* image = newHeaderImage();
  ASSERT_TRUE(load(ddsFile(compressedHeader("DXT1", 64, 32), data), image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1);
  EXPECT_TRUE(image->_compressed);
  EXPECT_EQ(image->_imageSize, 1024);
  const std::string got = pixels(image);
  // Stops the test here on a short buffer, as substr below throws when it starts past the end.
  ASSERT_EQ(got.size(), 1024u);
  for (int j = 0; j < 8; ++j)
    for (int k = 0; k < 16; ++k) {
      const std::string block = numberedDxt1Block(16 * j + k);
      // Block row j of the file is stored as row 7 - j, at 8 bytes a block: j = 0, k = 3 is found
      // at 8 * (3 + 16 * 7) = 920.
      const std::string stored = got.substr(8 * (k + 16 * (7 - j)), 8);
      EXPECT_EQ(stored.substr(0, 4), block.substr(0, 4)) << j << " " << k;
      EXPECT_EQ(stored.substr(4), std::string("\xFF\xAA\x55\x00", 4));
    }
}

TEST_F(DdsLoader, Dxt3AndDxt5AlphaRowsAreReversedAndSmallImagesReadOneBlock) {
  const std::string colour = std::string(4, '\0') + "\x01\x02\x03\x04";
  const std::string flippedColour = std::string(4, '\0') + "\x04\x03\x02\x01";
  igDdsHeaderImage* dxt3 = newHeaderImage();
  ASSERT_TRUE(load(ddsFile(compressedHeader("DXT3", 4, 4), "\x11\x12\x21\x22\x31\x32\x41\x42" + colour), dxt3));
  // DXT3 alpha is four rows of two bytes, so whole byte pairs change places; the four index bytes
  // of the colour half are reversed one by one.
  EXPECT_EQ(pixels(dxt3), "\x41\x42\x31\x32\x21\x22\x11\x12" + flippedColour);

  // Rows of 3-bit indices 0x001, 0x002, 0x003, 0x004, twelve bits each from byte 2.
  const std::string alpha5("\xF0\x10\x01\x20\x00\x03\x40\x00", 8);
  // Two 12-bit rows share the middle byte of each three, so moving whole bytes would not do. Read
  // low byte first, 01 20 00 is 0x002001, rows 0x001 and 0x002; the flipped block starts with 04
  // 30 00, or 0x003004, rows 0x004 and 0x003.
  const std::string flipped5("\xF0\x10\x04\x30\x00\x02\x10\x00", 8);
  igDdsHeaderImage* dxt5 = newHeaderImage();
  // A 2 x 2 image still takes a whole 4 x 4 block, hence 16 bytes.
  ASSERT_TRUE(load(ddsFile(compressedHeader("DXT5", 2, 2), alpha5 + colour), dxt5));
  EXPECT_EQ(dxt5->_imageSize, 16);
  EXPECT_EQ(pixels(dxt5), flipped5 + flippedColour);

  igDdsHeaderImage* dxn = newHeaderImage();
  // No data follows the header, yet the load is expected to succeed: for this code the image gets
  // its format and no pixel buffer.
  ASSERT_TRUE(load(ddsFile(compressedHeader("ATI2", 4, 4), ""), dxn));
  EXPECT_EQ(dxn->_pfmt, IG_GFX_TEXTURE_FORMAT_DXN);
  EXPECT_EQ(dxn->_pImage, nullptr);
}

}  // namespace
}  // namespace Gap::Gfx
