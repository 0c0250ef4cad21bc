// The TGA writer: what it writes for each format, and that the reader gets
// the image back.
#include "engine/gfx/image/igTgaSaver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igTgaLoader.h"
#include "tests/engine/gfx/image/igImageFileTestSupport.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/fuzz/tgaHarness.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Gfx {
namespace {

// Checks the TGA writer both by its exact bytes and by reading its files back. makeImage builds a
// small image, save sends it through a pooled saver to a named archive, and the capture archive
// keeps the result in memory. From there saved returns the raw bytes, and loadSaved passes them
// through the reader. The captured files are shared static state that save clears first, so a test
// must take its bytes before it saves again.
class TgaSaver : public testing::ImageFileTest {
 protected:
  // A 3 x 2 image of the format in PSP order holding `bytes`; X_8 images get
  // a three-entry palette.
  static igImage* makeImage(IG_GFX_TEXTURE_FORMAT format, const std::string& bytes) {
    igImage* image = newImage();
    image->setImageFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), format, 3, 2);
    if (format == IG_GFX_TEXTURE_FORMAT_X_8) {
      // The alpha values 40, 255 and 0 differ, so a writer that dropped alpha or forced it opaque
      // would be noticed.
      const unsigned char entries[] = {10, 20, 30, 40, 50, 60, 70, 255, 1, 2, 3, 0};
      image->_pClut = igClut::instantiateFromPool(nullptr);
      image->_pClut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 3, entries);
    }
    return image;
  }
  static bool save(igImage* image, const char* archive = kCapture, const char* name = "out.tga") {
    // Without this, a refused save could leave an earlier test's bytes behind, and the checks that
    // nothing was written would look at old data.
    igImageCaptureArchive::files.clear();
    auto* saver = igTgaSaver::instantiateFromPool(nullptr);
    const bool saved = saver->save(archive, name, image);
    saver->release();
    return saved;
  }
  // Reads the saved file back into a new image; null when it does not load.
  static igImage* loadSaved(const char* name = "out.tga") {
    return withFile("back.tga", igImageCaptureArchive::files[name], tgaharness::load);
  }
  // Returns a copy, which stays valid after a later save has cleared the captured files.
  static std::string saved(const char* name = "out.tga") { return igImageCaptureArchive::files[name]; }
};

// Saving and loading both reorder the channels, so a mistake made the same way in both would
// cancel out here. The tests that compare raw file bytes cover that case.
TEST_F(TgaSaver, SavedImagesLoadBackWithTheirFormatPixelsRowsAndPalette) {
  struct Row {
    IG_GFX_TEXTURE_FORMAT format;
    std::string pixels;
  };
  // Six pixels per row of the table: 6 bytes for the 8-bit formats, 18 for 24-bit, 24 for 32-bit
  // and 12 for 16-bit.
  const std::vector<Row> rows = {
      {IG_GFX_TEXTURE_FORMAT_L_8, "\x01\x02\x03\x04\x05\x06"},
      {IG_GFX_TEXTURE_FORMAT_X_8, std::string("\x00\x01\x02\x02\x01\x00", 6)},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, "ABCDEFGHIJKLMNOPQR"},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, "ABCDEFGHIJKLMNOPQRSTUVWX"},
      // Both values of the alpha bit.
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, std::string("\x1F\x80\xE0\x03\x00\xFC\xFF\x7F\x00\x00\x21\x84", 12)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    igImage* image = makeImage(row.format, row.pixels);
    ASSERT_TRUE(save(image));
    igImage* back = loadSaved();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_pfmt, row.format);
    EXPECT_EQ(back->_px, 3u);
    EXPECT_EQ(back->_py, 2u);
    EXPECT_EQ(pixels(back), row.pixels);
    if (row.format == IG_GFX_TEXTURE_FORMAT_X_8) {
      ASSERT_NE(back->_pClut, nullptr);
      ASSERT_EQ(back->_pClut->_numEntries, 3u);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(back->_pClut->_pData), 12),
                std::string(reinterpret_cast<char*>(image->_pClut->_pData), 12));
    } else {
      // The writer must not add a map to unindexed images, and the reader must not make one up.
      EXPECT_EQ(back->_pClut, nullptr);
    }
    back->release();
    image->release();
  }
}

TEST_F(TgaSaver, TheHeaderNamesTypeDepthAndAThirtyTwoBitColourMapWrittenBlueGreenRedAlpha) {
  igImage* image = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, std::string("\x00\x01\x02\x02\x01\x00", 6));
  ASSERT_TRUE(save(image));
  const std::string bytes = saved();
  // Read in order: no ID, a map present, type 1, first entry 0, map length 3, 0x20 = 32 bits per
  // entry, zero origins, width 3, height 2, depth 8, descriptor 0. Two-byte fields have the low
  // byte first.
  const std::string header("\x00\x01\x01\x00\x00\x03\x00\x20\x00\x00\x00\x00\x03\x00\x02\x00\x08\x00", 18);
  ASSERT_EQ(bytes.size(), 18u + 12u + 6u);
  EXPECT_EQ(bytes.substr(0, 18), header);
  // The first entry 10, 20, 30, 40 goes out as 1E 14 0A 28: red and blue change places and alpha
  // stays last.
  EXPECT_EQ(bytes.substr(18, 12), std::string("\x1E\x14\x0A\x28\x46\x3C\x32\xFF\x03\x02\x01\x00", 12));
  EXPECT_EQ(bytes.substr(30), std::string("\x00\x01\x02\x02\x01\x00", 6));
  // Saving must leave the palette marked dirty, even though the entries go out in another channel
  // order.
  EXPECT_TRUE(image->_pClut->_clutDirty);
}

TEST_F(TgaSaver, EachFormatGoesOutAsItsImageTypeAndDepth) {
  struct Row {
    IG_GFX_TEXTURE_FORMAT format;
    int pixelBytes;
    int type;
    int depth;
  };
  // A_8 goes out as grey, which the reader takes as L_8, and RGBA_4444_16 goes out as 16-bit
  // colour, which it takes as RGBA_5551_16. Neither would come back in its own format, so they are
  // checked here by header and size.
  const std::vector<Row> rows = {
      {IG_GFX_TEXTURE_FORMAT_L_8, 1, 3, 8},
      {IG_GFX_TEXTURE_FORMAT_A_8, 1, 3, 8},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3, 2, 24},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4, 2, 32},
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 2, 2, 16},
      // Through RGBA_8888_32 to RGBA_5551_16.
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 2, 2, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    igImage* image = makeImage(row.format, std::string(6 * row.pixelBytes, '\x11'));
    ASSERT_TRUE(save(image));
    const std::string bytes = saved();
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], row.type);
    EXPECT_EQ(bytes[16], row.depth);
    EXPECT_EQ(bytes[17], 0);
    // An exact size: 18 header bytes and the pixels, with no map, ID or trailing data. At 16 bits
    // that is 18 + 6 x 16 / 8 = 30.
    EXPECT_EQ(bytes.size(), 18u + 6u * row.depth / 8);
    image->release();
  }
}

TEST_F(TgaSaver, TheAlphaBitOfSixteenBitPixelsIsInvertedOnTheWayOut) {
  igImage* image = makeImage(IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, std::string(12, '\0'));
  // The other pixels stay zero, so the second one shows the opposite case: 0x0000 must go out as
  // 0x8000, the bytes 00 80.
  reinterpret_cast<uint16_t*>(image->_pImage)[0] = 0x801F;  // opaque red
  ASSERT_TRUE(save(image));
  // Blue in the low bits and a clear top bit, as the reader takes opaque.
  EXPECT_EQ(saved().substr(18, 4), std::string("\x00\x7C\x00\x80", 4));
}

// The game writes through a console device archive: the file lands in the
// archive's folder on its device, as it goes out through any archive.
TEST_F(TgaSaver, AConsoleDeviceArchiveWritesTheFileIntoItsFolder) {
  io_test::DeviceSandbox sandbox;
  sandbox.put("host0/out/.keep", "");
  Core::igPSPFolder::setDeviceKind(Core::igPSPFolder::kDeviceHost);
  auto* device = static_cast<Core::igDeviceArchive*>(
      Core::igMetaObject::createInstance(Core::igSynchronousDeviceArchive::getClassMeta(), nullptr));
  ASSERT_NE(device, nullptr);
  // This prefix joins the file name given to save, so "a.tga" ends up at host0/out/a.tga in the
  // sandbox.
  device->_preName.adopt(Core::igInternShared("out/"));
  ASSERT_TRUE(device->activate());
  // The name registered here is the one the second save passes as its archive. The test drops its
  // own reference straight afterwards, so the save has to reach the device through this
  // registration.
  ASSERT_NE(Core::igRegisterArchiveScheduler(Core::igFileContext::getFileContext(), "tga.device", device), nullptr);
  device->release();

  igImage* image = makeImage(IG_GFX_TEXTURE_FORMAT_X_8, std::string("\x00\x01\x02\x02\x01\x00", 6));
  ASSERT_TRUE(save(image));
  // Taken before the second save, which clears the captured files. The device's copy must match
  // these bytes exactly.
  const std::string expected = saved();
  EXPECT_TRUE(save(image, "tga.device", "a.tga"));
  EXPECT_EQ(sandbox.read("host0/out/a.tga"), expected);
  image->release();
}

TEST_F(TgaSaver, RefusedSavesAnswerFalse) {
  igImage* rgb565 = makeImage(IG_GFX_TEXTURE_FORMAT_RGB_565_16, std::string(12, '\x11'));
  EXPECT_FALSE(save(rgb565));
  EXPECT_TRUE(saved().empty());
  igImage* x4 = makeImage(IG_GFX_TEXTURE_FORMAT_X_4, std::string(4, '\x11'));
  x4->_pClut = igClut::instantiateFromPool(nullptr);
  // The X_4 image gets a palette so that its refusal comes from the format and not from a missing
  // palette.
  x4->_pClut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, nullptr);
  EXPECT_FALSE(save(x4));
  EXPECT_TRUE(saved().empty());
  igImage* grey = makeImage(IG_GFX_TEXTURE_FORMAT_L_8, "abcdef");
  EXPECT_FALSE(save(grey, "nowhere"));
  EXPECT_FALSE(save(grey, kCapture, "refuse"));
  // The same image saves to the normal target, so the two refusals before it came from the archive
  // and the file name, not from the picture.
  EXPECT_TRUE(save(grey));
}

}  // namespace
}  // namespace Gap::Gfx
