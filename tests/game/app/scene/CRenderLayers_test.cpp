/*
 * Checks how the render layers sort nodes into targets, choose projections, build and draw their
 * display lists, and run the extra pass for visible singers. The fixture supplies the layers, a
 * graphics context and a camera, which is updated before each test. Nodes are attached to numbered
 * targets, Update turns the layers into display lists, and Draw plays those lists, so drawing
 * before the first update has no effect. The character pass runs apart from that path: it works on
 * registered singers and leaves layer 0's list alone. Several tests walk a table whose steps share
 * one state, so the order of their rows matters.
 */
#include "game/app/scene/CRenderLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sg/igActor.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/IPassSinger.h"
#include "tests/game/stage/RenderLayersFixture.h"

namespace stage {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Sg::igActor;
using Gap::Sg::igGroup;
using Gap::Sg::igNode;

class RenderLayersTest : public testing::RenderLayersFixture {
 protected:
  void SetUp() override {
    RenderLayersFixture::SetUp();
    camera.SetUp(0.0f, 1.0f, 0.0f);
    camera.Update(0);
  }
};

TEST_F(RenderLayersTest, TargetsNameTheRootsAndTheirChildrenInOrder) {
  // Root 0 holds targets 0 to 2, root 3 targets 5 to 8; roots 1 and 2 are
  // targets 3 and 4 themselves.
  struct {
    int32_t target;
    int32_t layer;
    int32_t child;  // -1: the root
  } const kCases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, -1}, {4, 2, -1},
                      {5, 3, 0}, {6, 3, 1}, {7, 3, 2}, {8, 3, 3}};
  EXPECT_EQ(layers->GetRoot(0)->getChildCount(), 3);
  EXPECT_EQ(layers->GetRoot(1)->getChildCount(), 0);
  EXPECT_EQ(layers->GetRoot(2)->getChildCount(), 0);
  EXPECT_EQ(layers->GetRoot(3)->getChildCount(), 4);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target);
    igGroup* root = layers->GetRoot(c.layer);
    // For targets 3 and 4 the root itself is the group; for the others it is a child of the root,
    // in the order of creation.
    igNode* expected = c.child < 0 ? root : root->getChild(c.child);
    EXPECT_EQ(layers->GetTargetGroup(c.target), expected);
  }
  // One below the range, one above and one far off: a bad target gives null, which attach and
  // detach have to cope with in the next test.
  for (int32_t outside : {-1, 9, 100}) EXPECT_EQ(layers->GetTargetGroup(outside), nullptr);
}

TEST_F(RenderLayersTest, AttachAndDetachKeepEachNodeOnceInOrder) {
  igNode* nodes[3];
  // The test owns one reference to each node. It gives them back at the end while the nodes still
  // hang in the layers, whose groups hold references of their own.
  for (igNode*& node : nodes) node = igNode::instantiateFromPool(nullptr);
  enum Op { kAttach, kDetach };
  struct {
    Op op;
    int32_t node;
    int32_t target;
    // The complete list expected after the step, also for steps aimed at another target, so a
    // stray change to target 0 shows.
    std::vector<int32_t> children;  // of target 0 afterwards
  } const kSteps[] = {
      {kAttach, 0, 0, {0}},       {kAttach, 0, 0, {0}},        // twice: one child
      {kAttach, 1, 0, {0, 1}},    {kDetach, 2, 0, {0, 1}},     // not a child: unchanged
      {kAttach, 2, 9, {0, 1}},    {kAttach, 2, -1, {0, 1}},    // no such target
      {kDetach, 0, 9, {0, 1}},    {kAttach, 2, 0, {0, 1, 2}},  //
      {kDetach, 1, 0, {0, 2}},    {kAttach, 1, 0, {0, 2, 1}},  // back at the end
      {kDetach, 0, 1, {0, 2, 1}},                              // another target's detach
  };
  // Each step starts from the children the last one left, for example 0, 2 after node 1 is
  // detached and 0, 2, 1 once it is back.
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const auto& step = kSteps[i];
    SCOPED_TRACE(i);
    if (step.op == kAttach)
      layers->AttachNode(nodes[step.node], step.target);
    else
      layers->DetachNode(nodes[step.node], step.target);
    igGroup* group = layers->GetTargetGroup(0);
    ASSERT_EQ(group->getChildCount(), static_cast<int>(step.children.size()));
    for (size_t c = 0; c < step.children.size(); ++c)
      EXPECT_EQ(group->getChild(static_cast<int>(c)), nodes[step.children[c]]);
  }
  // The same node may hang in two targets at once.
  layers->AttachNode(nodes[0], 5);
  EXPECT_EQ(layers->GetTargetGroup(5)->getChildCount(), 1);
  // Attaching to target 5 did not move the node out of target 0.
  EXPECT_EQ(layers->GetTargetGroup(0)->getChild(0), nodes[0]);
  for (igNode* node : nodes) node->release();
}

TEST_F(RenderLayersTest, InitSortsLayersZeroAndTwoByTheirOwnMode) {
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    SCOPED_TRACE(layer);
    Gap::Sg::igCommonTraversal* pass = layers->GetTraversal(layer);
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->_userTimeState);
    const bool sorted = layer == 0 || layer == 2;
    // Layers 0 and 2 must have bit 0x4 set in their sorter's mode, and layers 1 and 3 must not.
    // The transparency draw mode is checked just for the sorted pair.
    EXPECT_EQ((pass->_sorter->_mode & 0x4) != 0, sorted);
    if (sorted) { EXPECT_EQ(pass->_sorter->_transparencyDrawMode, 1); }
  }
}

TEST_F(RenderLayersTest, DefaultProjectionIsFiftyFourDegreesAcrossTheScreen) {
  const igMatrix44f& projection = layers->GetDefaultProjection();
  // Half of 54.43 degrees, in radians. Its tangent is about 0.514, which gives a horizontal scale
  // of about 1.944 and, times 480 / 272, a vertical one of about 3.43.
  const float halfAcross = 54.43f * 0.017453292f / 2.0f;
  EXPECT_NEAR(projection.m[0], 1.0f / std::tan(halfAcross), 1e-5f);
  // Square pixels: the vertical scale is the horizontal one times the aspect.
  EXPECT_NEAR(projection.m[5], projection.m[0] * 480.0f / 272.0f, 1e-4f);
  EXPECT_FALSE(layers->IsProjectionOverridden());
}

TEST_F(RenderLayersTest, CameraProjectionReplacesTheDefaultExceptOnTheOverlay) {
  igMatrix44f cameraProjection;
  igMatrix44f::makeIdentity(cameraProjection);
  // A value the default projection does not have, so this one element tells which of the two
  // matrices a layer uses.
  cameraProjection.m[0] = 7.0f;
  struct {
    bool overridden;
    bool cameraOnLayer[kLayerCount];
  } const kCases[] = {{false, {false, false, false, false}}, {true, {true, true, true, false}}};
  // The first row clears an override that was never set, which must leave the default in place on
  // all layers.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.overridden);
    if (c.overridden)
      layers->SetProjection(cameraProjection);
    else
      layers->ClearProjectionOverride();
    EXPECT_EQ(layers->IsProjectionOverridden(), c.overridden);
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
      // The overlay, layer 3, keeps the default projection even while the camera's is set, so its
      // contents do not shift with the stage camera's lens.
      const igMatrix44f& expected = c.cameraOnLayer[layer] ? cameraProjection : layers->GetDefaultProjection();
      EXPECT_EQ(layers->GetLayerProjection(layer).m[0], expected.m[0]) << "layer " << layer;
    }
  }
}

TEST_F(RenderLayersTest, DrawingBeforeTheFirstUpdateDrawsNothing) {
  igMatrix44f marker;
  igMatrix44f::makeIdentity(marker);
  marker.m[0] = 3.0f;
  // The marker stands in matrix slot 0, where Draw puts the projections. Finding 3 there
  // afterwards means that Draw returned without touching the context.
  context->setMatrix(0, marker);
  for (int32_t layer = 0; layer < kLayerCount; ++layer) EXPECT_EQ(layers->GetDisplayList(layer), nullptr);
  layers->Draw(context);
  igMatrix44f after;
  context->getMatrix(0, after);
  EXPECT_EQ(after.m[0], 3.0f);
  layers->Update(camera, 0);
  for (int32_t layer = 0; layer < kLayerCount; ++layer) EXPECT_NE(layers->GetDisplayList(layer), nullptr);
  // The overlay is drawn last, under the default projection.
  layers->Draw(context);
  context->getMatrix(0, after);
  // The slot keeps what the last drawn layer set, but no override is active here, so all layers
  // use this same matrix.
  EXPECT_EQ(after.m[0], layers->GetDefaultProjection().m[0]);
}

// A singer whose visibility is set by the test and which records what its
// actors' flags were when its eyes were aimed.
class FakeSinger : public IPassSinger {
 public:
  FakeSinger() : body(igActor::instantiateFromPool(nullptr)), head(igActor::instantiateFromPool(nullptr)) {}
  ~FakeSinger() {
    body->release();
    head->release();
  }
  bool IsPassVisible() const override { return visible; }
  igActor* GetBodyActor() const override { return body; }
  igActor* GetHeadActor() const override { return head; }
  void UpdateEyeLook(float frameTime) override {
    aimedWith.push_back(frameTime);
    // The flag is sampled inside the call, because the pass restores it before it returns and the
    // test could not see it afterwards.
    headRenderedWhileAimed = head->_render;
  }

  bool visible = true;
  igActor* body;
  igActor* head;
  std::vector<float> aimedWith;
  // Starts as true, so the test's check for false also fails when the eyes were never aimed.
  bool headRenderedWhileAimed = true;
};

// Adding returns 1 when a slot was taken and 0 for a duplicate or when both are full. Removing
// returns 1 once and 0 after that, and the freed slot can be used again.
TEST_F(RenderLayersTest, PassSingersTakeTwoSlotsOnceEach) {
  FakeSinger singers[3];
  enum Op { kAdd, kRemove };
  struct {
    Op op;
    int32_t singer;
    int32_t result;
  } const kSteps[] = {
      {kAdd, 0, 1},    {kAdd, 0, 0},     // already registered
      {kAdd, 1, 1},    {kAdd, 2, 0},     // both slots taken
      {kRemove, 0, 1}, {kRemove, 0, 0},  // removed once
      {kAdd, 2, 1},    {kAdd, 0, 0},     // the freed slot went to the third
  };
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE(i);
    const auto& step = kSteps[i];
    IPassSinger* singer = &singers[step.singer];
    const int32_t result =
        step.op == kAdd ? layers->AddPassSinger(singer) : static_cast<int32_t>(layers->RemovePassSinger(singer));
    EXPECT_EQ(result, step.result);
  }
}

TEST_F(RenderLayersTest, CharacterPassRunsOnlyForVisibleSingers) {
  FakeSinger seen, hidden;
  hidden.visible = false;
  // Both invisible: nothing at all, actors untouched.
  seen.visible = false;
  // A pass that ran would turn this flag on, so finding it still false proves that the actors were
  // left alone.
  seen.body->_update = false;
  // With no singer registered the pass reports 0 as well, just as it does below with two hidden
  // ones.
  EXPECT_EQ(layers->UpdateCharacterPass(camera, 0, 0.5f), 0);
  ASSERT_EQ(layers->AddPassSinger(&seen), 1);
  ASSERT_EQ(layers->AddPassSinger(&hidden), 1);
  EXPECT_EQ(layers->UpdateCharacterPass(camera, 0, 0.5f), 0);
  EXPECT_TRUE(seen.aimedWith.empty());
  EXPECT_FALSE(seen.body->_update);

  seen.visible = true;
  layers->AttachNode(seen.body, kCharacterTarget);
  EXPECT_EQ(layers->UpdateCharacterPass(camera, 1000, 0.25f), 1);
  // The eyes are aimed once in the pass, with the frame time handed on unchanged.
  EXPECT_EQ(seen.aimedWith, std::vector<float>{0.25f});
  EXPECT_TRUE(hidden.aimedWith.empty());
  // The head is evaluated but not drawn by the pass; both draw again after.
  EXPECT_FALSE(seen.headRenderedWhileAimed);
  // The pass leaves all four flags on, including the body's update flag that the test had turned
  // off, so the normal frame update evaluates and draws both actors.
  EXPECT_TRUE(seen.body->_update && seen.body->_render && seen.head->_update && seen.head->_render);
  // The pass's list is not layer 0's.
  EXPECT_EQ(layers->GetDisplayList(0), nullptr);
}

}  // namespace
}  // namespace stage
