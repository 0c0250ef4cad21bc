// The console context's textures: records, storage sizes and level chains,
// images loaded into them, palettes, and the GE words of the texture, the
// sampler and the texture stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPStateTestContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Each case runs on a bare context that has a texture pool and a command shadow but was not
// configured. The cases call the context and then read the GE words from the global shadow, so no
// display list is needed. A word's top byte is its command number, and commandArgument gives the
// 24 bits below it.
class PSPVisualContextTexturesTest : public ::testing::Test {
 protected:
  // The core must be up before the gfx classes are registered, and the classes must be registered
  // before the context can be created through its meta object. The pool is added last, and only
  // when creation left none, so the cases find a pool in either event.
  void SetUp() override {
    // Initialize makes the texture pool: four records, as the cases expect.
    Math::testing::igStartMathTestCore("[GFX]\nIG_GFX_VC_TEXTURE_ARRAY_SIZE = 4\n");
    igRegisterGfxLibraries();
    // The instance is asked for through the abstract context's meta object and cast without a
    // check, so this relies on the PSP context being the class that is registered for it.
    context = static_cast<igPSPVisualContext*>(igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context, nullptr);
    // The shadow and its dirty bits are globals and outlive a context. Setting them up here keeps
    // words written by an earlier case out of this one.
    initializeCommandShadow();
    if (!context->_pTextureList)
      context->_pTextureList =
          createHandlePool(igGetMemoryPool(kIGMemoryPoolHandleDriverData), 4, sizeof(TextureRecord));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the context may still be
    // null here.
    if (!context) return;
    auto* pool = static_cast<HandlePool*>(context->_pTextureList);
    // Live textures are destroyed while the pool still exists, because their records hold
    // references to images and palettes. The capacity is read on each pass because a case may have
    // grown the pool past four, and a free slot gives a negative handle and is skipped.
    for (int index = 0; pool && index < pool->capacity; ++index)
      if (const int handle = liveHandleAt(pool, index); handle >= 0) context->destroyTexture(handle);
    destroyHandlePool(pool);
    // The pool is gone at this point, so the pointer is cleared before the release to keep the
    // context from reaching freed memory.
    context->_pTextureList = nullptr;
    context->release();
  }
  // Gives the record and drops the handle, so textures made this way live until TearDown. The
  // check is an EXPECT because GoogleTest's ASSERT macros can only return from void functions;
  // callers test the pointer for null themselves.
  TextureRecord* create(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_MODE mode, int levels) {
    const int handle = context->createTexture(width, height, format, IG_GFX_TEXTURE_SOURCE_IMAGE, mode, levels);
    EXPECT_GE(handle, 0);
    return context->textureRecord(handle);
  }
  // An image of the format and size in the GE's order, its pixels zero.
  static igSmartPointer<igImage> image(IG_GFX_TEXTURE_FORMAT format, unsigned width, unsigned height,
                                       IG_GFX_IMAGE_ORDER order = IG_GFX_IMAGE_ORDER_PSP) {
    igSmartPointer<igImage> result;
    // The smart pointer takes over the reference that comes with the new object and adds none.
    // DestroyingDropsTheImagesAndUnbinds depends on this when it expects a count of 2 once a
    // record holds the image as well.
    result.adopt(igImage::instantiateFromPool(nullptr));
    result->setWidth(width);
    result->setHeight(height);
    result->setFormat(format);
    // Width, height and format have to be set before this call, since they decide the size of the
    // pixel buffer; _imageSize is used for the clearing only afterwards.
    EXPECT_TRUE(result->allocateImageData());
    std::memset(result->_pImage, 0, static_cast<size_t>(result->_imageSize));
    result->setOrder(order);
    return result;
  }
  static igSmartPointer<igClut> palette(IG_GFX_TEXTURE_FORMAT format, unsigned entries) {
    igSmartPointer<igClut> result;
    result.adopt(igClut::instantiateFromPool(nullptr));
    // No colours are passed in. The cases look at the palette's address, entry count and dirty
    // flag, not at its entries.
    EXPECT_TRUE(result->setPalette(format, entries, nullptr));
    return result;
  }
  // Forgets which commands are waiting to be sent but leaves their values in the shadow. A case
  // calls this before an action, so that a dirty bit seen afterwards must come from that action.
  static void clearDirtyCommands() { std::memset(GeDirtyCommands, 0, sizeof(GeDirtyCommands)); }
  static bool anyCommandDirty() {
    for (uint32_t word : GeDirtyCommands)
      if (word) return true;
    return false;
  }
  // The short form for cases that need the handle itself and no special mode: one level and an
  // image source unless told otherwise.
  int createHandle(int width, int height, IG_GFX_TEXTURE_FORMAT format, int levels = 1,
                   IG_GFX_TEXTURE_SOURCE source = IG_GFX_TEXTURE_SOURCE_IMAGE) {
    return context->createTexture(width, height, format, source, IG_GFX_TEXTURE_MODE_NONE, levels);
  }
  // Holds the one reference that createInstance gave; TearDown releases it.
  igPSPVisualContext* context = nullptr;
};

TEST_F(PSPVisualContextTexturesTest, ANewTextureStartsWithTheRecordDefaults) {
  const int handle = context->createTexture(64, 32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_VIDEO,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  EXPECT_EQ(handle, 3);  // a fresh pool hands out its highest handle first
  const TextureRecord* record = context->textureRecord(handle);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->minFilter, IG_GFX_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(record->magFilter, IG_GFX_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(record->wrapS, IG_GFX_TEXTURE_WRAP_REPEAT);
  EXPECT_EQ(record->wrapT, IG_GFX_TEXTURE_WRAP_REPEAT);
  EXPECT_EQ(record->log2Width, 6);
  EXPECT_EQ(record->log2Height, 5);
  // The depth stays at -1 until an image is loaded; LoadingAnImageSetsTheLevelAddress sees it
  // change to 4.
  EXPECT_EQ(record->depth, -1);
  EXPECT_EQ(record->mipCount, 0);
  // Bits 10 to 12 are set and bits 0 to 9 are clear. A texture with automatic levels starts with
  // 0x1FFF instead, which has the low ten bits set too.
  EXPECT_EQ(record->flags, 0x1C00u);
  // A texture with level 0 alone has no array of lower images, yet it does have the address array,
  // because level 0 has its entry there.
  EXPECT_EQ(record->mipImages, nullptr);
  ASSERT_NE(record->levelAddresses, nullptr);
  EXPECT_EQ(record->levelAddresses[0], 0u);

  // Each variable starts with a value other than the expected one, for example IMAGE where VIDEO
  // must come back, so a getter that leaves one unwritten fails the case.
  int width = 0, height = 0;
  IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_INVALID;
  IG_GFX_TEXTURE_SOURCE source = IG_GFX_TEXTURE_SOURCE_IMAGE;
  IG_GFX_TEXTURE_MODE mode = IG_GFX_TEXTURE_MODE_SUB_IMAGE;
  context->getTextureInfo(handle, width, height, format, source, mode);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(format, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(source, IG_GFX_TEXTURE_SOURCE_VIDEO);
  EXPECT_EQ(mode, IG_GFX_TEXTURE_MODE_NONE);
}

// Each requested format: what the record keeps, the GE's format, the
// palette it uses and the row rule.
TEST_F(PSPVisualContextTexturesTest, TheFormatTableFillsTheRecord) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT requested;
    IG_GFX_TEXTURE_FORMAT stored;
    int ge;
    int indexed;
    int swizzled;
    // 0 means no palette, -1 a palette given by the caller, and 1 to 3 one of the built-in ramps:
    // 1 for A_8, 2 for L_8 and 3 for the two LA formats.
    int palette;
    // The smallest row is 16 bytes, counted in pixels of the stored format: 4 pixels of 32 bits, 8
    // of 16 bits, 16 of 8 bits or 32 of 4 bits. The next field is its base-2 logarithm.
    int minRowPixels;
    int log2MinRowPixels;
  };
  // Three rows store something other than what was asked for: RGB_888_24 becomes RGBA_8888_32,
  // LA_88_16 becomes LA_44_8, and DXT1 falls back to the first row. The columns after it follow
  // the stored format, so LA_88_16 has the 16-pixel row of an 8-bit format.
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 3, 0, 0, 0, 4, 2},
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 1, 0, 0, 0, 8, 3},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 2, 0, 0, 0, 8, 3},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_FORMAT_RGB_565_16, 0, 0, 0, 0, 8, 3},
      {IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_FORMAT_X_8, 5, 1, 0, -1, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_X_4, IG_GFX_TEXTURE_FORMAT_X_4, 4, 1, 0, -1, 32, 5},
      {IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_TEXTURE_FORMAT_L_8, 5, 1, 0, 2, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_A_8, IG_GFX_TEXTURE_FORMAT_A_8, 5, 1, 0, 1, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, IG_GFX_TEXTURE_FORMAT_LA_44_8, 5, 1, 0, 3, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_RGB_888_24, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 3, 0, 0, 0, 4, 2},
      {IG_GFX_TEXTURE_FORMAT_LA_88_16, IG_GFX_TEXTURE_FORMAT_LA_44_8, 5, 1, 0, 3, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 5, 1, 1, -1, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, 4, 1, 1, -1, 32, 5},
      {IG_GFX_TEXTURE_FORMAT_X_16, IG_GFX_TEXTURE_FORMAT_X_16, 6, 1, 0, -1, 8, 3},
      {IG_GFX_TEXTURE_FORMAT_X_32, IG_GFX_TEXTURE_FORMAT_X_32, 7, 1, 0, -1, 4, 2},
      // A format without a row takes the first.
      {IG_GFX_TEXTURE_FORMAT_RGB_DXT1, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 3, 0, 0, 0, 4, 2},
  };
  // Nothing is destroyed inside the loop, so sixteen textures are alive at its end and the pool of
  // four has to grow on the way. Each record is read before the next one is created.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    const TextureRecord* record = create(64, 64, c.requested, IG_GFX_TEXTURE_MODE_NONE, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->storedFormat, c.stored);
    EXPECT_EQ(record->gePixelFormat, c.ge);
    EXPECT_EQ(record->indexed, c.indexed);
    EXPECT_EQ(record->swizzled, c.swizzled);
    EXPECT_EQ(record->paletteKind, c.palette);
    EXPECT_EQ(record->minRowPixels, c.minRowPixels);
    EXPECT_EQ(record->log2MinRowPixels, c.log2MinRowPixels);
  }
}

TEST_F(PSPVisualContextTexturesTest, LevelCountsAndSizes) {
  // Eight levels; the 2 x 2 level is stored with 4-pixel rows.
  TextureRecord* full =
      create(256, 256, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 0);
  ASSERT_NE(full, nullptr);
  // mipCount counts the levels below level 0. Halving 256 down to 1 would take eight steps, but a
  // chain has at most eight levels with level 0 included, so it ends at 2 x 2. The requested count
  // of 0 plays no part in automatic mode.
  EXPECT_EQ(full->mipCount, 7);
  EXPECT_EQ(full->level0Size, 262144);
  // Each level is a quarter of the one before until the last. The 2 x 2 level would need 16 bytes,
  // but its two rows take 4 pixels of 4 bytes each, which makes 32.
  EXPECT_EQ(full->totalSize, 262144 + 65536 + 16384 + 4096 + 1024 + 256 + 64 + 32);
  EXPECT_EQ(full->flags, 0x1FFFu);
  ASSERT_NE(full->mipImages, nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(full->mipImages[i], nullptr);

  // Rows of an 8-bit index texture are 16 pixels at least.
  TextureRecord* indexed = create(8, 8, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_MODE_NONE, 1);
  ASSERT_NE(indexed, nullptr);
  // Eight rows of 16 bytes make 128, twice the 64 bytes that the 8 x 8 picture itself needs.
  EXPECT_EQ(indexed->level0Size, 128);
  EXPECT_EQ(indexed->totalSize, 128);

  // A 1000-level request keeps eight levels.
  TextureRecord* many = create(16, 4, IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_MODE_NONE, 1000);
  ASSERT_NE(many, nullptr);
  // An explicit count is not cut where the sides reach 1 x 1. That happens at level 4 here, and
  // levels 5 to 7 repeat it. Automatic levels do stop there, as the 4 x 1 texture below shows.
  EXPECT_EQ(many->mipCount, 7);
  // 16x4, 8x2, 4x1, then 2x1 and 1x1 four times, each row at least 8 pixels of 2 bytes.
  EXPECT_EQ(many->totalSize, 128 + 32 + 16 * 6);

  // Automatic levels of a 4 x 1 texture: two halvings.
  TextureRecord* narrow =
      create(4, 1, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 1);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->mipCount, 2);

  // Sides and level counts read from a file may be anything: sizes past an
  // int are held at the largest int, and no level count wraps round.
  TextureRecord* huge = create(1 << 20, 1 << 20, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_MODE_NONE, 2);
  ASSERT_NE(huge, nullptr);
  // The true size is 2^20 * 2^20 * 4 = 2^42 bytes. Arithmetic in 32 bits would wrap that to 0, so
  // the product has to be formed in a wider type before it is limited.
  EXPECT_EQ(huge->level0Size, INT32_MAX);
  EXPECT_EQ(huge->totalSize, INT32_MAX);
  // The number of lower levels is one less than the request, and taking one from INT32_MIN
  // overflows an int. The request has to be limited before the subtraction.
  TextureRecord* none = create(8, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_MODE_NONE, INT32_MIN);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->mipCount, 0);
}

TEST_F(PSPVisualContextTexturesTest, TextureBytesAreCountedUntilTheTextureIsDestroyed) {
  // The counter is static and so shared by all contexts in the process. The cases compare against
  // a value read beforehand and do not expect it to start at zero.
  const int64_t before = igPSPVisualContext::statisticValue(3);
  const int handle = context->createTexture(32, 16, IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3) - before, 32 * 16 * 2);
  context->destroyTexture(handle);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), before);
  // A handle whose texture is gone gives a null record, and this is what lets the second destroy
  // below notice that it has nothing to do.
  EXPECT_EQ(context->textureRecord(handle), nullptr);
  // A second destroy finds no texture and changes nothing.
  context->destroyTexture(handle);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), before);
}

TEST_F(PSPVisualContextTexturesTest, AFullPoolGrowsAndDestroyedHandlesComeBack) {
  int handles[5];
  for (int& handle : handles)
    handle = context->createTexture(4, 4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                    IG_GFX_TEXTURE_MODE_NONE, 1);
  // The first four textures fill the slots 3 down to 0. The fifth makes the pool grow, and 7 is
  // the highest handle of a pool of eight.
  EXPECT_EQ(handles[4], 7);
  context->destroyTexture(handles[1]);
  // Freeing the same slot twice must not put it on the free list twice, or two later textures
  // would share one record. The two creations below prove this: the first gets the old slot, the
  // second gets 6 and not that slot again.
  context->destroyTexture(handles[1]);
  // The record comes back once, under a new handle.
  EXPECT_EQ(handleIndex(context->createTexture(4, 4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                               IG_GFX_TEXTURE_MODE_NONE, 1)),
            handles[1]);
  EXPECT_EQ(context->createTexture(4, 4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                   IG_GFX_TEXTURE_MODE_NONE, 1),
            6);
}

TEST_F(PSPVisualContextTexturesTest, TextureFunctionsGiveTheirGEFunction) {
  const struct {
    IG_GFX_TEXTURE_FUNCTION_PSP function;
    uint32_t ge;
  } cases[] = {{IG_GFX_TEXTURE_FUNCTION_REPLACE_PSP, 3},
               {IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP, 0},
               {IG_GFX_TEXTURE_FUNCTION_ADD_PSP, 4},
               {IG_GFX_TEXTURE_FUNCTION_DECAL_PSP, 1},
               {IG_GFX_TEXTURE_FUNCTION_BLEND_PSP, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    context->_dirtyState = 0;
    context->setTextureFunction(0, c.function);
    // Bit 8: the texture's alpha is used; no colour doubling in bit 16.
    EXPECT_EQ(GeCommandShadow[0xC9], 0xC9000000u | c.ge | 0x100);
    EXPECT_TRUE(isCommandDirty(0xC9));
    // The setter writes the word at once and marks only the commands as dirty, so no state group
    // has to be rebuilt for it.
    EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands);
    // The function was set for stage 0 and is read back with stage 3: there is one texture stage,
    // and the index makes no difference.
    EXPECT_EQ(context->getTextureFunction(3), c.function);
  }
}

TEST_F(PSPVisualContextTexturesTest, FiltersAndWrapsGiveTheirSamplerWords) {
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  // buildTexture writes the words of the bound texture and writes nothing when none is bound, so
  // the bind has to come first.
  context->bindTexture(handle, 0);
  // The engine's filter value is the index, the GE's code the entry. Magnification has no lower
  // levels to choose from, so it keeps only bit 0 of the code. A min filter of 2 with a mag filter
  // of 5 gives 4 | (7 & 1) << 8 = 0x104.
  const uint32_t geFilter[7] = {0, 1, 4, 6, 5, 7, 1};
  for (int min = 0; min < 7; ++min) {
    for (int mag = 0; mag < 7; ++mag) {
      SCOPED_TRACE(::testing::Message() << min << " " << mag);
      context->setTextureMinFilter(handle, static_cast<IG_GFX_TEXTURE_FILTER>(min));
      context->setTextureMagFilter(handle, static_cast<IG_GFX_TEXTURE_FILTER>(mag));
      // The setters only store the values and mark the texture; the sampler words appear when the
      // texture group is built.
      context->buildTexture();
      EXPECT_EQ(commandArgument(0xC6), geFilter[min] | (geFilter[mag] & 1) << 8);
      EXPECT_EQ(context->getTextureMinFilter(handle), min);
      // The getter returns the filter as it was set, even where the GE word keeps less of it: a
      // mag filter of 3 is written as 0 but reads back as 3.
      EXPECT_EQ(context->getTextureMagFilter(handle), mag);
    }
  }
  const uint32_t geWrap[4] = {1, 0, 1, 0};  // clamp, repeat, region clamp, region repeat
  for (int s = 0; s < 4; ++s) {
    for (int t = 0; t < 4; ++t) {
      context->setTextureWrap(handle, static_cast<IG_GFX_TEXTURE_WRAP>(s), static_cast<IG_GFX_TEXTURE_WRAP>(t));
      context->buildTexture();
      // S is in bit 0 and T in bit 8, so clamp in S with repeat in T gives 0x001 and the reverse
      // gives 0x100. The two region modes share the words of plain clamp and repeat, while the
      // getter still tells them apart.
      EXPECT_EQ(commandArgument(0xC7), geWrap[s] | geWrap[t] << 8) << s << " " << t;
      IG_GFX_TEXTURE_WRAP gotS, gotT;
      context->getTextureWrap(handle, gotS, gotT);
      EXPECT_EQ(gotS, s);
      EXPECT_EQ(gotT, t);
    }
  }
}

TEST_F(PSPVisualContextTexturesTest, OnlyChangedSamplerValuesMarkTheTexture) {
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  TextureRecord* record = context->textureRecord(handle);
  // A new texture starts with its pending flags set, which would hide whether a setter raised one.
  // They are cleared here, together with the context's dirty bits.
  record->flags = 0;
  context->_dirtyState = 0;
  // Repeat and nearest are the defaults of a new record, so neither of these two calls changes a
  // value.
  context->setTextureWrap(handle, IG_GFX_TEXTURE_WRAP_REPEAT, IG_GFX_TEXTURE_WRAP_REPEAT);
  context->setTextureMinFilter(handle, IG_GFX_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(record->flags, 0u);
  EXPECT_EQ(context->_dirtyState, 0u);
  context->setTextureWrap(handle, IG_GFX_TEXTURE_WRAP_REPEAT, IG_GFX_TEXTURE_WRAP_CLAMP);
  EXPECT_EQ(record->flags, TextureRecord::kSamplerChanged);
  // The texture is not bound yet, and still the context's texture group is marked: the setter
  // marks it without regard to what is bound.
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyTexture);

  // Binding with parameters stores them and binds.
  EXPECT_TRUE(context->bindTextureWithParameters(handle, 0, IG_GFX_TEXTURE_WRAP_CLAMP, IG_GFX_TEXTURE_WRAP_REPEAT,
                                                 IG_GFX_TEXTURE_FILTER_LINEAR, IG_GFX_TEXTURE_FILTER_LINEAR));
  EXPECT_EQ(context->getBoundTexture(), handle);
  context->buildTexture();
  EXPECT_EQ(commandArgument(0xC6), 0x101u);
  EXPECT_EQ(commandArgument(0xC7), 0x001u);
}

TEST_F(PSPVisualContextTexturesTest, TheTextureFlushWritesModeAndFormatOfTheBoundTexture) {
  const int handle = context->createTexture(64, 64, IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 4);
  clearDirtyCommands();
  context->buildTexture();  // nothing bound: nothing written
  EXPECT_FALSE(anyCommandDirty());
  context->bindTexture(handle, 0);
  context->buildTexture();
  // Bit 0 is the swizzle bit and the count of lower levels starts at bit 16. Four requested levels
  // leave three below level 0, hence 0x30001.
  EXPECT_EQ(commandArgument(0xC2), 0x30001u);  // swizzled, three levels below 0
  EXPECT_EQ(commandArgument(0xC3), 4u);
}

TEST_F(PSPVisualContextTexturesTest, CoordinateSourcesGiveTheirMappingWords) {
  const struct {
    int source;
    bool textureMatrix;
    // The low byte chooses the mapping: 0 takes the vertex coordinates as they are, 1 sends them
    // through the texture matrix. The next byte chooses what goes in: 0 the position, 1 the
    // texture coordinates, 2 the normalized normal, 3 the normal. Camera-space sources use the
    // matrix even when the caller's matrix state is off.
    uint32_t mapping;
  } cases[] = {
      {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX, false, 0x100},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION, false, 0x001},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL, false, 0x301},
      {IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC, false, 0x201},
      {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_TRANSFORM_PSP, false, 0x101},
      // Vertex coordinates through the texture matrix.
      {IG_GFX_TEXTURE_COORD_SOURCE_VERTEX, true, 0x101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    context->setTextureMatrixState(0, c.textureMatrix);
    context->setTextureCoordSource(0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(c.source), 1);
    context->buildTextureStage();
    EXPECT_EQ(commandArgument(0xC0), c.mapping);
    // Without a sphere map, both light fields name light 3. The word is written on each build and
    // does not keep the lights of an earlier sphere map.
    EXPECT_EQ(commandArgument(0xC1), 0x303u);
    IG_GFX_TEXTURE_COORD_SOURCE_PSP source;
    int index = 0;
    context->getTextureCoordSource(0, source, index);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(index, 1);
  }
}

TEST_F(PSPVisualContextTexturesTest, CoordinateSourceChangesMarkTheirGroups) {
  context->_dirtyState = 0;
  // Setting the source that is already in place still marks the stage group, but not the matrix
  // and vertex format groups, which depend on the source having changed.
  context->setTextureCoordSource(0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX),
                                 0);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyTextureStage);  // same source
  // A nonzero index is put in first, so that the check below can see the change of source set it
  // back to 0.
  setCommandBits(0x40, 0xF, 5);
  context->setTextureCoordSource(
      0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL), 0);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyTextureStage | igPSPVisualContext::kDirtyTextureMatrix |
                                      igPSPVisualContext::kDirtyVertexFormat);
  EXPECT_EQ(commandArgument(0x40) & 0xF, 0u);  // texture-matrix select index 0

  context->_dirtyState = 0;
  context->setTextureMatrixState(0, true);
  EXPECT_TRUE(context->getTextureMatrixState(0));
  EXPECT_EQ(context->_stateBits & 2, 2u);
  // Unlike a change of source, switching the matrix on leaves the vertex format group alone. The
  // switch itself is kept in bit 1 of _stateBits.
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyTextureStage | igPSPVisualContext::kDirtyTextureMatrix);
  context->setTextureMatrixState(0, false);
  EXPECT_FALSE(context->getTextureMatrixState(0));
}

// The environment map takes two hardware lights: free ones when there are,
// else lights 2 and 3, which then get their own words again once the
// sphere map is left.
TEST_F(PSPVisualContextTexturesTest, TheSphereMapBorrowsTwoLights) {
  // Only the address of this variable matters. It fills the light list as a non-null entry and is
  // not a real light, so the code under test may do no more than compare entries with null.
  int light = 0;
  void* const on = &light;
  // Free lights are taken from the lowest up. If only one is free it becomes the first, and the
  // second is light 3, or light 2 when 3 is already taken: with only light 3 free the pair is 3
  // and 2, with only light 0 free it is 0 and 3. The refresh flag is raised as soon as a shining
  // light is borrowed.
  const struct {
    bool active[4];
    uint32_t first, second;
    bool refresh;
  } cases[] = {
      {{false, false, false, false}, 0, 1, false}, {{true, false, true, false}, 1, 3, false},
      {{true, true, true, false}, 3, 2, true},     {{false, true, true, true}, 0, 3, true},
      {{true, true, true, true}, 2, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << c.second);
    for (int i = 0; i < 4; ++i) context->_pActiveLightList[i] = c.active[i] ? on : nullptr;
    context->_bRefreshLights = false;
    context->setTextureCoordSource(
        0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP), 0);
    context->buildTextureStage();
    EXPECT_EQ(commandArgument(0xC0), 0x202u);
    // The first light is in the low byte and the second in the next, so the pair 3 and 2 gives
    // 0x203.
    EXPECT_EQ(commandArgument(0xC1), c.first | c.second << 8);
    EXPECT_EQ(context->_bRefreshLights, c.refresh);
    EXPECT_EQ(commandArgument(0x5F + c.first), 2u);
    EXPECT_EQ(commandArgument(0x5F + c.second), 2u);
    // Each light has three vector words starting at 0x63, so those of light 1 start at 0x66. The
    // first borrowed light gets x = 1 and y = 0, the second x = 0 and y = 1; together they turn
    // the normal into the two texture coordinates.
    EXPECT_EQ(commandArgument(0x63 + 3 * c.first), geFloat24(1.0f));
    EXPECT_EQ(commandArgument(0x64 + 3 * c.first), 0u);
    EXPECT_EQ(commandArgument(0x63 + 3 * c.second), 0u);
    EXPECT_EQ(commandArgument(0x64 + 3 * c.second), geFloat24(1.0f));
  }
  // Back to vertex coordinates: the lights group is rebuilt once.
  context->_dirtyState = 0;
  // The last case above borrowed two shining lights and left the refresh flag set. Leaving the
  // sphere map turns that flag into a dirty lights group and clears it in the setter itself,
  // before any stage is built.
  context->setTextureCoordSource(0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX),
                                 0);
  EXPECT_TRUE(context->_dirtyState & igPSPVisualContext::kDirtyLights);
  EXPECT_FALSE(context->_bRefreshLights);

  // While a render list is recorded the sphere map always takes lights 2 and 3.
  for (auto*& entry : context->_pActiveLightList) entry = nullptr;
  // A handle of 0 or more means that a list is being recorded, and -1 that none is. With no light
  // on, the pair would otherwise be 0 and 1, so the 0x302 below can only come from the recording
  // rule.
  context->_currentDListHandle = 0;
  context->setTextureCoordSource(
      0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP), 0);
  context->buildTextureStage();
  EXPECT_EQ(commandArgument(0xC1), 0x302u);
  EXPECT_FALSE(context->_bRefreshLights);
  // Lights that shine there get their words back afterwards.
  context->_pActiveLightList[3] = on;
  context->buildTextureStage();
  EXPECT_TRUE(context->_bRefreshLights);
  context->_pActiveLightList[3] = nullptr;
  // The list entry points at a local variable and the handle names a list that does not exist, so
  // both are put back before TearDown uses the context again.
  context->_currentDListHandle = -1;
}

TEST_F(PSPVisualContextTexturesTest, TurningTexturingOffGivesTheBorrowedLightsBack) {
  context->setTextureCoordSource(
      0, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP), 0);
  // The flag is raised by hand in place of building a stage with shining lights, since this case
  // is only about who clears it.
  context->_bRefreshLights = true;
  context->_dirtyState = 0;
  context->setTextureState(0, true);
  EXPECT_EQ(commandArgument(0x1E), 1u);
  EXPECT_TRUE(context->getTextureState(0));
  // Turning texturing on leaves the lights group clean, because the sphere map still needs its two
  // lights. Only turning it off gives them back.
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands);
  context->setTextureState(0, false);
  EXPECT_FALSE(context->getTextureState(0));
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands | igPSPVisualContext::kDirtyLights);
  EXPECT_FALSE(context->_bRefreshLights);

  // The texturing disable switch holds the enable bit at 0.
  *igPSPDisableFlag(0) = 1;
  // The switch is reached through a free function and outlives the context, so it has to be back
  // at 0 before the case ends or later cases in the process would lose texturing. The getter shows
  // the bit really written, not the value asked for.
  context->setTextureState(0, true);
  EXPECT_FALSE(context->getTextureState(0));
  *igPSPDisableFlag(0) = 0;
  context->setTextureState(0, true);
  EXPECT_TRUE(context->getTextureState(0));
}

TEST_F(PSPVisualContextTexturesTest, BindingWritesTheLevelWords) {
  const int handle = context->createTexture(256, 128, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 8);
  TextureRecord* record = context->textureRecord(handle);
  for (int i = 0; i < 8; ++i) record->levelAddresses[i] = 0x08812340u + 0x1000u * i;
  // Level 7 gets another top byte than the rest, which proves that each level's width word takes
  // the top byte from its own address.
  record->levelAddresses[7] = 0x0F123456u;
  const int64_t binds = igPSPVisualContext::statisticValue(2);
  context->_dirtyState = 0;
  clearDirtyCommands();
  EXPECT_TRUE(context->bindTexture(handle, 0));
  EXPECT_EQ(context->getBoundTexture(), handle);
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyTexture);
  EXPECT_EQ(igPSPVisualContext::statisticValue(2) - binds, 1);
  EXPECT_TRUE(isCommandDirty(0xCB));
  // Widths halve down to the 4-pixel row of the format, heights down to 1.
  const uint32_t widths[8] = {256, 128, 64, 32, 16, 8, 4, 4};
  const uint32_t log2Widths[8] = {8, 7, 6, 5, 4, 3, 2, 2};
  const uint32_t log2Heights[8] = {7, 6, 5, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // An address is split over two words: its low 24 bits go here, and its top byte goes to bits
    // 16 to 23 of the buffer width word. For 0x08812340 these are 0xA0812340 and 0xA8080100.
    EXPECT_EQ(GeCommandShadow[0xA0 + i], (0xA0u + i) << 24 | (0x812340u + 0x1000u * i));
    EXPECT_EQ(GeCommandShadow[0xA8 + i], (0xA8u + i) << 24 | 0x08 << 16 | widths[i]);
    EXPECT_EQ(GeCommandShadow[0xB8 + i], (0xB8u + i) << 24 | log2Heights[i] << 8 | log2Widths[i]);
  }
  EXPECT_EQ(commandArgument(0xA7), 0x123456u);
  EXPECT_EQ(commandArgument(0xAF), 0x0F0000u | 4);
  EXPECT_EQ(commandArgument(0xBF), 2u);
  // Binding writes the words and clears the pending flag. Binding the same texture again can
  // therefore skip all the work, as the next block checks.
  EXPECT_EQ(record->flags & TextureRecord::kWordsPending, 0u);

  // The bound texture again, nothing pending: no word, no count.
  clearDirtyCommands();
  context->_dirtyState = 0;
  context->bindTexture(handle, 0);
  EXPECT_FALSE(anyCommandDirty());
  EXPECT_EQ(context->_dirtyState, 0u);
  EXPECT_EQ(igPSPVisualContext::statisticValue(2) - binds, 1);

  // A negative handle unbinds; so does a handle that is not a texture.
  EXPECT_TRUE(context->bindTexture(-1, 0));
  EXPECT_EQ(context->getBoundTexture(), -1);
  context->bindTexture(handle, 0);
  // The pool is fresh and this texture took its highest slot, so the handle just below belongs to
  // no texture. The bind reports success all the same, since unbinding is a valid result.
  EXPECT_TRUE(context->bindTexture(handle - 1, 0));
  EXPECT_EQ(context->getBoundTexture(), -1);
}

TEST_F(PSPVisualContextTexturesTest, UpdatingWritesOnlyTheBoundTexture) {
  const int bound = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  const int other = createHandle(32, 32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  context->textureRecord(bound)->levelAddresses[0] = 0x08900000;
  context->textureRecord(other)->levelAddresses[0] = 0x08A00000;
  context->bindTexture(bound, 0);
  // Updating a texture that is not bound succeeds without writing a word. Its flag stays up, so
  // its words are written when it is bound.
  EXPECT_TRUE(context->updateTexture(other));
  EXPECT_EQ(commandArgument(0xA0), 0x900000u);
  EXPECT_TRUE(context->textureRecord(other)->flags & TextureRecord::kWordsPending);

  EXPECT_TRUE(context->setTextureVideoBuffer(bound, nullptr) == false);  // an IMAGE texture has no video buffer
  context->textureRecord(bound)->levelAddresses[0] = 0x08B00000;
  // The address was changed in the record directly, so the flag that setTextureImage and
  // setTextureVideoBuffer would raise has to be raised by hand.
  context->textureRecord(bound)->flags |= TextureRecord::kWordsPending;
  EXPECT_TRUE(context->updateTexture(bound));
  EXPECT_EQ(commandArgument(0xA0), 0xB00000u);
}

TEST_F(PSPVisualContextTexturesTest, AVideoTextureSamplesTheBufferItIsGiven) {
  const int handle = createHandle(128, 64, IG_GFX_TEXTURE_FORMAT_RGB_565_16, 1, IG_GFX_TEXTURE_SOURCE_VIDEO);
  TextureRecord* record = context->textureRecord(handle);
  record->flags = 0;
  // The address lies in the PSP's video memory and is only passed on as a number; nothing here
  // reads through it.
  EXPECT_TRUE(context->setTextureVideoBuffer(handle, reinterpret_cast<void*>(0x04088000)));
  EXPECT_EQ(record->levelAddresses[0], 0x04088000u);
  EXPECT_EQ(record->flags, TextureRecord::kWordsPending);
  context->bindTexture(handle, 0);
  EXPECT_EQ(commandArgument(0xA0), 0x088000u);
  EXPECT_EQ(commandArgument(0xA8), 0x040000u | 128);
}

TEST_F(PSPVisualContextTexturesTest, OwnPalettesUploadWithTheirFormatShiftAndMask) {
  const struct {
    IG_GFX_TEXTURE_FORMAT format;
    unsigned entries;
    uint32_t geFormat;
    // One block is 32 bytes, that is 8 entries of 32 bits or 16 of 16 bits, and a partly filled
    // block counts as a whole one: 12 entries of 32 bits take 2 blocks, and so do 17 entries of 16
    // bits.
    uint32_t blocks;
  } cases[] = {
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 256, 3, 32},  // 8 entries a block
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 12, 3, 2},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, 16, 0, 1},  // 16 entries a block
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 256, 1, 16},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 17, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_X_8);
    igSmartPointer<igClut> clut = palette(c.format, c.entries);
    // The palette was created through the general class, and the PSP class is what must come out
    // of it.
    ASSERT_TRUE(clut->isOfType(igPSPClut::getClassMeta()));
    clut->setShift(3);
    clut->setMask(0x7F);
    EXPECT_TRUE(context->setTextureClut(handle, clut.get()));
    EXPECT_TRUE(context->textureRecord(handle)->flags & TextureRecord::kPalettePending);
    EXPECT_TRUE(clut->_clutDirty);
    context->bindTexture(handle, 0);
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(clut->_pData));
    // The entry format is in bits 0 and 1, the shift starts at bit 2 and the mask at bit 8. For
    // 8888 entries that is 3 | 3 << 2 | 0x7F << 8 = 0x7F0F.
    EXPECT_EQ(commandArgument(0xC5), c.geFormat | 3 << 2 | 0x7F << 8);
    EXPECT_EQ(commandArgument(0xB0), address & 0xFFFFFF);
    EXPECT_EQ(commandArgument(0xB1), (address >> 24) << 16);
    EXPECT_EQ(commandArgument(0xC4), c.blocks);
    EXPECT_FALSE(clut->_clutDirty);
    EXPECT_FALSE(context->textureRecord(handle)->flags & TextureRecord::kPalettePending);
    context->destroyTexture(handle);
  }
  // A palette in another format uploads nothing.
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_X_8);
  igSmartPointer<igClut> grey = palette(IG_GFX_TEXTURE_FORMAT_L_8, 256);
  // Attaching the palette succeeds even though its entry format cannot be uploaded. The bind then
  // clears the pending flag without writing a palette word, so later binds do not try again.
  EXPECT_TRUE(context->setTextureClut(handle, grey.get()));
  clearDirtyCommands();
  context->bindTexture(handle, 0);
  EXPECT_FALSE(isCommandDirty(0xC5));
  EXPECT_FALSE(isCommandDirty(0xC4));
  EXPECT_FALSE(context->textureRecord(handle)->flags & TextureRecord::kPalettePending);
}

TEST_F(PSPVisualContextTexturesTest, RampFormatsTakeNoPaletteOfTheirOwn) {
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_L_8);
  igSmartPointer<igClut> clut = palette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 256);
  // L_8 uses a built-in ramp, so the caller's palette is refused, and the null clut below shows
  // that the record keeps no pointer to it.
  EXPECT_FALSE(context->setTextureClut(handle, clut.get()));
  EXPECT_EQ(context->textureRecord(handle)->paletteKind, TextureRecord::kIntensityRamp);
  EXPECT_EQ(context->textureRecord(handle)->clut, nullptr);
  const int own = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_X_4);
  // Here the format would accept a palette, but a null one is refused.
  EXPECT_FALSE(context->setTextureClut(own, nullptr));
}

TEST_F(PSPVisualContextTexturesTest, RebindingUploadsAChangedPaletteOfTheImage) {
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_X_8);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_X_8, 16, 16);
  igSmartPointer<igClut> clut = palette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 256);
  // The image's field is a plain pointer that takes no reference when assigned, so the image's
  // share is counted by hand on the next line.
  picture->_pClut = clut.get();
  clut->addRef();
  ASSERT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  EXPECT_EQ(context->textureRecord(handle)->clut, clut.get());
  context->bindTexture(handle, 0);
  EXPECT_FALSE(clut->_clutDirty);
  clearDirtyCommands();
  context->bindTexture(handle, 0);
  EXPECT_FALSE(anyCommandDirty());
  // Stands for a change of the palette's colours. The next bind finds the flag although the same
  // texture is bound, sends the palette again and leaves the level addresses alone.
  clut->_clutDirty = true;
  context->bindTexture(handle, 0);
  EXPECT_TRUE(isCommandDirty(0xC5));
  EXPECT_TRUE(isCommandDirty(0xC4));
  EXPECT_FALSE(isCommandDirty(0xA0));
  EXPECT_FALSE(clut->_clutDirty);
}

TEST_F(PSPVisualContextTexturesTest, LoadingAnImageSetsTheLevelAddress) {
  const int handle = createHandle(16, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16, 8);
  TextureRecord* record = context->textureRecord(handle);
  record->flags = 0;
  EXPECT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  EXPECT_EQ(context->getTextureImage(handle), picture.get());
  EXPECT_EQ(record->levelAddresses[0], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(picture->_pImage)));
  // The flags must match exactly: an image for level 0 without a palette makes the level words
  // pending and nothing else.
  EXPECT_EQ(record->flags, TextureRecord::kWordsPending);
  EXPECT_EQ(record->depth, 4);

  // A level past the chain is refused and writes nothing.
  EXPECT_FALSE(context->setTextureImage(handle, picture.get(), 1));
  EXPECT_FALSE(context->setTextureImage(handle, picture.get(), -1));
  EXPECT_EQ(record->mipImages, nullptr);
}

TEST_F(PSPVisualContextTexturesTest, ImagesAreConvertedIntoTheStoredFormat) {
  const int handle = createHandle(8, 8, IG_GFX_TEXTURE_FORMAT_RGB_888_24);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 8, 8);
  EXPECT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  // The conversion changes the caller's image itself and makes no copy. Its pixel address is
  // therefore read after the load, since the buffer may have been replaced.
  EXPECT_EQ(picture->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(context->textureRecord(handle)->levelAddresses[0],
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(picture->_pImage)));
}

TEST_F(PSPVisualContextTexturesTest, AnImageInAnotherOrderIsCopiedFirst) {
  const int handle = createHandle(8, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 8, IG_GFX_IMAGE_ORDER_DEFAULT);
  EXPECT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  igImage* kept = context->getTextureImage(handle);
  ASSERT_NE(kept, nullptr);
  // Unlike a format conversion, a change of order leaves the caller's image untouched: the record
  // keeps a copy in the GE's order.
  EXPECT_NE(kept, picture.get());
  EXPECT_EQ(kept->_order, IG_GFX_IMAGE_ORDER_PSP);
  EXPECT_EQ(picture->_order, IG_GFX_IMAGE_ORDER_DEFAULT);
  // Tiled index images are in the GE's order already: kept as they are.
  const int tiled = createHandle(32, 8, IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP);
  igSmartPointer<igImage> tiles = image(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, 32, 8, IG_GFX_IMAGE_ORDER_DEFAULT);
  EXPECT_TRUE(context->setTextureImage(tiled, tiles.get(), 0));
  EXPECT_EQ(context->getTextureImage(tiled), tiles.get());
  // The tiled image is only relabelled, so it is kept without a copy and the caller sees the new
  // order on its own image.
  EXPECT_EQ(tiles->_order, IG_GFX_IMAGE_ORDER_PSP);
}

// The GE reads rows of 16 bytes at least: a narrower level keeps its size
// word, gets a buffer row of 16 bytes, and its image holds the picture at the
// start of each such row (the GE never samples the padding after it).
TEST_F(PSPVisualContextTexturesTest, ANarrowLevelKeepsItsSizeAndGetsTheGERowAsItsBufferWidth) {
  const struct {
    IG_GFX_TEXTURE_FORMAT format;
    unsigned width, height;
    // The size word has the height's logarithm in bits 8 and up and the width's in the low byte,
    // so 4 x 16 gives 0x402. The buffer width is in pixels: 16 bytes are 32 pixels of 4 bits, 16
    // of 8 bits or 8 of 16 bits.
    uint32_t sizeWord, bufferWidth;
    int rowBytes, pictureBytes;
  } cases[] = {
      {IG_GFX_TEXTURE_FORMAT_L_8, 8, 8, 0x303, 16, 16, 8},
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, 8, 8, 0x303, 16, 16, 8},
      {IG_GFX_TEXTURE_FORMAT_X_8, 8, 8, 0x303, 16, 16, 8},
      {IG_GFX_TEXTURE_FORMAT_X_4, 8, 8, 0x303, 32, 16, 4},
      {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 4, 16, 0x402, 8, 16, 8},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 8, 8, 0x303, 8, 32, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "format " << c.format << ", " << c.width << " x " << c.height);
    const int handle = createHandle(static_cast<int>(c.width), static_cast<int>(c.height), c.format);
    igSmartPointer<igImage> picture = image(c.format, c.width, c.height);
    // The row length has to be read before the load, because loading may widen the rows. The
    // comparison below needs the old step for the source and the new one for the result.
    const int sourceRow = picture->_bytesPerRow;
    std::vector<unsigned char> bytes(static_cast<size_t>(picture->_imageSize));
    // 37 is odd, so the byte values repeat only after 256 bytes, and a row copied from the wrong
    // offset shows up as a difference.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    std::memcpy(picture->_pImage, bytes.data(), bytes.size());
    ASSERT_TRUE(context->setTextureImage(handle, picture.get(), 0));
    EXPECT_EQ(picture->_px, c.width);
    EXPECT_EQ(picture->_py, c.height);
    ASSERT_EQ(picture->_bytesPerRow, c.rowBytes);
    for (unsigned y = 0; y < c.height; ++y)
      EXPECT_EQ(std::memcmp(picture->_pImage + y * c.rowBytes, bytes.data() + y * sourceRow, c.pictureBytes), 0)
          << "row " << y;
    context->bindTexture(handle, 0);
    EXPECT_EQ(GeCommandShadow[0xB8], 0xB8000000u | c.sizeWord);
    // The mask removes the address byte from bit 16 up and leaves the buffer width.
    EXPECT_EQ(commandArgument(0xA8) & 0x7FF, c.bufferWidth);
    context->bindTexture(-1, 0);
    context->destroyTexture(handle);
  }
}

TEST_F(PSPVisualContextTexturesTest, NarrowLowerLevelsAreWidenedToTheGERow) {
  // A lower level narrower than the row is widened too.
  const int chain = createHandle(16, 32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4);
  igSmartPointer<igImage> small = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, 4);
  EXPECT_TRUE(context->setTextureImage(chain, small.get(), 3));
  // The image's own width grows from 2 to the 4-pixel row, whereas the narrow level 0 images in
  // the case above keep their width and get longer rows.
  EXPECT_EQ(small->_px, 4u);
  EXPECT_EQ(small->_py, 4u);
  TextureRecord* record = context->textureRecord(chain);
  // Bit 3 of the flags records that level 3 has its image. The two arrays count differently:
  // mipImages starts at level 1, so level 3 is entry 2, while levelAddresses starts at level 0.
  EXPECT_TRUE(record->flags & (1u << 3));
  EXPECT_EQ(record->mipImages[2], small.get());
  EXPECT_EQ(record->levelAddresses[3], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(small->_pImage)));
  // A level with fewer rows than the GE reads of it (4 at level 3) is
  // refused: the GE is given no address for it.
  igSmartPointer<igImage> flat = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 2, 2);
  // A 32-pixel height leaves 32 >> 3 = 4 rows at level 3, and this image has 2. The refusal also
  // takes away the address that the earlier image had put there, so the level is left without one.
  EXPECT_FALSE(context->setTextureImage(chain, flat.get(), 3));
  EXPECT_EQ(record->levelAddresses[3], 0u);
}

TEST_F(PSPVisualContextTexturesTest, ASizeLeftOpenIsTakenFromTheFirstImage) {
  const int64_t before = igPSPVisualContext::statisticValue(3);
  // A side of -1 leaves the size open. Such a texture counts no bytes until its first image
  // arrives, and the full 2048 are taken off again when it is destroyed.
  const int handle = createHandle(-1, -1, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), before);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 32, 16);
  EXPECT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  const TextureRecord* record = context->textureRecord(handle);
  EXPECT_EQ(record->width, 32);
  EXPECT_EQ(record->height, 16);
  EXPECT_EQ(record->log2Width, 5);
  EXPECT_EQ(record->log2Height, 4);
  EXPECT_EQ(record->level0Size, 32 * 16 * 4);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3) - before, 32 * 16 * 4);
  context->destroyTexture(handle);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), before);
}

TEST_F(PSPVisualContextTexturesTest, AutomaticLevelsAreMadeOnceFromLevelZero) {
  const int handle = context->createTexture(16, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 1);
  TextureRecord* record = context->textureRecord(handle);
  // The longer side decides: 16 is halved four times to reach 1, while the height stays at 1 once
  // it gets there.
  ASSERT_EQ(record->mipCount, 4);
  igSmartPointer<igImage> picture = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16, 8);
  EXPECT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  // The automatic bit is dropped from the mode once the chain is made, which is why a later image
  // for level 0 leaves the lower levels as they are.
  EXPECT_EQ(record->mode & IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 0);
  const unsigned widths[4] = {8, 4, 4, 4};  // 2 and 1 pixels widened to the 4-pixel row
  const unsigned heights[4] = {4, 2, 1, 1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    igImage* level = record->mipImages[i];
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->_px, widths[i]);
    EXPECT_EQ(level->_py, heights[i]);
    EXPECT_EQ(record->levelAddresses[i + 1], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(level->_pImage)));
  }
  // A second image does not make the chain again.
  igImage* first = record->mipImages[0];
  igSmartPointer<igImage> next = image(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16, 8);
  EXPECT_TRUE(context->setTextureImage(handle, next.get(), 0));
  EXPECT_EQ(record->mipImages[0], first);
}

TEST_F(PSPVisualContextTexturesTest, DestroyingDropsTheImagesAndUnbinds) {
  const int handle = createHandle(16, 16, IG_GFX_TEXTURE_FORMAT_X_8, 2);
  igSmartPointer<igImage> level0 = image(IG_GFX_TEXTURE_FORMAT_X_8, 16, 16);
  // Level 1 of this texture is 8 x 8, but an 8-bit row has at least 16 pixels, so the image is
  // made with the full row from the start.
  igSmartPointer<igImage> level1 = image(IG_GFX_TEXTURE_FORMAT_X_8, 16, 8);
  igSmartPointer<igClut> clut = palette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 16);
  ASSERT_TRUE(context->setTextureImage(handle, level0.get(), 0));
  ASSERT_TRUE(context->setTextureImage(handle, level1.get(), 1));
  ASSERT_TRUE(context->setTextureClut(handle, clut.get()));
  // One reference is the smart pointer's and one the record's. After the destroy each count has to
  // be back at 1.
  EXPECT_EQ(level0->getRefCount(), 2);
  EXPECT_EQ(clut->getRefCount(), 2);
  context->bindTexture(handle, 0);
  context->destroyTexture(handle);
  EXPECT_EQ(level0->getRefCount(), 1);
  EXPECT_EQ(level1->getRefCount(), 1);
  EXPECT_EQ(clut->getRefCount(), 1);
  EXPECT_EQ(context->getBoundTexture(), -1);
  EXPECT_EQ(context->getTextureImage(handle), nullptr);
}

TEST_F(PSPVisualContextTexturesTest, TextureCoordinateAndLevelWords) {
  context->_dirtyState = 0;
  context->setTextureScale(0, Math::igVec2f{0.5f, 2.0f});
  context->setTextureOffset(0, Math::igVec2f{0.25f, -1.0f});
  EXPECT_EQ(commandArgument(0x48), geFloat24(0.5f));
  EXPECT_EQ(commandArgument(0x49), geFloat24(2.0f));
  EXPECT_EQ(commandArgument(0x4A), geFloat24(0.25f));
  EXPECT_EQ(commandArgument(0x4B), geFloat24(-1.0f));
  EXPECT_EQ(context->_currentTexStageScale.y, 2.0f);
  EXPECT_EQ(context->_currentTexStageOffset.x, 0.25f);
  // The scale and offset words are written directly, so no group needs rebuilding; the context
  // also keeps the values themselves.
  EXPECT_EQ(context->_dirtyState, igPSPVisualContext::kDirtyCommands);

  context->setMipmapSlope(0.3f);
  EXPECT_EQ(commandArgument(0xD0), geFloat24(0.3f));
  EXPECT_EQ(context->_mipmapSlope, 0.3f);
  // The level bias is a signed count of sixteenths in bits 16-23.
  const struct {
    float offset;
    uint32_t field;
  } biases[] = {{0.0f, 0x00}, {1.5f, 0x18}, {-1.0f, 0xF0}, {7.9375f, 0x7F}, {100.0f, 0x7F}, {-100.0f, 0x80}};
  // The offset times 16 is limited to -128 to 127 and kept as a signed byte: 1.5 gives 24 or 0x18,
  // -1 gives -16 or 0xF0, and 100 ends at 0x7F.
  for (const auto& b : biases) {
    // The 2 in the low bits belongs to another setting of the same command and has to survive,
    // which shows that only the bias field is replaced.
    setCommandBits(0xC8, 0xFFFFFF, 0x000002);
    context->setMipmapOffset(b.offset);
    EXPECT_EQ(commandArgument(0xC8), b.field << 16 | 2) << b.offset;
    // The context keeps the offset as it was asked for, without the limit that the GE field has.
    EXPECT_EQ(context->_mipmapOffset, b.offset);
  }
}

// A configured context: built-in palettes and the display-list ring exist.
class PSPConfiguredTexturesTest : public testing::PSPContextFixture {
 protected:
  // Puts one word into the list being written, so that it has something to
  // submit.
  void writeNoOp() {
    // A zero word is a GE no-operation. The list counts it only once the write pointer has been
    // moved past it.
    uint32_t* word = context->getWritePointer();
    *word = 0;
    context->setWritePointer(word + 1);
  }
};

TEST_F(PSPConfiguredTexturesTest, OneChannelFormatsUploadTheirBuiltInRamp) {
  ASSERT_EQ(configureResult, 0);
  const struct {
    IG_GFX_TEXTURE_FORMAT format;
    int ramp;
  } cases[] = {{IG_GFX_TEXTURE_FORMAT_L_8, 2},
               {IG_GFX_TEXTURE_FORMAT_A_8, 1},
               {IG_GFX_TEXTURE_FORMAT_LA_44_8, 3},
               {IG_GFX_TEXTURE_FORMAT_LA_88_16, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const int handle =
        context->createTexture(32, 32, c.format, IG_GFX_TEXTURE_SOURCE_IMAGE, IG_GFX_TEXTURE_MODE_NONE, 1);
    const uint32_t* ramp = igPSPVisualContext::builtInPalette(c.ramp);
    ASSERT_NE(ramp, nullptr);
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ramp));
    // All four cases expect the same palette word, so the one left by the case before is wiped;
    // otherwise a bind that wrote nothing could pass.
    setCommandArgument(0xC5, 0);
    context->bindTexture(handle, 0);
    EXPECT_EQ(commandArgument(0xC5), 0xFF03u);  // 8888 entries, shift 0, mask 0xFF, start 0
    EXPECT_EQ(commandArgument(0xB0), address & 0xFFFFFF);
    EXPECT_EQ(commandArgument(0xB1), (address >> 24) << 16);
    // A ramp has 256 entries of 4 bytes, which is 32 blocks of 32 bytes.
    EXPECT_EQ(commandArgument(0xC4), 32u);
    context->destroyTexture(handle);
  }
}

TEST_F(PSPConfiguredTexturesTest, DestroyingTheBoundTextureWaitsForTheListBeingWritten) {
  ASSERT_EQ(configureResult, 0);
  const int handle = context->createTexture(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  context->bindTexture(handle, 0);
  writeNoOp();
  const uint32_t submitted = context->_currentFifoTailSequence;
  context->destroyTexture(handle);
  // The unsubmitted list may still sample the texture. The destroy submits it, which raises the
  // tail by one, and then waits until the head has caught up, so the texture's memory is not let
  // go while the GE could read it.
  EXPECT_EQ(context->_currentFifoTailSequence, submitted + 1);
  EXPECT_EQ(context->_currentFifoHeadSequence, submitted + 1);
  EXPECT_EQ(context->getBoundTexture(), -1);
}

TEST_F(PSPConfiguredTexturesTest, ATextureUnboundInAListWaitsForThatList) {
  ASSERT_EQ(configureResult, 0);
  const int first = context->createTexture(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                           IG_GFX_TEXTURE_MODE_NONE, 1);
  const int second = context->createTexture(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  context->bindTexture(first, 0);
  writeNoOp();
  context->bindTexture(second, 0);
  // The list being written gets the number after the last submitted one. Unbinding stores that
  // number in the texture's record, so a later destroy knows which list to wait for.
  const uint32_t sampledIn = context->_currentFifoTailSequence + 1;
  EXPECT_EQ(context->textureRecord(first)->sequence, sampledIn);
  writeNoOp();
  context->destroyTexture(first);
  // The head may have passed that list already, so the check is for at least this number and not
  // for an exact match.
  EXPECT_GE(context->_currentFifoHeadSequence, sampledIn);
  // A texture never bound waits for nothing.
  const uint32_t tail = context->_currentFifoTailSequence;
  const int idle = context->createTexture(8, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                          IG_GFX_TEXTURE_MODE_NONE, 1);
  writeNoOp();
  context->destroyTexture(idle);
  // The list does hold a word here, so an unchanged tail proves that the destroy did not submit
  // it.
  EXPECT_EQ(context->_currentFifoTailSequence, tail);
}

using PSPTextureFlushTest = testing::PSPStateTest;

// A bind reaches the next display list as the level words, the texture
// group's mode, format, filter and wrap words and the texture flush, in
// command order; binding it again sends nothing.
TEST_F(PSPTextureFlushTest, ABoundTextureReachesTheNextList) {
  const int handle = context->createTexture(64, 32, IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_SOURCE_VIDEO,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  ASSERT_TRUE(context->setTextureVideoBuffer(handle, reinterpret_cast<void*>(0x04088000)));
  context->setTextureMagFilter(handle, IG_GFX_TEXTURE_FILTER_LINEAR);
  context->setTextureWrap(handle, IG_GFX_TEXTURE_WRAP_CLAMP, IG_GFX_TEXTURE_WRAP_REPEAT);
  context->bindTexture(handle, 0);
  // Level 0 is at 0x04088000 with a 64-pixel buffer row, and 0x0506 stands for 32 rows of 64
  // pixels. There is no swizzling and no lower level, the format is 565, linear magnification sets
  // bit 8, clamping in S sets bit 0, and the flush comes last.
  EXPECT_EQ(flushWords(), (std::vector<uint32_t>{0xA0088000, 0xA8040040, 0xB8000506, 0xC2000000, 0xC3000000, 0xC6000100,
                                                 0xC7000001, 0xCB000000}));
  context->bindTexture(handle, 0);
  // flushWords hands over what has collected since the last flush, so an empty result means that
  // the second bind wrote nothing.
  EXPECT_TRUE(flushWords().empty());
  context->setTextureFunction(0, IG_GFX_TEXTURE_FUNCTION_REPLACE_PSP);
  EXPECT_EQ(flushWords(), (std::vector<uint32_t>{0xC9000103}));
}

// Words written by an update or by a palette upload on rebinding reach the
// next list even when no other state changed.
TEST_F(PSPTextureFlushTest, UpdatesAndPaletteReloadsReachTheNextList) {
  const int handle = context->createTexture(64, 32, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_SOURCE_VIDEO,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  igSmartPointer<igImage> picture;
  picture.adopt(igImage::instantiateFromPool(nullptr));
  picture->setWidth(64);
  picture->setHeight(32);
  picture->setFormat(IG_GFX_TEXTURE_FORMAT_X_8);
  ASSERT_TRUE(picture->allocateImageData());
  picture->setOrder(IG_GFX_IMAGE_ORDER_PSP);
  igSmartPointer<igClut> clut;
  clut.adopt(igClut::instantiateFromPool(nullptr));
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 256, nullptr));
  picture->_pClut = clut.get();
  clut->addRef();
  // A video texture accepts an image too. It is used here to bring in a palette; the video buffer
  // set further down then replaces the level 0 address.
  ASSERT_TRUE(context->setTextureImage(handle, picture.get(), 0));
  context->bindTexture(handle, 0);
  // Sends the words of the first bind away, so that what is found below comes from the update
  // alone.
  flushWords();

  ASSERT_TRUE(context->setTextureVideoBuffer(handle, reinterpret_cast<void*>(0x04088000)));
  EXPECT_TRUE(context->updateTexture(handle));
  const std::vector<uint32_t> updated = flushWords();
  EXPECT_NE(std::find(updated.begin(), updated.end(), 0xA0088000u), updated.end());

  clut->_clutDirty = true;
  context->bindTexture(handle, 0);
  const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(clut->_pData));
  // Only the palette is sent again: its address in two parts, 0x20 = 32 blocks, and 8888 entries
  // with shift 0 and mask 0xFF. No level address is among the words, since the texture itself did
  // not change.
  EXPECT_EQ(flushWords(), (std::vector<uint32_t>{0xB0000000u | (address & 0xFFFFFF),
                                                 0xB1000000u | (address >> 24) << 16, 0xC4000020u, 0xC500FF03u}));
}

}  // namespace
}  // namespace Gap::Gfx
