// The demo scene before the hub: the model plays once through its camera,
// and a disc without the model does not hold the program: the scene is
// skipped, the new record starts and the hub follows.
#include "game/hub/scenes/DemoScene.h"

#include <gtest/gtest.h>

#include "game/app/scene/CRenderLayers.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tools/discgen/igDiscCamera.h"

namespace {

// Adds nothing to the fixture: its default disc holds no file of this scene, which is the
// missing-model case.
class DemoSceneTest : public hub_test::NewGameSceneFixture {};

TEST_F(DemoSceneTest, AMissingModelSkipsTheSceneStartsTheRecordAndEntersTheHub) {
  CKruSaveData& save = GetGameData().GetSaveData();
  // A play time other than zero is planted, so the zero checked at the end can only come from the
  // new record's start.
  save.SetPlayTime(123456789);
  // As the new save's scene leaves it.
  ui::GetSpriteManager().SetFadeColor(0, 0, 0, 255);
  Enter(&DemoScene);
  // FramesUntil runs a frame before it asks, so the smallest count is 1 and -1 means 100 frames
  // passed without the switch.
  const int32_t frames = FramesUntil([&] { return record.function == &MyRoomScene; }, 100);
  ASSERT_GE(frames, 0) << "the scene never handed over to the hub";
  EXPECT_LE(frames, 30) << "a failed read ends the load within a few frames";
  // The frames stop as soon as the function changes, so the record is seen as handed over, before
  // the hub's own first call.
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(record.step, 0);
  EXPECT_EQ(hub::GetDemoScene(), nullptr) << "the object is gone";
  EXPECT_EQ(save.GetPlayTime(), 0u) << "the new record started";
  EXPECT_FALSE(stage::GetRenderLayers().IsProjectionOverridden());
  const ui::ScreenFade& fade = ui::GetSpriteManager().GetFade();
  EXPECT_EQ(fade.current[0], 0.0f) << "no scene, no white flash";
  EXPECT_EQ(fade.current[3], 255.0f) << "the screen stays black for the hub's set-up";
}

}  // namespace

namespace {

constexpr int64_t kSceneEnd = 500000000;  // 0.5 s

// A disc whose model 119 is a scene of 0.5 s with a camera "camera_01Shape"
// under a rig.
class DemoScenePlayTest : public hub_test::NewGameSceneFixture {
 protected:
  // Called from the base's SetUp in place of the default disc. The sandbox is created before
  // BindDisc because that call dereferences it, and the base's TearDown resets it.
  void MountDisc() override {
    stage::testing::model::StartStage(context);
    Gap::Sg::igGroup* root = nullptr;
    Gap::Sg::igSceneInfo* scene = stage::testing::model::NewScene(root);
    scene->_animationEnd = kSceneEnd;
    Gap::Sg::igTransform* rig = Gap::Sg::discgen::makeCameraRig("rig", 1.0f, 0.0f, Gap::Math::igVec3f(0, 0, 5), root);
    Gap::Sg::igCamera* camera = Gap::Sg::discgen::makeCamera("camera_01Shape", 60.0f, rig);
    // The path names the nodes from the root down to the camera.
    Gap::Sg::discgen::addCameraPath(scene, {root, rig, camera});
    devices.emplace();
    stage::testing::model::BindDisc(*devices, {{119, "demo.igb", stage::testing::model::WriteInfos({scene})}});
  }
  // A missing target group and an empty one both count as not shown.
  static bool ModelShown() {
    const Gap::Sg::igGroup* target = stage::GetRenderLayers().GetTargetGroup(0);
    return target != nullptr && target->getChildCount() > 0;
  }
};

TEST_F(DemoScenePlayTest, TheModelPlaysOnceThroughItsCameraThenAWhiteFadeLeadsToTheHub) {
  Enter(&DemoScene);
  ASSERT_GE(FramesUntil([&] { return record.phase == kModeRun; }, 30), 0);
  // The phase turned to kModeRun during the last frame, so one more is needed for a call made in
  // that phase.
  Frame();
  EXPECT_TRUE(ModelShown());
  EXPECT_TRUE(stage::GetRenderLayers().IsProjectionOverridden()) << "the camera node was bound";
  EXPECT_EQ(ui::GetSpriteManager().GetFade().target[0], 0.0f) << "fading in from black";

  // The object is gone once the hub takes over, so the null test comes first and the finish is
  // caught before the handover. The 0.5 s take about 15 frames of 33333333 ns, well inside the
  // 120.
  const int32_t played = FramesUntil([&] { return hub::GetDemoScene() && hub::GetDemoScene()->IsFinished(); }, 120);
  ASSERT_GE(played, 0);
  EXPECT_FALSE(ModelShown()) << "detached when its animation ended";
  EXPECT_EQ(ui::GetSpriteManager().GetFade().current[0], 255.0f) << "the white flash";
  EXPECT_EQ(record.function, &DemoScene) << "the fade runs out first";

  ASSERT_GE(FramesUntil([&] { return record.function == &MyRoomScene; }, 30), 0);
  EXPECT_FALSE(stage::GetRenderLayers().IsProjectionOverridden());
  EXPECT_EQ(hub::GetDemoScene(), nullptr);
  EXPECT_EQ(GetGameData().GetSaveData().GetPlayTime(), 0u);
}

}  // namespace
