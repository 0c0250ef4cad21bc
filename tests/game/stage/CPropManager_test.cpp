// The prop manager over the generated disc's props: slot choice of loads
// and clones, attaching to the layers or under a stage node, and a ONCE prop
// leaving its parent in the frame its animation passes its end.
#include "game/stage/CPropManager.h"

#include <gtest/gtest.h>

#include "tests/game/stage/CStageManagerFixture.h"

namespace stage {
namespace {

using testing::kMissingStageFile;
using testing::kStageSecond;
namespace disc = testing::disc;

// The manager and the stages come from the base fixture. This class adds a transform of a real
// stage to hang props under, and a count of how often a node hangs there.
class PropManagerTest : public testing::StageContentTest {
 protected:
  // Init gives the manager the render layers. Without it Load returns -2, Clone returns -1 and
  // AttachToLayers fails, as NothingWorksBeforeInit checks on a second manager.
  void SetUp() override {
    StageContentTest::SetUp();
    props.Init(&GetRenderLayers());
  }
  // The disc stage's prop node, from the stage loaded into slot 0.
  Gap::Sg::igGroup* LoadStageNode() {
    stages.Init();
    // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value; the
    // tests check the returned node themselves.
    EXPECT_EQ(LoadStage(disc::kDiscStageFile, 0), 0);
    return stages.FindTransform(disc::kStagePropNode, 0);
  }
  // Counts all matches instead of stopping at the first, so that a node appended twice shows as 2.
  static int32_t ChildCount(Gap::Sg::igGroup* group, Gap::Sg::igNode* node) {
    int32_t count = 0;
    for (int32_t i = 0; i < group->getChildCount(); ++i) count += group->getChild(i) == node ? 1 : 0;
    return count;
  }
};

TEST_F(PropManagerTest, LoadChoosesItsSlotAndRefusesSlotsThatDoNotExist) {
  struct Case {
    int32_t file;
    int32_t slot;
    int32_t result;
    bool node;
  };
  // The rows run in order on one manager. -1 takes the first free slot: 0 for the first row, then
  // 1 because 0 is taken. 90 is the last slot, and loading into it again replaces what it held.
  // The missing file still returns its slot, 5, but leaves no node there, so a result of 0 or more
  // does not prove that a node exists. 91 and -2 are no slots and give -2.
  const Case kCases[] = {
      {disc::kDiscPropFile, -1, 0, true},      {disc::kDiscPropFile, -1, 1, true}, {disc::kDiscPropFile, 90, 90, true},
      {disc::kDiscOncePropFile, 90, 90, true}, {kMissingStageFile, 5, 5, false},   {disc::kDiscPropFile, 91, -2, false},
      {disc::kDiscPropFile, -2, -2, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "file " << c.file << " slot " << c.slot);
    EXPECT_EQ(LoadProp(c.file, c.slot, kPlayLoop), c.result);
    // A negative result names no slot, so there is nothing to look up for it.
    if (c.result >= 0) {
      EXPECT_EQ(props.GetNode(c.result) != nullptr, c.node);
      EXPECT_FALSE(props.IsAttached(c.result));
    }
  }
  // Slot 90 holds the second file now.
  EXPECT_EQ(props.GetModel(90).GetEndTime(), disc::kOncePropEnd);
  // Neither the missing file nor the refused slots may leave the loader with work pending.
  EXPECT_TRUE(loader->IsIdle());
}

TEST_F(PropManagerTest, ReplacingAnAttachedPropDetachesTheOldOne) {
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 90, kPlayLoop), 90);
  // Taken before the second load, because GetNode(90) gives the new node afterwards.
  const CPropManager::NodeRef old = props.GetNode(90);
  ASSERT_TRUE(props.AttachToLayers(90));
  EXPECT_TRUE(OnStageTarget(old));
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 90, kPlayLoop), 90);
  EXPECT_FALSE(OnStageTarget(old));
  // The new prop does not inherit the old one's place on the layers; it needs an attach of its
  // own.
  EXPECT_FALSE(OnStageTarget(props.GetNode(90)));
}

TEST_F(PropManagerTest, NothingWorksBeforeInit) {
  CPropManager fresh;
  // The two calls report failure with different values, -2 for Load and -1 for Clone, so a caller
  // should test for a negative result.
  EXPECT_EQ(fresh.Load(disc::kDiscPropFile, 0, kPlayLoop, true, false), -2);
  EXPECT_EQ(fresh.Clone(0, 1), -1);
  EXPECT_FALSE(fresh.AttachToLayers(0));
}

TEST_F(PropManagerTest, AttachingRefusesEmptyAndAttachedSlots) {
  Gap::Sg::igGroup* anchor = LoadStageNode();
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 0, kPlayLoop), 0);
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 1, kPlayLoop), 1);
  struct Step {
    const char* name;
    // The lambdas below capture nothing and so convert to this plain function pointer; the manager
    // and the node come in as arguments.
    bool (*attach)(CPropManager&, Gap::Sg::igGroup*);
    bool result;
  };
  // Each step builds on the state the earlier ones left. Slot 0 on the layers can be hung neither
  // there again nor under a node, since a prop has one place at a time. Slot 2 was never loaded.
  const Step kSteps[] = {
      {"slot 0 to the layers", [](CPropManager& p, Gap::Sg::igGroup*) { return p.AttachToLayers(0); }, true},
      {"slot 0 again", [](CPropManager& p, Gap::Sg::igGroup*) { return p.AttachToLayers(0); }, false},
      {"slot 0 under a node", [](CPropManager& p, Gap::Sg::igGroup* g) { return p.AttachToNode(0, g); }, false},
      {"slot 1 under the node", [](CPropManager& p, Gap::Sg::igGroup* g) { return p.AttachToNode(1, g); }, true},
      {"slot 1 again", [](CPropManager& p, Gap::Sg::igGroup* g) { return p.AttachToNode(1, g); }, false},
      {"an empty slot", [](CPropManager& p, Gap::Sg::igGroup*) { return p.AttachToLayers(2); }, false},
      {"a slot out of range", [](CPropManager& p, Gap::Sg::igGroup* g) { return p.AttachToNode(91, g); }, false},
  };
  for (const Step& step : kSteps) EXPECT_EQ(step.attach(props, anchor), step.result) << step.name;
  EXPECT_TRUE(OnStageTarget(props.GetNode(0)));
  EXPECT_EQ(ChildCount(anchor, props.GetNode(1)), 1);
  EXPECT_EQ(props.GetParent(1), anchor);
  // Detaching every prop takes each from where it hangs.
  props.Detach(-1);
  // Detaching does not unload: the nodes stay in their slots and slot 1 is hung again below.
  EXPECT_FALSE(OnStageTarget(props.GetNode(0)));
  EXPECT_EQ(ChildCount(anchor, props.GetNode(1)), 0);
  EXPECT_EQ(props.GetParent(1), nullptr);
  EXPECT_FALSE(props.IsAttached(0));
  EXPECT_FALSE(props.IsAttached(1));
  // A node hung there already by hand is not appended twice.
  anchor->appendChild(props.GetNode(1));
  // The attach succeeds although the child is there already, and from then on the manager answers
  // for it: releasing the props below takes the node out of the anchor.
  EXPECT_TRUE(props.AttachToNode(1, anchor));
  EXPECT_EQ(ChildCount(anchor, props.GetNode(1)), 1);
  props.ReleaseProp(-1);
  EXPECT_EQ(ChildCount(anchor, props.GetNode(1)), 0);
}

TEST_F(PropManagerTest, AOncePropLeavesItsParentNodeInTheFrameItsAnimationEnds) {
  Gap::Sg::igGroup* anchor = LoadStageNode();
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(LoadProp(disc::kDiscOncePropFile, 0, kPlayOnce), 0);
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 1, kPlayLoop), 1);
  const CPropManager::NodeRef once = props.GetNode(0);
  const CPropManager::NodeRef looping = props.GetNode(1);
  ASSERT_TRUE(props.AttachToNode(0, anchor));
  ASSERT_TRUE(props.AttachToNode(1, anchor));
  // -1 sets the start of every prop. With both at 0, the frame times below are also the times
  // since the start.
  props.SetStartTime(-1, 0);
  struct Frame {
    int64_t now;
    bool onceHangs;
  };
  // At exactly the end time the prop still hangs; it leaves in the first update past it, here 1/30
  // s later. The last row checks that a further update leaves it detached from the node.
  const Frame kFrames[] = {{kStageSecond / 2, true},
                           {disc::kOncePropEnd, true},
                           {disc::kOncePropEnd + kStageSecond / 30, false},
                           {disc::kOncePropEnd + kStageSecond / 15, false}};
  for (const Frame& frame : kFrames) {
    SCOPED_TRACE(frame.now);
    props.Update(frame.now);
    EXPECT_EQ(ChildCount(anchor, once), frame.onceHangs ? 1 : 0);
    EXPECT_EQ(props.GetParent(0) != nullptr, frame.onceHangs);
    // The looping prop under the same node is the control: only the prop that ended may go.
    EXPECT_EQ(ChildCount(anchor, looping), 1);
    // Still marked attached: it cannot be hung anywhere before a detach.
    EXPECT_TRUE(props.IsAttached(0));
  }
  // The node is gone from its parent but the slot still counts as attached, so both attaches fail
  // until Detach clears that mark.
  EXPECT_FALSE(props.AttachToNode(0, anchor));
  EXPECT_FALSE(props.AttachToLayers(0));
  props.Detach(0);
  EXPECT_FALSE(props.IsAttached(0));
  EXPECT_TRUE(props.AttachToNode(0, anchor));
  EXPECT_EQ(ChildCount(anchor, once), 1);
}

TEST_F(PropManagerTest, AOncePropOnTheLayersLeavesTheLayers) {
  ASSERT_EQ(LoadProp(disc::kDiscOncePropFile, 3, kPlayOnce), 3);
  ASSERT_TRUE(props.AttachToLayers(3));
  // With the start at 0, the first update falls halfway through the animation and the second well
  // past its end.
  props.SetStartTime(3, 0);
  props.Update(disc::kOncePropEnd / 2);
  EXPECT_TRUE(OnStageTarget(props.GetNode(3)));
  props.Update(disc::kOncePropEnd * 2);
  EXPECT_FALSE(OnStageTarget(props.GetNode(3)));
  EXPECT_TRUE(props.IsAttached(3));
}

TEST_F(PropManagerTest, ACloneSharesTheSourcesSceneAndKeepsItsOwnClock) {
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 0, kPlayLoop), 0);
  // A start other than 0, so that a clone which copied the source's clock would show 7 s and not
  // 0.
  props.SetStartTime(0, 7 * kStageSecond);
  struct Case {
    const char* name;
    int32_t source;
    int32_t slot;
    int32_t result;
  };
  // Slot 0 holds the source, so the first free slot is 1. Slot 5 was never loaded and has no node
  // to clone. Unlike Load, Clone reports a slot out of range with -1.
  const Case kCases[] = {
      {"the first free slot", 0, -1, 1}, {"the last slot", 0, 90, 90},           {"a slot above 90", 0, 91, -1},
      {"the source itself", 0, 0, -1},   {"a source without a node", 5, -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(props.Clone(c.source, c.slot), c.result);
    if (c.result < 0) continue;
    EXPECT_NE(props.GetNode(c.result), props.GetNode(0));
    // The node differs but the scene graph is the same object, so a change to that graph shows in
    // the source and in its clones.
    EXPECT_EQ(props.GetModel(c.result).GetSceneInfo()->_sceneGraph, props.GetModel(0).GetSceneInfo()->_sceneGraph);
    EXPECT_EQ(props.GetModel(c.result).GetAnchor(), 0);
    EXPECT_FALSE(props.IsAttached(c.result));
  }
  EXPECT_EQ(props.GetModel(0).GetAnchor(), 7 * kStageSecond) << "the source keeps its clock";
  // A clone outlives its source.
  props.ReleaseProp(0);
  // Slot 1 is the clone made by the first row; it must still attach and update with the source's
  // slot released.
  ASSERT_TRUE(props.AttachToLayers(1));
  props.Update(kStageSecond);
  EXPECT_TRUE(OnStageTarget(props.GetNode(1)));
}

TEST_F(PropManagerTest, TheBillboardModeReachesOnlyBillboardProps) {
  ASSERT_EQ(Drive([&] { return props.Load(disc::kDiscPropFile, 0, kPlayLoop, true, true); }), 0);
  ASSERT_EQ(LoadProp(disc::kDiscPropFile, 1, kPlayLoop), 1);
  ASSERT_TRUE(props.GetModel(0).HasBillboard());
  // Slot 0 has a billboard, slot 1 a prop without one, and slot 2 is empty. The last two calls
  // must pass without creating a billboard.
  props.SetBillboardMode(0, 1);
  props.SetBillboardMode(1, 1);
  props.SetBillboardMode(2, 1);
  EXPECT_EQ(props.GetModel(0).GetBillboard()->_mode, 1);
  EXPECT_FALSE(props.GetModel(1).HasBillboard());
}

}  // namespace
}  // namespace stage
