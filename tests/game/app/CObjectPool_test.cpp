// The pool over the generator's effect files: the fixed groups load once,
// copies are shown, hidden, paused and leave when their animation ends, and
// the scene loaders keep to the 23 groups of 5.
#include "game/app/CObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/io/igResource.h"
#include "game/app/files/AllocPoolSelection.h"
#include "tests/game/app/CObjectPoolFixture.h"

namespace {

using pool_test::kLoneFile;
using pool_test::kMissingFile;
using pool_test::kNoSceneFile;
using pool_test::kSceneFile;
using ObjectPoolTest = pool_test::ObjectPoolTest;

TEST_F(ObjectPoolTest, FixedGroupsLoadOnceFromTheGeneratedFiles) {
  ASSERT_TRUE(LoadFixed());
  EXPECT_TRUE(pool.AreFixedGroupsLoaded());
  for (int32_t group = 0; group < kPoolGroupCount; ++group) {
    SCOPED_TRACE(group);
    const bool fixed = group >= kPoolFirstFixedGroup;
    ASSERT_EQ(pool.GetCount(group), fixed ? 5 : 0);
    for (int32_t slot = 0; fixed && slot < kPoolGroupCopies; ++slot) {
      const stage::CModelObject* model = pool.GetModel(MakePoolHandle(group, slot));
      ASSERT_NE(pool.GetNode(group, slot), nullptr);
      EXPECT_EQ(model->GetPlayMode(), stage::kPlayOnce);
      EXPECT_EQ(model->GetEndTime(), group == 22 ? kLastFixedEffectLength : kFixedEffectLength);
      ASSERT_NE(model->GetPumpInfos(), nullptr);
      EXPECT_EQ(model->GetPumpInfos()->getCount(), 2) << "infos 2i and 2i + 1";
      EXPECT_TRUE(model->HasBillboard());
      EXPECT_EQ(pool.GetLayer(group, slot), 4);
      EXPECT_FALSE(pool.IsShown(group, slot));
    }
  }
  EXPECT_EQ(ui::GetAllocPoolSelector(), 1) << "back in the default pool";
  EXPECT_STREQ(Gap::Core::igResource::getInstance()->_relativeFilePath.getString(), "");
  // Pooled: a literal may sit at an odd address, which a static reference
  // cannot mark (the engine reports that as an internal error).
  EXPECT_TRUE(Gap::Core::igResource::getInstance()->_relativeFilePath.isPooled());

  // Loaded once: a second load keeps the copies it built.
  Gap::Sg::igNode* kept = pool.GetNode(17, 0);
  pool.ResetLoadState();
  EXPECT_EQ(pool.LoadFixedGroups(), 1);
  EXPECT_EQ(pool.GetNode(17, 0), kept);
}

// Shows and hides on the five copies of group 17, as (call, result).
struct ShowCase {
  const char* name;
  bool hide;         // else show
  int32_t handle;    // to hide
  int32_t layer;     // to show on
  int32_t result;    // Show's handle
  int32_t onLayer4;  // copies attached to layer target 4 afterwards
};

TEST_F(ObjectPoolTest, ASixthShowFindsNoCopyUntilOneIsHidden) {
  ASSERT_TRUE(LoadFixed());
  const int32_t g = MakePoolHandle(17, 0);
  const ShowCase kCases[] = {
      {"first free copy", false, 0, kPoolKeepLayer, g + 0, 1},
      {"second", false, 0, kPoolKeepLayer, g + 1, 2},
      {"third", false, 0, kPoolKeepLayer, g + 2, 3},
      {"fourth", false, 0, kPoolKeepLayer, g + 3, 4},
      {"fifth on layer 1", false, 0, 1, g + 4, 4},
      {"sixth: none free", false, 0, kPoolKeepLayer, kPoolNoCopy, 4},
      {"hide the second", true, g + 1, 0, 0, 3},
      {"hiding it again does nothing", true, g + 1, 0, 0, 3},
      {"a handle of slot 5 does nothing", true, g + 5, 0, 0, 3},
      {"the hidden copy is free again", false, 0, kPoolKeepLayer, g + 1, 4},
      {"still none free", false, 0, kPoolKeepLayer, kPoolNoCopy, 4},
  };
  for (const ShowCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.hide) {
      pool.Hide(c.handle, nullptr);
    } else {
      EXPECT_EQ(pool.Show(17, 0, c.layer, nullptr), c.result);
    }
    EXPECT_EQ(Attached(4), c.onLayer4);
  }
  EXPECT_EQ(Attached(1), 1) << "the fifth copy keeps layer 1";
  EXPECT_EQ(pool.GetLayer(17, 4), 1);
}

TEST_F(ObjectPoolTest, HideOfMinusOneDetachesEveryShownCopyOfEveryGroup) {
  ASSERT_TRUE(LoadFixed());
  for (int32_t group = kPoolFirstFixedGroup; group < kPoolGroupCount; ++group)
    for (int32_t i = 0; i < 2; ++i) ASSERT_NE(pool.Show(group, 0, kPoolKeepLayer, nullptr), kPoolNoCopy);
  auto* parent = Gap::Sg::igGroup::instantiateFromPool(nullptr);
  const int32_t onParent = pool.Show(17, 0, kPoolKeepLayer, parent);
  ASSERT_EQ(parent->getChildCount(), 1);
  EXPECT_EQ(parent->getChild(0), pool.GetNode(17, onParent & 0xFF)) << "attached as the parent's last child";
  EXPECT_EQ(Attached(4), 12);

  pool.Hide(kPoolNoCopy, nullptr);
  EXPECT_EQ(Attached(4), 0);
  for (int32_t group = kPoolFirstFixedGroup; group < kPoolGroupCount; ++group)
    for (int32_t slot = 0; slot < kPoolGroupCopies; ++slot) EXPECT_FALSE(pool.IsShown(group, slot));
  // The parent's copy is hidden from the layers, where it is not: hiding it
  // from its parent is the caller's.
  EXPECT_EQ(parent->getChildCount(), 1);
  parent->removeChild(parent->getChild(0));
  parent->release();
}

TEST_F(ObjectPoolTest, AOnceCopyLeavesItsLayerWhenItsAnimationEndsUnlessPaused) {
  ASSERT_TRUE(LoadFixed());
  constexpr int64_t kStart = 1000000000;
  constexpr int64_t kMillisecond = 1000000;
  const int32_t handle = pool.Show(18, kStart, kPoolKeepLayer, nullptr);
  ASSERT_NE(handle, kPoolNoCopy);
  pool.SetModelPosition(handle, 1.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(pool.GetModel(handle)->GetPosition().y, 2.0f);

  pool.Update(kStart + kFixedEffectLength / 2);
  EXPECT_TRUE(pool.IsShown(18, 0));
  pool.SetPaused(true);
  pool.Update(kStart + 2 * kFixedEffectLength);
  EXPECT_TRUE(pool.IsShown(18, 0)) << "paused: no advance, no end";
  EXPECT_EQ(Attached(4), 1);
  pool.SetPaused(false);
  // The model's clock is single precision: a millisecond either side of
  // the end is clear of its rounding.
  pool.Update(kStart + kFixedEffectLength - kMillisecond);
  EXPECT_TRUE(pool.IsShown(18, 0)) << "before the end";
  pool.Update(kStart + kFixedEffectLength + kMillisecond);
  EXPECT_FALSE(pool.IsShown(18, 0));
  EXPECT_EQ(Attached(4), 0);
  EXPECT_EQ(pool.Show(18, kStart, kPoolKeepLayer, nullptr), handle) << "free again";
}

// Scene groups: the layer each copy is given and the count mend.
struct GroupCase {
  const char* name;
  int32_t file;
  int32_t group;
  int32_t count;
  PoolLoadDescriptor descriptor;
  int32_t built;
  int32_t layer;
};

TEST_F(ObjectPoolTest, SceneGroupsBuildAtMostFiveCopiesOnTheDescriptorsLayer) {
  const GroupCase kCases[] = {
      {"five on layer 4", kSceneFile, 0, 5, {stage::kPlayLoop, 0, 0, {}}, 5, 4},
      {"a count of 7 builds 5", kSceneFile, 1, 7, {stage::kPlayOnce, 0, 0, {}}, 5, 4},
      {"one copy, extra byte: layer 5", kSceneFile, 2, 1, {stage::kPlayOnce, 9, 0, {}}, 1, 5},
      {"the layer-1 flag wins", kSceneFile, 3, 2, {stage::kPlayOnce, 9, 1, {}}, 2, 1},
      {"a missing file leaves the group empty", kMissingFile, 4, 3, {stage::kPlayOnce, 0, 0, {}}, 0, 0},
      {"a missing single file too", kMissingFile, 5, 1, {stage::kPlayOnce, 0, 0, {}}, 0, 0},
      {"a count of 0 builds none", kSceneFile, 6, 0, {stage::kPlayOnce, 0, 0, {}}, 0, 0},
      {"one copy reads no companion", kLoneFile, 7, 1, {stage::kPlayOnce, 0, 0, {}}, 1, 4},
      {"two copies need the companion", kLoneFile, 8, 2, {stage::kPlayOnce, 0, 0, {}}, 0, 0},
      {"a file without a scene leaves the group empty", kNoSceneFile, 9, 1, {stage::kPlayOnce, 0, 0, {}}, 0, 0},
  };
  for (const GroupCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadGroup(c.file, c.group, c.count, c.descriptor));
    ASSERT_EQ(pool.GetCount(c.group), c.built);
    for (int32_t slot = 0; slot < c.built; ++slot) {
      ASSERT_NE(pool.GetNode(c.group, slot), nullptr);
      EXPECT_EQ(pool.GetLayer(c.group, slot), c.layer);
      EXPECT_EQ(pool.GetExtra(MakePoolHandle(c.group, slot)), c.descriptor.extra);
      EXPECT_EQ(pool.GetModel(MakePoolHandle(c.group, slot))->GetPlayMode(), c.descriptor.playMode);
      EXPECT_NE(pool.GetModel(MakePoolHandle(c.group, slot))->GetSceneInfo(), nullptr) << "a loaded copy";
    }
    for (int32_t slot = c.built; slot < kPoolGroupCopies; ++slot) EXPECT_EQ(pool.GetNode(c.group, slot), nullptr);
    EXPECT_STREQ(Gap::Core::igResource::getInstance()->_relativeFilePath.getString(), "");
  }
  // Two copies of one file are two scene graphs.
  EXPECT_NE(pool.GetModel(MakePoolHandle(0, 0))->GetSceneInfo()->_sceneGraph,
            pool.GetModel(MakePoolHandle(0, 1))->GetSceneInfo()->_sceneGraph);
  // With skip, a group that holds copies is kept.
  Gap::Sg::igNode* kept = pool.GetNode(0, 0);
  pool.ResetLoadState();
  EXPECT_EQ(pool.LoadGroup(kSceneFile, 0, 5, PoolLoadDescriptor{}, 0, true), 1);
  EXPECT_EQ(pool.GetNode(0, 0), kept);
}

TEST_F(ObjectPoolTest, SpreadLoadsBuildOneCopyAGroupAndStopAtTheLastGroup) {
  stage::PumpSelection motions[5];
  PoolLoadDescriptor descriptors[5];
  const uint8_t billboards[5] = {1, 0, 1, 0, 1};
  for (int32_t i = 0; i < 5; ++i) {
    motions[i] = {2 * i, 2 * i + 1, 1000 + i};
    descriptors[i] = {stage::kPlayStop, static_cast<uint8_t>(i), 0, {}};
  }
  pool.ResetLoadState();
  ASSERT_TRUE(
      Poll([&] { return pool.LoadGroupSpread(kSceneFile, 20, 5, motions, descriptors, billboards, 0, false); }));
  EXPECT_EQ(pool.GetCount(19), 0);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int32_t group = 20 + i;
    ASSERT_EQ(pool.GetCount(group), 1);
    const stage::CModelObject* model = pool.GetModel(MakePoolHandle(group, 0));
    EXPECT_EQ(model->GetEndTime(), 1000 + i) << "motion record i";
    EXPECT_EQ(model->GetPlayMode(), stage::kPlayStop);
    EXPECT_EQ(model->HasBillboard(), billboards[i] != 0);
    EXPECT_EQ(pool.GetExtra(MakePoolHandle(group, 0)), i);
    EXPECT_EQ(pool.GetLayer(group, 0), i ? 5 : 4);
  }
  // No group 23, no records: nothing to build.
  EXPECT_EQ(pool.LoadGroupSpread(kSceneFile, 23, 1, motions, descriptors, nullptr, 0, false), 1);
  EXPECT_EQ(pool.LoadGroupSpread(kSceneFile, 0, 1, nullptr, descriptors, nullptr, 0, false), 1);
  EXPECT_EQ(pool.GetCount(0), 0);
  // A missing file, or one without a scene, builds nothing and finishes.
  for (int32_t file : {kMissingFile, kNoSceneFile}) {
    pool.ResetLoadState();
    EXPECT_TRUE(Poll([&] { return pool.LoadGroupSpread(file, 0, 2, motions, descriptors, nullptr, 0, false); }));
    EXPECT_EQ(pool.GetCount(0), 0);
    EXPECT_EQ(pool.GetCount(1), 0);
  }
}

}  // namespace
