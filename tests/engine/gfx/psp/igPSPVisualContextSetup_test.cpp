// The console context's creation and configure: registry-sized pools, the
// screen layouts configure chooses from the render destination, the
// built-in palettes and frame-buffer textures, the capability table, the
// handle-pool queries and the driver identity.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/gfx/psp/FifoList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/utils/igMatrixStack.h"
#include "platform/display/display.h"
#include "platform/ge/edram.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using testing::PSPContextFixture;
using testing::screenDescription;

// The context keeps its pools as untyped pointers, so a test casts them back here before it reads
// a capacity or passes them to the handle functions.
HandlePool* pool(void* raw) { return static_cast<HandlePool*>(raw); }

// A context created and initialised, without a render destination.
class PSPVisualContextCreationTest : public PSPContextFixture {
 protected:
  // The empty override keeps the base SetUp from running, so each test starts its own context with
  // its own registry text.
  void SetUp() override {}
  // Passes no screen description and asks for no configure, which leaves the context in its state
  // straight after initialisation.
  void start(const char* settings) {
    startContext(settings, std::nullopt, false);
    ASSERT_NE(context, nullptr);
  }
};

// The pool capacities 4, 8, 16 and 64 are distinct, and the handle-pool test below relies on the
// same numbers to tell the pools apart.
TEST_F(PSPVisualContextCreationTest, ARegistryWithoutTheKeysGivesTheDefaultSizes) {
  start("");
  EXPECT_EQ(pool(context->_pBufList)->capacity, 4);
  EXPECT_EQ(pool(context->_pLightList)->capacity, 8);
  EXPECT_EQ(pool(context->_pRenderLists)->capacity, 16);
  EXPECT_EQ(pool(context->_pTextureList)->capacity, 64);
  EXPECT_EQ(context->_fifoListCount, 2);
  EXPECT_EQ(context->_fifoSize, 8192);
  EXPECT_EQ(context->_fifoCallbackListCount, 32);
  EXPECT_EQ(context->_swapFifoSequenceCount, 1);
  EXPECT_TRUE(context->_lockFifoList);
  EXPECT_FALSE(context->_fifoInVram);
  EXPECT_FALSE(context->_renderListInVram);
  EXPECT_FALSE(context->_clippingState);
  // The expected statistic equals _fifoSize alone; multiplied by the list count of 2 it would be
  // 16384.
  EXPECT_EQ(igPSPVisualContext::statisticValue(39), 8192);
}

// Each value set here leads to a result that differs from the default in the test above, so a key
// that is ignored or misspelt makes its check fail.
TEST_F(PSPVisualContextCreationTest, RegistryKeysOfSectionGfxSizeThePools) {
  start(
      "[GFX]\n"
      "IG_GFX_VC_RD_ARRAY_SIZE = 2\n"
      "IG_GFX_VC_LIGHT_ARRAY_SIZE = 0\n"
      "IG_GFX_VC_RENDERLIST_ARRAY_SIZE = 1600\n"
      "IG_GFX_VC_TEXTURE_ARRAY_SIZE = 400\n"
      "IG_GFX_VC_FIFO_ARRAY_SIZE = 3\n"
      "IG_GFX_VC_FIFO_SIZE = 4096\n"
      "maxFrameAheadCount = 2\n"
      "lockFifoList = false\n"
      "setSoftwareClippingState_PSP = true\n");
  EXPECT_EQ(pool(context->_pBufList)->capacity, 2);
  // A capacity of 0 counts as 1.
  EXPECT_EQ(pool(context->_pLightList)->capacity, 1);
  EXPECT_EQ(pool(context->_pRenderLists)->capacity, 1600);
  EXPECT_EQ(pool(context->_pTextureList)->capacity, 400);
  EXPECT_EQ(context->_fifoListCount, 3);
  EXPECT_EQ(context->_fifoSize, 4096);
  EXPECT_EQ(context->_swapFifoSequenceCount, 2);
  EXPECT_FALSE(context->_lockFifoList);
  EXPECT_TRUE(context->_clippingState);
}

// Runs without configure, so what it checks must come from creation and initialisation alone.
TEST_F(PSPVisualContextCreationTest, InitializeLeavesIdentityStacksAndAWhiteColour) {
  start("");
  for (Utils::igMatrixStack* stack : {context->_projMat, context->_mvMat, context->_texMat, context->_viewMat}) {
    ASSERT_NE(stack, nullptr);
    // A count of 1 means the identity already lies on the stack, so getTop has a matrix to read
    // before anything is pushed.
    EXPECT_EQ(stack->getCount(), 1);
    Math::igMatrix44f top;
    stack->getTop(top);
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    // Compares bits, not values: a negative zero in the matrix would fail here although it equals
    // zero as a float.
    EXPECT_EQ(std::memcmp(&top, &identity, sizeof top), 0);
  }
  EXPECT_NE(context->_volumePopAddrStack, nullptr);
  EXPECT_NE(context->_pCurrentMaterial, nullptr);
  EXPECT_NE(context->_syncSemaphore, 0u);
  EXPECT_EQ(context->_currentColor, 0xFFFFFFFFu);
  EXPECT_EQ(context->_sceneAmbient.w, 1.0f);
  EXPECT_EQ(context->_currentBuf, -1);
  ASSERT_NE(context->_swapFifoSequence, nullptr);
  // With an empty registry _swapFifoSequenceCount is 1, so the test reads entry 0 and no further.
  const auto* ring = static_cast<const SwapFifoSequenceEntry*>(context->_swapFifoSequence);
  EXPECT_EQ(ring[0].sequence, 0u);
  EXPECT_EQ(ring[0].pending, 0);
  EXPECT_NE(context->_pFifoFreeCallbackListHead, nullptr);
  EXPECT_NE(context->_clearBuffer, nullptr);
  EXPECT_EQ(context->_clearType, IG_GFX_CLEARRENDERDESTINATION_ONE_PSP);
  EXPECT_EQ(gPSPVisualContext, nullptr) << "set by configure";
}

// A failed configure leaves the global as it found it; a later one with a
// screen succeeds.
TEST_F(PSPVisualContextCreationTest, ConfigureWithoutARenderDestinationAnswers1) {
  start("");
  // The answer 1 means failure and 0 success. The same context object is configured again below,
  // so a failed attempt must leave it fit for another try.
  EXPECT_EQ(context->configure(nullptr), 1);
  EXPECT_EQ(gPSPVisualContext, nullptr);
  const RenderDestinationDesc screen = screenDescription();
  destination = context->createRenderDestination(&screen);
  EXPECT_EQ(context->configure(nullptr), 0);
  EXPECT_EQ(gPSPVisualContext, context);
}

// A fresh pool hands out its highest index first; the fifth handle of a
// pool of four is 7, after growth.
TEST_F(PSPVisualContextCreationTest, TheRenderDestinationPoolHandsOutHighIndicesFirst) {
  start("");
  std::vector<int> handles;
  // In a pool where no record has been given back, a handle equals its index. Four calls empty the
  // pool with 3, 2, 1, 0. The fifth makes it grow, and 7 is the highest index of a pool of eight,
  // so the order from the top down holds for the new records too.
  for (int i = 0; i < 5; ++i) handles.push_back(allocateHandle(pool(context->_pBufList)));
  EXPECT_EQ(handles, (std::vector<int>{3, 2, 1, 0, 7}));
  // These records were taken straight from the pool, without createRenderDestination, so the test
  // gives them back itself.
  for (int handle : handles) freeHandle(pool(context->_pBufList), handle);
}

TEST_F(PSPVisualContextCreationTest, ReservedHandleOperationsAnswerZero) {
  start("");
  EXPECT_EQ(context->reservedHandleOperationA(), 0);
  EXPECT_EQ(context->reservedHandleOperationB(), 0);
  // This call has no result to compare; the test shows just that it returns.
  context->reservedHandleOperationC();
}

TEST_F(PSPVisualContextCreationTest, CapabilitiesAnswerAsTabled) {
  start("");
  struct Case {
    // Held as a plain int so that the table can also list numbers without a named capability, such
    // as 29, 40 and -1.
    int capability, value;
  };
  // The last three rows expect 0, which is also the answer for some named capabilities, such as
  // the offscreen buffers. A caller therefore cannot tell an unsupported feature from an unknown
  // number by the answer.
  const Case cases[] = {{IG_GFX_CAPABILITY_MAX_SIZE_X, 480},
                        {IG_GFX_CAPABILITY_MAX_SIZE_Y, 272},
                        {IG_GFX_CAPABILITY_MAX_COLOR_BITS, 24},
                        {IG_GFX_CAPABILITY_MAX_ALPHA_BITS, 8},
                        {IG_GFX_CAPABILITY_MAX_DEPTH_BITS, 16},
                        {IG_GFX_CAPABILITY_MAX_STENCIL_BITS, 1},
                        {IG_GFX_CAPABILITY_MAX_OFFSCREEN_RENDER_BUFFERS, 0},
                        {IG_GFX_CAPABILITY_MAX_TEXTURE_SIZE, 512},
                        {IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES, 1},
                        {IG_GFX_CAPABILITY_MAX_LIGHTS, 4},
                        {IG_GFX_CAPABILITY_MAX_VISIBLE_BUFFERS, 1},
                        {IG_GFX_CAPABILITY_MAX_OFFSCREEN_BUFFERS, 0},
                        {IG_GFX_CAPABILITY_CURRENT_TEXTURE_SETUP_SUPPORTED, 1},
                        {IG_GFX_CAPABILITY_MAX_VERTEX_BLEND_MATRICES, 0},
                        {IG_GFX_CAPABILITY_MAX_VERTEX_STREAM, 1},
                        {IG_GFX_CAPABILITY_MAX_SIMULTANEOUS_RENDER_BUFFERS, 0},
                        {29, 0},
                        {40, 0},
                        {-1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(context->getCapability(static_cast<IG_GFX_CAPABILITY>(c.capability)), c.value) << c.capability;
}

TEST_F(PSPVisualContextCreationTest, HandlePoolQueriesKnowTheFourKinds) {
  start("");
  struct Case {
    int kind;
    bool has;
    float usage;
  };
  // The usage of these untouched pools equals their default capacity, which shows which pool a
  // kind means: 45 gives 4 as the render destinations do, 43 gives 8 as the lights, 44 gives 16 as
  // the render lists and 34 gives 64 as the textures. Other kinds answer -1, which no real usage
  // can be mistaken for.
  for (const Case c : {Case{45, true, 4.0f}, Case{43, true, 8.0f}, Case{44, true, 16.0f}, Case{34, true, 64.0f},
                       Case{7, false, -1.0f}, Case{0, false, -1.0f}, Case{46, false, -1.0f}}) {
    EXPECT_EQ(context->hasHandlePool(c.kind), c.has) << c.kind;
    EXPECT_EQ(context->getHandlePoolUsage(c.kind), c.usage) << c.kind;
  }
  unsigned int sizes[8];
  // Filled with 99 so that an output the call leaves unwritten differs from one it sets to 0.
  for (unsigned int& size : sizes) size = 99;
  context->getHandlePoolSizes(&sizes[0], &sizes[1], &sizes[2], &sizes[3], &sizes[4], &sizes[5], &sizes[6], &sizes[7]);
  // The order of the outputs is render destinations, lights, textures, then render lists in fifth
  // place; the other four are written as 0.
  EXPECT_EQ(std::vector<unsigned int>(sizes, sizes + 8), (std::vector<unsigned int>{4, 8, 64, 0, 16, 0, 0, 0}));
  unsigned int lights = 0;
  // A caller may pass null for the sizes it does not want; here the light count is the one output
  // asked for.
  context->getHandlePoolSizes(nullptr, &lights, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(lights, 8u);
}

TEST_F(PSPVisualContextCreationTest, TheDriverIdentityIsTheConsoles) {
  start("");
  // The test owns the new database and gives up its reference with release at the end;
  // fillDriverProperties just writes into it.
  auto* database = static_cast<igDriverDatabase*>(igMetaObject::createInstance(igDriverDatabase::getClassMeta()));
  ASSERT_NE(database, nullptr);
  context->fillDriverProperties(database);
  EXPECT_STREQ(database->getProperty(igDriverDatabase::PLATFORM), "psp");
  EXPECT_STREQ(database->getProperty(igDriverDatabase::PLATFORM_VERSION), "1.0");
  EXPECT_STREQ(database->getProperty(igDriverDatabase::VENDOR), "sony");
  EXPECT_STREQ(database->getProperty(igDriverDatabase::CHIPSET), "psp");
  EXPECT_STREQ(database->getProperty(igDriverDatabase::DRIVER), "MW1.0");
  database->release();
}

// configure's screen layouts, by the destination's colour and alpha bits.
class PSPVisualContextConfigureTest : public PSPContextFixture {
 protected:
  // Left empty so that each test chooses the screen description and whether configure runs at
  // once.
  void SetUp() override {}
};

// One row of the layout table: the bits the destination asks for, then the pixel format, the bits
// its record must hold after configure and the least size of a colour buffer.
struct LayoutCase {
  int colorBits, alphaBits;
  int pixelFormat, recordColor, recordAlpha;
  // A buffer holds 272 lines of 512 pixels. At 4 bytes a pixel that is 512 * 272 * 4 = 0x88000, at
  // 2 bytes 0x44000.
  unsigned int colorBytes;
};

class PSPVisualContextLayoutTest : public PSPContextFixture, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // Starts and configures the context with the bits of the current row; the test body then checks
  // configureResult before it looks at anything else.
  void SetUp() override {
    startContext("", screenDescription(IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, GetParam().colorBits,
                                       GetParam().alphaBits));
  }
};

TEST_P(PSPVisualContextLayoutTest, TheDestinationsBitsChooseThePixelFormatAndBufferSizes) {
  const LayoutCase& c = GetParam();
  ASSERT_EQ(configureResult, 0);
  EXPECT_EQ(context->_pixelFormat, c.pixelFormat);
  auto* record = static_cast<RenderDestinationRecord*>(handleRecord(pool(context->_pBufList), destination));
  ASSERT_NE(record, nullptr);
  // Configure writes the chosen layout back into the record, so it can differ from the request: 32
  // colour and 0 alpha bits become 24 and 8, while 15 and 8 become 16 and 0.
  EXPECT_EQ(record->colorBits, c.recordColor);
  EXPECT_EQ(record->alphaBits, c.recordAlpha);
  EXPECT_EQ(record->depthBits, 16);
  EXPECT_EQ(record->stencilBits, 0);
  const auto edram = reinterpret_cast<uintptr_t>(sceGeEdramGetAddr());
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(context->_frameBufferAddr[i], nullptr);
    // Each buffer must start on a 16 KiB boundary (0x4000).
    EXPECT_EQ(reinterpret_cast<uintptr_t>(context->_frameBufferAddr[i]) % 0x4000, 0u);
    // _vramAddr holds the same place as an offset from the start of video memory, so the pointer
    // and the offset must move together.
    EXPECT_EQ(static_cast<uintptr_t>(context->_vramAddr[i]),
              reinterpret_cast<uintptr_t>(context->_frameBufferAddr[i]) - edram);
    // Buffer 2 is the depth buffer. It has 16 bits a pixel in each layout, so its least size stays
    // 512 * 272 * 2 = 0x44000 even when the colour buffers take 0x88000. The allocator may give
    // more than was asked, hence the comparison by at least.
    EXPECT_GE(igGetSize(context->_frameBufferAddr[i]), i == 2 ? 0x44000u : c.colorBytes);
  }
  EXPECT_NE(context->_frameBufferAddr[0], context->_frameBufferAddr[1]);
  // The frame-buffer textures take the layout's format.
  for (uint32_t handle : context->_frameBufferTexture) {
    auto* texture = static_cast<TextureRecord*>(handleRecord(pool(context->_pTextureList), static_cast<int>(handle)));
    ASSERT_NE(texture, nullptr);
    // Pixel format 3 gives a 32-bit texture; formats 0, 1 and 2 all give the 565 texture format,
    // including the two whose records hold alpha bits.
    EXPECT_EQ(texture->storedFormat,
              c.pixelFormat == 3 ? IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 : IG_GFX_TEXTURE_FORMAT_RGB_565_16);
  }
}

// At 16 colour bits the alpha bits decide: 1 gives format 1, 4 gives format 2 and 0 gives format
// 0. A request of 24 or 32 bits gives format 3, as does -1 for both, and 15 bits with 8 alpha bits
// ends in format 0.
INSTANTIATE_TEST_SUITE_P(Layouts, PSPVisualContextLayoutTest,
                         ::testing::Values(LayoutCase{24, 8, 3, 24, 8, 0x88000}, LayoutCase{32, 0, 3, 24, 8, 0x88000},
                                           LayoutCase{-1, -1, 3, 24, 8, 0x88000}, LayoutCase{16, 1, 1, 15, 1, 0x44000},
                                           LayoutCase{16, 4, 2, 12, 4, 0x44000}, LayoutCase{16, 0, 0, 16, 0, 0x44000},
                                           LayoutCase{15, 8, 0, 16, 0, 0x44000}));

// Index 1 stays valid on a single-buffered screen, as both the pointer and the offset repeat those
// of index 0. The depth buffer remains a separate block.
TEST_F(PSPVisualContextConfigureTest, ASingleBufferedScreenShowsOneColourBufferAsBoth) {
  startContext("", screenDescription(IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL));
  ASSERT_EQ(configureResult, 0);
  EXPECT_EQ(context->_frameBufferAddr[1], context->_frameBufferAddr[0]);
  EXPECT_EQ(context->_vramAddr[1], context->_vramAddr[0]);
  EXPECT_NE(context->_frameBufferAddr[2], context->_frameBufferAddr[0]);
}

TEST_F(PSPVisualContextConfigureTest, ConfigureReportsMissingFrameBuffersAndAnswers1) {
  // The last argument holds configure back: the destination must exist, but video memory has to be
  // used up before configure asks for its buffers.
  startContext("", screenDescription(), false);
  igMemoryPool* vram = igGetMemoryPool(kIGMemoryPoolHandleVRAM);
  ASSERT_NE(vram, nullptr);
  // Takes video memory until not even one 16-bit buffer is left.
  std::vector<void*> taken;
  while (void* block = vram->mallocAligned(0x10000, 16)) taken.push_back(block);
  // The loop ends when no block of 64 KiB fits, so the smallest colour buffer, 0x44000 bytes or
  // 272 KiB, cannot fit either. Configure must fail whichever layout it tries.
  EXPECT_EQ(context->configure(nullptr), 1);
  // No buffer may stay behind from a failed attempt, and the global must not point to a context
  // without a screen.
  for (void* buffer : context->_frameBufferAddr) EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(gPSPVisualContext, nullptr);
  // With the memory back, the same context and destination configure without being created anew.
  for (void* block : taken) vram->free(block);
  EXPECT_EQ(context->configure(nullptr), 0);
  EXPECT_EQ(gPSPVisualContext, context);
}

// Blocks of 64 KiB the video memory can still give.
int freeVideoMemoryBlocks() {
  // Takes blocks until the pool refuses, then returns each one, so the count leaves the pool as
  // free as before. It counts places for whole blocks, so it depends on how free memory is split
  // as well as on its total.
  igMemoryPool* vram = igGetMemoryPool(kIGMemoryPoolHandleVRAM);
  std::vector<void*> taken;
  while (void* block = vram->mallocAligned(0x10000, 16)) taken.push_back(block);
  for (void* block : taken) vram->free(block);
  return static_cast<int>(taken.size());
}

class PSPVisualContextReleaseTest : public PSPContextFixture,
                                    public ::testing::WithParamInterface<IG_GFX_RENDERDESTINATION_TYPE> {
 protected:
  // Left empty because the test must measure free video memory before a context exists.
  void SetUp() override {}
};

// A single-buffered screen shows one colour buffer as both: release gives
// each buffer back once.
TEST_P(PSPVisualContextReleaseTest, ReleaseGivesBackEveryFrameBuffer) {
  // The core has to run first: the baseline below already needs the video memory pool, before
  // startContext is called.
  Math::testing::igStartMathTestCore();
  const int before = freeVideoMemoryBlocks();
  ASSERT_GT(before, 0);
  const int64_t textureBytes = igPSPVisualContext::statisticValue(3);
  startContext("", screenDescription(GetParam()));
  ASSERT_EQ(configureResult, 0);
  EXPECT_LT(freeVideoMemoryBlocks(), before);
  // Each of the three textures counts as 512 * 512 * 4 = 1048576 bytes, 3145728 together. That is
  // the declared texture size, not the smaller buffer behind it, and it holds for a
  // single-buffered screen too, where two textures share one buffer.
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), textureBytes + 3 * 512 * 512 * 4)
      << "the frame-buffer textures count";
  stopContext();
  EXPECT_EQ(freeVideoMemoryBlocks(), before);
  EXPECT_EQ(igPSPVisualContext::statisticValue(3), textureBytes) << "and stop counting at release";
}

INSTANTIATE_TEST_SUITE_P(Screens, PSPVisualContextReleaseTest,
                         ::testing::Values(IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL,
                                           IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL));

TEST_F(PSPVisualContextConfigureTest, ConfigureSetsUpTheScreenAndTheGlobalContext) {
  startContext();
  ASSERT_EQ(configureResult, 0);
  EXPECT_EQ(gPSPVisualContext, context);
  EXPECT_EQ(context->_currentBuf, destination);
  EXPECT_EQ(context->_viewportX, 0u);
  EXPECT_EQ(context->_viewportY, 0u);
  EXPECT_EQ(context->_viewportW, 480u);
  EXPECT_EQ(context->_viewportH, 272u);
  ASSERT_NE(context->fifoHead(), nullptr);
  // Right after configure the queue holds a single list, which is both head and tail, and the
  // enqueue list links on to it.
  EXPECT_EQ(context->_pFifoListHead, context->_pFifoListTail);
  EXPECT_EQ(static_cast<FifoList*>(context->_pFifoListEnqueue)->next, context->fifoHead());
  void* shown = nullptr;
  int width = 0, format = -1;
  // Asks for the setting due at the next frame, since this test steps no vblank that would make it
  // the current one.
  sceDisplayGetFrameBuf(&shown, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
  EXPECT_EQ(shown, context->_frameBufferAddr[0]);
  // The width is the line length of the buffer in pixels, 512, not the 480 visible ones.
  EXPECT_EQ(width, 512);
  EXPECT_EQ(format, 3);
  stopContext();
  EXPECT_EQ(gPSPVisualContext, nullptr);
}

// The screen goes with the context: release stops the display, which shows
// none of the returned buffers when it starts again, with the settings it
// had (lock step, no window).
// With no current destination configure takes the first live one, by the
// handle its record holds now: a record given back and taken again has a
// handle of a later generation.
TEST_F(PSPVisualContextConfigureTest, ConfigureTakesTheFirstLiveDestinationByItsHandle) {
  startContext("", screenDescription(), false);
  // Gives the record back so that the next create takes it again under a new handle.
  context->destroyRenderDestination(destination);
  const RenderDestinationDesc screen = screenDescription();
  const int again = context->createRenderDestination(&screen);
  ASSERT_GE(again, 0);
  ASSERT_NE(again, destination) << "the record's next generation";
  // Without a current destination configure has to search the pool, which is the path under test.
  context->_currentBuf = -1;
  EXPECT_EQ(context->configure(nullptr), 0);
  // In the first generation a handle equals its index, so a search that stored the index would go
  // unnoticed there. The reused record tells the two apart.
  EXPECT_EQ(context->_currentBuf, again);
}

TEST_F(PSPVisualContextConfigureTest, ReleaseStopsTheDisplay) {
  startContext();
  ASSERT_EQ(configureResult, 0);
  // Lets the display run for a frame first, so that the vblank count of 0 after release shows a
  // restart and not a display that never ran.
  platform::display::stepVblank();
  platform::ge::waitSettled();
  // Releases directly instead of through stopContext; the pointer is then cleared so that nothing
  // uses the released context through it.
  context->release();
  context = nullptr;
  // Starts as a non-null address, so the null checked below must have been written by the call.
  void* shown = &shown;
  sceDisplayGetFrameBuf(&shown, nullptr, nullptr, PSP_DISPLAY_SETBUF_IMMEDIATE);
  EXPECT_EQ(shown, nullptr);
  EXPECT_EQ(sceDisplayGetVcount(), 0u);
  EXPECT_FALSE(platform::display::hasWindow());
  EXPECT_EQ(platform::display::stepVblank(), 1u);
}

TEST_F(PSPVisualContextConfigureTest, ConfigureWritesTheScreensCommandWords) {
  startContext();
  ASSERT_EQ(configureResult, 0);
  // The commands carry buffer places as offsets into video memory, not as pointers.
  const auto vram = [&](int i) { return static_cast<uint32_t>(context->_vramAddr[i]); };
  struct Case {
    unsigned command;
    uint32_t argument;
  };
  // The screen is centred on 2048, in sixteenths of a pixel: (2048 - 240) * 16 = 0x7100 and (2048
  // - 136) * 16 = 0x7780. The scales are half the screen, 240 and -136, negative because y runs
  // downwards on screen. The limits 479 and 271 name the last pixel, with x in the low ten bits
  // and y above them. An address is split into its low 24 bits and its top byte, which shares a
  // word with the line length 512.
  const Case cases[] = {
      // The second clear leaves colour buffer 1 as the frame buffer.
      {0x9C, vram(1) & 0xFFFFFFu},
      {0x9D, 512u | (vram(1) >> 24) << 16},
      {0x9E, vram(2) & 0xFFFFFFu},
      {0x9F, 512u | (vram(2) >> 24) << 16},
      {0xD2, 3},
      {0x4C, 0x7100},
      {0x4D, 0x7780},
      {0x42, geFloat24(240.0f)},
      {0x43, geFloat24(-136.0f)},
      {0x44, geFloat24(-32767.0f)},
      {0x45, geFloat24(2048.0f)},
      {0x46, geFloat24(2048.0f)},
      {0x47, geFloat24(32767.0f)},
      {0x15, 0},
      {0x16, 479u | 271u << 10},
      {0xD4, 0},
      {0xD5, 479u | 271u << 10},
      {0xD6, 0},
      {0xD7, 0xFFFF},
  };
  for (const Case& c : cases) {
    // The shadow keeps the last word written for a command, with the command in the top byte and
    // the argument in the low 24 bits: command 0xD2 with argument 3 is 0xD2000003. Later writes
    // replace earlier ones, so the table describes the state when configure ends.
    EXPECT_EQ(GeCommandShadow[c.command], c.command << 24 | c.argument) << std::hex << c.command;
  }
}

TEST_F(PSPVisualContextConfigureTest, TheBuiltInPalettesHoldTheirRamps) {
  startContext();
  ASSERT_EQ(configureResult, 0);
  const uint32_t* alpha = igPSPVisualContext::builtInPalette(TextureRecord::kAlphaRamp);
  const uint32_t* grey = igPSPVisualContext::builtInPalette(TextureRecord::kIntensityRamp);
  const uint32_t* both = igPSPVisualContext::builtInPalette(TextureRecord::kIntensityAlphaRamp);
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(both, nullptr);
  // A kind without a ramp answers null, not some default palette.
  EXPECT_EQ(igPSPVisualContext::builtInPalette(0), nullptr);
  EXPECT_EQ(igPSPVisualContext::builtInPalette(4), nullptr);
  // The graphics engine loads palettes from addresses that are multiples of 16.
  for (const uint32_t* palette : {alpha, grey, both}) EXPECT_EQ(reinterpret_cast<uintptr_t>(palette) % 16, 0u);
  struct Case {
    int index;
    uint32_t grey, alpha, both;
  };
  // The grey ramp repeats the index in the three colour bytes, and the alpha ramp puts it in the
  // top byte over white. The combined ramp splits it: the high four bits give alpha and the low
  // four the colour, each followed by F. Index 0x3A thus gives alpha 0x3F and colour 0xAF, or
  // 0x3FAFAFAF. Index 0 is the exception, fully zero instead of 0x0F0F0F0F.
  const Case cases[] = {{0x00, 0xFF000000u, 0x00000000u, 0x00000000u},
                        {0x01, 0xFF010101u, 0x01FFFFFFu, 0x0F1F1F1Fu},
                        {0x3A, 0xFF3A3A3Au, 0x3AFFFFFFu, 0x3FAFAFAFu},
                        {0x80, 0xFF808080u, 0x80FFFFFFu, 0x8F0F0F0Fu},
                        {0xFF, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    EXPECT_EQ(grey[c.index], c.grey) << c.index;
    EXPECT_EQ(alpha[c.index], c.alpha) << c.index;
    EXPECT_EQ(both[c.index], c.both) << c.index;
  }
}

TEST_F(PSPVisualContextConfigureTest, TheFrameBufferTexturesSampleTheFrameBuffers) {
  startContext();
  ASSERT_EQ(configureResult, 0);
  for (int i = 0; i < 3; ++i) {
    const int handle = static_cast<int>(context->_frameBufferTexture[i]);
    auto* record = static_cast<TextureRecord*>(handleRecord(pool(context->_pTextureList), handle));
    ASSERT_NE(record, nullptr) << i;
    // The texture is declared 512 by 512, although the buffer behind it holds 272 lines, so the
    // lower part of the texture lies outside the picture.
    EXPECT_EQ(record->width, 512);
    EXPECT_EQ(record->height, 512);
    ASSERT_NE(record->levelAddresses, nullptr);
    // The texture points straight at the frame buffer instead of a copy, so it shows what is drawn
    // there; that is also why the record has no image.
    EXPECT_EQ(record->levelAddresses[0], reinterpret_cast<uint32_t>(context->_frameBufferAddr[i]));
    EXPECT_EQ(record->image, nullptr);
    EXPECT_NE(record->flags & TextureRecord::kWordsPending, 0u);
  }
}

}  // namespace
}  // namespace Gap::Gfx
