/*
 * Tests a model that reports where two named transforms are drawn. Its scenes are written to
 * memory and bound as a disc under numeric file ids; a test polls Load, shows the model in the
 * character target group and reads the points back through the recorder nodes that loading adds.
 * The recorders' matrices are set by hand in place of a drawing pass.
 */
#include "game/stage/CEyeTargetModel.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace {

using Gap::Math::igVec3f;
using testing::model::NewScene;
using testing::model::WriteInfos;

constexpr int32_t kEyeFile = 20;
constexpr int32_t kOneEyeFile = 21;
// SetUp binds no file under this id, so reading it fails.
constexpr int32_t kMissingFile = 99;

// An eye-target model: root > "targets" > "eye_L_ctrl" at (1, 2, 3) and,
// unless only the left one is asked for, "eye_R_ctrl" at (-1, 2, 3).
std::string WriteEyeTargets(bool both) {
  // NewScene fills in root through its reference parameter; the rigs below hang from it.
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = NewScene(root);
  Gap::Sg::igTransform* targets = testing::detail::Rig("targets", 1.0f, 0.0f, igVec3f(0, 0, 0), root);
  testing::detail::Rig("eye_L_ctrl", 1.0f, 0.0f, igVec3f(1, 2, -10), targets);
  if (both) testing::detail::Rig("eye_R_ctrl", 1.0f, 0.0f, igVec3f(-1, 2, -10), targets);
  return WriteInfos({scene});
}

class EyeTargetModelTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The base class comes first, because StartStage needs the context it provides.
    PSPContextFixture::SetUp();
    testing::model::StartStage(context);
    testing::model::BindDisc(
        devices, {{kEyeFile, "eyes.igb", WriteEyeTargets(true)}, {kOneEyeFile, "lefteye.igb", WriteEyeTargets(false)}});
  }
  void TearDown() override {
    // Replacing the layers drops the nodes they hold, which has to happen before the base class
    // ends the context.
    GetRenderLayers() = CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Polls the load until it is no longer busy.
  int32_t Load(CEyeTargetModel& model, int32_t file) {
    int32_t result = CEyeTargetModel::kLoadBusy;
    // The limit of 16 calls makes a load that never finishes return kLoadBusy and fail the test,
    // where an open loop would hang.
    for (int calls = 0; calls < 16 && result == CEyeTargetModel::kLoadBusy; ++calls) result = model.Load(file);
    return result;
  }

  bool Attached(const CEyeTargetModel& model) const {
    Gap::Sg::igGroup* target = GetRenderLayers().GetTargetGroup(kCharacterTarget);
    for (int i = 0; i < target->getChildCount(); ++i)
      if (target->getChild(i) == model.GetNode()) return true;
    return false;
  }

  io_test::DeviceSandbox devices;
};

void ExpectPoint(const igVec3f& p, float x, float y, float z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-4f) << what;
  EXPECT_NEAR(p.y, y, 1e-4f) << what;
  EXPECT_NEAR(p.z, z, 1e-4f) << what;
}

TEST_F(EyeTargetModelTest, TheShownModelRecordsWhereItsTwoTargetsAreDrawn) {
  CEyeTargetModel model;
  // The 7s are a marker: a getter that returns false must leave the point as it was.
  igVec3f point(7, 7, 7);
  EXPECT_FALSE(model.GetLeftTarget(point));
  ExpectPoint(point, 7, 7, 7, "unchanged without a recorder");
  // Showing is refused before a load and is not remembered, so the model is still detached once
  // loading is done.
  model.SetShown(true);
  EXPECT_FALSE(model.IsShown()) << "nothing to show yet";

  ASSERT_EQ(Load(model, kEyeFile), CEyeTargetModel::kLoadDone);
  ASSERT_TRUE(model.IsLoaded());
  EXPECT_EQ(model.GetModel().GetPlayMode(), kPlayLoop);
  ASSERT_NE(model.GetLeftRecorder(), nullptr);
  ASSERT_NE(model.GetRightRecorder(), nullptr);
  CModelObject::NodeRef left = model.GetModel().FindTransform("eye_L_ctrl");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getChild(left->getChildCount() - 1), model.GetLeftRecorder());
  EXPECT_FALSE(Attached(model)) << "hidden until shown";

  model.SetShown(true);
  EXPECT_TRUE(Attached(model));
  // What a drawing pass records: the world matrices of the two targets.
  Gap::Math::igMatrix44f world;
  // The rotation is there to show that only the translation of the recorded matrix ends up in the
  // point.
  Gap::Math::igMatrix44f::makeEulerRotation(world, 0.5f, 0.25f, 0.0f);
  Gap::Math::igMatrix44f::setTranslation(world, igVec3f(1, 2, -10));
  model.GetLeftRecorder()->setMatrix(world);
  // The same matrix is changed and used again; the left target must still read (1, 2, -10), so its
  // recorder needs a copy of what it was given.
  Gap::Math::igMatrix44f::setTranslation(world, igVec3f(-1, 2, -10));
  model.GetRightRecorder()->setMatrix(world);
  ASSERT_TRUE(model.GetLeftTarget(point));
  ExpectPoint(point, 1, 2, -10, "left");
  ASSERT_TRUE(model.GetRightTarget(point));
  ExpectPoint(point, -1, 2, -10, "right");

  model.SetShown(false);
  EXPECT_FALSE(Attached(model));
  model.SetShown(true);
  const int leftChildren = left->getChildCount();
  // Unloads while shown, so Unload itself has to detach the model. The reference in left keeps the
  // transform alive, and its children can still be counted.
  model.Unload();
  EXPECT_FALSE(Attached(model));
  EXPECT_FALSE(model.IsLoaded());
  EXPECT_FALSE(model.IsShown());
  EXPECT_EQ(left->getChildCount(), leftChildren - 1) << "the recorder is taken out";
  EXPECT_FALSE(model.GetLeftTarget(point));
  EXPECT_FALSE(model.GetRightTarget(point));

  // The record loads again.
  EXPECT_EQ(Load(model, kEyeFile), CEyeTargetModel::kLoadDone);
  EXPECT_TRUE(model.IsLoaded());
  model.Unload();
}

TEST_F(EyeTargetModelTest, AMissingTargetOrAFailedReadStillFinishTheLoad) {
  CEyeTargetModel oneEye;
  // The file has no right target, yet the model stays loaded and its left one remains usable.
  EXPECT_EQ(Load(oneEye, kOneEyeFile), CEyeTargetModel::kLoadMissingTarget);
  EXPECT_TRUE(oneEye.IsLoaded());
  igVec3f point(0, 0, 0);
  EXPECT_TRUE(oneEye.GetLeftTarget(point));
  EXPECT_FALSE(oneEye.GetRightTarget(point));
  oneEye.Unload();

  CEyeTargetModel missing;
  // kLoadDone means that polling can stop, not that the file was read. The failure shows only in
  // the loader's IsLoadOk and in IsLoaded.
  EXPECT_EQ(Load(missing, kMissingFile), CEyeTargetModel::kLoadDone);
  EXPECT_FALSE(File::CKruFile::GetInstance()->IsLoadOk());
  EXPECT_FALSE(missing.IsLoaded()) << "unloaded after a failed read";
  EXPECT_EQ(missing.GetModel().GetNode(), nullptr);
  missing.SetShown(true);
  EXPECT_FALSE(missing.IsShown());
}

}  // namespace
}  // namespace stage
