// The disc's stage content read back through the game's readers: the 3D
// stage and the props by the stage and prop managers, the picture stage by
// the sprite manager, the camera scene by the scene camera. Values are the
// ones the builders promise in igDiscStage.h and igDiscCamera.h.
#include "tools/discgen/igDiscStage.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/sg/igAttrSet.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/game/stage/CStageManagerFixture.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscWorld.h"

namespace stage {
namespace {

namespace disc = Gap::Sg::discgen;
using testing::kStageSecond;

// Loads the generated stages, props, picture stage and camera scene through the game's own
// managers, then steps their clocks and compares what the animations write with the builders'
// constants. Each test initialises its manager, loads into a slot, selects or attaches where
// drawing needs it, and only then calls Update and reads results. Colour finds the animated
// attribute once, and tests keep that pointer and read it again after each Update, so they rely on
// the animation changing the attribute in place.
class DiscStageTest : public testing::StageContentTest {
 protected:
  // The colour attribute of the named attribute set in a loaded scene.
  static Gap::Attrs::igColorAttr* Colour(const CModelObject& model, const char* setName) {
    // Gives null when the set is missing or empty. Otherwise the first attribute is taken as the
    // colour without a type check, so the builder has to put the colour first in the named set.
    auto* set = static_cast<Gap::Sg::igAttrSet*>(
        Gap::Sg::igNode::findNamedNode(model.GetSceneInfo()->_sceneGraph, setName, Gap::Sg::igAttrSet::getClassMeta()));
    if (!set || set->_attributes->getCount() == 0) return nullptr;
    return static_cast<Gap::Attrs::igColorAttr*>(set->_attributes->get(0));
  }
};

TEST_F(DiscStageTest, TheStageLoopsItsLightColourAndOffersThePropNode) {
  stages.Init();
  // A successful load returns the slot it was given, which is why slot 0 is compared with 0 here
  // and other slots with their own number.
  ASSERT_EQ(LoadStage(disc::kDiscStageFile, 0), 0);
  ASSERT_TRUE(stages.Select(0, 0));
  const CModelObject& model = stages.GetModel(0);
  EXPECT_EQ(model.GetPlayMode(), kPlayLoop);
  EXPECT_EQ(model.GetEndTime(), disc::kStageLoopEnd);
  ASSERT_NE(model.GetPumpInfos(), nullptr);
  Gap::Attrs::igColorAttr* light = Colour(model, "stageLight");
  ASSERT_NE(light, nullptr);
  struct Frame {
    int64_t now;
    float red;  // the light's red at that time
    int32_t loops;
  };
  const float start = disc::kStageColours[0][0], middle = disc::kStageColours[1][0];
  // The light runs linearly from the first colour to the second and back within one loop. With
  // reds of 0.2 and 0.6 a quarter loop gives 0.4 and half a loop 0.6; at the loop's end red is 0.2
  // again and the count is 1.
  const Frame kFrames[] = {{0, start, 0},
                           {disc::kStageLoopEnd / 4, (start + middle) / 2, 0},
                           {disc::kStageLoopEnd / 2, middle, 0},
                           {disc::kStageLoopEnd, start, 1},
                           {disc::kStageLoopEnd + disc::kStageLoopEnd / 2, middle, 1}};
  for (const Frame& frame : kFrames) {
    SCOPED_TRACE(frame.now);
    stages.Update(frame.now);
    EXPECT_NEAR(light->_color.x, frame.red, 1e-4f);
    // The packed colour must follow the float one. Red sits in the low byte and is rounded to
    // nearest: 0.5 becomes 127.5 + 0.5, so 128.
    EXPECT_EQ(light->_colorPacked & 0xFFu, static_cast<uint32_t>(frame.red * 255.0f + 0.5f) & 0xFFu);
    EXPECT_EQ(model.GetLoopCount(), frame.loops);
  }
  CModelObject::NodeRef anchor = stages.FindTransform(disc::kStagePropNode, 0);
  ASSERT_NE(anchor, nullptr);
  Gap::Math::igVec3f position;
  Gap::Math::igMatrix44f::getTranslation(anchor->_m, position);
  EXPECT_FLOAT_EQ(position.y, disc::world(1.0f));
  // Behind the singers' place at the origin and aside: the fixed cameras
  // in front never look through a prop at a face.
  EXPECT_LT(position.z, 0.0f);
  EXPECT_NE(position.x, 0.0f);
}

TEST_F(DiscStageTest, TheMusicVideoTheatersStageLoadsUnderItsIdAndLoopsItsLight) {
  stages.Init();
  // The id is pinned to a literal and then loaded by that literal, so changing the constant alone
  // fails here.
  ASSERT_EQ(disc::kDiscTheaterStageFile, 2305);
  ASSERT_EQ(LoadStage(2305, 0), 0);
  ASSERT_TRUE(stages.Select(0, 0));
  const CModelObject& model = stages.GetModel(0);
  EXPECT_EQ(model.GetPlayMode(), kPlayLoop);
  EXPECT_EQ(model.GetEndTime(), disc::kStageLoopEnd);
  Gap::Attrs::igColorAttr* light = Colour(model, "stageLight");
  ASSERT_NE(light, nullptr);
  stages.Update(0);
  // Copied by value, because the next Update overwrites the attribute that light points to.
  const float atStart = light->_color.y;
  stages.Update(disc::kStageLoopEnd / 2);
  EXPECT_NE(light->_color.y, atStart) << "the light moves";
  // Its own look, not the songs' stage's.
  stages.Update(0);
  // Time was set back to 0 so that this red is compared with the other stage's colour for the same
  // moment, its loop start.
  EXPECT_NE(light->_color.x, disc::kStageColours[0][0]);
}

TEST_F(DiscStageTest, TheOncePropFadesAndEndsWhileTheLoopingPropRuns) {
  props.Init(&GetRenderLayers());
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 0, kPlayLoop), 0);
  // Slot 1 plays once and slot 0 loops, so one pair of updates shows both ways of ending.
  ASSERT_EQ(LoadProp(disc::kDiscOncePropFile, 1, kPlayOnce), 1);
  EXPECT_EQ(props.GetModel(0).GetEndTime(), disc::kPropEnd);
  EXPECT_EQ(props.GetModel(1).GetEndTime(), disc::kOncePropEnd);
  Gap::Attrs::igColorAttr* fade = Colour(props.GetModel(1), "fade");
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(props.AttachToLayers(0));
  ASSERT_TRUE(props.AttachToLayers(1));
  props.SetStartTime(-1, 0);
  props.Update(disc::kOncePropEnd / 2);
  // Halfway through, alpha is halfway too, and the prop must still be drawn.
  EXPECT_NEAR(fade->_color.w, 0.5f, 1e-4f);
  EXPECT_TRUE(OnStageTarget(props.GetNode(1)));
  // Steps a tenth of a second past the end, clear of the boundary itself. The finished prop has to
  // leave the stage target while the looping one stays.
  props.Update(disc::kOncePropEnd + kStageSecond / 10);
  EXPECT_FALSE(OnStageTarget(props.GetNode(1)));
  EXPECT_TRUE(OnStageTarget(props.GetNode(0)));
}

TEST_F(DiscStageTest, ThePictureStageIsOneFullScreenFrame) {
  stages.Init();
  ASSERT_EQ(LoadStage(disc::kDiscPictureStage, 2), 2);
  ASSERT_TRUE(stages.IsPicture(2));
  const uint8_t set = Sprites().GetSetSlot(kStagePictureGroup, 6);
  // A free slot means that the picture's set was never registered; asserting this first keeps the
  // record lookup below from using that marker as an index.
  ASSERT_NE(set, ui::kFreeSetSlot);
  EXPECT_EQ(Sprites().GetSetRecord(set).frameCount, 1);
  EXPECT_FLOAT_EQ(Sprites().GetFrameWidth(kStagePictureGroup, 2), 480.0f);
  EXPECT_FLOAT_EQ(Sprites().GetFrameHeight(kStagePictureGroup, 2), 272.0f);
}

TEST_F(DiscStageTest, TheCameraSceneAnimatesTheFirstCamerasFieldOfView) {
  CSceneCamera camera{};
  camera.Init();
  // LoadScene reports a bool, which the lambda turns into 0 for loaded and -1 otherwise, the form
  // Drive's result is compared in.
  ASSERT_EQ(Drive([&] { return camera.LoadScene(0, disc::kDiscCameraSceneFile) ? 0 : -1; }), 0);
  ASSERT_NE(camera.GetScene(0), nullptr);
  Gap::Math::igMatrix44f projection;
  // The camera is bound by its shape's name before any Update, since the bound camera's field of
  // view is what the loop reads.
  ASSERT_TRUE(camera.BindAnimation(nullptr, 0, testing::Pooled("camera_01Shape"), projection, 0));
  for (int64_t seconds : {int64_t{0}, int64_t{5}, int64_t{10}, int64_t{20}}) {
    SCOPED_TRACE(seconds);
    camera.Update(seconds * kStageSecond);
    // The angle ramps linearly for ten seconds and then holds. From 40 to 60 it would be 50 at 5
    // seconds, and 60 at both 10 and 20; the last sample shows that the animation doesn't loop.
    const float expected =
        seconds >= 10 ? disc::kFieldOfViewEnd
                      : disc::kFieldOfViewStart + (disc::kFieldOfViewEnd - disc::kFieldOfViewStart) * seconds / 10.0f;
    EXPECT_NEAR(camera.GetBoundCamera()->_horizontalFieldOfView, expected, 1e-3f);
  }
  camera.ReleaseScenes();
  camera.UnbindAnimation();
}

}  // namespace
}  // namespace stage
