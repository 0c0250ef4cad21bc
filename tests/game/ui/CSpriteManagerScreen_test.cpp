// Screen and world: points taken to the screen through a camera view and
// the render layers' projection come back from the screen at their view
// depth, and the sprite manager picks the layers' projections by index.
#include <gtest/gtest.h>

#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/stage/RenderLayersFixture.h"

namespace ui {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec2f;
using Gap::Math::igVec3f;

class ScreenWorldTest : public stage::testing::RenderLayersFixture {
 protected:
  void SetUp() override {
    RenderLayersFixture::SetUp();
    // The main view equal to the overlay view, so that both ways meet.
    camera.SetEye(0.0f, 0.0f, 5.0f);
    camera.SetTarget(0.0f, 0.0f, 0.0f);
    camera.SetUp(0.0f, 1.0f, 0.0f);
    camera.Update(0);
  }
  float ViewDepth(const igVec3f& point) const {
    igVec3f eye;
    igVec3f::transformPoint(eye, point, camera.GetViewMatrix());
    return -eye.z;
  }
};

TEST_F(ScreenWorldTest, WorldPointsRoundTripThroughTheScreen) {
  const igMatrix44f& projection = layers->GetDefaultProjection();
  const struct {
    igVec3f world;
    float screenX, screenY;  // < 0: not checked
  } cases[] = {{{0.0f, 0.0f, 0.0f}, 240.0f, 136.0f},
               {{1.0f, 0.0f, 0.0f}, -1.0f, -1.0f},
               {{0.0f, 1.0f, 0.0f}, 240.0f, -1.0f},
               {{-2.0f, -1.0f, 3.0f}, -1.0f, -1.0f},
               {{3.0f, 1.5f, -40.0f}, -1.0f, -1.0f}};
  for (const auto& c : cases) {
    const igVec2f screen = CSpriteManager::WorldToScreen(camera.GetViewMatrix(), projection, c.world);
    if (c.screenX >= 0.0f) { EXPECT_NEAR(screen.x, c.screenX, 1e-3f); }
    if (c.screenY >= 0.0f) { EXPECT_NEAR(screen.y, c.screenY, 1e-3f); }
    const igVec3f back = CSpriteManager::ScreenToWorld(projection, camera.GetOverlayViewMatrix(), screen.x, screen.y,
                                                       ViewDepth(c.world));
    EXPECT_NEAR(back.x, c.world.x, 2e-3f) << c.world.x << " " << c.world.y << " " << c.world.z;
    EXPECT_NEAR(back.y, c.world.y, 2e-3f);
    EXPECT_NEAR(back.z, c.world.z, 2e-3f);
  }
  // Up on the screen is up in the world; right is right.
  const igVec2f right = CSpriteManager::WorldToScreen(camera.GetViewMatrix(), projection, {1.0f, 1.0f, 0.0f});
  EXPECT_GT(right.x, 240.0f);
  EXPECT_LT(right.y, 136.0f);
}

// The screen's corners at the fade's depth, just beyond the near plane,
// come back to the same pixels.
TEST_F(ScreenWorldTest, ScreenCornersRoundTripAtAnyDepth) {
  const igMatrix44f& projection = layers->GetDefaultProjection();
  const igVec2f corners[] = {{0.0f, 0.0f}, {0.0f, 272.0f}, {240.0f, 0.0f}, {480.0f, 272.0f}};
  for (const float depth : {0.201f, 10.0f}) {
    for (const igVec2f& corner : corners) {
      const igVec3f world =
          CSpriteManager::ScreenToWorld(projection, camera.GetOverlayViewMatrix(), corner.x, corner.y, depth);
      EXPECT_NEAR(ViewDepth(world), depth, 1e-3f * depth);
      const igVec2f screen = CSpriteManager::WorldToScreen(camera.GetViewMatrix(), projection, world);
      EXPECT_NEAR(screen.x, corner.x, 0.01f) << depth;
      EXPECT_NEAR(screen.y, corner.y, 0.01f) << depth;
    }
  }
}

// Index -1 follows the camera's override, 1 is always the camera's, any
// other the default.
TEST(SpriteManagerScreen, ProjectionIndexesPickTheLayersProjections) {
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  const CSpriteManager& sprites = GetSpriteManager();
  const igMatrix44f& overlay = stage::GetSceneCamera().GetOverlayViewMatrix();
  igMatrix44f cameraProjection;
  igMatrix44f::makePerspective(cameraProjection, 1.0f, -1.0f, 1.5f, 0.5f, 100.0f);
  layers.SetProjection(cameraProjection);
  const igVec3f withCamera = CSpriteManager::ScreenToWorld(cameraProjection, overlay, 100.0f, 50.0f, 3.0f);
  const igVec3f withDefault =
      CSpriteManager::ScreenToWorld(layers.GetDefaultProjection(), overlay, 100.0f, 50.0f, 3.0f);
  ASSERT_NE(withCamera.x, withDefault.x);
  const struct {
    int32_t index;
    bool overridden;
    const igVec3f* expected;
  } cases[] = {{-1, true, &withCamera}, {1, true, &withCamera},    {0, true, &withDefault},
               {7, true, &withDefault}, {-1, false, &withDefault}, {1, false, &withCamera}};
  for (const auto& c : cases) {
    if (!c.overridden) layers.ClearProjectionOverride();
    const igVec3f point = sprites.ScreenToWorld(c.index, 100.0f, 50.0f, 3.0f);
    EXPECT_EQ(point.x, c.expected->x) << c.index << " " << c.overridden;
    EXPECT_EQ(point.y, c.expected->y) << c.index << " " << c.overridden;
  }
  layers.ClearProjectionOverride();
}

}  // namespace
}  // namespace ui
