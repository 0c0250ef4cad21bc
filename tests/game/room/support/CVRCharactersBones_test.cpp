// Hand items on the generated singer's hand bones.
#include <gtest/gtest.h>

#include "game/room/support/CVRCharacters.h"
#include "game/room/support/VRModelAttach.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace LumisongRoom {
namespace {

// Any scene file serves as a hand item: the singer's shadow.
constexpr int32_t kItemFile = 697;

class CVRCharactersBones : public stage::testing::SingerTest {
 protected:
  void TearDown() override {
    block.ReleaseHandItems();
    block.handModels[0] = nullptr;  // the test's own model
    item.Release();
    singer.Release();
    SingerTest::TearDown();
  }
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
  for (VRHandSlot& slot : block.handSlots) slot = VRHandSlot{0, kNoHandValue, kNoHandValue, kNoHandValue};
  block.characters[0] = &singer;
  block.handModels[0] = &item;
  ASSERT_NE(FindCharacterBone(&singer, "R_hand"), nullptr);

  block.PutHandItem(0, 1, 0);
  EXPECT_TRUE(Holds("R_hand"));
  EXPECT_FALSE(Holds("L_hand"));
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
  const int parents = item.GetNode()->getParentCount();
  AttachModelToBone(&singer, "no_hand", item);
  AttachModelToBone(nullptr, "R_hand", item);
  EXPECT_EQ(item.GetNode()->getParentCount(), parents);
}

}  // namespace
}  // namespace LumisongRoom
