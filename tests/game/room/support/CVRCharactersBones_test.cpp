// Hand items on the generated singer's hand bones.
#include <gtest/gtest.h>

#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationState.h"
#include "game/room/support/CVRCharacters.h"
#include "game/room/support/VRModelAttach.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace LumisongRoom {
namespace {

// Any scene file serves as a hand item: the singer's shadow.
constexpr int32_t kItemFile = 697;

// Loads a generated singer and a scene model and checks, on the real scene graph, where a hand
// item hangs, which motion a change records and how a blend ratio is brought back. The block gets
// plain pointers to the fixture's singer and item, so the teardown unhooks them before it releases
// either. Holds is the probe of the first test: it searches the children of a named bone for the
// item's node. Each test must load the singer, and the item if it uses one, before it touches
// bones or nodes.
class CVRCharactersBones : public stage::testing::SingerTest {
 protected:
  void TearDown() override {
    // The order matters: the hand items are let go while the item and the singer still have their
    // nodes, and the block's pointer is cleared before the item behind it is released.
    block.ReleaseHandItems();
    block.handModels[0] = nullptr;  // the test's own model
    item.Release();
    singer.Release();
    SingerTest::TearDown();
  }
  // A missing bone or an item without a node also gives false, so the first test asserts that
  // R_hand exists before it relies on a false answer.
  bool Holds(const char* bone) const {
    Gap::Sg::igGroup* node = FindCharacterBone(&singer, bone);
    if (!node || !item.GetNode()) return false;
    for (int32_t i = 0; i < node->getChildCount(); ++i)
      if (node->getChild(i) == item.GetNode()) return true;
    return false;
  }

  stage::CKruPvChara singer;
  stage::CModelObject item;
  CVRCharacters block;
};

TEST_F(CVRCharactersBones, AnItemHangsUnderItsHandsBoneWhileHeldAndShown) {
  ASSERT_NE(LoadGenerated(singer), nullptr);
  stage::CModelObject::NodeRef node;
  ASSERT_TRUE(Drive([&] {
    stage::CModelObject::Load(node, &item, kItemFile, stage::kPlayNone, false, false);
    return node != nullptr;
  }));
  // All slots start detached and empty, so only slot 1 (character 0 times two plus hand 1) can
  // hold an item in this test.
  for (VRHandSlot& slot : block.handSlots) slot = VRHandSlot{0, kNoHandValue, kNoHandValue, kNoHandValue};
  block.characters[0] = &singer;
  block.handModels[0] = &item;
  ASSERT_NE(FindCharacterBone(&singer, "R_hand"), nullptr);

  block.PutHandItem(0, 1, 0);
  EXPECT_TRUE(Holds("R_hand"));
  EXPECT_FALSE(Holds("L_hand"));
  // Hiding takes the node off the bone but keeps the slot's record, which is how ShowHandItems(1)
  // can hang the same item again without another PutHandItem.
  block.ShowHandItems(0);
  EXPECT_FALSE(Holds("R_hand"));
  block.ShowHandItems(0);
  EXPECT_FALSE(Holds("R_hand"));
  block.ShowHandItems(1);
  EXPECT_TRUE(Holds("R_hand"));
  block.TakeHandItem(0, 1);
  EXPECT_FALSE(Holds("R_hand"));
  EXPECT_EQ(block.handSlots[1].model, kNoHandValue);
}

TEST_F(CVRCharactersBones, ABoneTheCharacterLacksKeepsTheSlotButHangsNothing) {
  ASSERT_NE(LoadGenerated(singer), nullptr);
  EXPECT_EQ(FindCharacterBone(&singer, "no_hand"), nullptr);
  EXPECT_EQ(FindCharacterBone(nullptr, "R_hand"), nullptr);
  stage::CModelObject::NodeRef node;
  ASSERT_TRUE(Drive([&] {
    stage::CModelObject::Load(node, &item, kItemFile, stage::kPlayNone, false, false);
    return node != nullptr;
  }));
  // The count is compared with its value before the calls, not with zero, so the test does not
  // depend on what loading itself attached the node to.
  const int parents = item.GetNode()->getParentCount();
  AttachModelToBone(&singer, "no_hand", item);
  AttachModelToBone(nullptr, "R_hand", item);
  EXPECT_EQ(item.GetNode()->getParentCount(), parents);
}

TEST_F(CVRCharactersBones, AMotionChangeKeepsTheMotionBeforeAndPausingKeepsTheBlend) {
  ASSERT_NE(LoadGenerated(singer), nullptr);
  block.characters[0] = &singer;
  block.ChangeMotion(0, 2, 0.0f);
  EXPECT_EQ(block.savedMotions[0], 0);
  EXPECT_EQ(singer.GetCurrentMotion(), 2);
  // The motion saved is the one that was current just before the call: going 0, 2, 3 saves first 0
  // and then 2.
  block.ChangeMotion(0, 3, 10.0f);
  EXPECT_EQ(block.savedMotions[0], 2);
  EXPECT_EQ(singer.GetCurrentMotionSet(), 0);
  block.ChangeMotion(1, 3, 0.0f);  // no character in slot 1: nothing
  EXPECT_EQ(block.savedMotions[1], 0);

  Gap::Sg::igAnimationCombiner* combiner = singer.GetCombiner();
  ASSERT_NE(combiner, nullptr);
  ASSERT_GE(combiner->_animationStateList->getCount(), 1);
  auto* first = static_cast<Gap::Sg::igAnimationState*>(combiner->_animationStateList->get(0));
  first->_currentBlendRatio = 0.375f;
  block.SaveBlendState();
  block.SetPlaybackRate(0, 0.0f);
  // Overwriting the ratio between save and restore makes the last check meaningful: 0.375 can only
  // come back from the saved copy. It is exact in binary, so plain equality holds.
  first->_currentBlendRatio = 1.0f;
  block.SetPlaybackRate(0, 1.0f);
  block.RestoreBlendState();
  EXPECT_EQ(first->_currentBlendRatio, 0.375f);
}

}  // namespace
}  // namespace LumisongRoom
