// A small stage drawn through the render layers with the console context,
// compared with a picture reviewed once by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sg/igGeometry.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igTransform.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/game/stage/RenderLayersFixture.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tools/discgen/igDiscShapes.h"

namespace stage {
namespace {

using Gap::Math::igVec3f;
using Gap::Sg::igGroup;
using Gap::Sg::discgen::makeBoxAttr;
using Gap::Sg::discgen::makeGeometry;
using Gap::Sg::discgen::makeQuadAttr;
using Gap::Sg::discgen::makeTranslation;
using Gap::Sg::discgen::rgba;

class RenderLayersGoldenTest : public testing::RenderLayersFixture {
 protected:
  void TearDown() override {
    for (igGroup* group : groups) group->release();
    RenderLayersFixture::TearDown();
  }

  // A group holding a box from `min` to `max` moved by `at`, registered
  // with the layers and attached to `target`.
  void AttachBox(int32_t target, const igVec3f& at, const igVec3f& min, const igVec3f& max, uint32_t color) {
    igGroup* group = igGroup::instantiateFromPool(nullptr);
    makeGeometry("box", makeBoxAttr(min, max, color), makeTranslation("place", at, group));
    layers->RegisterModel(group);
    layers->AttachNode(group, target);
    groups.push_back(group);
  }

  void AttachQuad(int32_t target, float x0, float y0, float x1, float y1, uint32_t color) {
    igGroup* group = igGroup::instantiateFromPool(nullptr);
    makeGeometry("quad", makeQuadAttr(x0, y0, x1, y1, 0.0f, color), group);
    layers->RegisterModel(group);
    layers->AttachNode(group, target);
    groups.push_back(group);
  }

  std::vector<igGroup*> groups;
};

// What the picture shows on a dark blue-grey ground, seen from above and to
// the right: a wide grey floor slab and a red box standing on it (target
// 0), a green box to its left (target 3, layer 1), a blue box to its right
// (target 4, layer 2), and a yellow square in the top left corner of the
// screen (target 5, the overlay layer) that the stage camera does not move.
TEST_F(RenderLayersGoldenTest, ASmallStageThroughTheFourLayers) {
  ASSERT_EQ(configureResult, 0);
  AttachBox(0, igVec3f(0, -0.25f, 0), igVec3f(-4, -0.25f, -3), igVec3f(4, 0.25f, 3), rgba(150, 150, 150));
  AttachBox(0, igVec3f(0, 1, 0), igVec3f(-1, -1, -1), igVec3f(1, 1, 1), rgba(210, 40, 40));
  AttachBox(3, igVec3f(-2.8f, 0.5f, 1), igVec3f(-0.5f, -0.5f, -0.5f), igVec3f(0.5f, 0.5f, 0.5f), rgba(40, 200, 60));
  AttachBox(4, igVec3f(2.8f, 0.5f, 1), igVec3f(-0.5f, -0.5f, -0.5f), igVec3f(0.5f, 0.5f, 0.5f), rgba(50, 80, 220));
  // The overlay is seen from (0, 0, 5) under the default projection: this
  // square sits near the top left corner.
  AttachQuad(5, -2.4f, 1.0f, -2.0f, 1.4f, rgba(240, 220, 40));
  camera.SetEye(4, 5, 9);
  camera.SetTarget(0, 0.5f, 0);
  camera.SetUp(0, 1, 0);
  camera.Update(0);
  layers->Update(camera, 0);
  const std::vector<uint8_t> frame = Gap::Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(0x00403020u);
    context->clear(3);
    layers->Draw(context);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(
      koru2SourcePath("tests/game/stage/fixtures/render_layers_stage.png").string(), frame, 480, 272));
}

}  // namespace
}  // namespace stage
