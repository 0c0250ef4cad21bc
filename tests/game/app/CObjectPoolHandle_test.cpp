// The pool's handles and the calls that must do nothing for a handle, group
// or count naming no copy, on a pool without loaded copies.
#include <gtest/gtest.h>

#include "game/app/CObjectPool.h"

namespace {

// Checks how a handle packs a copy's group and slot, then how the pool answers arguments that name
// no copy. The slot sits in the low byte and the group from bit 16 up, so (22 << 16) | 4 is the
// last copy. The first test needs no pool: it decodes each row and packs the valid ones again. The
// second takes one pool through Init without loading copies and expects null, 0, -1, false or
// kPoolNoCopy back.
struct HandleCase {
  const char* name;
  int32_t handle;
  bool valid;
  int32_t group;
  int32_t slot;
};

TEST(ObjectPoolHandle, DecodesOnlyTheCopiesOfTwentyThreeGroupsOfFive) {
  const HandleCase kCases[] = {
      {"first copy", 0, true, 0, 0},
      {"last slot of group 0", 4, true, 0, 4},
      {"slot 5 is no copy", 5, false, 0, 5},
      {"slot 255 is no copy", 0xFF, false, 0, 0xFF},
      {"bits 8 to 15 are ignored", 0x0302, true, 0, 2},
      {"group 17 slot 3", (17 << 16) | 3, true, 17, 3},
      {"last copy", (22 << 16) | 4, true, 22, 4},
      {"group 23 is no copy", 23 << 16, false, 23, 0},
      {"group 0x7FFF is no copy", 0x7FFF << 16, false, 0x7FFF, 0},
      {"-1 names no copy", -1, false, 0, 0},
      {"a negative handle names no copy", static_cast<int32_t>(0x80000001u), false, 0, 0},
  };
  for (const HandleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const PoolHandle decoded = DecodePoolHandle(c.handle);
    EXPECT_EQ(decoded.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(decoded.group, c.group);
    EXPECT_EQ(decoded.slot, c.slot);
    // Packing leaves bits 8 to 15 clear, so the expected handle is masked: 0x0302 decodes to group
    // 0, slot 2 and packs to 0x0002.
    EXPECT_EQ(MakePoolHandle(c.group, c.slot), c.handle & ~0xFF00);
  }
}

TEST(ObjectPoolHandle, CallsNamingNoCopyDoNothing) {
  CObjectPool pool;
  // Before Init the loaders finish at once.
  EXPECT_EQ(pool.LoadGroup(63, 0, 5, PoolLoadDescriptor{}, 0, false), 1);
  EXPECT_EQ(pool.Init(nullptr), 1);
  EXPECT_EQ(pool.Init(nullptr), 1) << "a second Init answers done";
  for (int32_t group : {-1, 23, 0x7FFF}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(pool.Show(group, 0, kPoolKeepLayer, nullptr), kPoolNoCopy);
    EXPECT_EQ(pool.LoadGroup(63, group, 5, PoolLoadDescriptor{}, 0, false), 1);
    pool.ClearGroup(group, nullptr);
    EXPECT_EQ(pool.GetCount(group), 0);
  }
  // An empty group has no copy to show.
  EXPECT_EQ(pool.Show(0, 0, kPoolKeepLayer, nullptr), kPoolNoCopy);
  for (int32_t handle : {5, 23 << 16, -2, 0x7FFFFFFF}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(pool.GetModel(handle), nullptr);
    EXPECT_EQ(pool.GetExtra(handle), 0);
    pool.SetModelPosition(handle, 1.0f, 2.0f, 3.0f);
    pool.Hide(handle, nullptr);
  }
  pool.Hide(kPoolNoCopy, nullptr);
  // A valid handle yields a model even while its group is empty, so the nulls above come from the
  // handles and not from the missing copies.
  EXPECT_NE(pool.GetModel(MakePoolHandle(22, 4)), nullptr);
  EXPECT_FALSE(pool.IsShown(22, 5));
  EXPECT_EQ(pool.GetLayer(23, 0), -1);
  EXPECT_EQ(pool.GetNode(0, -1), nullptr);
}

}  // namespace
