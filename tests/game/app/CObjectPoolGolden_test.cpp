// The fixed effects as the pool shows them through the render layers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/scene/CSceneCamera.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/game/app/CObjectPoolFixture.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace {

using ObjectPoolGoldenTest = pool_test::ObjectPoolTest;

// What the picture shows on a dark ground, a quarter into each fade (three
// quarters opaque), in two rows seen straight on: a gold ring, a blue star
// burst, a pink ring with a cross; a small green ring with a burst, a wide
// violet ring, a large orange ring with a burst. Copy 0 of groups 17 to 22.
TEST_F(ObjectPoolGoldenTest, OneCopyOfEachFixedEffect) {
  ASSERT_EQ(configureResult, 0);
  ASSERT_TRUE(LoadFixed());
  const float kPlaces[6][2] = {{-6, 3}, {0, 3}, {6, 3}, {-6, -3}, {0, -3}, {6, -3}};
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t handle = pool.Show(kPoolFirstFixedGroup + i, 0, kPoolKeepLayer, nullptr);
    ASSERT_NE(handle, kPoolNoCopy);
    pool.SetModelPosition(handle, kPlaces[i][0], kPlaces[i][1], 0.0f);
  }
  const int64_t now = kFixedEffectLength / 4;
  pool.Update(now);
  stage::CSceneCamera camera{};
  camera.Init();
  camera.SetEye(0, 0, 20);
  camera.SetTarget(0, 0, 0);
  camera.SetUp(0, 1, 0);
  camera.Update(now);
  layers.Update(camera, now);
  const std::vector<uint8_t> frame = Gap::Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(0x00302018u);
    context->clear(3);
    layers.Draw(context);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(
      koru2SourcePath("tests/game/app/fixtures/object_pool_effects.png").string(), frame, 480, 272));
}

}  // namespace
