// Render destinations of the console's context: the records made from a
// description and the answers of their queries, binding a destination to the
// GE, and copies out of a destination through the GE's block transfer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

using testing::PSPContextFixture;
using testing::screenDescription;

// The two zero-or-one values at the end are the stencil bits and the float answered by
// getRenderDestinationFloat. The defaults of 32 colour and 16 depth bits give a destination that
// gets both a colour and a depth texture when it is set up, so a test that counts on the depth
// texture can leave them alone.
RenderDestinationDesc textureDescription(int width, int height, int colorBits = 32, int alphaBits = 8,
                                         int depthBits = 16) {
  return {IG_GFX_RENDERDESTINATION_TEXTURE, width, height, colorBits, alphaBits, depthBits, 0, 1.0f};
}

// A context with its screen destination, not configured: records only.
class DestinationRecordTest : public PSPContextFixture {
 protected:
  // The false leaves the context unconfigured, so these tests look at records and queries and do
  // not rely on buffers being bound to the GE.
  void SetUp() override { startContext("", screenDescription(), false); }
};

TEST_F(DestinationRecordTest, ARecordTakesTheDescriptionWithinTheScreen) {
  struct Case {
    int width, height, colorBits;
    int recordWidth, recordHeight, stride, bytesPerPixel, pixelFormat;
  };
  // Sizes are cut to 0..480 by 0..272. The stride is the next power of two that holds the cut
  // width, with a floor of 64: 200 gives 256, 65 gives 128, 8 gives 64, and an empty width gives
  // 0. Colour bits of 8, 15 and 16 make a two-byte record of format 0, while 24, 32 and also 0 and
  // -1 make a four-byte record of format 3.
  const Case cases[] = {
      {640, 480, 24, 480, 272, 512, 4, 3}, {200, 100, 32, 200, 100, 256, 4, 3}, {64, 64, 0, 64, 64, 64, 4, 3},
      {65, 1, -1, 65, 1, 128, 4, 3},       {128, 16, 16, 128, 16, 128, 2, 0},   {100, 50, 15, 100, 50, 128, 2, 0},
      {8, 8, 8, 8, 8, 64, 2, 0},           {-5, -7, 24, 0, 0, 0, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", " << c.colorBits << " bits");
    // Alpha, depth, stencil and float get values that differ from each other, so a query that
    // reads the wrong field fails.
    const RenderDestinationDesc description{
        IG_GFX_RENDERDESTINATION_TEXTURE, c.width, c.height, c.colorBits, 4, 15, 1, 2.5f};
    const int handle = context->createRenderDestination(&description);
    const RenderDestinationRecord* record = context->renderDestinationRecord(handle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, c.recordWidth);
    EXPECT_EQ(record->height, c.recordHeight);
    // The pixel count is made from the cut width, not from the stride: 200 x 100 counts 20000
    // pixels although its rows are 256 apart.
    EXPECT_EQ(record->pixelCount, c.recordWidth * c.recordHeight);
    EXPECT_EQ(record->stride, c.stride);
    EXPECT_EQ(record->bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(record->pixelFormat, c.pixelFormat);
    // Creation makes no textures. They come with the first setup or the first switch to the
    // destination, and -1 marks them as not made.
    EXPECT_EQ(record->colorTexture, -1);
    EXPECT_EQ(record->depthTexture, -1);

    int width = -1, height = -1;
    context->getRenderDestinationSize(handle, &width, &height);
    EXPECT_EQ(width, c.recordWidth);
    EXPECT_EQ(height, c.recordHeight);
    EXPECT_EQ(context->getRenderDestinationType(handle), IG_GFX_RENDERDESTINATION_TEXTURE);
    // The query gives back the bits as described, even -1, and not the depth of the format that
    // was chosen from them.
    EXPECT_EQ(context->getRenderDestinationColorBits(handle), c.colorBits);
    EXPECT_EQ(context->getRenderDestinationAlphaBits(handle), 4);
    EXPECT_EQ(context->getRenderDestinationDepthBits(handle), 15);
    EXPECT_EQ(context->getRenderDestinationStencilBits(handle), 1);
    EXPECT_EQ(context->getRenderDestinationFloat(handle), 2.5f);
  }
}

TEST_F(DestinationRecordTest, ANewDestinationBecomesCurrentWithoutAWordForTheGE) {
  EXPECT_EQ(context->getRenderDestination(), destination);
  // One shadow word for each of the 256 command numbers and one dirty bit for each (8 x 32). Both
  // are copied before the creation, because comparing them afterwards shows a changed argument as
  // well as a command that was only marked to be sent.
  uint32_t shadow[256], dirty[8];
  std::memcpy(shadow, GeCommandShadow, sizeof shadow);
  std::memcpy(dirty, GeDirtyCommands, sizeof dirty);
  const RenderDestinationDesc description = textureDescription(64, 64);
  const int handle = context->createRenderDestination(&description);
  EXPECT_NE(handle, destination);
  EXPECT_EQ(context->getRenderDestination(), handle);
  EXPECT_EQ(std::memcmp(shadow, GeCommandShadow, sizeof shadow), 0);
  EXPECT_EQ(std::memcmp(dirty, GeDirtyCommands, sizeof dirty), 0);
}

TEST_F(DestinationRecordTest, TheScreenViewportIsKeptWhenATextureDestinationFollowsTheScreen) {
  // The fields are written directly rather than through a viewport call, so that only the creation
  // under test can move them into the main viewport.
  auto setViewportFields = [&](uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    context->_viewportX = x;
    context->_viewportY = y;
    context->_viewportW = w;
    context->_viewportH = h;
  };
  auto mainViewport = [&] {
    return std::vector<uint32_t>{context->_mainViewportX, context->_mainViewportY, context->_mainViewportW,
                                 context->_mainViewportH};
  };
  // The current destination is still the screen here, which is the condition for saving: the
  // creation copies 1, 2, 3, 4 into the main viewport before the texture destination becomes
  // current.
  setViewportFields(1, 2, 3, 4);
  const RenderDestinationDesc texture = textureDescription(32, 32);
  context->createRenderDestination(&texture);
  EXPECT_EQ(mainViewport(), (std::vector<uint32_t>{1, 2, 3, 4}));
  // Current is a texture destination now: neither another texture
  // destination nor a screen destination saves the viewport again.
  setViewportFields(5, 6, 7, 8);
  context->createRenderDestination(&texture);
  const RenderDestinationDesc screen = screenDescription();
  context->createRenderDestination(&screen);
  EXPECT_EQ(mainViewport(), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(DestinationRecordTest, NoDescriptionMakesNoDestinationAndUnknownHandlesAnswerNothing) {
  EXPECT_EQ(context->createRenderDestination(nullptr), -1);
  EXPECT_EQ(context->getRenderDestination(), destination);
  // One negative handle and one past those handed out. The size query must leave its outputs
  // untouched, which is why they start at 7 and 9 and not at 0, while the value queries answer
  // zero.
  for (int handle : {-1, 99}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(context->renderDestinationRecord(handle), nullptr);
    int width = 7, height = 9;
    context->getRenderDestinationSize(handle, &width, &height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(context->getRenderDestinationColorBits(handle), 0);
    EXPECT_EQ(context->getRenderDestinationFloat(handle), 0.0f);
  }
}

// A configured context: the screen destination is current and bound.
class DestinationTest : public PSPContextFixture {
 protected:
  // Looks the record up anew at each call, so after a destroy it answers null instead of keeping
  // an old pointer.
  RenderDestinationRecord* record(int handle) { return context->renderDestinationRecord(handle); }
  // Creating a destination also makes it the current one for the queries, but the GE goes on
  // drawing where it did. A test that needs it bound must call setupRenderDestination, or leave it
  // and set it again.
  int makeDestination(const RenderDestinationDesc& description) {
    const int handle = context->createRenderDestination(&description);
    EXPECT_GE(handle, 0);
    return handle;
  }
  // Address of the texture's largest level as the GE sees it, or 0 when the handle has no record
  // or the record has no addresses yet.
  uint32_t levelAddress(int texture) {
    const TextureRecord* texture_ = context->textureRecord(texture);
    return texture_ && texture_->levelAddresses ? texture_->levelAddresses[0] : 0;
  }
  // The colour buffer the GE draws into now.
  uint32_t* drawBuffer() { return static_cast<uint32_t*>(context->_frameBufferAddr[context->_cBackBufferDrawIndex]); }
  std::vector<int> viewport() {
    int x = -1, y = -1, width = -1, height = -1;
    context->getViewport(x, y, width, height);
    return {x, y, width, height};
  }
  // Frame, depth, format and screen-offset words as they stand.
  void expectBufferWords(uint32_t color, uint32_t depth, uint32_t stride, uint32_t format) {
    // A buffer address is split over two words: the low 24 bits in the first, and the top 8 bits
    // above the stride in the second. For example, 0x04110000 with stride 512 gives 0x110000 in
    // 0x9C and 0x040200 in 0x9D. Depth uses the next pair in the same way and shares the stride.
    EXPECT_EQ(commandArgument(0x9C), color & 0xFFFFFF);
    EXPECT_EQ(commandArgument(0x9D), (color >> 24) << 16 | stride);
    EXPECT_EQ(commandArgument(0x9E), depth & 0xFFFFFF);
    EXPECT_EQ(commandArgument(0x9F), (depth >> 24) << 16 | stride);
    EXPECT_EQ(commandArgument(0xD2), format);
    // The words must also be marked for sending, since a right value that stays in the shadow
    // would not reach the GE. For the two screen-offset commands, 0x4C and 0x4D, only the mark is
    // checked here; their values depend on the size and are left to the caller.
    for (unsigned command : {0x9Cu, 0x9Du, 0x9Eu, 0x9Fu, 0xD2u, 0x4Cu, 0x4Du}) {
      EXPECT_TRUE(isCommandDirty(command)) << std::hex << command;
    }
  }
};

TEST_F(DestinationTest, SettingATextureDestinationMakesItsTexturesAndDrawsIntoThem) {
  const int handle = makeDestination(textureDescription(200, 100));
  // Current since its creation, so setting it does nothing; leaving it for
  // the screen binds the screen.
  context->setRenderDestination(handle);
  // Still -1: setting the destination that is already current returns before any texture is made.
  EXPECT_EQ(record(handle)->colorTexture, -1);
  context->setRenderDestination(destination);
  EXPECT_EQ(context->getRenderDestination(), destination);
  // The handle now differs from the current one, so this call does the real work: it makes the
  // textures, points the GE at them and sets the viewport and depth test.
  context->setRenderDestination(handle);
  const RenderDestinationRecord* texture = record(handle);
  ASSERT_GE(texture->colorTexture, 0);
  ASSERT_GE(texture->depthTexture, 0);
  EXPECT_EQ(context->getRenderDestination(), handle);
  int width = 0, height = 0;
  IG_GFX_TEXTURE_FORMAT format{};
  IG_GFX_TEXTURE_SOURCE source{};
  IG_GFX_TEXTURE_MODE mode{};
  context->getTextureInfo(texture->colorTexture, width, height, format, source, mode);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  EXPECT_EQ(format, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  // Sixteen bits of depth are kept in a 16-bit colour format. The texture serves as memory of the
  // right pixel size for the depth buffer.
  context->getTextureInfo(texture->depthTexture, width, height, format, source, mode);
  EXPECT_EQ(format, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16);
  // The GE draws whole 256-pixel rows: the blocks hold them.
  EXPECT_EQ(context->textureRecord(texture->colorTexture)->videoMemoryBlock,
            reinterpret_cast<void*>(levelAddress(texture->colorTexture)));

  expectBufferWords(levelAddress(texture->colorTexture), levelAddress(texture->depthTexture), 256, 3);
  EXPECT_EQ(commandArgument(0x4C), 31168u);  // (int)((4096 - 200) x 0.5) << 4
  EXPECT_EQ(commandArgument(0x4D), 31968u);  // (int)((4096 - 100) x 0.5) << 4
  EXPECT_EQ(viewport(), (std::vector<int>{0, 0, 200, 100}));
  EXPECT_TRUE(context->getDepthTestState());
  // The screen's viewport was saved when the texture destination was created, and the smaller 200
  // x 100 viewport must not overwrite it, because going back to the screen depends on it.
  EXPECT_EQ(context->_mainViewportW, 480u);
  EXPECT_EQ(context->_mainViewportH, 272u);

  // Back to the screen: its buffers and its viewport again.
  context->setRenderDestination(destination);
  expectBufferWords(static_cast<uint32_t>(context->_vramAddr[context->_cBackBufferDrawIndex]),
                    static_cast<uint32_t>(context->_vramAddr[2]), 512, 3);
  // The same centring in the 4096-wide drawing space, in sixteenths of a pixel: (4096 - 480) / 2 =
  // 1808, times 16 is 0x7100, and (4096 - 272) / 2 = 1912, times 16 is 0x7780.
  EXPECT_EQ(commandArgument(0x4C), 0x7100u);
  EXPECT_EQ(commandArgument(0x4D), 0x7780u);
  EXPECT_EQ(viewport(), (std::vector<int>{0, 0, 480, 272}));
  EXPECT_EQ(context->getRenderDestination(), destination);

  // Setting it again keeps its textures.
  const int colorTexture = texture->colorTexture;
  context->setRenderDestination(handle);
  EXPECT_EQ(record(handle)->colorTexture, colorTexture);
}

TEST_F(DestinationTest, TheColourTextureFollowsTheColourBits) {
  // The texture format is chosen again at setup and can differ from what creation put in the
  // record: 8 colour bits start as format 0 and become 3, and 16 bits start as 0 and become 1. A
  // depth texture is made for 15 depth bits and more, not for 8, 1 or 0, yet the depth test is on
  // for every count but 0.
  struct Case {
    int colorBits, alphaBits, depthBits;
    IG_GFX_TEXTURE_FORMAT colorFormat;
    bool depthTexture;
    // The GE draws in the texture's format.
    uint32_t pixelFormat;
  };
  // RGB_888_24 is stored as RGBA_8888_32.
  const Case cases[] = {
      {8, 8, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, true, 3},
      {7, 0, 15, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, true, 3},
      {24, 0, 24, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, true, 3},
      {24, 8, 32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, true, 3},
      {16, 0, 0, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, false, 1},
      {15, 1, 8, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, false, 1},
      {12, 4, 1, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colorBits << "/" << c.alphaBits << "/" << c.depthBits);
    const int handle = makeDestination(textureDescription(64, 32, c.colorBits, c.alphaBits, c.depthBits));
    // A handle of -1 asks the setup to make the colour texture and to hand it back through the
    // pointer. A valid handle takes the other path, in which the GE draws into the screen's
    // buffer.
    int texture = -1;
    context->setupRenderDestination(handle, &texture);
    ASSERT_GE(texture, 0);
    EXPECT_EQ(record(handle)->colorTexture, texture);
    EXPECT_EQ(context->textureRecord(texture)->storedFormat, c.colorFormat);
    EXPECT_EQ(record(handle)->depthTexture >= 0, c.depthTexture);
    EXPECT_EQ(context->getDepthTestState(), c.depthBits != 0);
    EXPECT_EQ(commandArgument(0xD2), c.pixelFormat);
    // The record must follow the texture, since later copies out of the destination rely on its
    // pixel format.
    EXPECT_EQ(record(handle)->pixelFormat, static_cast<int32_t>(c.pixelFormat));
    context->destroyRenderDestination(handle);
  }
}

TEST_F(DestinationTest, SetupWithAGivenTextureDrawsIntoTheScreenBufferBeingDrawn) {
  const int handle = makeDestination(textureDescription(128, 64));
  int texture = context->createTexture(128, 64, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_BUFFER,
                                       IG_GFX_TEXTURE_MODE_NONE, 1);
  const int given = texture;
  // With a texture handed in, the setup makes none of its own: the record keeps -1 and the handle
  // comes back unchanged. The GE is pointed at the screen's colour and depth buffers, but with the
  // destination's own stride of 128 and its viewport of 128 x 64.
  context->setupRenderDestination(handle, &texture);
  EXPECT_EQ(texture, given);
  EXPECT_EQ(record(handle)->colorTexture, -1);
  expectBufferWords(static_cast<uint32_t>(context->_vramAddr[context->_cBackBufferDrawIndex]),
                    static_cast<uint32_t>(context->_vramAddr[2]), 128, 3);
  EXPECT_EQ(viewport(), (std::vector<int>{0, 0, 128, 64}));
  EXPECT_EQ(context->getRenderDestination(), handle);
}

TEST_F(DestinationTest, SwitchingBetweenScreenDestinationsChangesNothing) {
  // The new screen destination is current from here on, so both calls below really change the
  // current handle.
  const int other = makeDestination(screenDescription(IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL));
  // Clears the marks left by the setup, so that any bit found below comes from the two switches.
  // Screen destinations share the same buffers, so only the current handle may change.
  std::memset(GeDirtyCommands, 0, sizeof GeDirtyCommands);
  context->setRenderDestination(destination);
  context->setRenderDestination(other);
  for (uint32_t word : GeDirtyCommands) EXPECT_EQ(word, 0u);
  EXPECT_EQ(context->getRenderDestination(), other);
}

TEST_F(DestinationTest, DestroyingADestinationDestroysItsTextures) {
  const int handle = makeDestination(textureDescription(64, 64));
  int texture = -1;
  context->setupRenderDestination(handle, &texture);
  // Both handles are read before the destroy, because the record that holds them is gone
  // afterwards.
  const int color = record(handle)->colorTexture, depth = record(handle)->depthTexture;
  ASSERT_GE(depth, 0);
  // Goes back to the screen first, so the destroy meets a destination that the GE no longer draws
  // into. Destroying a bound one is tested further down.
  context->setRenderDestination(destination);
  context->destroyRenderDestination(handle);
  EXPECT_EQ(record(handle), nullptr);
  EXPECT_EQ(context->textureRecord(color), nullptr);
  EXPECT_EQ(context->textureRecord(depth), nullptr);
  context->destroyRenderDestination(handle);  // a second time: nothing
  // The record comes back, under a new handle.
  EXPECT_EQ(handleIndex(makeDestination(textureDescription(8, 8))), handleIndex(handle));
}

TEST_F(DestinationTest, ANewSizeIsCutAsAtCreationAndBringsItsStride) {
  const int handle = makeDestination(textureDescription(64, 64));
  struct Case {
    int width, height, recordWidth, recordHeight, stride;
  };
  // Before any texture exists, only the screen limits the size: 1000 becomes 480 with stride 512,
  // and -3 x 300 becomes 0 x 272 with stride 0. A cut size still answers 1; 0 is the answer for an
  // unknown handle.
  const Case free[] = {{1000, 10, 480, 10, 512}, {100, 50, 100, 50, 128}, {-3, 300, 0, 272, 0}};
  for (const Case& c : free) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(context->setRenderDestinationSize(handle, c.width, c.height), 1);
    EXPECT_EQ(record(handle)->width, c.recordWidth);
    EXPECT_EQ(record(handle)->height, c.recordHeight);
    EXPECT_EQ(record(handle)->pixelCount, c.recordWidth * c.recordHeight);
    EXPECT_EQ(record(handle)->stride, c.stride);
  }
  // Once its textures are made the destination stays within them.
  EXPECT_EQ(context->setRenderDestinationSize(handle, 64, 64), 1);
  int texture = -1;
  context->setupRenderDestination(handle, &texture);
  // From now on the 64 x 64 textures are the limit as well, so that the GE cannot be given rows or
  // lines beyond their memory.
  EXPECT_EQ(context->setRenderDestinationSize(handle, 128, 128), 1);
  EXPECT_EQ(record(handle)->width, 64);
  EXPECT_EQ(record(handle)->height, 64);
  EXPECT_EQ(context->setRenderDestinationSize(handle, 32, 16), 1);
  EXPECT_EQ(record(handle)->stride, 64);
  EXPECT_EQ(record(handle)->pixelCount, 32 * 16);
  // The limit is the size of the textures, not the last size set: after 32 x 16 the destination
  // can grow again to 64 x 60, with 100 cut to 64.
  EXPECT_EQ(context->setRenderDestinationSize(handle, 100, 60), 1);
  EXPECT_EQ(record(handle)->width, 64);
  EXPECT_EQ(record(handle)->height, 60);
  EXPECT_EQ(context->setRenderDestinationSize(99, 32, 16), 0);
}

TEST_F(DestinationTest, ABlockTransferWritesItsNineWordsAfterTheFlush) {
  // Sends the pending state first, so that the nine words counted below belong to the transfer
  // alone. The write pointer is taken after this for the same reason.
  context->flushState();
  uint32_t* start = context->getWritePointer();
  context->blockTransfer(reinterpret_cast<void*>(0x04100000), reinterpret_cast<void*>(0x08900040), 512, 64, 3, 1, 2, 3,
                         4, 5, 6);
  ASSERT_EQ(context->getWritePointer() - start, 9);
  // Source address and stride, then the destination's, each split as for a buffer. Positions are y
  // << 10 | x: source 1, 2 gives 0x801 and destination 3, 4 gives 0x1003. The size is stored less
  // one, so 5 x 6 gives 5 << 10 | 4 = 0x1404. The last word starts the transfer, with 1 for
  // four-byte pixels and 0 for two-byte ones.
  const std::vector<uint32_t> expected = {0xCC000000, 0xB2100000, 0xB3040200, 0xB4900040, 0xB5080040,
                                          0xEB000801, 0xEC001003, 0xEE001404, 0xEA000001};
  EXPECT_EQ(std::vector<uint32_t>(start, start + 9), expected);
  // Values too large for their fields must not spill into the neighbouring bits. A coordinate
  // keeps ten bits, so x 1024 becomes 0 and y 1025 becomes 1, which is 0x400 in its word; strides
  // of 2048 and 4096 become 0.
  context->blockTransfer(reinterpret_cast<void*>(0x04100000), reinterpret_cast<void*>(0x04000000), 2048, 4096, 0, 1024,
                         0, 0, 1025, 1, 1);
  EXPECT_EQ(std::vector<uint32_t>(start + 9, start + 18),
            (std::vector<uint32_t>{0xCC000000, 0xB2100000, 0xB3040000, 0xB4000000, 0xB5040000, 0xEB000000, 0xEC000400,
                                   0xEE000000, 0xEA000000}));
  // The list is not run: the addresses are made up.
  context->setWritePointer(start);
}

// Fills the screen buffer being drawn with pixels that tell their position.
void fillPositions(uint32_t* buffer) {
  for (uint32_t y = 0; y < 272; ++y) {
    // Opaque alpha, the row from bit 12 up and the column below it: x 10, y 20 is 0xFF01400A. All
    // 512 columns are filled, also the 32 right of the visible 480, so a copy that runs past the
    // destination's edge brings recognisable pixels.
    for (uint32_t x = 0; x < 512; ++x) buffer[y * 512 + x] = 0xFF000000u | y << 12 | x;
  }
}

TEST_F(DestinationTest, ACopyToATextureKeepsToTheDestinationAndTheTexture) {
  fillPositions(drawBuffer());
  const int texture = context->createTexture(64, 32, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_BUFFER,
                                             IG_GFX_TEXTURE_MODE_NONE, 1);
  // Only memory for the texture, and every flag but the words' cleared.
  context->textureRecord(texture)->flags |= TextureRecord::kSamplerChanged | TextureRecord::kPalettePending;
  EXPECT_EQ(context->copyRenderDestinationToTexture(destination, texture, 0, 0, 64, 32, -1, 5), 1);
  const uint32_t address = levelAddress(texture);
  ASSERT_NE(address, 0u);
  EXPECT_EQ(context->textureRecord(texture)->flags, TextureRecord::kWordsPending);
  auto* pixels = reinterpret_cast<uint32_t*>(address);
  std::fill(pixels, pixels + 64 * 32, 0u);

  struct Case {
    int sourceX, sourceY, width, height, destinationX, destinationY;
    // What lands: the cut rectangle.
    int fromX, fromY, cutWidth, cutHeight, toX, toY;
  };
  // An edge cut on one side moves the other side along. From -2, -3 with 5 x 5 pixels, two columns
  // and three rows fall away, so 3 x 2 pixels from 0, 0 land at 12, 13 instead of 10, 10. Towards
  // -4, -2 the first four columns and two rows are lost, so 1 x 3 pixels from 9, 7 land at 0, 0.
  const Case cases[] = {
      {10, 20, 8, 4, 1, 2, 10, 20, 8, 4, 1, 2},         // inside both
      {470, 265, 64, 64, 0, 0, 470, 265, 10, 7, 0, 0},  // past the destination's corner
      {0, 0, 64, 64, 60, 30, 0, 0, 4, 2, 60, 30},       // past the texture's corner
      {-2, -3, 5, 5, 10, 10, 0, 0, 3, 2, 12, 13},       // before the destination's corner
      {5, 5, 5, 5, -4, -2, 9, 7, 1, 3, 0, 0},           // before the texture's corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceX << ", " << c.sourceY << " -> " << c.destinationX << ", "
                                      << c.destinationY);
    std::fill(pixels, pixels + 64 * 32, 0u);
    EXPECT_EQ(context->copyRenderDestinationToTexture(destination, texture, c.sourceX, c.sourceY, c.width, c.height,
                                                      c.destinationX, c.destinationY),
              1);
    // The transfer is done by the GE from its list, so the pixels may be read only after the list
    // has run to its end.
    context->finish();
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Outside the cut rectangle the texture must still hold the zeros from the fill above,
        // which catches a transfer that writes too much as well as one that writes too little.
        const bool inside = x >= c.toX && x < c.toX + c.cutWidth && y >= c.toY && y < c.toY + c.cutHeight;
        const uint32_t expected =
            inside ? 0xFF000000u | uint32_t(c.fromY + y - c.toY) << 12 | uint32_t(c.fromX + x - c.toX) : 0u;
        ASSERT_EQ(pixels[y * 64 + x], expected) << x << ", " << y;
      }
    }
  }
  // Wholly outside: nothing is written.
  EXPECT_EQ(context->copyRenderDestinationToTexture(destination, texture, 480, 0, 8, 8, 0, 0), 1);
  EXPECT_EQ(context->copyRenderDestinationToTexture(destination, texture, 0, 0, 8, 8, 64, 0), 1);
  EXPECT_EQ(context->copyRenderDestinationToTexture(destination, texture, 0, 0, 8, -8, 0, 0), 1);
}

// The caller owns the reference it gets and must release the image at the end of the test.
igImage* makeImage() { return igImage::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleDefault)); }

// The image's pixel at column x of row y (rows as the GE wrote them).
uint32_t pixel32(const igImage* image, int x, int y) {
  // Rows follow each other without padding, so the step is the image's width and not the stride of
  // the buffer it was copied from.
  return reinterpret_cast<const uint32_t*>(image->_pImage)[y * static_cast<int>(image->_px) + x];
}

TEST_F(DestinationTest, ACopyToAnImageOfAThirtyTwoBitDestinationIsRGBA8888) {
  fillPositions(drawBuffer());
  igImage* image = makeImage();
  struct Case {
    int sourceX, sourceY, width, height;
    int fromX, fromY, imageWidth, imageHeight;
  };
  // The image takes the size of the cut rectangle, not the size asked for: 8 x 8 from 476, 270
  // leaves 4 x 2, and 5 x 3 from -3, -1 leaves 2 x 2 starting at 0, 0.
  const Case cases[] = {{10, 20, 8, 4, 10, 20, 8, 4}, {476, 270, 8, 8, 476, 270, 4, 2}, {-3, -1, 5, 3, 0, 0, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceX << ", " << c.sourceY);
    // Unlike a copy to a texture, the pixels are read right after the call without a finish, so
    // the copy must be complete when it returns.
    EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, c.sourceX, c.sourceY, c.width, c.height), 1);
    EXPECT_EQ(image->_pfmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
    ASSERT_EQ(image->_px, static_cast<unsigned>(c.imageWidth));
    ASSERT_EQ(image->_py, static_cast<unsigned>(c.imageHeight));
    ASSERT_NE(image->_pImage, nullptr);
    for (int y = 0; y < c.imageHeight; ++y) {
      for (int x = 0; x < c.imageWidth; ++x) {
        ASSERT_EQ(pixel32(image, x, y), 0xFF000000u | uint32_t(c.fromY + y) << 12 | uint32_t(c.fromX + x))
            << x << ", " << y;
      }
    }
  }
  // Wholly outside the destination: the image stays as it is.
  const unsigned char* pixels = image->_pImage;
  EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, 480, 0, 8, 8), 1);
  EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, 0, 0, 0, 8), 1);
  EXPECT_EQ(image->_pImage, pixels);
  EXPECT_EQ(image->_px, 2u);
  image->release();
}

TEST_F(DestinationTest, ACopyToAnImageUsesItsOwnBufferOnlyWhenItHoldsTheRectangle) {
  fillPositions(drawBuffer());
  igImage* image = makeImage();
  // Gives the image exactly the size and format of the first copy, 8 x 4 x 4 = 128 bytes, so the
  // copy has no need of another buffer.
  image->setWidth(8);
  image->setHeight(4);
  image->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(image->allocateImageData());
  const unsigned char* own = image->_pImage;
  EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, 1, 2, 8, 4), 1);
  EXPECT_EQ(image->_pImage, own);
  // Column 7, row 3 of the image is column 1 + 7 = 8, row 2 + 3 = 5 of the destination.
  EXPECT_EQ(pixel32(image, 7, 3), 0xFF000000u | 5u << 12 | 8u);
  // Too small for 16 x 16: the copy goes through a buffer of its own and
  // the image takes it in.
  EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, 0, 0, 16, 16), 1);
  EXPECT_EQ(image->_px, 16u);
  EXPECT_EQ(image->_py, 16u);
  EXPECT_EQ(pixel32(image, 15, 15), 0xFF000000u | 15u << 12 | 15u);
  image->release();
}

// Screens of each pixel format the screen description can ask for.
struct ScreenFormat {
  // Also used as the suffix of the test's name, so it may hold only characters that gtest accepts
  // there.
  const char* name;
  int colorBits, alphaBits;
  int32_t pixelFormat;
  IG_GFX_TEXTURE_FORMAT imageFormat;
};

class ScreenFormatTest : public DestinationTest, public ::testing::WithParamInterface<ScreenFormat> {
 protected:
  void SetUp() override {
    // Configured, unlike the record tests, because the buffers are read and the GE's format word
    // is checked.
    startContext("", screenDescription(IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, GetParam().colorBits,
                                       GetParam().alphaBits));
  }
};

TEST_P(ScreenFormatTest, TheScreenIsDrawnAndCopiedInItsOwnPixelFormat) {
  const ScreenFormat& screen = GetParam();
  ASSERT_EQ(context->_pixelFormat, screen.pixelFormat);
  // Back from a 32-bit texture destination, the GE draws the screen's format.
  const int handle = makeDestination(textureDescription(64, 32));
  int texture = -1;
  context->setupRenderDestination(handle, &texture);
  EXPECT_EQ(commandArgument(0xD2), 3u);
  context->setRenderDestination(destination);
  EXPECT_EQ(commandArgument(0xD2), static_cast<uint32_t>(screen.pixelFormat));
  EXPECT_EQ(record(destination)->pixelFormat, screen.pixelFormat);
  // A 32-bit texture destination drawing into the screen's buffer does so in
  // the buffer's format, so its rows stay within the buffer.
  const int intoScreen = makeDestination(textureDescription(480, 272));
  // Any valid texture handle will do: it only selects the path that draws into the screen's buffer
  // and is not itself drawn into.
  int given = texture;
  context->setupRenderDestination(intoScreen, &given);
  EXPECT_EQ(commandArgument(0xD2), static_cast<uint32_t>(screen.pixelFormat));
  context->setRenderDestination(destination);

  const int bytes = screen.pixelFormat == 3 ? 4 : 2;
  auto* buffer = static_cast<unsigned char*>(context->_frameBufferAddr[context->_cBackBufferDrawIndex]);
  // Seven times the index alone would repeat in every row, since a row is 1024 or 2048 bytes and
  // both are multiples of 256. The second term grows by one every 4099 bytes and keeps distant
  // rows apart.
  for (int i = 0; i < 512 * 272 * bytes; ++i) buffer[i] = static_cast<unsigned char>(i * 7 + i / 4099);
  igImage* image = makeImage();
  EXPECT_EQ(context->copyRenderDestinationToImage(destination, image, 100, 50, 6, 3), 1);
  EXPECT_EQ(image->_pfmt, screen.imageFormat);
  ASSERT_EQ(image->_px, 6u);
  ASSERT_EQ(image->_py, 3u);
  for (int y = 0; y < 3; ++y) {
    // The image's rows are 6 pixels apart and the buffer's 512, so they are compared row by row,
    // starting at column 100 of row 50.
    EXPECT_EQ(std::memcmp(image->_pImage + y * 6 * bytes, buffer + ((50 + y) * 512 + 100) * bytes, 6 * bytes), 0)
        << "row " << y;
  }
  image->release();
}

// With 16 colour bits the alpha bits pick the screen's format: 0 for 565, 1 for 5551 and 4 for
// 4444. A texture destination differs here, as 16 bits without alpha still give it 5551.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFormatTest,
                         ::testing::Values(ScreenFormat{"RGB565", 16, 0, 0, IG_GFX_TEXTURE_FORMAT_RGB_565_16},
                                           ScreenFormat{"RGBA5551", 16, 1, 1, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16},
                                           ScreenFormat{"RGBA4444", 16, 4, 2, IG_GFX_TEXTURE_FORMAT_RGBA_4444_16},
                                           ScreenFormat{"RGBA8888", 24, 8, 3, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32}),
                         [](const ::testing::TestParamInfo<ScreenFormat>& info) { return info.param.name; });

TEST_F(DestinationTest, SettingADestinationUpAgainKeepsItsTextures) {
  const int handle = makeDestination(textureDescription(64, 64));
  int first = -1;
  context->setupRenderDestination(handle, &first);
  ASSERT_GE(first, 0);
  const int depth = record(handle)->depthTexture;
  ASSERT_GE(depth, 0);
  const HandlePool* textures = context->handlePoolOfKind(igPSPVisualContext::kHandlePoolTextures);
  // Counts the records in use, so a texture that is made and then forgotten shows up even when the
  // handles look right.
  auto liveTextures = [&] { return textures->capacity - textures->freeCount; };
  const int live = liveTextures();
  int again = -1;
  // The handle passed in is -1 again, yet the setup must answer with the texture it made before
  // instead of making a second one.
  context->setupRenderDestination(handle, &again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(record(handle)->colorTexture, first);
  EXPECT_EQ(record(handle)->depthTexture, depth);
  EXPECT_EQ(liveTextures(), live);
  // A colour texture destroyed elsewhere is made anew; the depth texture stays.
  context->destroyTexture(first);
  int third = -1;
  context->setupRenderDestination(handle, &third);
  ASSERT_GE(third, 0);
  EXPECT_NE(levelAddress(third), 0u);
  EXPECT_EQ(record(handle)->depthTexture, depth);
  // One texture was destroyed and one was made, so the count is back where it was.
  EXPECT_EQ(liveTextures(), live);
}

// The colour texture's handle goes to its holder (a texture attribute), and
// both the holder and the destination give it back, in either order: the
// texture is destroyed once, and a texture made since in its record stays.
TEST_F(DestinationTest, AColourTextureGivenBackByItsHolderAndItsDestinationIsDestroyedOnce) {
  // Static because the report handler is a plain function and its lambda cannot capture a local
  // variable.
  static int warnings;
  Core::igSetReportHandler([](int level, const char*) {
    warnings += level == Core::kWarning;
    return 0;
  });
  for (const bool holderFirst : {true, false}) {
    SCOPED_TRACE(holderFirst ? "holder first" : "destination first");
    const int handle = makeDestination(textureDescription(64, 64));
    int texture = -1;
    context->setupRenderDestination(handle, &texture);
    ASSERT_GE(texture, 0);
    const int depth = record(handle)->depthTexture;
    warnings = 0;
    if (holderFirst) {
      context->destroyTexture(texture);
    } else {
      context->destroyRenderDestination(handle);
      EXPECT_EQ(context->textureRecord(depth), nullptr);
    }
    EXPECT_EQ(context->textureRecord(texture), nullptr);
    // New textures take the records given back.
    std::vector<int> others;
    // Holder first gives back one record, the colour texture's. Destination first gives back two,
    // colour and depth, so two new textures are needed before one sits in the colour texture's old
    // record.
    for (int i = 0; i < (holderFirst ? 1 : 2); ++i)
      others.push_back(context->createTexture(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                              IG_GFX_TEXTURE_MODE_NONE, 1));
    // The new texture must share the record with the old handle, otherwise the second give-back
    // below would not show that a stale handle leaves its successor alone.
    EXPECT_EQ(handleIndex(others.back()), handleIndex(texture));
    if (holderFirst) {
      // The destination still holds the old colour handle. It has to notice that the handle is
      // stale and pass over it without a warning, while its depth texture is destroyed as usual.
      context->destroyRenderDestination(handle);
      EXPECT_EQ(context->textureRecord(depth), nullptr);
      EXPECT_EQ(warnings, 0);
    } else {
      context->destroyTexture(texture);
      EXPECT_EQ(warnings, 1);  // given back twice: refused
    }
    for (int other : others) {
      EXPECT_NE(context->textureRecord(other), nullptr);
      context->destroyTexture(other);
    }
  }
  Core::igSetReportHandler(nullptr);
}

TEST_F(DestinationTest, DestroyingTheTextureDestinationTheGEDrawsIntoPointsItBackAtTheScreen) {
  // The screen's addresses are noted beforehand, so the check after the destroy does not depend on
  // what the destroy left behind.
  const uint32_t screenColor = static_cast<uint32_t>(context->_vramAddr[context->_cBackBufferDrawIndex]);
  const uint32_t screenDepth = static_cast<uint32_t>(context->_vramAddr[2]);
  const int handle = makeDestination(textureDescription(64, 64));
  int texture = -1;
  context->setupRenderDestination(handle, &texture);
  context->clear(1);
  const uint32_t freed = levelAddress(texture);
  // The GE still points at the texture's memory. Destroying the destination must switch to the
  // screen, with its buffers and viewport, or later drawing would go into a freed block.
  context->destroyRenderDestination(handle);
  EXPECT_EQ(context->getRenderDestination(), destination);
  expectBufferWords(screenColor, screenDepth, 512, 3);
  EXPECT_EQ(viewport(), (std::vector<int>{0, 0, 480, 272}));

  // The freed memory goes to someone else; the next clear leaves it alone
  // and clears the screen.
  Core::igMemoryPool* vram = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM);
  // Same size and alignment as the colour texture, 64 x 64 pixels of four bytes, so the pool hands
  // out the freed block again. The assertion below makes sure of it, since with another block the
  // test would prove nothing.
  auto* reused = static_cast<uint32_t*>(vram->mallocAligned(64 * 64 * 4, 64));
  ASSERT_EQ(reinterpret_cast<uintptr_t>(reused), freed);
  std::fill(reused, reused + 64 * 64, 0x12345678u);
  context->setClearColor(Math::igVec4f(0.0f, 1.0f, 0.0f, 1.0f));
  context->clear(1);
  context->finish();
  // Counts the changed pixels, so that a failure gives one message instead of up to 4096.
  int overwritten = 0;
  for (int i = 0; i < 64 * 64; ++i) overwritten += reused[i] != 0x12345678u;
  EXPECT_EQ(overwritten, 0);
  // Green in a 32-bit pixel with red in the lowest byte and alpha in the highest, read at column
  // 200 of row 100.
  EXPECT_EQ(drawBuffer()[100 * 512 + 200], 0xFF00FF00u);
  vram->free(reused);
}

TEST_F(DestinationTest, DestroyingTheBoundDestinationKeepsAnotherCurrentOne) {
  const int bound = makeDestination(textureDescription(64, 64));
  int texture = -1;
  context->setupRenderDestination(bound, &texture);
  // Current for the queries only: the GE still draws into `bound`.
  const int created = makeDestination(textureDescription(32, 32));
  context->destroyRenderDestination(bound);
  EXPECT_EQ(context->getRenderDestination(), created);
  expectBufferWords(static_cast<uint32_t>(context->_vramAddr[context->_cBackBufferDrawIndex]),
                    static_cast<uint32_t>(context->_vramAddr[2]), 512, 3);
}

TEST_F(DestinationTest, WithoutAScreenDestinationDestroyingTheCurrentOneStillLeavesItsMemory) {
  // With the screen's record gone there is no destination to fall back to, so the current handle
  // becomes -1. The buffers belong to the context and not to the record, so the GE can still be
  // pointed at them when the texture destination goes.
  context->destroyRenderDestination(destination);
  EXPECT_EQ(context->getRenderDestination(), -1);
  const int handle = makeDestination(textureDescription(64, 64));
  int texture = -1;
  context->setupRenderDestination(handle, &texture);
  context->destroyRenderDestination(handle);
  EXPECT_EQ(context->getRenderDestination(), -1);
  expectBufferWords(static_cast<uint32_t>(context->_vramAddr[context->_cBackBufferDrawIndex]),
                    static_cast<uint32_t>(context->_vramAddr[2]), 512, 3);
}

TEST_F(DestinationTest, ATextureDestinationClearedAndCopiedThroughTheGEHoldsTheClearColour) {
  struct Case {
    int colorBits, alphaBits;
    Math::igVec4f color;
    IG_GFX_TEXTURE_FORMAT imageFormat;
    uint32_t pixel;
  };
  // Each component is scaled to 255 and rounded, red lowest: 0.25 is 0x40, 0.5 is 0x80, 0.75 is
  // 0xBF and 1 is 0xFF. In 5551, full red fills the low five bits (0x1F) and alpha is bit 15,
  // together 0x801F.
  const Case cases[] = {
      {32, 8, Math::igVec4f(0.25f, 0.5f, 0.75f, 1.0f), IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 0xFFBF8040u},
      // Drawn and read as the texture's 5551: opaque red.
      {16, 1, Math::igVec4f(1.0f, 0.0f, 0.0f, 1.0f), IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 0x801Fu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorBits);
    const int handle = makeDestination(textureDescription(64, 32, c.colorBits, c.alphaBits));
    int texture = -1;
    context->setupRenderDestination(handle, &texture);
    context->setClearColor(c.color);
    context->clear(1);
    igImage* image = makeImage();
    EXPECT_EQ(context->copyRenderDestinationToImage(handle, image, 0, 0, 64, 32), 1);
    EXPECT_EQ(image->_pfmt, c.imageFormat);
    ASSERT_EQ(image->_px, 64u);
    ASSERT_EQ(image->_py, 32u);
    int wrong = 0;
    for (int i = 0; i < 64 * 32; ++i) {
      // The image is exactly as wide as its rows are long, so one running index covers it; the
      // pixel size follows the colour bits.
      wrong += (c.colorBits == 32 ? reinterpret_cast<const uint32_t*>(image->_pImage)[i]
                                  : reinterpret_cast<const uint16_t*>(image->_pImage)[i]) != c.pixel;
    }
    EXPECT_EQ(wrong, 0);
    image->release();
    context->setRenderDestination(destination);
    context->destroyRenderDestination(handle);
  }
}

}  // namespace
}  // namespace Gap::Gfx
