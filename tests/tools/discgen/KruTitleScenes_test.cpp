// The title's backgrounds and the new game's demo read back as those
// scenes read them: the models through the model loader, the stage
// through the stage manager, and the scene camera bound to the animated
// camera "camera_01Shape". Values are the ones KruTitleScenes.h promises.
#include "tools/discgen/KruTitleScenes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/app/scene/CSceneCamera.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tests/tools/discgen/KruHubSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;
using Math::igVec3f;

class KruTitleScenesTest : public testing::HubSceneTest {
 protected:
  void TearDown() override {
    camera.ReleaseScenes();
    camera.UnbindAnimation();
    HubSceneTest::TearDown();
  }
  // Binds the camera to the scene's "camera_01Shape" as the title does
  // (binding slot 2, start 0).
  bool Bind(igSceneInfo* scene) {
    camera.Init();
    igMatrix44f projection;
    igMatrix44f::makeIdentity(projection);
    return camera.BindAnimation(scene, 2, stage::testing::Pooled(kTitleCameraName), projection, 0);
  }
  // Where the bound camera is at `time`, and whether it looks at the aim.
  igVec3f EyeAt(int64_t time, bool& looksAtAim) {
    const igMatrix44f view = camera.Update(time, 0.0f);
    igMatrix44f place;
    igMatrix44f::invertRigid(place, view);
    // The aim in the camera's frame: straight ahead, on its -z axis.
    const float a[3] = {kTitleAim[0], kTitleAim[1], kTitleAim[2]};
    float local[3];
    for (int c = 0; c < 3; ++c)
      local[c] = a[0] * view.m[c] + a[1] * view.m[4 + c] + a[2] * view.m[8 + c] + view.m[12 + c];
    looksAtAim = std::fabs(local[0]) < 1e-3f && std::fabs(local[1]) < 1e-3f && local[2] < 0.0f;
    return Translation(place);
  }
  stage::CSceneCamera camera{};
};

TEST_F(KruTitleScenesTest, EveryBackgroundLoadsItsTwoLoopingModelsAndItsCircleCameraStage) {
  for (int v = 0; v < kTitleVariants; ++v) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(LoadModel(0, titleModelAFile(v), stage::kPlayLoop));
    ASSERT_TRUE(LoadModel(1, titleModelBFile(v), stage::kPlayLoop));
    EXPECT_EQ(models[0].GetEndTime(), kTitleLoopEnd);
    EXPECT_EQ(models[1].GetEndTime(), kTitleLoopEnd);
    // The ring turns a quarter in a quarter of the loop.
    igTransform* ring = Find<igTransform>(models[0], "ring");
    ASSERT_NE(ring, nullptr);
    float x = 0, y = 0, z = 0;
    igMatrix44f::getEulerAngles(MatrixAt(ring, kTitleLoopEnd / 4), x, y, z);
    EXPECT_NEAR(y * 57.29578f, 90.0f, 0.01f);
    ASSERT_NE(Find<igTransform>(models[1], "float"), nullptr);
    for (stage::CModelObject& model : models) model.Release();

    stages.Init();
    ASSERT_EQ(Drive([&] { return stages.Load(titleStageFile(v), 0); }), 0);
    ASSERT_TRUE(Bind(stages.GetSceneInfo(0)));
    EXPECT_FLOAT_EQ(camera.GetBoundCamera()->_horizontalFieldOfView, 50.0f);
    struct Point {
      int64_t time;
      float x, z;  // on the circle
    };
    const float r = kTitleCameraRadius;
    for (const Point& p : {Point{0, 0.0f, r}, Point{kTitleLoopEnd / 4, r, 0.0f}, Point{kTitleLoopEnd / 2, 0.0f, -r},
                           Point{kTitleLoopEnd + kTitleLoopEnd / 4, r, 0.0f}}) {
      SCOPED_TRACE(p.time);
      bool looks = false;
      const igVec3f eye = EyeAt(p.time, looks);
      EXPECT_NEAR(eye.x, p.x, 1e-3f);
      EXPECT_NEAR(eye.y, kTitleCameraHeight, 1e-3f);
      EXPECT_NEAR(eye.z, p.z, 1e-3f);
      EXPECT_TRUE(looks);
    }
    camera.UnbindAnimation();
    stages.ReleaseAll();
  }
}

TEST_F(KruTitleScenesTest, TheDemoPlaysOnceWhileItsCameraMovesIn) {
  ASSERT_TRUE(LoadModel(0, kDemoModelFile, stage::kPlayOnce));
  stage::CModelObject& demo = models[0];
  EXPECT_EQ(demo.GetEndTime(), kDemoEnd);
  ASSERT_TRUE(Bind(demo.GetSceneInfo()));
  for (const auto& [time, eye] : {std::pair{int64_t{0}, kDemoEyes[0]}, std::pair{kDemoEnd, kDemoEyes[1]},
                                  std::pair{2 * kDemoEnd, kDemoEyes[1]}}) {
    SCOPED_TRACE(time);
    bool looks = false;
    const igVec3f at = EyeAt(time, looks);
    EXPECT_NEAR(at.x, eye[0], 1e-3f);
    EXPECT_NEAR(at.y, eye[1], 1e-3f);
    EXPECT_NEAR(at.z, eye[2], 1e-3f);
    EXPECT_TRUE(looks);
  }
  demo.SetStartTime(0);
  EXPECT_TRUE(demo.Update(kDemoEnd / 2));
  EXPECT_FALSE(demo.Update(kDemoEnd + kDemoEnd / 10)) << "the demo scene waits for this end";
}

}  // namespace
}  // namespace Gap::Sg::discgen
