// The model object: clones share the source's scene and pumps, own their
// actor and clock, and outlive the source.
#include <gtest/gtest.h>

#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace {

using namespace testing::model;
using testing::kSecond;

TEST_F(ModelObjectTest, AClonesChainAndClockFollowItsStartTime) {
  const struct {
    int64_t start;
    bool timeTransform;
    int64_t anchor;
  } kCases[] = {{-1, false, 0}, {0, true, 0}, {5 * kSecond, true, 5 * kSecond}};
  CModelObject source;
  Load(source, kModelFile, kPlayLoop, true, true);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start);
    CModelObject clone;
    CModelObject::NodeRef node;
    CModelObject::CloneFrom(node, &clone, &source, c.start);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(clone.GetSceneInfo(), source.GetSceneInfo());
    EXPECT_EQ(clone.GetPumpInfos(), source.GetPumpInfos());
    EXPECT_EQ(clone.GetPlayMode(), kPlayLoop);
    EXPECT_EQ(clone.GetEndTime(), kEnd);
    EXPECT_EQ(clone.GetAnchor(), c.anchor);
    // node > (time transform) > billboard > inner node > the shared root
    ASSERT_EQ(clone.GetTimeTransform() != nullptr, c.timeTransform);
    Gap::Sg::igNode* below = node->getChild(0);
    if (c.timeTransform) {
      EXPECT_EQ(below, clone.GetTimeTransform());
      EXPECT_EQ(clone.GetTimeTransform()->getScale(), 1.0f);
      EXPECT_EQ(clone.GetTimeTransform()->getBias(), -c.start);
      below = clone.GetTimeTransform()->getChild(0);
    }
    ASSERT_TRUE(clone.HasBillboard());
    EXPECT_EQ(below, clone.GetBillboard());
    EXPECT_EQ(static_cast<Gap::Sg::igGroup*>(clone.GetBillboard()->getChild(0))->getChild(0),
              source.GetSceneInfo()->_sceneGraph);
    // The pumps run on the clone's clock: 3 s after its anchor.
    Gap::Sg::igCamera* probe = Probe(clone);
    probe->_horizontalFieldOfView = -1.0f;
    EXPECT_TRUE(clone.Update(c.anchor + 3 * kSecond));
    EXPECT_NEAR(probe->_horizontalFieldOfView, 52.0f, 1e-4);
    clone.Release();
  }
  source.Release();
}

TEST_F(ModelObjectTest, AClonedActorIsItsOwnAndTheCloneOutlivesItsSource) {
  CModelObject source;
  Load(source, kActorFile, kPlayLoop);
  Gap::Core::igSmartPointer<Gap::Sg::igActor> sourceActor = static_cast<Gap::Sg::igActor*>(Gap::Sg::igNode::findNode(
      source.GetSceneInfo()->_sceneGraph, Gap::Sg::igActor::getClassMeta(), nullptr, 0, true));
  ASSERT_NE(sourceActor, nullptr);
  CModelObject clones[2];
  CModelObject::NodeRef nodes[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CModelObject::CloneFrom(nodes[i], &clones[i], &source, 0);
    ASSERT_NE(nodes[i], nullptr);
    EXPECT_EQ(clones[i].GetAnimationDatabase(), source.GetAnimationDatabase());
    EXPECT_NE(clones[i].GetCombiner(), source.GetCombiner());
    EXPECT_EQ(clones[i].GetCurrentAnimation(), 0);
    // The clone's own actor hangs beside the shared root, the source's
    // moved out of the shared graph beside it in the source's chain.
    Gap::Sg::igGroup* lowest = clones[i].GetTimeTransform();
    ASSERT_EQ(lowest->getChildCount(), 2);
    EXPECT_EQ(lowest->getChild(0), source.GetSceneInfo()->_sceneGraph);
    auto* own = static_cast<Gap::Sg::igActor*>(lowest->getChild(1));
    EXPECT_NE(own, sourceActor.get());
    EXPECT_EQ(own->_animationSystem, clones[i].GetCombiner());
    ASSERT_EQ(sourceActor->getParentCount(), 1);
    EXPECT_EQ(sourceActor->getParent(0), source.GetTimeTransform());
    EXPECT_EQ(static_cast<Gap::Sg::igGroup*>(source.GetSceneInfo()->_sceneGraph)->getChildCount(), 0);
  }

  // The source goes first; the clones keep what they share.
  source.Release();
  sourceActor = nullptr;
  CRenderLayers& layers = GetRenderLayers();
  CSceneCamera camera{};
  camera.Init();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(clones[i].GetAnimationDatabase(), nullptr);
    clones[i].PlayAnimation(1, 0, 0.0f, false);
    EXPECT_EQ(clones[i].GetCurrentAnimation(), 1);
    EXPECT_TRUE(clones[i].Update(kSecond));
    layers.AttachNode(nodes[i], 0);
  }
  layers.Update(camera, kSecond);
  layers.Draw(context);
  for (int i = 0; i < 2; ++i) {
    layers.DetachNode(nodes[i], 0);
    clones[i].Release();
  }
}

TEST_F(ModelObjectTest, ACloneOfNothingIsRefused) {
  CModelObject empty;
  CModelObject model;
  Load(model, kModelFile, kPlayLoop);
  CModelObject::NodeRef node;
  // The model as its own source: nothing changes.
  CModelObject::CloneFrom(node, &model, &model, 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_NE(model.GetSceneInfo(), nullptr);
  // An unloaded source: the model is released.
  CModelObject::CloneFrom(node, &model, &empty, 0);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(model.GetNode(), nullptr);
  EXPECT_FALSE(model.Update(kSecond));
}

}  // namespace
}  // namespace stage
