// PNG files: the reader's format mapping, palettes, transparency and row
// order over files libpng wrote; refusals of files it must not read; the
// writer's round trip and what it puts in the file; the saver's path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/image/igImageRows.h"
#include "engine/gfx/image/igPngLoader.h"
#include "engine/gfx/image/igPngSaver.h"
#include "tests/engine/gfx/image/igPngTestFiles.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Gfx::testing {
namespace {

using Core::igSmartPointer;

// Starts the core, registers the graphics libraries and makes host0 the current device, so that
// tests can name files without a device. load and save move bytes between a test and the sandbox's
// host0 folder, with the engine's loader or igImage::savePng doing the work in between. A test
// usually writes a file with igWritePng and loads it, or saves an image and looks at the bytes
// with igDecodePng or a second load.
class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    // Files are named relative to the current device: "host0:".
    Core::igPSPFolder::setDevice(3);
  }

  static igSmartPointer<igImage> newImage() {
    igSmartPointer<igImage> image;
    image.adopt(igImage::instantiateFromPool(nullptr));
    return image;
  }

  // Puts the bytes in host0 (the current device) under the name and loads
  // them with a new loader.
  bool load(const std::string& bytes, igImage* image, const char* name = "picture.png") {
    // The sandbox path has the device folder in front while the loader gets the bare name, which
    // it resolves against the device chosen in SetUp.
    sandbox.put(std::string("host0/") + name, bytes);
    return loadFile(name, image);
  }
  static bool loadFile(const char* path, igImage* image) {
    // Held by a raw pointer, so it is released by hand, after the answer is stored and whether or
    // not the load worked.
    igPngLoader* loader = igPngLoader::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
    const bool filled = loader->load(path, image);
    loader->release();
    return filled;
  }
  // Saves the image under the name, answers the file's bytes ("" when the
  // save answered false).
  std::string save(igImage* image, const char* name = "saved.png") {
    // The answer is checked before the file is read, because tests save several times under the
    // same name and an older file there must not pass for the new one.
    if (!image->savePng(name)) return "";
    return sandbox.read(std::string("host0/") + name);
  }

  io_test::DeviceSandbox sandbox;
};

// --- Reading: what each kind of file loads as -------------------------------------------

png_color_8 bits(int red, int green, int blue, int gray, int alpha) {
  // Channels that a colour type lacks are passed as 0: grey and alpha of 4 bits each is bits(0, 0,
  // 0, 4, 4).
  png_color_8 b = {};
  b.red = static_cast<png_byte>(red);
  b.green = static_cast<png_byte>(green);
  b.blue = static_cast<png_byte>(blue);
  b.gray = static_cast<png_byte>(gray);
  b.alpha = static_cast<png_byte>(alpha);
  return b;
}

// Keeps the default size of 5 x 3. The odd width makes rows of small samples end inside a byte, so
// padding is exercised: five 4-bit indices fill two and a half bytes.
igPngPicture picture(int colorType, int bitDepth, int paletteEntries = 0, int transparentCount = 0) {
  igPngPicture p;
  p.colorType = colorType;
  p.bitDepth = bitDepth;
  p.paletteEntries = paletteEntries;
  p.transparentCount = transparentCount;
  return p;
}

// Takes and returns the picture by value, as sized does, so the calls can be nested inside a table
// entry and leave the original alone.
igPngPicture withBits(igPngPicture p, png_color_8 b) {
  p.significantBits = b;
  return p;
}

igPngPicture sized(igPngPicture p, int width, int height) {
  p.width = width;
  p.height = height;
  return p;
}

// A sample at 8 bits, as the reader's transforms make it.
unsigned int eightBits(const igPngPicture& p, unsigned int sample) {
  // Small samples are stretched to the full range by 255 / (2^bits - 1): 2 at 2 bits becomes 170
  // and 9 at 4 bits becomes 153. A 16-bit sample keeps its high byte, so 0x2526 becomes 0x25.
  switch (p.bitDepth) {
    case 1:
      return sample * 255;
    case 2:
      return sample * 85;
    case 4:
      return sample * 17;
    case 16:
      return sample >> 8;
    default:
      return sample;
  }
}

// The pixels a picture loads as, rows bottom-up, in the format.
std::vector<uint8_t> expectedPixels(const igPngPicture& p, IG_GFX_TEXTURE_FORMAT format) {
  // Works the result out from igPngSample alone, without reading the PNG file, so a fault in the
  // loader cannot reach the expected side. The steps per row are: widen to 8 bits, add alpha where
  // a transparent colour is set, pack to 4 bits if the format asks for it, then put the row in
  // front of the earlier ones.
  const int channels = igPngChannels(p.colorType);
  // A palette file's tRNS ends up in the alphas of its palette entries, so its pixels gain no
  // extra byte.
  const bool transparentColour = p.transparentCount > 0 && p.colorType != PNG_COLOR_TYPE_PALETTE;
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < p.height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < p.width; ++x) {
      bool matches = true;
      for (int c = 0; c < channels; ++c) {
        const unsigned int s = igPngSample(p, x, y, c);
        // Compares the samples at the file's own depth, before the cut to 8 bits. Two 16-bit
        // pixels that share just their high bytes therefore count as different, and the second
        // stays opaque.
        matches = matches && s == igPngSample(p, 0, 0, c);
        // Palette samples are indices and must not be stretched: index 3 of a 2-bit file stays 3
        // instead of becoming 255.
        row.push_back(static_cast<uint8_t>(p.colorType == PNG_COLOR_TYPE_PALETTE ? s : eightBits(p, s)));
      }
      // The added byte turns grey into two bytes a pixel and RGB into four, which is why those
      // cases expect LA_88_16 and RGBA_8888_32.
      if (transparentColour) row.push_back(matches ? 0 : 255);
    }
    if (format == IG_GFX_TEXTURE_FORMAT_X_4) {
      // Rows are packed one at a time, so an odd width is padded to a whole byte within its row: 5
      // indices take 3 bytes, and the next row starts on a fresh byte.
      std::vector<uint8_t> packed((row.size() + 1) / 2);
      packIndex8To4(packed.data(), row.data(), static_cast<int>(row.size()), 0);
      row = packed;
    }
    // y counts from the file's top row; inserting at the front leaves the bottom row first, as the
    // loaded image is expected to hold it.
    rows.insert(rows.begin(), row);
  }
  std::vector<uint8_t> pixels;
  for (const auto& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
  return pixels;
}

// One file to load and what it should become. A paletteEntries of 0 means the image must have no
// palette at all; it is the expected count, apart from the count inside the picture.
struct ReadCase {
  const char* name;
  igPngPicture picture;
  // INVALID: the load answers false.
  IG_GFX_TEXTURE_FORMAT format;
  int paletteEntries;
};

TEST_F(PngFiles, EachKindOfFileLoadsAsItsFormatWithItsPixelsBottomUp) {
  // For palette files of 8 bits the entry count decides the format: 16 entries still give X_4 and
  // 17 give X_8. Smaller palette depths are expected as X_4. For the other kinds a tRNS colour
  // moves the format to the one with alpha, and 16-bit files share the format of their 8-bit
  // versions.
  const ReadCase cases[] = {
      {"grey 1 bit", picture(PNG_COLOR_TYPE_GRAY, 1), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"grey 2 bits", picture(PNG_COLOR_TYPE_GRAY, 2), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"grey 4 bits", picture(PNG_COLOR_TYPE_GRAY, 4), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"grey 8 bits", picture(PNG_COLOR_TYPE_GRAY, 8), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"grey 16 bits", picture(PNG_COLOR_TYPE_GRAY, 16), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"grey with tRNS", picture(PNG_COLOR_TYPE_GRAY, 8, 0, 1), IG_GFX_TEXTURE_FORMAT_LA_88_16, 0},
      {"grey 2 bits with tRNS", picture(PNG_COLOR_TYPE_GRAY, 2, 0, 1), IG_GFX_TEXTURE_FORMAT_LA_88_16, 0},
      {"grey any sBIT", withBits(picture(PNG_COLOR_TYPE_GRAY, 8), bits(0, 0, 0, 5, 0)), IG_GFX_TEXTURE_FORMAT_L_8, 0},
      {"palette 1 bit", picture(PNG_COLOR_TYPE_PALETTE, 1, 2), IG_GFX_TEXTURE_FORMAT_X_4, 2},
      {"palette 2 bits", picture(PNG_COLOR_TYPE_PALETTE, 2, 4), IG_GFX_TEXTURE_FORMAT_X_4, 4},
      {"palette 4 bits, 16 entries", picture(PNG_COLOR_TYPE_PALETTE, 4, 16), IG_GFX_TEXTURE_FORMAT_X_4, 16},
      {"palette 4 bits, 12 entries, tRNS", picture(PNG_COLOR_TYPE_PALETTE, 4, 12, 3), IG_GFX_TEXTURE_FORMAT_X_4, 12},
      {"palette 8 bits, 12 entries", picture(PNG_COLOR_TYPE_PALETTE, 8, 12), IG_GFX_TEXTURE_FORMAT_X_4, 12},
      {"palette 8 bits, 16 entries", picture(PNG_COLOR_TYPE_PALETTE, 8, 16), IG_GFX_TEXTURE_FORMAT_X_4, 16},
      {"palette 8 bits, 17 entries", picture(PNG_COLOR_TYPE_PALETTE, 8, 17), IG_GFX_TEXTURE_FORMAT_X_8, 17},
      {"palette 8 bits, 200 entries", sized(picture(PNG_COLOR_TYPE_PALETTE, 8, 200), 20, 11), IG_GFX_TEXTURE_FORMAT_X_8,
       200},
      {"palette 8 bits, 200 entries, tRNS", picture(PNG_COLOR_TYPE_PALETTE, 8, 200, 3), IG_GFX_TEXTURE_FORMAT_X_8, 200},
      {"palette 8 bits, 256 entries, 256 alphas", picture(PNG_COLOR_TYPE_PALETTE, 8, 256, 256),
       IG_GFX_TEXTURE_FORMAT_X_8, 256},
      {"RGB 8 bits", picture(PNG_COLOR_TYPE_RGB, 8), IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"RGB 16 bits", picture(PNG_COLOR_TYPE_RGB, 16), IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"RGB with tRNS", picture(PNG_COLOR_TYPE_RGB, 8, 0, 1), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGB 16 bits with tRNS", picture(PNG_COLOR_TYPE_RGB, 16, 0, 1), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"grey and alpha 8 bits", picture(PNG_COLOR_TYPE_GRAY_ALPHA, 8), IG_GFX_TEXTURE_FORMAT_LA_88_16, 0},
      {"grey and alpha 16 bits", picture(PNG_COLOR_TYPE_GRAY_ALPHA, 16), IG_GFX_TEXTURE_FORMAT_LA_88_16, 0},
      {"RGBA 8 bits", picture(PNG_COLOR_TYPE_RGBA, 8), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGBA 16 bits", picture(PNG_COLOR_TYPE_RGBA, 16), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGBA, one pixel", sized(picture(PNG_COLOR_TYPE_RGBA, 8), 1, 1), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      // Significant bits that select a packed format: the platform packs no
      // such rows, so the image keeps the rows libpng delivers.
      {"RGB sBIT 3 3 2", withBits(picture(PNG_COLOR_TYPE_RGB, 8), bits(3, 3, 2, 0, 0)),
       IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"RGB sBIT 5 6 5", withBits(picture(PNG_COLOR_TYPE_RGB, 8), bits(5, 6, 5, 0, 0)),
       IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"RGB 16 bits sBIT 5 6 5", withBits(picture(PNG_COLOR_TYPE_RGB, 16), bits(5, 6, 5, 0, 0)),
       IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"RGB sBIT 8 8 8", withBits(picture(PNG_COLOR_TYPE_RGB, 8), bits(8, 8, 8, 0, 0)),
       IG_GFX_TEXTURE_FORMAT_RGB_888_24, 0},
      {"grey and alpha sBIT 4 4", withBits(picture(PNG_COLOR_TYPE_GRAY_ALPHA, 8), bits(0, 0, 0, 4, 4)),
       IG_GFX_TEXTURE_FORMAT_LA_88_16, 0},
      {"RGBA sBIT 5 5 5 1", withBits(picture(PNG_COLOR_TYPE_RGBA, 8), bits(5, 5, 5, 0, 1)),
       IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGBA sBIT 2 2 2 2", withBits(picture(PNG_COLOR_TYPE_RGBA, 8), bits(2, 2, 2, 0, 2)),
       IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGBA sBIT 4 4 4 4", withBits(picture(PNG_COLOR_TYPE_RGBA, 8), bits(4, 4, 4, 0, 4)),
       IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
      {"RGBA sBIT 8 8 8 8", withBits(picture(PNG_COLOR_TYPE_RGBA, 16), bits(8, 8, 8, 0, 8)),
       IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = igWritePng(c.picture);
    // An empty string means libpng refused to write the picture, which would be a mistake in the
    // table and not a finding about the loader.
    ASSERT_FALSE(file.empty());
    igSmartPointer<igImage> image = newImage();
    ASSERT_TRUE(load(file, image));
    EXPECT_EQ(image->_pfmt, c.format);
    EXPECT_EQ(image->_px, static_cast<unsigned int>(c.picture.width));
    EXPECT_EQ(image->_py, static_cast<unsigned int>(c.picture.height));
    EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
    EXPECT_TRUE(image->_localImage);
    EXPECT_STREQ(image->_pNameString.getString(), "picture.png");
    const std::vector<uint8_t> pixels = expectedPixels(c.picture, c.format);
    // Asserted, not just expected, because the next line reads pixels.size() bytes from the
    // image's buffer.
    ASSERT_EQ(image->_imageSize, static_cast<int>(pixels.size()));
    EXPECT_EQ(std::vector<uint8_t>(image->_pImage, image->_pImage + pixels.size()), pixels);
    igClut* clut = image->_pClut;
    if (c.paletteEntries == 0) {
      EXPECT_EQ(clut, nullptr);
      continue;
    }
    ASSERT_NE(clut, nullptr);
    EXPECT_EQ(clut->_fmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    // The loop below reads 4 bytes for each expected entry, so the count has to be right before it
    // starts.
    ASSERT_EQ(clut->_numEntries, static_cast<unsigned int>(c.paletteEntries));
    for (int i = 0; i < c.paletteEntries; ++i) {
      // Entries beyond the tRNS list are opaque. With 12 entries and 3 alphas the values are 10,
      // 11, 12 and then 255. With 256 alphas the sum wraps as it does in igWritePng, so entry 250
      // expects 4.
      const uint8_t alpha = i < c.picture.transparentCount ? static_cast<uint8_t>(10 + i) : 255;
      const std::vector<uint8_t> entry = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                                          static_cast<uint8_t>(3 * i), alpha};
      EXPECT_EQ(std::vector<uint8_t>(clut->_pData + 4 * i, clut->_pData + 4 * i + 4), entry) << "entry " << i;
    }
  }
}

// A 4-bit file whose palette is longer than 16 entries (libpng writes none
// such: the PLTE chunk is replaced) keeps the first 16.
TEST_F(PngFiles, AFourBitPaletteOfTwentyEntriesKeepsTheFirstSixteen) {
  std::string plte;
  for (int i = 0; i < 20; ++i) plte += {static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i)};
  // The file is first written with a legal 16-entry palette, so its indices stay below 16;
  // swapping the PLTE data afterwards gives a valid CRC over the longer palette.
  const std::string file = igReplacePngChunk(igWritePng(picture(PNG_COLOR_TYPE_PALETTE, 4, 16)), "PLTE", plte);
  igSmartPointer<igImage> image = newImage();
  ASSERT_TRUE(load(file, image));
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_X_4);
  ASSERT_NE(image->_pClut, nullptr);
  EXPECT_EQ(image->_pClut->_numEntries, 16u);
  // Byte 62 is the blue of entry 15, the last one kept: 3 * 15 = 45.
  EXPECT_EQ(image->_pClut->_pData[4 * 15 + 2], 45);
}

// --- Reading: refusals -------------------------------------------------------------------

// The IHDR of a file with another width, height, bit depth or colour type.
std::string withHeader(const std::string& file, uint32_t width, uint32_t height, int bitDepth, int colorType) {
  // Takes the first chunk to be IHDR, so the file must be one that igPngChunks can take apart; an
  // empty list has no front.
  std::string ihdr = igPngChunks(file).front().data;
  for (int i = 0; i < 4; ++i) {
    // Width and height are big-endian in bytes 0 to 3 and 4 to 7: a width of 65536 becomes 00 01
    // 00 00. Bytes 10 to 12 keep their values, and so does the pixel data, which then no longer
    // fits the header.
    ihdr[i] = static_cast<char>(width >> (24 - 8 * i));
    ihdr[4 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  ihdr[8] = static_cast<char>(bitDepth);
  ihdr[9] = static_cast<char>(colorType);
  // The CRC is made anew, so a refusal comes from the header's values and not from a checksum
  // mismatch.
  return igReplacePngChunk(file, "IHDR", ihdr);
}

// The first IDAT chunk's data with one byte changed (CRC made anew when asked).
std::string withIdatByte(const std::string& file, std::size_t at, char value, bool fixCrc) {
  // The position must lie inside the first IDAT chunk's data. If the byte already has the given
  // value, the file comes back the same in both modes.
  std::vector<igPngChunk> chunks = igPngChunks(file);
  for (igPngChunk& chunk : chunks)
    if (chunk.type == "IDAT") {
      chunk.data[at] = value;
      break;
    }
  if (fixCrc) return igPngFile(chunks);
  // The CRC of the unchanged data stays.
  std::string damaged = file;
  // Both rebuilt files have the same length and differ first at the changed data byte and after
  // that in the chunk's CRC. Copying just the first difference therefore damages the data and
  // leaves the old CRC behind it.
  const std::string original = igPngFile(igPngChunks(file));
  const std::string changed = igPngFile(chunks);
  for (std::size_t i = 0; i < damaged.size(); ++i)
    if (original[i] != changed[i]) {
      damaged[i] = changed[i];
      break;
    }
  return damaged;
}

// Covers files that fail at different stages: the signature, the header, a missing palette, the
// pixel data and the end of the file. The image holds a pixel before each load, so the checks can
// tell an untouched image from one that was emptied or partly filled.
TEST_F(PngFiles, FilesItMustNotReadAnswerFalseAndLeaveTheImageAsItWas) {
  // 16 x 16 RGB is a file with nothing wrong in it; the damaged cases below are mostly made from
  // it by a single change.
  const std::string rgb = igWritePng(sized(picture(PNG_COLOR_TYPE_RGB, 8), 16, 16));
  igPngPicture interlaced = sized(picture(PNG_COLOR_TYPE_RGB, 8), 16, 16);
  interlaced.interlaced = true;
  igPngPicture interlacedPalette = sized(picture(PNG_COLOR_TYPE_PALETTE, 4, 16), 16, 16);
  interlacedPalette.interlaced = true;
  std::string badSignature = rgb;
  badSignature[1] = 'Q';
  struct Refused {
    const char* name;
    std::string file;
  };
  // The two damaged IDAT cases test different guards: with the old CRC the checksum gives the
  // damage away, while with a new CRC the zlib stream itself has to be found bad. Cutting 12 bytes
  // removes exactly the IEND chunk, which has no data.
  const Refused cases[] = {
      {"empty", ""},
      {"the signature alone", rgb.substr(0, 8)},
      {"bad signature", badSignature},
      {"text", "not a picture at all"},
      {"interlaced", igWritePng(interlaced)},
      {"interlaced palette", igWritePng(interlacedPalette)},
      {"width 0", withHeader(rgb, 0, 16, 8, PNG_COLOR_TYPE_RGB)},
      {"height 0", withHeader(rgb, 16, 0, 8, PNG_COLOR_TYPE_RGB)},
      {"width 65536", withHeader(rgb, 65536, 16, 8, PNG_COLOR_TYPE_RGB)},
      {"height 65536", withHeader(rgb, 16, 65536, 8, PNG_COLOR_TYPE_RGB)},
      {"65535 x 65535 RGBA with little data", withHeader(rgb, 65535, 65535, 8, PNG_COLOR_TYPE_RGBA)},
      {"20000 x 20000 RGB with little data", withHeader(rgb, 20000, 20000, 8, PNG_COLOR_TYPE_RGB)},
      {"colour type 5", withHeader(rgb, 16, 16, 8, 5)},
      {"palette of 16 bits", withHeader(rgb, 16, 16, 16, PNG_COLOR_TYPE_PALETTE)},
      {"palette file without PLTE", withHeader(rgb, 16, 16, 8, PNG_COLOR_TYPE_PALETTE)},
      {"RGB of 4 bits", withHeader(rgb, 16, 16, 4, PNG_COLOR_TYPE_RGB)},
      {"IDAT byte damaged", withIdatByte(rgb, 5, 0x55, false)},
      {"zlib header damaged", withIdatByte(rgb, 0, 0x00, true)},
      {"IEND missing", rgb.substr(0, rgb.size() - 12)},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    igSmartPointer<igImage> image = newImage();
    const unsigned char kept[4] = {1, 2, 3, 4};
    image->setImage(kept, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_DEFAULT, 1, 1);
    // Comparing this pointer after the load shows that the buffer itself was kept, not replaced by
    // another with equal contents.
    unsigned char* pixels = image->_pImage;
    EXPECT_FALSE(load(c.file, image));
    EXPECT_EQ(image->_pImage, pixels);
    EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    EXPECT_EQ(image->_px, 1u);
    EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_DEFAULT);
    EXPECT_EQ(image->_pClut, nullptr);
    EXPECT_EQ(std::memcmp(image->_pImage, kept, 4), 0);
  }
  // No file of this name was put in the sandbox, so here opening fails before there is anything to
  // decode.
  igSmartPointer<igImage> image = newImage();
  EXPECT_FALSE(loadFile("missing.png", image));
}

// Every cut of a whole file, with and without the read buffer, answers false.
TEST_F(PngFiles, EveryCutOfAFileAnswersFalse) {
  // The palette file also has PLTE and tRNS chunks, with 5 entries and 2 alphas, so cuts fall
  // inside those as well as inside the header, the pixel data and IEND.
  for (int colorType : {PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGBA}) {
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    const std::string file = igWritePng(picture(colorType, 8, palette ? 5 : 0, palette ? 2 : 0));
    for (unsigned int kilobytes : {0u, 1u}) {
      // The size is static to the loader and would carry over into later tests, hence the return
      // to 0, which means no buffer, at the end.
      igPngLoader::setReadBufferSize(kilobytes);
      // Starts with the empty file and stops one byte short of the whole one.
      for (std::size_t length = 0; length < file.size(); ++length) {
        igSmartPointer<igImage> image = newImage();
        EXPECT_FALSE(load(file.substr(0, length), image)) << "cut at " << length << " of " << file.size();
      }
      igSmartPointer<igImage> image = newImage();
      // The uncut file must load under the same setting; otherwise the refusals above would prove
      // nothing about the cuts.
      EXPECT_TRUE(load(file, image));
    }
  }
  igPngLoader::setReadBufferSize(0);
}

// Through a 1-kilobyte read buffer a file of several kilobytes loads the same.
TEST_F(PngFiles, TheReadBufferGivesTheSamePixels) {
  igPngPicture p = sized(picture(PNG_COLOR_TYPE_RGBA, 16), 61, 47);
  const std::string file = igWritePng(p);
  // Makes sure the file is more than four times the buffer, so that reads have to cross from one
  // filling to the next.
  ASSERT_GT(file.size(), 4096u);
  igPngLoader::setReadBufferSize(1);
  igSmartPointer<igImage> image = newImage();
  ASSERT_TRUE(load(file, image));
  igPngLoader::setReadBufferSize(0);
  const std::vector<uint8_t> pixels = expectedPixels(p, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(std::vector<uint8_t>(image->_pImage, image->_pImage + image->_imageSize), pixels);
}

// --- Writing -----------------------------------------------------------------------------

// An image of the format with pattern pixels in DEFAULT order (and an
// RGBA_8888_32 palette of `entries` entries for palette formats, entry 5
// translucent when `translucent`).
igSmartPointer<igImage> patternImage(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height,
                                     int entries = 0, bool translucent = false) {
  // Builds an image whose bytes can be worked out again and differ between neighbouring rows and
  // columns, so that swapped or shifted rows show up in a comparison. With 0 entries it gets no
  // palette even in a palette format, which the refusal test uses.
  igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  int size = 0, components = 0, bytesPerRow = 0;
  // The engine gives the buffer size and row length for the format, so the pattern fills the rows
  // as the image will hold them.
  getImageSizes(format, width, height, &size, &components, &bytesPerRow);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(size));
  auto pattern = [&](std::size_t i, std::size_t y) {
    // Byte 3 of row 2 gives 87 + 142 + 6 = 235; with 200 palette entries it becomes index 35. The
    // second modulo keeps indices inside the palette.
    const std::size_t value = (i * 29 + y * 71 + i * y) % 251;
    return static_cast<uint8_t>(entries > 0 ? value % static_cast<std::size_t>(entries) : value);
  };
  if (format == IG_GFX_TEXTURE_FORMAT_X_4) {
    // Made as 8-bit indices and packed.
    std::vector<uint8_t> row(width);
    for (unsigned int y = 0; y < height; ++y) {
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = pattern(i, y);
      // An index must fit in 4 bits, so X_4 images need 1 to 16 entries here. Each row starts at
      // its own multiple of bytesPerRow, so an odd width leaves half a byte unused.
      packIndex8To4(pixels.data() + y * bytesPerRow, row.data(), static_cast<int>(width), 0);
    }
  } else {
    // The offset is split into the place within the row and the row number; the channels of one
    // pixel thus get different values, and a swap between them is seen.
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = pattern(i % static_cast<std::size_t>(bytesPerRow), i / static_cast<std::size_t>(bytesPerRow));
  }
  image->setImage(pixels.data(), format, IG_GFX_IMAGE_ORDER_DEFAULT, width, height);
  if (entries > 0) {
    std::vector<uint8_t> colours(4 * static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
      colours[4 * i] = static_cast<uint8_t>(i);
      colours[4 * i + 1] = static_cast<uint8_t>(255 - i);
      colours[4 * i + 2] = static_cast<uint8_t>(i * 3);
      // A translucent palette has the alphas 0, 40, 80, 120, 160 and 77 for entries 0 to 5 and 255
      // from there on. Entry 5 is thus the last one that a tRNS chunk has to reach.
      colours[4 * i + 3] = translucent && i == 5 ? 77 : (translucent && i < 5 ? static_cast<uint8_t>(i * 40) : 255);
    }
    image->_pClut = igClut::instantiateFromPool(nullptr);
    image->_pClut->configure(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, static_cast<unsigned int>(entries), colours.data());
  }
  return image;
}

// An image to save and load again; the arguments go to patternImage in the same order, with
// entries 0 for formats without a palette.
struct RoundTrip {
  const char* name;
  IG_GFX_TEXTURE_FORMAT format;
  unsigned int width;
  unsigned int height;
  int entries;
  bool translucent;
};

// Saves a pattern image, loads the file into a new image and compares format, size, pixels and
// palette. It then decodes the same file with libpng alone, because the engine's saver and loader
// could share a mistake that cancels out.
TEST_F(PngFiles, SavedImagesLoadBackWithTheirPixelsPaletteAndRowOrder) {
  const RoundTrip cases[] = {
      {"L_8", IG_GFX_TEXTURE_FORMAT_L_8, 7, 5, 0, false},
      {"LA_88_16", IG_GFX_TEXTURE_FORMAT_LA_88_16, 6, 4, 0, false},
      {"RGB_888_24", IG_GFX_TEXTURE_FORMAT_RGB_888_24, 9, 3, 0, false},
      {"RGBA_8888_32", IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 6, 0, false},
      {"RGBA_8888_32, one pixel", IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, 1, 0, false},
      {"X_8, 200 opaque entries", IG_GFX_TEXTURE_FORMAT_X_8, 13, 7, 200, false},
      {"X_8, translucent entries", IG_GFX_TEXTURE_FORMAT_X_8, 13, 7, 256, true},
      {"X_4, even width", IG_GFX_TEXTURE_FORMAT_X_4, 8, 3, 16, true},
      {"X_4, odd width", IG_GFX_TEXTURE_FORMAT_X_4, 5, 4, 16, false},
      {"X_4, one pixel", IG_GFX_TEXTURE_FORMAT_X_4, 1, 1, 3, false},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    igSmartPointer<igImage> saved = patternImage(c.format, c.width, c.height, c.entries, c.translucent);
    const std::string file = save(saved);
    ASSERT_FALSE(file.empty());
    igSmartPointer<igImage> loaded = newImage();
    ASSERT_TRUE(load(file, loaded));
    EXPECT_EQ(loaded->_pfmt, c.format);
    EXPECT_EQ(loaded->_px, c.width);
    EXPECT_EQ(loaded->_py, c.height);
    // Equal sizes are asserted first, since the memcmp reads that many bytes from both buffers.
    ASSERT_EQ(loaded->_imageSize, saved->_imageSize);
    EXPECT_EQ(std::memcmp(loaded->_pImage, saved->_pImage, static_cast<std::size_t>(saved->_imageSize)), 0);
    if (c.entries > 0) {
      ASSERT_NE(loaded->_pClut, nullptr);
      ASSERT_EQ(loaded->_pClut->_numEntries, saved->_pClut->_numEntries);
      EXPECT_EQ(std::memcmp(loaded->_pClut->_pData, saved->_pClut->_pData, 4 * saved->_pClut->_numEntries), 0);
      // Saving must leave the palette's dirty flag set.
      EXPECT_TRUE(saved->_pClut->_clutDirty);
    }
    // The file's first row is the image's last.
    igDecodedPng decoded;
    // A row order wrong in both saver and loader would pass the comparison above; the file's own
    // top row settles it.
    ASSERT_TRUE(igDecodePng(file, decoded));
    std::vector<uint8_t> top(static_cast<std::size_t>(saved->_bytesPerRow));
    if (c.format == IG_GFX_TEXTURE_FORMAT_X_4) {
      // igDecodePng gives one index a byte, so the image's packed row is unpacked to c.width
      // indices. For a width of 5 this also drops the unused half of the third byte.
      top.resize(c.width);
      unpackIndex4To8(top.data(), saved->_pImage + (c.height - 1) * saved->_bytesPerRow, static_cast<int>(c.width), 0);
    } else {
      // Rows are stored bottom-up, so the picture's top row starts at (height - 1) * _bytesPerRow.
      std::memcpy(top.data(), saved->_pImage + (c.height - 1) * saved->_bytesPerRow, top.size());
    }
    EXPECT_EQ(decoded.rows.front(), top);
  }
}

TEST_F(PngFiles, TheFileCarriesTransparencyOnlyUpToTheLastTranslucentEntry) {
  // Two structs, because igDecodePng leaves the alphas alone when a file has none; a shared one
  // could show the alphas of the other file.
  igDecodedPng opaque, translucent;
  ASSERT_TRUE(igDecodePng(save(patternImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4, 40, false)), opaque));
  EXPECT_EQ(opaque.palette.size(), 40u);
  EXPECT_TRUE(opaque.alphas.empty());
  const std::string file = save(patternImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4, 40, true));
  EXPECT_TRUE(igHasPngChunk(file, "tRNS"));
  ASSERT_TRUE(igDecodePng(file, translucent));
  // Six alphas for a palette of 40: the list ends with entry 5, and the opaque entries after it
  // are left to PNG's default of 255.
  EXPECT_EQ(translucent.alphas, (std::vector<uint8_t>{0, 40, 80, 120, 160, 77}));
}

TEST_F(PngFiles, TheFileCarriesTheImagesSignificantBits) {
  igDecodedPng decoded;
  // patternImage sets no significant bits itself, so the 8s checked here must come from the
  // engine's handling of the format.
  ASSERT_TRUE(igDecodePng(save(patternImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, 2)), decoded));
  ASSERT_TRUE(decoded.significantBits.has_value());
  EXPECT_EQ(decoded.significantBits->red, 8);
  EXPECT_EQ(decoded.significantBits->blue, 8);
  EXPECT_EQ(decoded.significantBits->alpha, 8);
  ASSERT_TRUE(igDecodePng(save(patternImage(IG_GFX_TEXTURE_FORMAT_L_8, 2, 2)), decoded));
  EXPECT_EQ(decoded.significantBits->gray, 8);
}

// The file must hold red first whatever the order in memory, so the saver has to swap the first
// and third channel of an image in DX order.
TEST_F(PngFiles, AnImageInDxOrderIsWrittenWithItsChannelsSwappedBack) {
  igSmartPointer<igImage> image = patternImage(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3, 2);
  image->setOrder(IG_GFX_IMAGE_ORDER_DX);
  igDecodedPng decoded;
  ASSERT_TRUE(igDecodePng(save(image), decoded));
  // Row 1 of two is the top row. It is read after setOrder, so the comparison uses the bytes as
  // the image now holds them.
  const uint8_t* top = image->_pImage + image->_bytesPerRow;
  // 2 - c mirrors the channels: file byte 0 is checked against image byte 2, 1 against 1 and 2
  // against 0.
  for (int x = 0; x < 3; ++x)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(decoded.rows[0][3 * x + c], top[3 * x + 2 - c]) << x << " " << c;
}

// A 4-bit image whose palette is longer than its indices reach writes the
// first 16 entries.
TEST_F(PngFiles, AFourBitImageWritesTheSixteenEntriesItsIndicesReach) {
  igSmartPointer<igImage> image = patternImage(IG_GFX_TEXTURE_FORMAT_X_4, 4, 4, 16);
  // Indices of 4 bits reach entries 0 to 15, so entries 16 to 19 cannot be used by a pixel, and
  // libpng would not write a palette longer than the bit depth allows.
  image->_pClut->resize(20);
  igSmartPointer<igImage> loaded = newImage();
  ASSERT_TRUE(load(save(image), loaded));
  EXPECT_EQ(loaded->_pClut->_numEntries, 16u);
}

// Images that lack something the writer needs, or whose format it does not write, must be refused
// before the target file is touched. The last lines use a sound image with an unusable path
// instead.
TEST_F(PngFiles, ImagesPngCannotCarryAreNotWritten) {
  igSmartPointer<igImage> noPalette = patternImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4);
  igSmartPointer<igImage> rgbPalette = patternImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4, 8);
  // Nine bytes are three entries of 3 bytes; the palette is filled properly, and its RGB format
  // alone is the reason for the refusal.
  const unsigned char colours[9] = {};
  rgbPalette->_pClut->configure(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3, colours);
  igSmartPointer<igImage> emptyPalette = patternImage(IG_GFX_TEXTURE_FORMAT_X_8, 4, 4, 8);
  emptyPalette->_pClut->configure(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0, nullptr);
  igSmartPointer<igImage> noPixels = newImage();
  // Format and size are set without setImage, so the image describes 4 x 4 pixels but was given no
  // buffer.
  noPixels->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  noPixels->setWidth(4);
  noPixels->setHeight(4);
  igSmartPointer<igImage> shortBuffer = patternImage(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 4);
  // 4 x 4 pixels of 4 bytes need 64 bytes. Just the recorded size is lowered, which the saver has
  // to compare with what its rows would read.
  shortBuffer->_imageSize = 60;
  struct Refused {
    const char* name;
    igImage* image;
  };
  // Owns the images for the whole test, because the cases hold raw pointers; temporaries made
  // inside the table would be gone before the loop runs.
  igSmartPointer<igImage> kept[] = {
      patternImage(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, 8, 8),  patternImage(IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 4, 4),
      patternImage(IG_GFX_TEXTURE_FORMAT_RGB_565_16, 4, 4), patternImage(IG_GFX_TEXTURE_FORMAT_Z_16, 4, 4),
      patternImage(IG_GFX_TEXTURE_FORMAT_A_8, 4, 4),
  };
  const Refused cases[] = {
      {"block-compressed", kept[0]},
      {"no unpack function", kept[1]},
      {"565", kept[2]},
      {"Z_16", kept[3]},
      {"A_8", kept[4]},
      {"palette format without palette", noPalette},
      {"RGB palette", rgbPalette},
      {"empty palette", emptyPalette},
      {"no pixels", noPixels},
      {"buffer shorter than its rows", shortBuffer},
  };
  // A refused image leaves a file already at the path as it was.
  sandbox.put("host0/saved.png", "kept");
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(save(c.image), "");
    // Catches a saver that opens the file for writing, and so empties it, before it has checked
    // the image.
    EXPECT_EQ(sandbox.read("host0/saved.png"), "kept");
  }
  igSmartPointer<igImage> image = patternImage(IG_GFX_TEXTURE_FORMAT_L_8, 4, 4);
  EXPECT_FALSE(image->savePng("no/such/folder/x.png"));
  // This image was given no _pName, so a null path leaves no name to fall back on; the next test
  // covers the case with one.
  EXPECT_FALSE(image->savePng(nullptr));
}

TEST_F(PngFiles, WithoutAPathTheImageWritesToItsLegacyName) {
  igSmartPointer<igImage> image = patternImage(IG_GFX_TEXTURE_FORMAT_L_8, 3, 3);
  const char name[] = "legacy.png";
  // The name is allocated through the image itself instead of pointing at the local array. sizeof
  // counts the closing zero too, 11 bytes in all.
  image->_pName = static_cast<char*>(image->poolMalloc(sizeof name));
  std::memcpy(image->_pName, name, sizeof name);
  ASSERT_TRUE(image->savePng(nullptr));
  igSmartPointer<igImage> loaded = newImage();
  EXPECT_TRUE(loadFile(name, loaded));
}

// --- The saver ---------------------------------------------------------------------------

TEST_F(PngFiles, TheSaverWritesUnderItsDeviceArchivesPathPrefix) {
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  auto* device = static_cast<Core::igDeviceArchive*>(
      Core::igMetaObject::createInstance(Core::igSynchronousDeviceArchive::getClassMeta(), nullptr));
  device->_preName.adopt(Core::igInternShared("out/"));
  // Activated, as the game's archives are: the path prefix then names its device.
  sandbox.put("host0/out/.keep", "");
  Core::igPSPFolder::setDeviceKind(Core::igPSPFolder::kDeviceHost);
  ASSERT_TRUE(device->activate());
  ASSERT_NE(Core::igRegisterArchiveScheduler(context, "png.device", device), nullptr);
  // The test gives up its own reference here; the saves below find the archive by its registered
  // name.
  device->release();
  Core::igPackedArchive* packed = Core::igPackedArchive::instantiateFromPool(nullptr);
  ASSERT_NE(Core::igRegisterArchiveScheduler(context, "png.packed", packed), nullptr);
  packed->release();

  igPngSaver* saver = igPngSaver::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
  // The helper has to exist as soon as the saver is made, before the first save.
  EXPECT_NE(saver->_imageConverterHelper, nullptr);
  igSmartPointer<igImage> image = patternImage(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3, 3);
  EXPECT_TRUE(saver->save("png.device", "a.png", image));
  igSmartPointer<igImage> loaded = newImage();
  // Loading by the prefixed name shows that the file landed in out/ and not directly in host0.
  EXPECT_TRUE(loadFile("out/a.png", loaded));
  // This name was not registered, whereas the next one is registered but belongs to a packed
  // archive; both answer false.
  EXPECT_FALSE(saver->save("png.unknown", "b.png", image));
  EXPECT_FALSE(saver->save("png.packed", "b.png", image));
  // A path longer than a formatted text would be cut and name another file.
  const std::string longName = std::string(2100, 'n') + ".png";
  EXPECT_FALSE(saver->save("png.device", longName.c_str(), image));
  saver->release();
}

}  // namespace
}  // namespace Gap::Gfx::testing
