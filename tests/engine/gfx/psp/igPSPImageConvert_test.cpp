// The platform's conversion class: which row function each format and
// format pair gets, and the two row functions of its own.
#include "engine/gfx/psp/igPSPImageConvert.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Checks which row function the console's image converter picks for a format or a pair of formats,
// and what its own two row functions do to pixels. The fixture starts the Core and registers the
// graphics libraries first, because the converter is created through its meta object. Selection is
// tested by comparing function pointers, with null meaning that there is no conversion; the pixel
// functions are static and are called directly on small rows.
class PSPImageConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    converter_ = static_cast<igImageConvert*>(igMetaObject::createInstance(igPSPImageConvert::getClassMeta()));
    ASSERT_NE(converter_, nullptr);
  }
  // Teardown also runs when SetUp stopped at its assertion, so the converter may still be null
  // here.
  void TearDown() override { igObject::releaseIfSet(converter_); }

  igImageConvert* converter_ = nullptr;
};

// Asking for the abstract class yields an instance of the platform's class, while the write proxy
// leads from the platform's class back to the abstract one.
TEST_F(PSPImageConvert, TheAbstractConvertIsCreatedAsThePlatformsAndWrittenAsTheAbstract) {
  igObject* made = igMetaObject::createInstance(igImageConvert::getClassMeta());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getMeta(), igPSPImageConvert::getClassMeta());
  made->release();
  ASSERT_NE(igPSPImageConvert::getClassMeta()->_writeProxy, nullptr);
  EXPECT_EQ(igPSPImageConvert::getClassMeta()->_writeProxy(), igImageConvert::getClassMeta());
}

TEST_F(PSPImageConvert, OnlyFourBitIndexRowsArePackedAndUnpacked) {
  // The last argument picks the direction: true unpacks 4-bit indices to bytes, false packs them.
  EXPECT_EQ(converter_->getRowConverter(IG_GFX_IMAGE_ORDER_PSP, IG_GFX_TEXTURE_FORMAT_X_4, true), &unpackIndex4To8);
  EXPECT_EQ(converter_->getRowConverter(IG_GFX_IMAGE_ORDER_PSP, IG_GFX_TEXTURE_FORMAT_X_4, false), &packIndex8To4);
  for (IG_GFX_TEXTURE_FORMAT format : {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16,
                                       IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32})
    for (bool unpack : {true, false})
      EXPECT_EQ(converter_->getRowConverter(IG_GFX_IMAGE_ORDER_PSP, format, unpack), nullptr) << format;
}

TEST_F(PSPImageConvert, EachPairOfTheTableGetsItsRowFunctionAndNoOtherPairDoes) {
  struct Pair {
    IG_GFX_TEXTURE_FORMAT from;
    IG_GFX_TEXTURE_FORMAT to;
    igImageRowFunction function;
  };
  // Pairs have a direction: X_8 to its tiled form is listed, the way back is not and must answer
  // null. Plain copies serve formats of equal pixel size, and the half copy serves 4-bit indices,
  // two of which share a byte.
  const Pair pairs[] = {
      {IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_TEXTURE_FORMAT_A_8, &copyRow},
      {IG_GFX_TEXTURE_FORMAT_A_8, IG_GFX_TEXTURE_FORMAT_L_8, &copyRow},
      {IG_GFX_TEXTURE_FORMAT_LA_88_16, IG_GFX_TEXTURE_FORMAT_LA_44_8, &igPSPImageConvert::packLuminanceAlpha88To44},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
       &igPSPImageConvert::expandRgb888ToRgba8888},
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, &copyRow},
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_4, &packIndex8To4},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, &copyRowHalf},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_TEXTURE_FORMAT_X_8, &unpackIndex4To8},
  };
  // RGBA_4444_16 and RGB_565_16 occur in no pair; they are here to show that unlisted formats get
  // nothing. The loops try all 144 combinations, including each format with itself.
  const IG_GFX_TEXTURE_FORMAT formats[] = {
      IG_GFX_TEXTURE_FORMAT_L_8,          IG_GFX_TEXTURE_FORMAT_A_8,           IG_GFX_TEXTURE_FORMAT_LA_44_8,
      IG_GFX_TEXTURE_FORMAT_LA_88_16,     IG_GFX_TEXTURE_FORMAT_RGB_888_24,    IG_GFX_TEXTURE_FORMAT_RGBA_8888_32,
      IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP,
      IG_GFX_TEXTURE_FORMAT_X_8,          IG_GFX_TEXTURE_FORMAT_X_4,           IG_GFX_TEXTURE_FORMAT_RGB_565_16,
  };
  for (IG_GFX_TEXTURE_FORMAT from : formats)
    for (IG_GFX_TEXTURE_FORMAT to : formats) {
      igImageRowFunction expected = nullptr;
      for (const Pair& pair : pairs)
        if (pair.from == from && pair.to == to) expected = pair.function;
      EXPECT_EQ(converter_->getPixelConverter(IG_GFX_IMAGE_ORDER_PSP, from, to, 16, 8), expected)
          << from << " to " << to;
    }
}

TEST_F(PSPImageConvert, LuminanceAlphaPixelsKeepTheTopFourBitsOfEach) {
  // Luminance in the low byte, alpha in the high byte.
  const unsigned char row[] = {0x5A, 0xA5, 0xFF, 0x0F, 0x00, 0xF0};
  unsigned char packed[3] = {};
  igPSPImageConvert::packLuminanceAlpha88To44(packed, row, 3, 0);
  // Luminance 0x5A keeps 5 as the low half and alpha 0xA5 keeps A as the high half. The dropped
  // bits are cut off, not rounded.
  EXPECT_EQ(packed[0], 0xA5);
  EXPECT_EQ(packed[1], 0x0F);
  EXPECT_EQ(packed[2], 0xF0);
}

TEST_F(PSPImageConvert, RgbPixelsGainOpaqueAlphaAndMayExpandInPlace) {
  // Three pixels take 9 bytes and grow to 12, so the row ends with 3 spare bytes. In place, the
  // alpha of the first pixel lands on byte 3, where the second pixel's first component was, so
  // source bytes must be read before they are overwritten.
  std::vector<unsigned char> row = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
  igPSPImageConvert::expandRgb888ToRgba8888(row.data(), row.data(), 3, 0);
  EXPECT_EQ(row, (std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}));
}

}  // namespace
}  // namespace Gap::Gfx
