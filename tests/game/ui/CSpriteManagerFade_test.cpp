// The fade quad drawn through the console context under the render layers'
// default projection: it covers every pixel of the screen and blends its
// colour over what is there, whatever the depth buffer holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"

namespace ui {
namespace {

class FadeQuadTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    Gap::Sg::igSgLibraryInit();
    stage::GetRenderLayers().Init(context, 480.0f, 272.0f);
    manager.Init(context);
  }
  void TearDown() override {
    manager.Shutdown();
    PSPContextFixture::TearDown();
  }
  CSpriteManager manager;
};

TEST_F(FadeQuadTest, CoversEveryPixelAndBlendsItsColour) {
  struct Case {
    uint32_t clear;  // A, B, G, R from the top byte
    int fade[4];
    uint8_t expected[3];
  };
  const Case cases[] = {
      {0xFF000000u, {255, 0, 0, 255}, {255, 0, 0}},
      {0xFF000000u, {255, 255, 255, 128}, {128, 128, 128}},
      {0xFFFF0000u, {0, 0, 0, 64}, {0, 0, 191}},
  };
  for (const Case& c : cases) {
    manager.SetFadeColor(c.fade[0], c.fade[1], c.fade[2], c.fade[3]);
    const std::vector<uint8_t> rgb = Gap::Gfx::testing::shownFrame(context, [&] {
      context->setClearColorPacked(c.clear);
      context->clear(3);
      EXPECT_TRUE(manager.DrawFade());
    });
    ASSERT_EQ(rgb.size(), 480u * 272u * 3u);
    int off = 0;
    for (size_t pixel = 0; pixel < rgb.size() / 3; ++pixel) {
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(rgb[3 * pixel + channel] - c.expected[channel]) > 2) ++off;
      }
    }
    EXPECT_EQ(off, 0) << "fade alpha " << c.fade[3] << ": first pixel " << int(rgb[0]) << " " << int(rgb[1]) << " "
                      << int(rgb[2]);
  }
}

}  // namespace
}  // namespace ui
