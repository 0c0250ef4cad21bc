// An image with a palette travels through an IGB file: it is written as an
// igImage in DEFAULT order (whatever order it was in) and reads back as an
// igPSPImage in PSP order with the same pixels and palette, in either byte
// order of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/igPSPImage.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/fuzz/enginePools.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

constexpr unsigned int kWidth = 32;
constexpr unsigned int kHeight = 8;
constexpr unsigned int kEntries = 16;

std::vector<unsigned char> indices() {
  std::vector<unsigned char> bytes(kWidth * kHeight);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / kWidth) % kEntries);
  return bytes;
}

std::vector<unsigned char> entries() {
  std::vector<unsigned char> bytes;
  for (unsigned int i = 0; i < kEntries; ++i)
    for (unsigned int byte : {i * 16, 255 - i, i * 3, 128 + i}) bytes.push_back(static_cast<unsigned char>(byte));
  return bytes;
}

class ImageIGBRoundTrip : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }

  static igImage* makeImage(IG_GFX_IMAGE_ORDER order) {
    auto* image = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
    const std::vector<unsigned char> pixels = indices();
    EXPECT_TRUE(image->setImage(pixels.data(), IG_GFX_TEXTURE_FORMAT_X_8, order, kWidth, kHeight));
    auto* clut = static_cast<igClut*>(igMetaObject::createInstance(igClut::getClassMeta()));
    const std::vector<unsigned char> colours = entries();
    EXPECT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, kEntries, colours.data()));
    image->_pClut = clut;
    image->setName("palette image");
    return image;
  }

  // Writes the image alone and reads the file back: the image read, in the
  // directory read (released by the caller).
  static igImage* roundTrip(igImage* image, bool swap, igIGBFile** directory) {
    *directory = nullptr;
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(image, "image", swap, &written);
    EXPECT_GT(written, 0);
    // The platform classes are written under their generic names.
    EXPECT_EQ(bytes.find("igPSPImage"), std::string::npos);
    EXPECT_EQ(bytes.find("igPSPClut"), std::string::npos);
    EXPECT_NE(bytes.find("igImage"), std::string::npos);
    int read = 0;
    *directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "image.igb", &read);
    EXPECT_GT(read, 0);
    if (!*directory) return nullptr;
    return firstImage(*directory, image);
  }
  // The directory's first image other than `except`.
  static igImage* firstImage(igIGBFile* directory, igImage* except = nullptr) {
    for (int i = 0; i < directory->getEntryCount(); ++i) {
      if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* object = static_cast<igObject*>(directory->getRef(i));
      if (object && object != except && object->isOfType(igImage::getClassMeta())) return static_cast<igImage*>(object);
    }
    return nullptr;
  }
  static std::vector<unsigned char> pixels(igImage* image) {
    return image->_pImage ? std::vector<unsigned char>(image->_pImage, image->_pImage + image->_imageSize)
                          : std::vector<unsigned char>();
  }
};

TEST_P(ImageIGBRoundTrip, APaletteImageReadsBackAsAPlatformImageInPspOrder) {
  for (IG_GFX_IMAGE_ORDER order : {IG_GFX_IMAGE_ORDER_DEFAULT, IG_GFX_IMAGE_ORDER_PSP}) {
    igImage* image = makeImage(order);
    igIGBFile* directory = nullptr;
    igImage* back = roundTrip(image, GetParam(), &directory);
    ASSERT_NE(back, nullptr) << order;
    EXPECT_EQ(back->getMeta(), igPSPImage::getClassMeta());
    EXPECT_EQ(back->_order, IG_GFX_IMAGE_ORDER_PSP);
    EXPECT_EQ(back->_pfmt, IG_GFX_TEXTURE_FORMAT_X_8);
    EXPECT_EQ(back->_px, kWidth);
    EXPECT_EQ(back->_py, kHeight);
    EXPECT_STREQ(back->_pNameString.getString(), "palette image");
    EXPECT_EQ(pixels(back), indices());
    ASSERT_NE(back->_pClut, nullptr);
    EXPECT_EQ(back->_pClut->_numEntries, kEntries);
    ASSERT_NE(back->_pClut->_pData, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(back->_pClut->_pData, back->_pClut->_pData + kEntries * 4), entries());
    // The writer makes the written image concrete again: platform order.
    EXPECT_EQ(image->_order, IG_GFX_IMAGE_ORDER_PSP);
    EXPECT_EQ(pixels(image), indices());
    igbgen::releaseReadDirectory(directory);
    image->release();
  }
}

// An order whose swap moves bytes shows that the file holds DEFAULT data:
// RGBA (1, 2, 3, 4) held in DX order is written as (1, 2, 3, 4).
TEST_P(ImageIGBRoundTrip, AnImageInAnotherOrderIsWrittenInDefaultOrder) {
  auto* image = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
  const unsigned char dx[] = {3, 2, 1, 4};
  ASSERT_TRUE(image->setImage(dx, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_DX, 1, 1));
  igIGBFile* directory = nullptr;
  igImage* back = roundTrip(image, GetParam(), &directory);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(pixels(back), (std::vector<unsigned char>{1, 2, 3, 4}));
  igbgen::releaseReadDirectory(directory);
  image->release();
}

// Images read from a file own the blocks they are given, whatever the
// written image borrowed; a file that names one block for two images is
// refused. Each read and release gives back every byte and leaves the
// pools' heaps sound.
TEST_P(ImageIGBRoundTrip, ReadImagesOwnTheirBlocksAndAFileSharingOneIsRefused) {
  constexpr int kBytes = 4;
  const unsigned char rgba[kBytes] = {1, 2, 3, 4};
  struct Case {
    const char* name;
    bool secondImage;
    bool ownerShares;  // the second image borrows the first one's pixels
    bool namesShared;  // both hold one legacy name block
  };
  const Case cases[] = {
      {"one image borrowing its pixels", false, false, false},
      {"two images borrowing one buffer", true, false, false},
      {"an image borrowing another's pixels", true, true, false},
      {"two images holding one name block", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* buffer = static_cast<unsigned char*>(igMalloc(kBytes));
    std::memcpy(buffer, rgba, kBytes);
    auto* first = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
    auto* second = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
    for (igImage* image : {first, second}) {
      image->_pfmt = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
      image->_px = image->_py = 1;
    }
    if (c.namesShared) {
      ASSERT_TRUE(first->setImage(rgba, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_PSP, 1, 1));
      ASSERT_TRUE(second->setImage(rgba, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_PSP, 1, 1));
      first->_pName = static_cast<char*>(igMalloc(8));
      std::memcpy(first->_pName, "legacy", 7);
      second->_pName = first->_pName;
    } else if (c.ownerShares) {
      ASSERT_TRUE(first->setImage(rgba, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_IMAGE_ORDER_PSP, 1, 1));
      second->setImageData(first->_pImage, kBytes);
    } else {
      first->setImageData(buffer, kBytes);
      second->setImageData(buffer, kBytes);
    }
    igIGBFile* written = igIGBFile::instantiateFromPool(nullptr);
    written->addObject(first, "first");
    if (c.secondImage) written->addObject(second, "second");
    int count = 0;
    const std::string bytes = igbgen::writeDirectoryBytes(written, GetParam(), &count);
    written->release();
    ASSERT_GT(count, 0);

    auto readAndRelease = [&] {
      int read = 0;
      igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "images.igb", &read);
      if (c.secondImage) {
        EXPECT_EQ(read, -1);
      } else {
        EXPECT_GT(read, 0);
        igImage* back = directory ? firstImage(directory) : nullptr;
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->_localImage);
        ASSERT_NE(back->_pImage, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(back->_pImage, back->_pImage + kBytes),
                  std::vector<unsigned char>(rgba, rgba + kBytes));
      }
      igbgen::releaseReadDirectory(directory);
      EXPECT_EQ(fuzzpools::heapFindings(), "");
    };
    readAndRelease();
    const int64_t objects = igCoreState::_objectsAlive;
    const uint64_t bytesHeld = fuzzpools::liveBytes();
    readAndRelease();
    EXPECT_EQ(igCoreState::_objectsAlive, objects);
    EXPECT_EQ(fuzzpools::liveBytes(), bytesHeld);

    if (c.namesShared) second->_pName = nullptr;
    first->release();
    second->release();
    igFree(buffer);
  }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ImageIGBRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace
}  // namespace Gap::Gfx
