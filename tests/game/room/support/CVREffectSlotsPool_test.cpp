// The effect slots over a pool whose groups hold real copies: one copy in
// group 3, two in group 4, so that a group runs out.
#include <gtest/gtest.h>

#include <memory>

#include "game/room/support/CVREffectSlots.h"
#include "tests/game/app/CObjectPoolFixture.h"

namespace LumisongRoom {
namespace {

using Gap::Math::igVec3f;

// Runs the effect slots against a pool that can really run out, and follows each effect from a
// pool copy to a clone and back to nothing. Show takes a free copy of the group if there is one
// and otherwise puts the effect on a clone, which the slot marks with the handle kPoolNoCopy. The
// slots work on the fixture's pool, so the pool groups are loaded before they are built, and they
// are cleared and destroyed before the pool is taken down.
class CVREffectSlotsPool : public pool_test::ObjectPoolTest {
 protected:
  void SetUp() override {
    ObjectPoolTest::SetUp();
    ASSERT_TRUE(LoadGroup(pool_test::kLoneFile, 3, 1, PoolLoadDescriptor{stage::kPlayLoop, 0, 0, {}}));
    ASSERT_TRUE(LoadGroup(pool_test::kSceneFile, 4, 2, PoolLoadDescriptor{stage::kPlayLoop, 0, 0, {}}));
    slots = std::make_unique<CVREffectSlots>(pool);
  }
  void TearDown() override {
    slots->Clear();
    slots.reset();
    ObjectPoolTest::TearDown();
  }
  // Only for a key that is in a slot: Find answers -1 for others, and that would be passed on as
  // an index.
  const VREffectSlot& Slot(uint8_t key) const { return slots->GetSlot(slots->Find(key)); }

  std::unique_ptr<CVREffectSlots> slots;
};

TEST_F(CVREffectSlotsPool, AnExhaustedGroupShowsACloneThatOutlivesTheFirstEffect) {
  slots->Show(1, 3, 255, nullptr, igVec3f(1.0f, 0.0f, 0.0f), 0);
  ASSERT_GE(slots->Find(1), 0);
  EXPECT_EQ(Slot(1).handle, MakePoolHandle(3, 0));
  slots->Show(2, 3, 255, nullptr, igVec3f(2.0f, 0.0f, 0.0f), 0);
  ASSERT_GE(slots->Find(2), 0);
  // Group 3 has a single copy and effect 1 holds it, so effect 2 has no pool handle and its model
  // points into clone 0, which carries key 2 for as long as it is in use.
  EXPECT_EQ(Slot(2).handle, kPoolNoCopy);
  EXPECT_EQ(Slot(2).model, &slots->GetClone(0).model);
  EXPECT_EQ(slots->GetClone(0).key, 2);
  slots->Remove(1);
  EXPECT_EQ(slots->Find(1), -1);
  EXPECT_FALSE(pool.IsShown(3, 0));
  // Effect 2 depends on neither effect 1 nor its pool copy, so it stays shown after that copy has
  // gone back to the pool.
  EXPECT_EQ(Slot(2).shown, 1);
  EXPECT_EQ(slots->GetClone(0).key, 2) << "the clone stays";
  slots->Remove(2);
  EXPECT_EQ(slots->GetClone(0).key, kNoEffectKey);
}

TEST_F(CVREffectSlotsPool, AKeyShownTwiceKeepsOneEffectWithTheSecondGroup) {
  slots->Show(7, 3, 255, nullptr, igVec3f(0.0f, 0.0f, 0.0f), 0);
  slots->Show(7, 4, 255, nullptr, igVec3f(0.0f, 1.0f, 0.0f), 0);
  int32_t holding = 0;
  // Counting over all slots, rather than asking Find, would reveal a second slot left behind with
  // the same key.
  for (int32_t i = 0; i < kEffectSlotCount; ++i) holding += slots->GetSlot(i).key == 7 ? 1 : 0;
  EXPECT_EQ(holding, 1);
  EXPECT_EQ(Slot(7).group, 4);
  EXPECT_FALSE(pool.IsShown(3, 0)) << "the first effect was removed";
}

TEST_F(CVREffectSlotsPool, HidingAndShowingAllAgainKeepsKeysAndPositions) {
  slots->Show(1, 4, 255, nullptr, igVec3f(1.0f, 2.0f, 3.0f), 0);
  slots->Show(2, 3, 255, nullptr, igVec3f(4.0f, 5.0f, 6.0f), 0);
  slots->HideAll();
  EXPECT_EQ(Slot(1).shown, 0);
  EXPECT_FALSE(pool.IsShown(4, 0));
  // Group 3's only copy is taken meanwhile: effect 2 comes back without one.
  const int32_t other = pool.Show(3, 0, kPoolKeepLayer, nullptr);
  ASSERT_NE(other, kPoolNoCopy);
  slots->ShowAllAgain(0);
  EXPECT_EQ(Slot(1).shown, 1);
  EXPECT_EQ(Slot(1).position.z, 3.0f);
  // Group 4 still has free copies, so effect 1 gets a pool handle again, whereas effect 2 has to
  // come back as a clone.
  EXPECT_NE(Slot(1).handle, kPoolNoCopy);
  EXPECT_EQ(Slot(2).shown, 1);
  EXPECT_EQ(Slot(2).handle, kPoolNoCopy);
  EXPECT_EQ(Slot(2).position.x, 4.0f);
  // The test took this copy straight from the pool and the slots know nothing of it, so it must be
  // given back here.
  pool.Hide(other, nullptr);
}

TEST_F(CVREffectSlotsPool, ANinthEffectWithEverySlotShownIsIgnored) {
  for (uint8_t key = 1; key <= kEffectSlotCount; ++key) slots->Show(key, 3, 255, nullptr, igVec3f(0.0f, 0.0f, 0.0f), 0);
  for (uint8_t key = 1; key <= kEffectSlotCount; ++key) EXPECT_GE(slots->Find(key), 0) << int(key);
  // The shown effects all belong to group 3, so group 4 still has both copies free; the refusal
  // comes from the lack of a slot, not from the pool.
  slots->Show(9, 4, 255, nullptr, igVec3f(0.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(slots->Find(9), -1);
  EXPECT_FALSE(pool.IsShown(4, 0)) << "no pool copy taken for it";
}

}  // namespace
}  // namespace LumisongRoom
