// Render destinations of the console's context: the records made from a
// description and the answers of their queries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

using testing::PSPContextFixture;
using testing::screenDescription;

RenderDestinationDesc textureDescription(int width, int height, int colorBits = 32, int alphaBits = 8,
                                         int depthBits = 16) {
  return {IG_GFX_RENDERDESTINATION_TEXTURE, width, height, colorBits, alphaBits, depthBits, 0, 1.0f};
}

// A context with its screen destination, not configured: records only.
class DestinationRecordTest : public PSPContextFixture {
 protected:
  void SetUp() override { startContext("", screenDescription(), false); }
};

TEST_F(DestinationRecordTest, ARecordTakesTheDescriptionWithinTheScreen) {
  struct Case {
    int width, height, colorBits;
    int recordWidth, recordHeight, stride, bytesPerPixel, pixelFormat;
  };
  const Case cases[] = {
      {640, 480, 24, 480, 272, 512, 4, 3}, {200, 100, 32, 200, 100, 256, 4, 3}, {64, 64, 0, 64, 64, 64, 4, 3},
      {65, 1, -1, 65, 1, 128, 4, 3},       {128, 16, 16, 128, 16, 128, 2, 0},   {100, 50, 15, 100, 50, 128, 2, 0},
      {8, 8, 8, 8, 8, 64, 2, 0},           {-5, -7, 24, 0, 0, 0, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", " << c.colorBits << " bits");
    const RenderDestinationDesc description{
        IG_GFX_RENDERDESTINATION_TEXTURE, c.width, c.height, c.colorBits, 4, 15, 1, 2.5f};
    const int handle = context->createRenderDestination(&description);
    const RenderDestinationRecord* record = context->renderDestinationRecord(handle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, c.recordWidth);
    EXPECT_EQ(record->height, c.recordHeight);
    EXPECT_EQ(record->pixelCount, c.recordWidth * c.recordHeight);
    EXPECT_EQ(record->stride, c.stride);
    EXPECT_EQ(record->bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(record->pixelFormat, c.pixelFormat);
    EXPECT_EQ(record->colorTexture, -1);
    EXPECT_EQ(record->depthTexture, -1);

    int width = -1, height = -1;
    context->getRenderDestinationSize(handle, &width, &height);
    EXPECT_EQ(width, c.recordWidth);
    EXPECT_EQ(height, c.recordHeight);
    EXPECT_EQ(context->getRenderDestinationType(handle), IG_GFX_RENDERDESTINATION_TEXTURE);
    EXPECT_EQ(context->getRenderDestinationColorBits(handle), c.colorBits);
    EXPECT_EQ(context->getRenderDestinationAlphaBits(handle), 4);
    EXPECT_EQ(context->getRenderDestinationDepthBits(handle), 15);
    EXPECT_EQ(context->getRenderDestinationStencilBits(handle), 1);
    EXPECT_EQ(context->getRenderDestinationFloat(handle), 2.5f);
  }
}

TEST_F(DestinationRecordTest, ANewDestinationBecomesCurrentWithoutAWordForTheGE) {
  EXPECT_EQ(context->getRenderDestination(), destination);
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

}  // namespace
}  // namespace Gap::Gfx
