/*
 * Covers the refusals of the effect slots with a pool that has no copies at all, so no request
 * here ever ends in a shown effect. Requests that cannot be met, numbers outside the ranges and
 * operations on unknown keys must all leave the slots in their starting state: not shown, key
 * kNoEffectKey, group -1.
 */
#include "game/room/support/CVREffectSlots.h"

#include <gtest/gtest.h>

#include "game/app/CObjectPool.h"

namespace LumisongRoom {
namespace {

using Gap::Math::igVec3f;

// A pool with no copies built: every Show finds no free model, so only a
// clone could show an effect.
class CVREffectSlotsEmptyPool : public ::testing::Test {
 protected:
  CObjectPool pool;
  CVREffectSlots slots{pool};
};

TEST_F(CVREffectSlotsEmptyPool, ARequestWithoutAPoolModelOrACloneSourceIsIgnored) {
  slots.Show(7, 3, 0, nullptr, igVec3f(1.0f, 2.0f, 3.0f), 0);
  EXPECT_EQ(slots.Find(7), -1) << "no slot taken";
  for (int32_t i = 0; i < kEffectSlotCount; ++i) {
    EXPECT_EQ(slots.GetSlot(i).shown, 0);
    EXPECT_EQ(slots.GetSlot(i).key, kNoEffectKey);
    EXPECT_EQ(slots.GetClone(i).key, kNoEffectKey);
  }
}

TEST_F(CVREffectSlotsEmptyPool, GroupsAboveElevenAndKey255DoNothing) {
  // Group 12 is the first one past the end. The second call has a valid group but uses the key
  // that marks an empty slot, so it could never be told from a free one.
  slots.Show(1, 12, 0, nullptr, igVec3f(0.0f, 0.0f, 0.0f), 0);
  slots.Show(kNoEffectKey, 0, 0, nullptr, igVec3f(0.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(slots.Find(1), -1);
  EXPECT_EQ(slots.Find(kNoEffectKey), -1) << "key 255 never matches";
}

TEST_F(CVREffectSlotsEmptyPool, OperationsOnKeysNoSlotHoldsChangeNothing) {
  slots.Remove(4);
  slots.Hide(4);
  slots.ShowAgain(4, 0);
  slots.Turn(4, igVec3f(1.0f, 0.0f, 0.0f));
  slots.HideAll();
  slots.ShowAllAgain(0);
  slots.RemoveAll();
  slots.Clear();
  for (int32_t i = 0; i < kEffectSlotCount; ++i) {
    EXPECT_EQ(slots.GetSlot(i).shown, 0);
    EXPECT_EQ(slots.GetSlot(i).group, -1);
  }
}

TEST_F(CVREffectSlotsEmptyPool, RestoringKeptSlotsShowsOnlyThoseThatWereShown) {
  VREffectSlot kept[kEffectSlotCount];
  slots.Keep(kept);
  for (const VREffectSlot& slot : kept) EXPECT_EQ(slot.key, kNoEffectKey);
  // The kept copy is edited by hand so that exactly one slot claims to have been shown; the others
  // are skipped by Restore, and this one fails on its group.
  kept[2].shown = 1;
  kept[2].key = 9;
  kept[2].group = 13;  // no such effect group: nothing to show
  slots.Restore(kept, nullptr, nullptr, 0);
  EXPECT_EQ(slots.Find(9), -1);
}

}  // namespace
}  // namespace LumisongRoom
