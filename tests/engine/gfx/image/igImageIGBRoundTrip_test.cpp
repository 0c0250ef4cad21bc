// An image with a palette travels through an IGB file: it is written as an
// igImage in DEFAULT order (whatever order it was in) and reads back as an
// igPSPImage in PSP order with the same pixels and palette, in either byte
// order of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/igPSPImage.h"
#include "tests/engine/math/igMathTestCore.h"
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
    for (int i = 0; i < (*directory)->getEntryCount(); ++i) {
      if (!(*directory)->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* object = static_cast<igObject*>((*directory)->getRef(i));
      if (object && object != image && object->isOfType(igImage::getClassMeta())) return static_cast<igImage*>(object);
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

INSTANTIATE_TEST_SUITE_P(ByteOrders, ImageIGBRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace
}  // namespace Gap::Gfx
