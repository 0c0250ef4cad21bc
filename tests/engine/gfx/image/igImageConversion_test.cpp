// Image conversion through the converter registry: which path a conversion
// takes (direct, through RGBA_8888_32, none), what a converter's convert
// leaves in the destination, the order swaps around a conversion, canConvert,
// and the order hooks around file writing and reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {

// A converter of a format no library converter has, whose one routine (into
// its own format) refuses to write.
class igRefusingTestConverter : public igImageConverter {
  IG_DECLARE_META(igRefusingTestConverter)

 public:
  IG_GFX_TEXTURE_FORMAT getFormat() override { return IG_GFX_TEXTURE_FORMAT_Z_16; }
  // Two bytes a pixel: the 2 x 1 image in the test below has a row of 4 bytes.
  void computeImageSize(igImage* image) override { image->setRowLayout(1, static_cast<int>(image->_px) * 2); }
  void setImageBits(igImage* image) override { image->_bitsDepth = 16; }
  void userInitialize(bool fromFile) override {
    igImageConverter::userInitialize(fromFile);
    // The lambda captures nothing, so it converts to the plain function pointer that the list of
    // routines holds. Returning false is how a routine reports that it wrote nothing usable.
    addConversion(IG_GFX_TEXTURE_FORMAT_Z_16, [](igImage*, igImage*) { return false; });
  }
};

IG_DEFINE_META(igRefusingTestConverter, igImageConverter)

namespace {

using namespace Core;

constexpr IG_GFX_TEXTURE_FORMAT kRgba = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
constexpr IG_GFX_TEXTURE_FORMAT kX8 = IG_GFX_TEXTURE_FORMAT_X_8;
constexpr IG_GFX_TEXTURE_FORMAT kX4 = IG_GFX_TEXTURE_FORMAT_X_4;
constexpr IG_GFX_TEXTURE_FORMAT k4444 = IG_GFX_TEXTURE_FORMAT_RGBA_4444_16;
constexpr IG_GFX_TEXTURE_FORMAT k565 = IG_GFX_TEXTURE_FORMAT_RGB_565_16;
constexpr IG_GFX_IMAGE_ORDER kDefault = IG_GFX_IMAGE_ORDER_DEFAULT;
// For RGBA_8888_32, DX order exchanges red and blue, while PSP order has no swap routine and
// changes only the image's order field. Many expected bytes below rest on this difference.
constexpr IG_GFX_IMAGE_ORDER kDx = IG_GFX_IMAGE_ORDER_DX;
constexpr IG_GFX_IMAGE_ORDER kPsp = IG_GFX_IMAGE_ORDER_PSP;

class ImageConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    // findConverter can only return converters that are registered, so this has to run before a
    // test asks for one.
    igRegisterGfxLibraries();
  }
  void TearDown() override {
    // Gives back the one reference that image() and blank() hold for each image they make, so the
    // tests themselves release none.
    for (igImage* image : made_) image->release();
  }

  igImage* image(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height,
                 const std::vector<unsigned char>& pixels, IG_GFX_IMAGE_ORDER order = kDefault) {
    auto* made = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
    made_.push_back(made);
    // These checks are EXPECT because the fatal ASSERT forms only work in functions returning
    // void. The size check catches a test whose byte list does not match its format: 3 x 2 pixels
    // of RGBA_8888_32 must come with 24 bytes.
    EXPECT_TRUE(made->setImage(pixels.data(), format, order, width, height));
    EXPECT_EQ(made->_imageSize, static_cast<int>(pixels.size()));
    return made;
  }
  igImage* blank() {
    auto* made = static_cast<igImage*>(igMetaObject::createInstance(igImage::getClassMeta()));
    made_.push_back(made);
    return made;
  }
  // A palette of `count` RGBA_8888_32 entries; entry i is (10i, 10i + 1, 10i + 2, 255 - i).
  static void givePalette(igImage* target, unsigned int count) {
    std::vector<unsigned char> entries;
    // Values are cut to a byte, so large palettes wrap: entry 30 has red 300, stored as 44.
    for (unsigned int i = 0; i < count; ++i)
      for (unsigned char byte : {10 * i, 10 * i + 1, 10 * i + 2, 255 - i}) entries.push_back(byte);
    auto* clut = static_cast<igClut*>(igMetaObject::createInstance(igClut::getClassMeta()));
    ASSERT_TRUE(clut->setPalette(kRgba, count, entries.data()));
    igObject::releaseIfSet(target->_pClut);
    // The image takes over the reference from createInstance, so the clut is not released here; a
    // palette the image already had was released just before.
    target->_pClut = clut;
  }
  static std::vector<unsigned char> pixels(igImage* source) {
    // A copy, so that bytes taken earlier can be compared after the image changes. The image must
    // have a buffer that covers `_imageSize`.
    return {source->_pImage, source->_pImage + source->_imageSize};
  }
  static uint16_t word(igImage* source, int index) {
    // index counts 16-bit pixels, not bytes. memcpy reads the value without asking for alignment,
    // in the machine's own byte order.
    uint16_t value;
    std::memcpy(&value, source->_pImage + 2 * index, 2);
    return value;
  }
  static igImageConverter* converter(IG_GFX_TEXTURE_FORMAT format) {
    return igImageConverterHelper::findConverter(format);
  }

  std::vector<igImage*> made_;
};

// --- Paths ---------------------------------------------------------------------------

TEST_F(ImageConversion, APathIsDirectOrPassesOnceThroughTheHubOrThereIsNone) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT from;
    IG_GFX_TEXTURE_FORMAT to;
    // The converter stepped into first: the target, the hub, or none.
    IG_GFX_TEXTURE_FORMAT next;
  };
  const Case cases[] = {
      {kRgba, k4444, k4444},
      {kX8, k4444, kRgba},
      {kX8, kRgba, kRgba},
      // The 565 converter converts only into RGB_888_24, which is not the hub.
      {k565, kRgba, IG_GFX_TEXTURE_FORMAT_INVALID},
      {IG_GFX_TEXTURE_FORMAT_DXN, kRgba, IG_GFX_TEXTURE_FORMAT_INVALID},
  };
  for (const Case& c : cases) {
    igImageConverter* from = converter(c.from);
    igImageConverter* to = converter(c.to);
    // Both ends must have a converter, so that a null next step below can only mean that no route
    // joins them.
    ASSERT_NE(from, nullptr) << c.from;
    ASSERT_NE(to, nullptr) << c.to;
    // nextStep gives only the first converter to go to, not the whole path. From X_8 to
    // RGBA_4444_16 that is the hub's; from X_8 to the hub itself, target and hub are the same.
    igImageConverter* next = igImageConverterHelper::nextStep(from, to);
    if (c.next == IG_GFX_TEXTURE_FORMAT_INVALID)
      EXPECT_EQ(next, nullptr) << c.from << " to " << c.to;
    else
      EXPECT_EQ(next, converter(c.next)) << c.from << " to " << c.to;
  }
}

TEST_F(ImageConversion, X8ReachesRgba4444ThroughTheHubWithThePaletteColours) {
  igImage* source = image(kX8, 2, 2, {0, 1, 2, 3});
  givePalette(source, 4);
  source->setName("indexed.png");
  igImage* target = blank();
  ASSERT_TRUE(target->convert(k4444, source));
  EXPECT_EQ(target->_pfmt, k4444);
  // The source was in DEFAULT order: convert, unlike convertWithOrder, takes no order and leaves
  // the result in PSP order.
  EXPECT_EQ(target->_order, kPsp);
  EXPECT_EQ(target->_px, 2u);
  EXPECT_EQ(target->_py, 2u);
  EXPECT_STREQ(target->_pNameString.getString(), "indexed.png");
  // The indices have been resolved into colours, so the target needs no palette.
  EXPECT_EQ(target->_pClut, nullptr);
  for (int i = 0; i < 4; ++i) {
    // Each channel keeps its upper four bits, red lowest in the word. Entry 3 is (30, 31, 32,
    // 252), whose upper halves are 1, 1, 2 and 15, giving 0xF211.
    const unsigned int r = 10 * i, g = 10 * i + 1, b = 10 * i + 2, a = 255 - i;
    EXPECT_EQ(word(target, i), (r >> 4) | ((g >> 4) << 4) | ((b >> 4) << 8) | ((a >> 4) << 12)) << i;
  }
  // The source is left as it was.
  EXPECT_EQ(pixels(source), (std::vector<unsigned char>{0, 1, 2, 3}));
}

TEST_F(ImageConversion, Rgb565ToRgbaFailsForWantOfARoute) {
  igImage* source = image(k565, 1, 1, {0xFF, 0xFF});
  igImage* target = blank();
  // Both formats have converters, as the path test checks, so it is the missing route that fails
  // here.
  EXPECT_FALSE(target->convert(kRgba, source));
}

TEST_F(ImageConversion, AFormatWithoutConverterLeavesTheImageUntouched) {
  igImage* subject = image(IG_GFX_TEXTURE_FORMAT_Z_8, 2, 1, {7, 9});
  // Without a source argument the image is converted in place, so a failure must come before its
  // own format or pixels are replaced.
  EXPECT_FALSE(subject->convert(kRgba));
  EXPECT_EQ(subject->_pfmt, IG_GFX_TEXTURE_FORMAT_Z_8);
  EXPECT_EQ(pixels(subject), (std::vector<unsigned char>{7, 9}));
  // The same the other way round: here the source format is known and the target format is not.
  igImage* rgba = image(kRgba, 1, 1, {1, 2, 3, 4});
  EXPECT_FALSE(rgba->convert(IG_GFX_TEXTURE_FORMAT_Z_8));
  EXPECT_EQ(rgba->_pfmt, kRgba);
}

TEST_F(ImageConversion, ASourceShortOfItsFormatsBytesIsRefused) {
  // Format and size are described but no pixels are given, where 2 x 2 pixels need 16 bytes.
  igImage* empty = blank();
  empty->setFormat(kRgba);
  empty->setWidth(2);
  empty->setHeight(2);
  EXPECT_FALSE(blank()->convert(k4444, empty));

  // Three pixels' worth, 12 bytes, for an image of four pixels.
  unsigned char bytes[12] = {};
  igImage* shortBuffer = blank();
  shortBuffer->setFormat(kRgba);
  shortBuffer->setWidth(2);
  shortBuffer->setHeight(2);
  shortBuffer->setImageData(bytes, 12);
  EXPECT_FALSE(blank()->convert(k4444, shortBuffer));
}

TEST_F(ImageConversion, ARoutineThatRefusesFailsTheConversion) {
  // Must come before the lookup below, which otherwise has no Z_16 converter to find.
  igRefusingTestConverter::registerClass();
  igImage* source = image(IG_GFX_TEXTURE_FORMAT_Z_16, 2, 1, {1, 2, 3, 4});
  igImageConverter* refusing = converter(IG_GFX_TEXTURE_FORMAT_Z_16);
  ASSERT_NE(refusing, nullptr);
  igImage* target = blank();
  // The converter is both source and target, so the routine looked up is its Z_16 to Z_16 entry,
  // the one that returns false.
  EXPECT_FALSE(refusing->convert(refusing, source, target));
}

// --- One step ----------------------------------------------------------------------------

TEST_F(ImageConversion, ConvertDescribesTheDestinationAndGivesItAFreshOwnedBuffer) {
  igImage* source = image(kRgba, 3, 2, std::vector<unsigned char>(24, 0x80), kDx);
  source->setName("step");
  // The destination starts with an owned buffer of its own, replaced by the step.
  igImage* target = image(IG_GFX_TEXTURE_FORMAT_L_8, 1, 1, {5});
  ASSERT_TRUE(converter(kRgba)->convert(converter(k4444), source, target));
  EXPECT_EQ(target->_pfmt, k4444);
  EXPECT_EQ(target->_px, 3u);
  EXPECT_EQ(target->_py, 2u);
  // A single step copies the source's order and swaps nothing; bringing pixels to another order is
  // left to the calls around it.
  EXPECT_EQ(target->_order, kDx);
  EXPECT_STREQ(target->_pNameString.getString(), "step");
  EXPECT_EQ(target->_bytesPerRow, 6);
  // Three pixels of 2 bytes make a row of 6, and two rows make 12.
  EXPECT_EQ(target->_imageSize, 12);
  EXPECT_EQ(target->_bitsRed, 4u);
  EXPECT_EQ(target->_bitsAlpha, 4u);
  EXPECT_TRUE(target->_localImage);
  ASSERT_NE(target->_pImage, nullptr);
  // The new buffer must start on a 128-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(target->_pImage) % 128, 0u);
  // The last of the six pixels, to show that the whole image was written. All channels are 0x80,
  // so each becomes 8 in either order.
  EXPECT_EQ(word(target, 5), 0x8888);
}

TEST_F(ImageConversion, AStepWhoseTargetSizeDoesNotFitAnImageIsRefused) {
  // 16384 x 16384 float pixels take 4 GiB, beyond the sizes an image holds.
  igImage* source = image(kRgba, 1, 1, {1, 2, 3, 4});
  // Only the dimensions are raised; the buffer stays at 4 bytes, which avoids allocating a 1 GiB
  // source. The step therefore has to refuse before it reads pixels.
  source->setWidth(16384);
  source->setHeight(16384);
  igImage* target = blank();
  EXPECT_FALSE(converter(kRgba)->convert(converter(IG_GFX_TEXTURE_FORMAT_RGBA_128F), source, target));
  EXPECT_EQ(target->_pImage, nullptr);
  // Brings the dimensions back in line with the 4-byte buffer before TearDown releases the image.
  source->setWidth(1);
  source->setHeight(1);
}

// --- Orders --------------------------------------------------------------------------------

TEST_F(ImageConversion, SwapOrderGoesOutAndBackAndFlipsTheOrderEvenWithoutARoutine) {
  igImage* subject = image(kRgba, 1, 1, {1, 2, 3, 4});
  igImageConverter* rgba = converter(kRgba);
  rgba->swapOrder(kDx, subject);
  EXPECT_EQ(subject->_order, kDx);
  EXPECT_EQ(pixels(subject), (std::vector<unsigned char>{3, 2, 1, 4}));
  // Asked for the order the image is already in, swapOrder goes back to DEFAULT. It is a toggle,
  // so a caller that wants a certain order must look at `_order` first.
  rgba->swapOrder(kDx, subject);
  EXPECT_EQ(subject->_order, kDefault);
  EXPECT_EQ(pixels(subject), (std::vector<unsigned char>{1, 2, 3, 4}));
  // No routine for PSP: the pixels stay, the order flips both ways.
  rgba->swapOrder(kPsp, subject);
  EXPECT_EQ(subject->_order, kPsp);
  rgba->swapOrder(kPsp, subject);
  EXPECT_EQ(subject->_order, kDefault);
  EXPECT_EQ(pixels(subject), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(ImageConversion, ASourceInAnotherOrderIsBroughtToDefaultAndTheTargetOrderIsApplied) {
  // (1, 2, 3, 4) stored in DX order: R and B exchanged.
  igImage* source = image(kRgba, 1, 1, {3, 2, 1, 4}, kDx);
  igImage* same = blank();
  // The format stays the same, so the order is all that this conversion changes.
  ASSERT_TRUE(same->convertWithOrder(kRgba, kDefault, source));
  EXPECT_EQ(same->_order, kDefault);
  EXPECT_EQ(pixels(same), (std::vector<unsigned char>{1, 2, 3, 4}));
  // The source itself keeps its order and bytes.
  EXPECT_EQ(source->_order, kDx);
  // The swap to DEFAULT must therefore work on a copy, not on the caller's pixels.
  EXPECT_EQ(pixels(source), (std::vector<unsigned char>{3, 2, 1, 4}));

  // (0x10, 0x20, 0x30, 0x40) in DX order, packed into 4444 in DX order: the
  // DEFAULT word 0x4321 with its red and blue fields exchanged.
  igImage* wide = image(kRgba, 1, 1, {0x30, 0x20, 0x10, 0x40}, kDx);
  igImage* packed = blank();
  ASSERT_TRUE(packed->convertWithOrder(k4444, kDx, wide));
  EXPECT_EQ(packed->_order, kDx);
  // In DEFAULT order the word is 1 | 2 << 4 | 3 << 8 | 4 << 12 = 0x4321; exchanging the fields 1
  // and 3 gives 0x4123.
  EXPECT_EQ(word(packed, 0), 0x4123);
  igImage* inPlace = image(kRgba, 1, 1, {0x10, 0x20, 0x30, 0x40});
  ASSERT_TRUE(inPlace->convertWithOrder(k4444, kDefault));
  EXPECT_EQ(inPlace->_pfmt, k4444);
  EXPECT_EQ(inPlace->_order, kDefault);
  EXPECT_EQ(word(inPlace, 0), 0x4321);
}

TEST_F(ImageConversion, TogglePlatformOrderSwitchesBetweenDefaultAndPsp) {
  igImage* subject = image(kRgba, 1, 1, {1, 2, 3, 4});
  // RGBA_8888_32 has no routine for PSP, yet the toggle reports success and the order changes with
  // the bytes left alone.
  EXPECT_TRUE(subject->togglePlatformOrder());
  EXPECT_EQ(subject->_order, kPsp);
  EXPECT_TRUE(subject->togglePlatformOrder());
  EXPECT_EQ(subject->_order, kDefault);
  EXPECT_EQ(pixels(subject), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(ImageConversion, WritingBringsAnImageWithPixelsBackToDefaultUnlessItsOrderIsPreserved) {
  struct Case {
    IG_GFX_IMAGE_ORDER order;
    igImageOrderPreservation preservation;
    bool withPixels;
    IG_GFX_IMAGE_ORDER expected;
    std::vector<unsigned char> expectedPixels;
  };
  // All images with pixels start from the same bytes, so the result tells what was done: 1, 2, 3,
  // 4 means red and blue were exchanged, 3, 2, 1, 4 that only the order field could have changed.
  // Without pixels there is nothing to swap, and the order stays DX. An image already in DEFAULT
  // must not be toggled away from it.
  const Case cases[] = {
      {kDx, kImageOrderDefault, true, kDefault, {1, 2, 3, 4}},
      {kPsp, kImageOrderDefault, true, kDefault, {3, 2, 1, 4}},
      {kDx, kImageOrderPreserved, true, kDx, {3, 2, 1, 4}},
      {kDx, kImageOrderDefault, false, kDx, {}},
      {kDefault, kImageOrderDefault, true, kDefault, {3, 2, 1, 4}},
  };
  for (const Case& c : cases) {
    igImage* subject = c.withPixels ? image(kRgba, 1, 1, {3, 2, 1, 4}, c.order) : blank();
    if (!c.withPixels) subject->setOrder(c.order);
    subject->_orderPreservation = c.preservation;
    // The hook is called directly, so its effect on the image is seen without writing a file.
    subject->userSetWriteProxy(igImage::getClassMeta());
    EXPECT_EQ(subject->_order, c.expected) << c.order << " " << c.preservation;
    if (c.withPixels) { EXPECT_EQ(pixels(subject), c.expectedPixels) << c.order << " " << c.preservation; }
  }
}

TEST_F(ImageConversion, ReadingBringsAnImageIntoPspOrderUnlessItsOrderIsPreserved) {
  struct Case {
    IG_GFX_IMAGE_ORDER order;
    igImageOrderPreservation preservation;
    IG_GFX_IMAGE_ORDER expected;
    std::vector<unsigned char> expectedPixels;
  };
  // The PSP row guards against a plain toggle, which would take an image already in PSP order back
  // to DEFAULT.
  const Case cases[] = {
      {kDefault, kImageOrderDefault, kPsp, {3, 2, 1, 4}},
      // DX data goes back to DEFAULT (R and B exchanged again) on its way.
      {kDx, kImageOrderDefault, kPsp, {1, 2, 3, 4}},
      {kPsp, kImageOrderDefault, kPsp, {3, 2, 1, 4}},
      {kDx, kImageOrderPreserved, kDx, {3, 2, 1, 4}},
  };
  for (const Case& c : cases) {
    igImage* subject = image(kRgba, 1, 1, {3, 2, 1, 4}, c.order);
    subject->_orderPreservation = c.preservation;
    // The reading hook, called directly on an image built in memory.
    subject->userReadMemory(igImage::getClassMeta());
    EXPECT_EQ(subject->_order, c.expected) << c.order << " " << c.preservation;
    EXPECT_EQ(pixels(subject), c.expectedPixels) << c.order << " " << c.preservation;
  }
}

TEST_F(ImageConversion, ReadPixelsThatDoNotCoverTheirSizeAreNotSwapped) {
  // As a file may give it: a 4-byte block whose image claims 400 bytes, in
  // an order whose swap walks the whole size.
  igImage* subject = image(kRgba, 1, 1, {3, 2, 1, 4}, kDx);
  // Swapping DX order over the claimed 400 bytes would run far past the 4-byte block. The order is
  // still expected to become PSP, but with the bytes 3, 2, 1, 4 unchanged, where the DX row of the
  // test before gets 1, 2, 3, 4.
  subject->_imageSize = 400;
  subject->userReadMemory(igImage::getClassMeta());
  EXPECT_EQ(subject->_order, kPsp);
  // Compares the 4 real bytes by hand, because pixels() would copy the claimed 400.
  EXPECT_EQ(std::vector<unsigned char>(subject->_pImage, subject->_pImage + 4),
            (std::vector<unsigned char>{3, 2, 1, 4}));
  // Restores the true size before TearDown releases the image.
  subject->_imageSize = 4;
}

// --- canConvert ------------------------------------------------------------------------------

TEST_F(ImageConversion, CanConvertAsksThePlatformsRowConverters) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT from;
    int paletteEntries;  // -1: no palette
    IG_GFX_TEXTURE_FORMAT to;
    bool expected;
  };
  // X_4 has 4-bit indices, so its palette can hold 16 entries: 16 pass, 17 do not, and an indexed
  // source without a palette is refused. 200 entries are no hindrance when the target keeps 8-bit
  // indices.
  const Case cases[] = {
      {kX8, 16, kX4, true},
      {kX8, 17, kX4, false},
      {kX8, -1, kX4, false},
      {kX8, 200, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, true},
      {kX4, 16, kX8, true},
      {IG_GFX_TEXTURE_FORMAT_L_8, -1, IG_GFX_TEXTURE_FORMAT_A_8, true},
      {kRgba, -1, kRgba, true},
      // Converted through the registry, but not row by row by the platform.
      {kRgba, -1, k4444, false},
      {kX8, 16, kRgba, false},
  };
  for (const Case& c : cases) {
    // The image gets a format, a size and perhaps a palette but no pixels: canConvert answers from
    // the description alone.
    igImage* subject = blank();
    subject->setFormat(c.from);
    subject->setWidth(32);
    subject->setHeight(8);
    // 0 would still attach a palette; only -1 leaves the image without one, and it must be kept
    // from the cast to unsigned.
    if (c.paletteEntries >= 0) givePalette(subject, static_cast<unsigned int>(c.paletteEntries));
    EXPECT_EQ(subject->canConvert(c.to), c.expected) << c.from << " " << c.paletteEntries << " " << c.to;
  }
}

}  // namespace

}  // namespace Gap::Gfx
