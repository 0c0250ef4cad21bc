// The image's description, buffer ownership, copies, names and the fix-ups
// after reading.
#include "engine/gfx/image/igImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImageConvert.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igMemoryImage.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "engine/gfx/psp/igPSPImage.h"
#include "engine/gfx/psp/igPSPImageConvert.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Core;
using namespace Gap::Gfx;

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Math::testing::igStartMathTestCore(); }

  static igSmartPointer<igImage> newImage() {
    igSmartPointer<igImage> image;
    // The new object already carries one reference. Adopting takes that one over without adding
    // another, so the image goes away with the smart pointer.
    image.adopt(igImage::instantiateFromPool(nullptr));
    return image;
  }
  // An owned RGBA_8888_32 image whose bytes count up from `first`.
  static igSmartPointer<igImage> filledImage(unsigned int width, unsigned int height, unsigned char first = 0) {
    igSmartPointer<igImage> image = newImage();
    image->setWidth(width);
    image->setHeight(height);
    image->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    EXPECT_TRUE(image->allocateImageData());
    for (int i = 0; i < image->_imageSize; ++i) image->_pImage[i] = static_cast<unsigned char>(first + i);
    return image;
  }
  // An image that owns its pixels frees them itself, so a block it is to take over must come from
  // the allocator and not from the stack.
  static unsigned char* imagePoolBlock(unsigned int size) {
    return static_cast<unsigned char*>(igMallocFromPool(size, igGetMemoryPool(kIGMemoryPoolHandleImage)));
  }
};

TEST_F(ImageTest, ANewImageIsAPlatformImageWithTheDefaults) {
  igSmartPointer<igImage> image = newImage();
  ASSERT_NE(image.get(), nullptr);
  // Asking igImage for an instance yields the PSP class, so virtual calls in these tests reach the
  // platform's versions.
  EXPECT_EQ(image->getMeta(), igPSPImage::getClassMeta());
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_DEFAULT);
  // The negative size and pitch belong to an image that has computed nothing yet; resetFields
  // brings the size back to -2 as well.
  EXPECT_EQ(image->_imageSize, -2);
  EXPECT_EQ(image->_bytesPerRow, -1);
  EXPECT_TRUE(image->_localImage);
  EXPECT_EQ(image->_orderPreservation, kImageOrderDefault);
  EXPECT_EQ(image->_pImage, nullptr);
  EXPECT_EQ(image->_pClut, nullptr);
  EXPECT_FALSE(image->_compressed);
}

TEST_F(ImageTest, TheClassesStandInForEachOther) {
  EXPECT_EQ(igPSPImage::getClassMeta()->_writeProxy(), igImage::getClassMeta());
  EXPECT_TRUE(igMemoryImage::getClassMeta()->_abstractState);
  igSmartPointer<igImageList> list;
  list.adopt(igImageList::instantiateFromPool(nullptr));
  EXPECT_EQ(list->getElementMeta(), igImage::getClassMeta());
  EXPECT_EQ(igImage::getPlatformOrder(), IG_GFX_IMAGE_ORDER_PSP);
  igSmartPointer<igImage> image = newImage();
  image->setPlatformOrder();
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
}

TEST_F(ImageTest, TheModuleKeepsAConverterHelperAndTheConvertClassIsThePlatforms) {
  igImage::registerClass();
  igImageConverterHelper* helper = igImage::getImageConverterHelper();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->getMeta(), igImageConverterHelper::getClassMeta());
  igSmartPointer<igImageConvert> convert;
  convert.adopt(igImageConvert::instantiateFromPool(nullptr));
  ASSERT_NE(convert.get(), nullptr);
  EXPECT_EQ(convert->getMeta(), igPSPImageConvert::getClassMeta());
  EXPECT_EQ(convert->getRowConverter(IG_GFX_IMAGE_ORDER_PSP, IG_GFX_TEXTURE_FORMAT_X_4, true), &unpackIndex4To8);
}

TEST_F(ImageTest, PixelBlocksReadFromFilesTakeTheImageDataAlignment) {
  igImage::registerClass();
  auto* field = static_cast<igMemoryRefMetaField*>(igImage::getClassMeta()->getMetaFieldByName("_pImage"));
  ASSERT_NE(field, nullptr);
  // The alignment type is an index into two parallel lists of the resource, one of names and one
  // of values. A negative index would point at neither, so it is ruled out before the lists are
  // read.
  ASSERT_GE(field->_alignmentType, 0);
  igResource* resource = igResource::getInstance();
  ASSERT_NE(resource, nullptr);
  EXPECT_STREQ(resource->_alignmentStrings->getString(field->_alignmentType)->getText(), "ImageData");
  EXPECT_EQ(static_cast<int*>(resource->_alignmentValues->getData())[field->_alignmentType], 128);
}

TEST_F(ImageTest, SettersKeepTheLow16Bits) {
  igSmartPointer<igImage> image = newImage();
  // The high bits are cut off and the value is not clamped: 0x12345 is kept as 0x2345, or 9029,
  // and not as 65535.
  image->setWidth(0x12345);
  image->setHeight(0xABCDE);
  image->setDepth(0x10003);
  EXPECT_EQ(image->_px, 0x2345u);
  EXPECT_EQ(image->_py, 0xBCDEu);
  EXPECT_EQ(image->_pz, 3u);
}

TEST_F(ImageTest, ComputeSizesPicksAFormatFromTheComponentsWhileTheFormatIsNegative) {
  igSmartPointer<igImage> image = newImage();
  image->_pfmt = IG_GFX_TEXTURE_FORMAT_INVALID;
  // Here _pz is the number of components: 3 selects RGB_888_24. The return value is the pitch, 4 *
  // 3 = 12 bytes, and two rows give a size of 24.
  image->_pz = 3;
  image->setWidth(4);
  image->setHeight(2);
  EXPECT_EQ(image->computeSizes(), 12);
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGB_888_24);
  EXPECT_EQ(image->_imageSize, 24);
  EXPECT_EQ(image->getBitsPerPixel(), 24u);

  image->_pfmt = IG_GFX_TEXTURE_FORMAT_INVALID;
  // No format is chosen for five components, so the invalid one stays.
  image->_pz = 5;
  image->computeSizes();
  EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_INVALID);
}

TEST_F(ImageTest, ComputeSizesFollowsTheFormatTables) {
  igSmartPointer<igImage> image = newImage();
  image->setWidth(3);
  image->setHeight(3);
  image->setFormat(IG_GFX_TEXTURE_FORMAT_X_4);
  // Three four-bit pixels round up to 2 bytes a row, and three rows make 6.
  EXPECT_EQ(image->computeSizes(), 2);
  EXPECT_EQ(image->_imageSize, 6);
  EXPECT_EQ(image->_bitsIdx, 4u);
  EXPECT_EQ(image->_pz, 1u);

  image->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1);
  image->computeSizes();
  EXPECT_TRUE(image->_compressed);
  // Going back to an uncompressed format does not clear the flag, so _compressed can outlive the
  // format that set it when an image is reused.
  image->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  image->computeSizes();
  EXPECT_TRUE(image->_compressed) << "never cleared here";
}

TEST_F(ImageTest, SetFormatLeavesTheSizesAlone) {
  igSmartPointer<igImage> image = filledImage(4, 4);
  // Only the format and its component bits change. The size and pitch still describe the 4 x 4
  // RGBA pixels, 64 and 16, where L_8 would need 16 and 4, so the sizes have to be computed anew
  // before they are relied on.
  image->setFormat(IG_GFX_TEXTURE_FORMAT_L_8);
  EXPECT_EQ(image->_imageSize, 64);
  EXPECT_EQ(image->_bytesPerRow, 16);
  EXPECT_EQ(image->_pz, 1u);
  EXPECT_EQ(image->_bitsInt, 8u);
  EXPECT_EQ(image->_bitsRed, 0u);
}

TEST_F(ImageTest, AnAdoptedBufferKeepsItsSizeUntilTheImageAllocates) {
  igSmartPointer<igImage> image = newImage();
  image->setWidth(16);
  image->setHeight(16);
  // The buffer is on the stack and deliberately not the 1024 bytes the format needs: the given
  // size must be kept, and freeImageData must drop the pointer without freeing it.
  unsigned char buffer[1000];
  image->setImageData(buffer, 1000);
  EXPECT_EQ(image->_imageSize, 1000);
  EXPECT_FALSE(image->_localImage);
  EXPECT_EQ(image->_pImage, buffer);
  image->freeImageData();
  EXPECT_EQ(image->_pImage, nullptr) << "cleared, not freed";
  image->setImageData(buffer, 1000);
  // Allocating computes the size from the description, 16 * 16 * 4 = 1024, and replaces the
  // adopted pointer with an owned block aligned to 128 bytes.
  ASSERT_TRUE(image->allocateImageData());
  EXPECT_EQ(image->_imageSize, 1024);
  EXPECT_TRUE(image->_localImage);
  EXPECT_NE(image->_pImage, buffer);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(image->_pImage) % 128, 0u);
}

TEST_F(ImageTest, FormatsWithoutSizesAreNeverAllocated) {
  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_DDS, IG_GFX_TEXTURE_FORMAT_X_16,
                                       IG_GFX_TEXTURE_FORMAT_UNINTERPRETED, IG_GFX_TEXTURE_FORMAT_HAS_CLUT_MASK}) {
    igSmartPointer<igImage> image = newImage();
    image->setWidth(8);
    image->setHeight(8);
    image->setFormat(format);
    // Without a size there is nothing to ask the allocator for, so the call fails and the pixel
    // pointer stays null.
    EXPECT_FALSE(image->allocateImageData()) << static_cast<int>(format);
    EXPECT_EQ(image->_pImage, nullptr);
  }
}

TEST_F(ImageTest, SetImageFromMemoryAdoptsTheImagesOwnBufferAndCopiesOthers) {
  igSmartPointer<igImage> image = newImage();
  unsigned char* block = imagePoolBlock(12);
  for (int i = 0; i < 12; ++i) block[i] = static_cast<unsigned char>(i);
  image->_pImage = block;
  // The image already points at the block but does not own it. Passing the same pointer back hands
  // over ownership without a copy, so the pointer stays and the flag turns true.
  image->_localImage = false;
  ASSERT_TRUE(image->setImageFromMemory(block, IG_GFX_TEXTURE_FORMAT_RGB_888_24, 2, 2));
  EXPECT_EQ(image->_pImage, block);
  EXPECT_TRUE(image->_localImage);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(image->_imageSize, 12);
  EXPECT_EQ(image->_bytesPerRow, 6);

  // This array belongs to the caller and is constant, so the image has to copy its 4 bytes into a
  // block of its own.
  const unsigned char outside[4] = {9, 8, 7, 6};
  ASSERT_TRUE(image->setImageFromMemory(outside, IG_GFX_TEXTURE_FORMAT_L_8, 2, 2));
  EXPECT_NE(image->_pImage, outside);
  EXPECT_EQ(std::memcmp(image->_pImage, outside, 4), 0);
}

TEST_F(ImageTest, ThePlatformImageCopiesEvenItsOwnBuffer) {
  igSmartPointer<igImage> image = filledImage(2, 2, 40);
  unsigned char* own = image->_pImage;
  // The expected bytes are saved first because setImage may replace the buffer, after which the
  // old pointer must not be read.
  unsigned char expected[16];
  std::memcpy(expected, own, 16);
  // Source and current buffer are the same block here, so its bytes have to be copied out before
  // that block may be released.
  ASSERT_TRUE(image->setImage(own, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_DX, 2, 2));
  EXPECT_TRUE(image->_localImage);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_DX);
  EXPECT_EQ(std::memcmp(image->_pImage, expected, 16), 0);
  EXPECT_FALSE(image->convertNative(IG_GFX_TEXTURE_FORMAT_L_8, image.get()));
  EXPECT_FALSE(image->loadNative("a.png"));
}

TEST_F(ImageTest, TheGenericSetImageAdoptsTheImagesOwnBuffer) {
  igSmartPointer<igImage> image = newImage();
  unsigned char* block = imagePoolBlock(4);
  image->_pImage = block;
  image->_localImage = false;
  // The qualified name skips the virtual call, so this runs igImage's own version and not the
  // platform's, which copies in the same situation.
  ASSERT_TRUE(image->igImage::setImage(block, IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_IMAGE_ORDER_OGL, 2, 2));
  EXPECT_EQ(image->_pImage, block);
  EXPECT_TRUE(image->_localImage);
  EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_OGL);
  EXPECT_EQ(image->_imageSize, 4);
}

TEST_F(ImageTest, ResettingLetsThePaletteGoAndFreesOwnedPixels) {
  igSmartPointer<igImage> image = filledImage(2, 2);
  igSmartPointer<igClut> clut;
  clut.adopt(igClut::instantiateFromPool(nullptr));
  image->_pClut = clut.get();
  // The image's palette pointer is a raw one, so its reference is added by hand. The count is then
  // 2, and resetting the image must give back exactly one.
  clut->addRef();
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 1, nullptr));
  image->resetFields();
  EXPECT_EQ(image->_pClut, nullptr);
  EXPECT_EQ(clut->getRefCount(), 1) << "released, not reset";
  EXPECT_EQ(clut->_numEntries, 1u);
  EXPECT_EQ(image->_pImage, nullptr);
  EXPECT_EQ(image->_imageSize, -2);
  EXPECT_EQ(image->_px, 0u);
}

TEST_F(ImageTest, AShallowCopyHasNeitherPixelsNorPalette) {
  igSmartPointer<igImage> source = filledImage(2, 3);
  source->setName("tree.png");
  source->_order = IG_GFX_IMAGE_ORDER_PSP;
  igSmartPointer<igClut> clut;
  clut.adopt(igClut::instantiateFromPool(nullptr));
  const unsigned char entries[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, entries));
  source->_pClut = clut.get();
  clut->addRef();

  // The target starts with pixels of its own, so the null pointer checked below shows that a
  // shallow copy drops them too.
  igSmartPointer<igImage> copy = filledImage(1, 1);
  ASSERT_TRUE(copy->copy(source.get(), false));
  EXPECT_EQ(copy->_pImage, nullptr);
  EXPECT_EQ(copy->_pClut, nullptr);
  EXPECT_EQ(copy->_px, 2u);
  EXPECT_EQ(copy->_py, 3u);
  // The size is copied although no pixels are, so a positive _imageSize does not prove that a
  // buffer exists; _pImage has to be checked.
  EXPECT_EQ(copy->_imageSize, 24);
  EXPECT_EQ(copy->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(copy->_pNameString, source->_pNameString);

  // A deep copy gives the image its own pixel block and its own palette, so changing or releasing
  // one image leaves the other's data alone.
  ASSERT_TRUE(copy->copy(source.get(), true));
  ASSERT_NE(copy->_pImage, nullptr);
  EXPECT_NE(copy->_pImage, source->_pImage);
  EXPECT_EQ(std::memcmp(copy->_pImage, source->_pImage, 24), 0);
  ASSERT_NE(copy->_pClut, nullptr);
  EXPECT_NE(copy->_pClut, source->_pClut);
  EXPECT_EQ(copy->_pClut->getMeta(), igPSPClut::getClassMeta());
  EXPECT_EQ(copy->_pClut->_numEntries, 2u);
  EXPECT_EQ(std::memcmp(copy->_pClut->_pData, entries, 8), 0);
}

TEST_F(ImageTest, ADeepCopyOntoItselfTakesOwnershipOfAnAdoptedBuffer) {
  igSmartPointer<igImage> image = newImage();
  image->setWidth(2);
  image->setHeight(1);
  image->setFormat(IG_GFX_TEXTURE_FORMAT_L_8);
  unsigned char outside[2] = {5, 6};
  image->setImageData(outside, 2);
  // Copying from another image would leave the pixel pointer null, but a shallow copy onto itself
  // must keep the buffer.
  ASSERT_TRUE(image->copy(image.get(), false));
  EXPECT_EQ(image->_pImage, outside);
  // The deep form swaps the caller's array for an owned copy with the same bytes, so the image no
  // longer depends on that array's lifetime.
  ASSERT_TRUE(image->copy(image.get(), true));
  EXPECT_NE(image->_pImage, outside);
  EXPECT_TRUE(image->_localImage);
  EXPECT_EQ(image->_pImage[1], 6);
}

TEST_F(ImageTest, NamesArePooledCopies) {
  igSmartPointer<igImage> image = newImage();
  char name[] = "data/a.png";
  image->setName(name);
  // Changing the caller's array afterwards shows that the image does not keep a pointer to it.
  name[0] = 'X';
  EXPECT_STREQ(image->_pNameString.getString(), "data/a.png");
  image->setName(nullptr);
  EXPECT_EQ(image->_pNameString.getString(), nullptr);
}

TEST_F(ImageTest, ResolvingTurnsTheLegacyNameIntoThePooledName) {
  igSmartPointer<igImage> image = newImage();
  auto* legacy = static_cast<char*>(igMalloc(9));
  // Eight bytes are the seven letters and the ending zero.
  std::memcpy(legacy, "old.tga", 8);
  image->_pName = legacy;
  image->userResolve();
  EXPECT_EQ(image->_pName, nullptr);
  EXPECT_STREQ(image->_pNameString.getString(), "old.tga");

  // A block without an ending zero gives its own bytes only.
  legacy = static_cast<char*>(igMalloc(3));
  std::memcpy(legacy, "abc", 3);
  // The allocator may hold more than the 3 bytes asked for. Filling the whole held size with z
  // leaves no zero inside the block, so reading the name has to stop at the block's size, and its
  // length equals that size.
  const unsigned int held = igGetSize(legacy);
  std::memset(legacy, 'z', held);
  image->_pName = legacy;
  image->userResolve();
  EXPECT_EQ(std::strlen(image->_pNameString.getString()), held);
}

TEST_F(ImageTest, ResolvingRepacksRowsWrittenWithANarrowerPitch) {
  igSmartPointer<igImage> image = newImage();
  // The fields are set directly, as reading a file would leave them, so no setter or size
  // computation has run before userResolve.
  image->_px = 3;
  image->_py = 2;
  image->_pfmt = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  // Rows of 10 bytes were written; the format needs 12.
  unsigned char* block = imagePoolBlock(20);
  // The bytes run from 1 to 20, so the first row holds 1 to 10 and the second 11 to 20.
  for (int i = 0; i < 20; ++i) block[i] = static_cast<unsigned char>(i + 1);
  image->_pImage = block;
  image->_bytesPerRow = 10;
  image->_imageSize = 20;
  // Each row keeps its 10 bytes but starts at a multiple of 12: byte 11 moves from offset 10 to
  // 12, and byte 20 from 19 to 21. The larger size needs a new block.
  image->userResolve();
  ASSERT_NE(image->_pImage, nullptr);
  EXPECT_NE(image->_pImage, block);
  EXPECT_EQ(image->_bytesPerRow, 12);
  EXPECT_EQ(image->_imageSize, 24);
  EXPECT_EQ(image->_pImage[0], 1);
  EXPECT_EQ(image->_pImage[9], 10);
  EXPECT_EQ(image->_pImage[12], 11);
  EXPECT_EQ(image->_pImage[21], 20);
}

TEST_F(ImageTest, ResolvingLeavesBlockRowsAsTheyAre) {
  igSmartPointer<igImage> image = newImage();
  image->_px = 16;
  image->_py = 16;
  image->_pfmt = IG_GFX_TEXTURE_FORMAT_RGBA_DXT1;
  // 16 pixel rows, but 4 rows of 32 bytes: repacking 16 rows would run past the 128 bytes.
  unsigned char* block = imagePoolBlock(128);
  image->_pImage = block;
  // Sixteen pixels are four DXT1 blocks of 8 bytes, so the right pitch is 32. Only this field is
  // corrected; the block and its 128 bytes stay in place.
  image->_bytesPerRow = 8;
  image->_imageSize = 128;
  image->userResolve();
  EXPECT_EQ(image->_pImage, block);
  EXPECT_EQ(image->_bytesPerRow, 32);
  EXPECT_EQ(image->_imageSize, 128);
  EXPECT_TRUE(image->_compressed);
}

TEST_F(ImageTest, ResolvingChecksTheFilesSizesAgainstTheBlockRead) {
  struct Case {
    const char* what;
    unsigned int height;
    int bytesPerRow;
    int imageSize;
    unsigned int blockSize;
    bool keepsPixels;
  };
  // The block's real size decides, not the sizes in the file. A width of 4 needs 16 bytes a row,
  // so four rows need 64, which neither a 32-byte nor a 16-byte block covers, and the pixels are
  // dropped. One row needs 16 and fits in 32; no rows need nothing.
  const Case cases[] = {
      // Without a pitch the old pitch is the size over the height: no height, no division.
      {"no height", 0, 0, 64, 32, true},
      // A pitch x height beyond the block is not repacked, and the pixels
      // do not cover the format's size.
      {"pitch past the block", 4, 12, 48, 32, false},
      {"size past the block", 4, 16, 64, 16, false},
      {"whole", 1, 16, 16, 32, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igSmartPointer<igImage> image = newImage();
    image->_px = 4;
    image->_py = c.height;
    image->_pfmt = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
    image->_bytesPerRow = c.bytesPerRow;
    image->_imageSize = c.imageSize;
    unsigned char* block = imagePoolBlock(c.blockSize);
    // If the allocator rounded a block up to 48 bytes, the 12 x 4 case would fit after all and no
    // longer test a pitch past the block.
    ASSERT_LT(igGetSize(block), 48u) << "the pool hands out about what is asked";
    std::memset(block, 0, c.blockSize);
    image->_pImage = block;
    image->userResolve();
    EXPECT_EQ(image->_pImage != nullptr, c.keepsPixels);
  }
}

TEST_F(ImageTest, ReleasingFreesOnlyAnOwnedBuffer) {
  unsigned char* adopted = imagePoolBlock(16);
  {
    igSmartPointer<igImage> image = newImage();
    // The image is released at the end of this scope. It adopted the block without owning it, so
    // the block must survive and is freed by the test itself.
    image->setImageData(adopted, 16);
  }
  // Still allocated: the pool knows its size.
  EXPECT_GE(igGetSize(adopted), 16u);
  igFree(adopted);
}

}  // namespace
