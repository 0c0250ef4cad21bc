// The converter registry: one info in the directory "system" listing one
// converter of each converter class, and the converters' routine and swap
// tables.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterHelper.h"
#include "engine/gfx/image/igImageConverterInfo.h"
#include "engine/gfx/image/igImageConverterList.h"
#include "engine/utils/igMultiList.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {

// A converter of a format no library converter has, registered only by the
// tests that ask for it.
class igTestConverterZ_8 : public igImageConverter {
  // The class is declared outside the unnamed namespace and stays unknown to the registry until a
  // test calls registerClass(), so the other tests see the library's converters alone.
  IG_DECLARE_META(igTestConverterZ_8)

 public:
  // Z_8 is the key that findConverter() matches, and getConversionFor() reads it when this
  // converter is the target.
  IG_GFX_TEXTURE_FORMAT getFormat() override { return IG_GFX_TEXTURE_FORMAT_Z_8; }
  void computeImageSize(igImage*) override {}
  void setImageBits(igImage*) override {}
};

IG_DEFINE_META(igTestConverterZ_8, igImageConverter)

namespace {

using namespace Core;

// The two conversion routines do the same and differ by address alone, which is how a test tells a
// replaced table entry from a kept one. The two swap routines below serve the same purpose.
bool writeNothing(igImage*, igImage*) { return true; }
bool writeNothingEither(igImage*, igImage*) { return true; }
void swapNothing(igImage*) {}
void swapNothingEither(igImage*) {}

class ImageConverterRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }

  // Answers null when there is no current registry. listed() and the tests use the result
  // unchecked, so they may call it only while a registry exists.
  static igImageConverterList* converters() {
    igImageConverterInfo* info = igImageConverterHelper::getCurrentRegistry();
    return info ? info->_converters : nullptr;
  }
  // Converters of exactly the class in the registry.
  static int listed(igMetaObject* meta) {
    int n = 0;
    // Each comparison adds 0 or 1. The metaobjects are compared directly instead of with
    // isOfType(), so a converter of a derived class would not count.
    for (int i = 0; i < converters()->getCount(); ++i) n += converters()->get(i)->getMeta() == meta;
    return n;
  }
  // The caller owns the instance and has to release it. Creating one directly does not need the
  // class to be registered.
  static igTestConverterZ_8* newTestConverter() {
    return static_cast<igTestConverterZ_8*>(igMetaObject::createInstance(igTestConverterZ_8::getClassMeta()));
  }
};

TEST_F(ImageConverterRegistry, TheSystemDirectoryHoldsOneInfoListingEachConverterClassOnce) {
  igDirectory* system = igResource::getInstance()->getDirectory("system");
  ASSERT_NE(system, nullptr);
  // The loop goes through the whole directory instead of stopping at the first match, so that a
  // second converter info would show up as a count of 2.
  int infos = 0;
  igInfo* found = nullptr;
  for (int i = 0; i < system->getInfoCount(); ++i)
    if (system->getInfo(i)->isOfType(igImageConverterInfo::getClassMeta())) {
      ++infos;
      found = system->getInfo(i);
    }
  // Balances the reference taken by getDirectory(). `found` is borrowed and still read below, so
  // the directory's infos have to outlive this release.
  system->release();
  ASSERT_EQ(infos, 1);
  EXPECT_STREQ(found->getName(), "Image Converter Info");
  EXPECT_EQ(found, igImageConverterHelper::getCurrentRegistry());

  int classes = 0;
  __internalObjectList* metas = igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < metas->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(metas->get(i));
    // The base class passes its own isOfType() test but is abstract and has no converter to list,
    // so it is skipped by identity.
    if (meta == igImageConverter::_Meta || !meta->isOfType(igImageConverter::_Meta)) continue;
    ++classes;
    EXPECT_EQ(listed(meta), 1) << meta->getName();
  }
  // With each class listed exactly once, equal totals also rule out extra entries, such as a
  // converter whose class is not among the core's metaobjects.
  EXPECT_EQ(converters()->getCount(), classes);
  // The library's converter classes, one a format.
  EXPECT_EQ(classes, 21);
}

TEST_F(ImageConverterRegistry, AConverterClassRegisteredLaterIsListedOnceAndFoundByItsFormat) {
  // The old count doubles as the index of the next entry: with 21 converters listed, the new one
  // is expected at index 21.
  const int before = converters()->getCount();
  // Shows that the format is free beforehand, so the later lookup can succeed only through the
  // converter registered here.
  EXPECT_EQ(igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT_Z_8), nullptr);
  igTestConverterZ_8::registerClass();
  igTestConverterZ_8::registerClass();
  // A class that is not a converter changes nothing.
  igImageConverterInfo::onClassRegistered(igImageConverterHelper::getClassMeta());
  // The abstract base is a converter class, yet it must add no entry either, as no instance of it
  // can be made.
  igImageConverterInfo::onClassRegistered(igImageConverter::getClassMeta());
  EXPECT_EQ(converters()->getCount(), before + 1);
  // Told again about the same class, the registry keeps its one converter.
  igImageConverterInfo::onClassRegistered(igTestConverterZ_8::getClassMeta());
  EXPECT_EQ(listed(igTestConverterZ_8::getClassMeta()), 1);
  igImageConverter* found = igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT_Z_8);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getMeta(), igTestConverterZ_8::getClassMeta());
  EXPECT_EQ(converters()->get(before), found);
}

TEST_F(ImageConverterRegistry, TheCoreCallbacksRemoveTheInfoAndReleaseTheCurrentRegistry) {
  igImageConverterInfo* info = igImageConverterHelper::getCurrentRegistry();
  ASSERT_NE(info, nullptr);
  // The test's own reference keeps the info alive after the directory and the helper let go of it,
  // so that its count can still be read at the end.
  info->addRef();
  igImageConverterInfo::removeConverterInfos();
  EXPECT_EQ(igImageConverterInfo::findFirst(), nullptr);
  // The helper's reference keeps the registry until it is released.
  EXPECT_NE(igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32), nullptr);
  igImageConverterHelper::releaseCurrentRegistry();
  EXPECT_EQ(igImageConverterHelper::getCurrentRegistry(), nullptr);
  EXPECT_EQ(igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32), nullptr);
  // The one reference left is the test's own. A count of 2 would mean that the directory or the
  // helper had kept theirs.
  EXPECT_EQ(info->getRefCount(), 1);
  info->release();
}

TEST_F(ImageConverterRegistry, TheBaseConverterIsAbstract) {
  EXPECT_EQ(igMetaObject::createInstance(igImageConverter::getClassMeta()), nullptr);
}

TEST_F(ImageConverterRegistry, AddConversionAppendsOrReplacesAndLookupsFindTheRoutine) {
  igTestConverterZ_8* converter = newTestConverter();
  // This second converter takes no conversions. It serves as a target whose getFormat() answers
  // Z_8.
  igTestConverterZ_8* other = newTestConverter();
  EXPECT_EQ(converter->getConversion(IG_GFX_TEXTURE_FORMAT_L_8), nullptr);
  EXPECT_FALSE(converter->canConvertTo(IG_GFX_TEXTURE_FORMAT_L_8));

  converter->addConversion(IG_GFX_TEXTURE_FORMAT_L_8, &writeNothing);
  converter->addConversion(IG_GFX_TEXTURE_FORMAT_Z_8, &writeNothing);
  converter->addConversion(IG_GFX_TEXTURE_FORMAT_L_8, &writeNothingEither);
  // The formats and the routines sit in two parallel lists that must stay the same length. Adding
  // L_8, Z_8 and L_8 again leaves two rows, with the first one rewritten.
  EXPECT_EQ(converter->_converterEnums->getCount(), 2);
  EXPECT_EQ(converter->_functions->getCount(), 2);
  EXPECT_EQ(converter->getConversion(IG_GFX_TEXTURE_FORMAT_L_8), &writeNothingEither);
  EXPECT_TRUE(converter->canConvertTo(IG_GFX_TEXTURE_FORMAT_L_8));
  // The target converter's format picks the routine.
  EXPECT_EQ(converter->getConversionFor(other), &writeNothing);

  // A null routine is stored but converts nothing.
  converter->addConversion(IG_GFX_TEXTURE_FORMAT_A_8, nullptr);
  // The format is now in the table, so canConvertTo() has to look at the routine as well as at the
  // presence of the row.
  EXPECT_FALSE(converter->canConvertTo(IG_GFX_TEXTURE_FORMAT_A_8));
  other->release();
  converter->release();
}

TEST_F(ImageConverterRegistry, AddSwapAnswersTheNewRowCountOrMinusOneForAReusedRow) {
  igTestConverterZ_8* converter = newTestConverter();
  Utils::igMultiList* map = converter->_swapComponentsMap;
  // Stream 0 holds the image order and stream 1 the address of its swap routine, so a row is one
  // pair.
  EXPECT_EQ(map->getStreamCount(), 2);
  EXPECT_EQ(map->_capacity, 7);
  EXPECT_EQ(converter->addSwap(IG_GFX_IMAGE_ORDER_DX, &swapNothing), 1);
  EXPECT_EQ(converter->addSwap(IG_GFX_IMAGE_ORDER_OGL, &swapNothing), 2);
  // DX already has row 0, so its routine is overwritten there and the count stays at 2. The -1
  // tells the caller that no row was added.
  EXPECT_EQ(converter->addSwap(IG_GFX_IMAGE_ORDER_DX, &swapNothingEither), -1);
  EXPECT_EQ(map->_count, 2);
  EXPECT_EQ(map->findInt(IG_GFX_IMAGE_ORDER_DX, 0, 0), 0);
  EXPECT_EQ(map->getValue(1, 0), reinterpret_cast<uintptr_t>(&swapNothingEither));
  // More rows than the seven platform orders still fit.
  for (int order = 200; order < 210; ++order) converter->addSwap(static_cast<IG_GFX_IMAGE_ORDER>(order), &swapNothing);
  // Two rows plus the ten orders 200 to 209 make 12, beyond the starting capacity of 7. Order 209
  // is the last one added and so lands in row 11.
  EXPECT_EQ(map->_count, 12);
  EXPECT_EQ(map->findInt(209, 0, 0), 11);
  converter->release();
}

}  // namespace

}  // namespace Gap::Gfx
