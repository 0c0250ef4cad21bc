// Images and palettes read from IGB files: blocks take their named
// alignments, fields that are not written start fresh, and the fix-ups
// after reading (legacy names, narrow rows, sizes the blocks do not hold)
// leave an image that describes its buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Sends an image through an IGB file held in memory and checks what the reader makes of it. Tests
// build image_, often overwriting its fields with values that do not fit its buffer, then call
// readBack, which writes it, reads the bytes into directory_ and returns the image found there.
// That image belongs to directory_ and must not be released by the test; it stays valid until
// TearDown.
class ImageRead : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
  void TearDown() override {
    // The read-back fix-ups free blocks of the file's memory entries, so
    // the directory is released as it is (no block is left unheld).
    igObject::releaseIfSet(directory_);
    igObject::releaseIfSet(image_);
    // Cleared so that TearDown can run more than once: one test calls it between its cases, and
    // the framework calls it again at the end.
    directory_ = nullptr;
    image_ = nullptr;
  }

  static igImage* newImage() { return static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta())); }
  static unsigned char* imageBlock(unsigned int size) {
    auto* block = static_cast<unsigned char*>(igMallocFromPool(size, igGetMemoryPool(kIGMemoryPoolHandleImage)));
    // Byte i holds i + 1, so a byte's value gives its place in the block and none is zero in the
    // small blocks used here.
    for (unsigned int i = 0; i < size; ++i) block[i] = static_cast<unsigned char>(i + 1);
    return block;
  }

  // Writes image_ alone and reads the file back: the image read.
  igImage* readBack() {
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(image_, "image", false, &written);
    EXPECT_GT(written, 0);
    int read = 0;
    directory_ = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "image.igb", &read);
    EXPECT_GT(read, 0);
    if (!directory_) return nullptr;
    for (int i = 0; i < directory_->getEntryCount(); ++i) {
      // The directory also lists entries that are not objects, such as memory blocks; the cast of
      // the reference below is valid only for object entries.
      if (!directory_->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* object = static_cast<igObject*>(directory_->getRef(i));
      if (object && object->isOfType(igImage::getClassMeta())) return static_cast<igImage*>(object);
    }
    return nullptr;
  }

  igImage* image_ = nullptr;
  igIGBFile* directory_ = nullptr;
};

TEST_F(ImageRead, BlocksTakeTheirNamedAlignmentsAndPaletteStateStartsFresh) {
  image_ = newImage();
  const unsigned char indices[8] = {0, 1, 1, 0, 1, 0, 0, 1};
  ASSERT_TRUE(image_->setImage(indices, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_IMAGE_ORDER_DEFAULT, 4, 2));
  auto* clut = static_cast<igPSPClut*>(igClut::instantiateFromPool(nullptr));
  const unsigned char entries[8] = {10, 20, 30, 255, 40, 50, 60, 128};
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, entries));
  // Mask, shift and dirty flag get values other than those of a new palette, so finding 255, 0 and
  // true after reading shows that they were not carried by the file.
  clut->setMask(0x0F);
  clut->setShift(4);
  clut->_clutDirty = false;
  image_->_pClut = clut;

  igImage* back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->_pImage, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(back->_pImage) % 128, 0u) << "ImageData";
  EXPECT_EQ(std::memcmp(back->_pImage, indices, 8), 0);
  ASSERT_NE(back->_pClut, nullptr);
  // The exact class is checked before the cast below, which relies on it.
  ASSERT_EQ(back->_pClut->getMeta(), igPSPClut::getClassMeta());
  auto* backClut = static_cast<igPSPClut*>(back->_pClut);
  ASSERT_NE(backClut->_pData, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(backClut->_pData) % 16, 0u) << "ClutData";
  EXPECT_EQ(std::memcmp(backClut->_pData, entries, 8), 0);
  EXPECT_EQ(backClut->_fmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(backClut->_numEntries, 2u);
  EXPECT_TRUE(backClut->_clutDirty) << "not written";
  EXPECT_EQ(backClut->_mask, 255) << "not written";
  EXPECT_EQ(backClut->_shift, 0) << "not written";
}

TEST_F(ImageRead, APaletteClaimingMoreThanItsBlockHasNoEntries) {
  image_ = newImage();
  const unsigned char indices[4] = {0, 1, 1, 0};
  ASSERT_TRUE(image_->setImage(indices, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_IMAGE_ORDER_DEFAULT, 2, 2));
  auto* clut = igClut::instantiateFromPool(nullptr);
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, nullptr));
  // The two claims agree with each other (1024 entries x 4 bytes = 4096), so only comparison with
  // the real block of 2 x 4 = 8 bytes exposes them. The reader then drops data, count and size
  // together, leaving no count without data behind it.
  clut->_clutSize = 4096;
  clut->_numEntries = 1024;
  image_->_pClut = clut;

  igImage* back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->_pClut, nullptr);
  EXPECT_EQ(back->_pClut->_pData, nullptr);
  EXPECT_EQ(back->_pClut->_numEntries, 0u);
  EXPECT_EQ(back->_pClut->_clutSize, 0);
}

TEST_F(ImageRead, ALegacyNameBecomesTheImagesName) {
  image_ = newImage();
  const unsigned char pixels[4] = {1, 2, 3, 4};
  ASSERT_TRUE(image_->setImage(pixels, IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_IMAGE_ORDER_DEFAULT, 2, 2));
  // Ten characters and the terminating zero.
  auto* legacy = static_cast<char*>(igMalloc(11));
  std::memcpy(legacy, "legacy.png", 11);
  image_->_pName = legacy;

  igImage* back = readBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_pName, nullptr);
  EXPECT_STREQ(back->_pNameString.getString(), "legacy.png");
}

TEST_F(ImageRead, RowsWrittenWithANarrowerPitchAreRepacked) {
  image_ = newImage();
  image_->setWidth(3);
  image_->setHeight(2);
  image_->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  image_->setImageData(imageBlock(20), 20);
  image_->_localImage = true;
  // Three pixels of 4 bytes need 12 bytes a row, but the block holds two rows of 10. The field is
  // set last, so no setter can replace the value.
  image_->_bytesPerRow = 10;

  igImage* back = readBack();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->_pImage, nullptr);
  EXPECT_EQ(back->_bytesPerRow, 12);
  EXPECT_EQ(back->_imageSize, 24);
  // Each row's 10 bytes move to the start of a 12-byte row: byte 9 still ends row 0, block byte 10
  // (value 11) now opens row 1 at 12, and block byte 19 (value 20) lands at 12 + 9 = 21.
  EXPECT_EQ(back->_pImage[9], 10);
  EXPECT_EQ(back->_pImage[12], 11);
  EXPECT_EQ(back->_pImage[21], 20);
}

TEST_F(ImageRead, SizesTheBlockDoesNotHoldLeaveNoPixels) {
  struct Case {
    const char* what;
    unsigned int height;
    int bytesPerRow;
    int imageSize;
    bool keepsPixels;
  };
  // The block has 16 bytes, one full row of 4 pixels. Four rows at pitch 16 need 64 and at pitch 8
  // need 32, so both lose their pixels; the image without height asks for no more than the block
  // has and keeps it.
  const Case cases[] = {
      {"no height, no pitch", 0, 0, 16, true},
      {"more rows than the block", 4, 16, 64, false},
      {"narrow rows past the block", 4, 8, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Releases the previous case's image and directory before the pointers are reused.
    TearDown();
    image_ = newImage();
    image_->setWidth(4);
    image_->setHeight(c.height);
    image_->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    image_->setImageData(imageBlock(16), 16);
    image_->_localImage = true;
    // Pitch and size are overwritten after setImageData, which was given the true 16 bytes, so the
    // file carries the false values.
    image_->_bytesPerRow = c.bytesPerRow;
    image_->_imageSize = c.imageSize;
    igImage* back = readBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_pImage != nullptr, c.keepsPixels);
    // Where pixels are kept, the size must stay within what the allocator reports for the block.
    if (back->_pImage) { EXPECT_LE(back->_imageSize, static_cast<int>(igGetSize(back->_pImage))); }
  }
}

}  // namespace
}  // namespace Gap::Gfx
