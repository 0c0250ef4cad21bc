// The console context's textures: records, storage sizes and level chains.
#include <gtest/gtest.h>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

class PSPVisualContextTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    context = static_cast<igPSPVisualContext*>(igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context, nullptr);
    if (!context->_pTextureList)
      context->_pTextureList =
          createHandlePool(igGetMemoryPool(kIGMemoryPoolHandleDriverData), 4, sizeof(TextureRecord));
  }
  void TearDown() override {
    if (!context) return;
    auto* pool = static_cast<HandlePool*>(context->_pTextureList);
    for (int handle = 0; pool && handle < pool->capacity; ++handle) context->destroyTexture(handle);
    destroyHandlePool(pool);
    context->_pTextureList = nullptr;
    context->release();
  }
  TextureRecord* create(int width, int height, IG_GFX_TEXTURE_FORMAT format, IG_GFX_TEXTURE_MODE mode, int levels) {
    const int handle = context->createTexture(width, height, format, IG_GFX_TEXTURE_SOURCE_IMAGE, mode, levels);
    EXPECT_GE(handle, 0);
    return context->textureRecord(handle);
  }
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
  EXPECT_EQ(record->depth, -1);
  EXPECT_EQ(record->mipCount, 0);
  EXPECT_EQ(record->flags, 0x1C00u);
  EXPECT_EQ(record->mipImages, nullptr);
  ASSERT_NE(record->levelAddresses, nullptr);
  EXPECT_EQ(record->levelAddresses[0], 0u);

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
    int palette;
    int minRowPixels;
    int log2MinRowPixels;
  };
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
  EXPECT_EQ(full->mipCount, 7);
  EXPECT_EQ(full->level0Size, 262144);
  EXPECT_EQ(full->totalSize, 262144 + 65536 + 16384 + 4096 + 1024 + 256 + 64 + 32);
  EXPECT_EQ(full->flags, 0x1FFFu);
  ASSERT_NE(full->mipImages, nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(full->mipImages[i], nullptr);

  // Rows of an 8-bit index texture are 16 pixels at least.
  TextureRecord* indexed = create(8, 8, IG_GFX_TEXTURE_FORMAT_X_8, IG_GFX_TEXTURE_MODE_NONE, 1);
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(indexed->level0Size, 128);
  EXPECT_EQ(indexed->totalSize, 128);

  // A 1000-level request keeps eight levels.
  TextureRecord* many = create(16, 4, IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_MODE_NONE, 1000);
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(many->mipCount, 7);
  // 16x4, 8x2, 4x1, then 2x1 and 1x1 four times, each row at least 8 pixels of 2 bytes.
  EXPECT_EQ(many->totalSize, 128 + 32 + 16 * 6);

  // Automatic levels of a 4 x 1 texture: two halvings.
  TextureRecord* narrow =
      create(4, 1, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_MODE_AUTO_GENERATE_MIPMAPS, 1);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->mipCount, 2);
}

TEST_F(PSPVisualContextTexturesTest, TextureBytesAreCountedUntilTheTextureIsDestroyed) {
  const int64_t before = igPSPVisualContext::statisticValue(3);
  const int handle = context->createTexture(32, 16, IG_GFX_TEXTURE_FORMAT_RGB_565_16, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3) - before, 32 * 16 * 2);
  context->destroyTexture(handle);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), before);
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
  EXPECT_EQ(handles[4], 7);
  context->destroyTexture(handles[1]);
  context->destroyTexture(handles[1]);
  EXPECT_EQ(context->createTexture(4, 4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                   IG_GFX_TEXTURE_MODE_NONE, 1),
            handles[1]);
  EXPECT_EQ(context->createTexture(4, 4, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                   IG_GFX_TEXTURE_MODE_NONE, 1),
            6);
}

}  // namespace
}  // namespace Gap::Gfx
