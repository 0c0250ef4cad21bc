// The edit's singer brought onto the stage and driven: the module's staged
// load, its motion slots, its motions and its ground shadow, on the
// generated singer's files.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/stage/CKruPvCharaFixture.h"

namespace play::test {
namespace {

using stage::testing::kSingerSecond;

// A singer that notes each motion change before making it.
class RecordingSinger : public stage::CKruPvChara {
 public:
  struct Change {
    int32_t set, index;
    int64_t start;
    bool force;
    float blend;
  };
  void ChangeMotionInSet(int32_t set, int32_t index, int64_t start, bool force, bool cut, float blend) override {
    changes.push_back({set, index, start, force, blend});
    CKruPvChara::ChangeMotionInSet(set, index, start, force, cut, blend);
  }
  std::vector<Change> changes;
};

class EditSingerTest : public stage::testing::SingerTest {
 protected:
  void SetUp() override {
    SingerTest::SetUp();
    edit = std::make_unique<CKruEditData>();
    edit->SetSinger(0, &singer);
  }
  void TearDown() override {
    edit->SetSinger(0, nullptr);
    edit.reset();
    singer.Release();
    SingerTest::TearDown();
  }
  // Polls a loader of the edit until it reports finished.
  template <typename Loader>
  bool Finish(Loader load) {
    return Drive([&] { return load() != 0; });
  }
  // Module 0 (the generated singer's body 157, head 564, motions 1656).
  void LoadModule() {
    ASSERT_EQ(edit->GetSingerModule(0), 0);
    ASSERT_TRUE(Finish([&] { return edit->LoadSingers(0); }));
    ASSERT_NE(singer.GetRootNode(), nullptr);
    ASSERT_TRUE(singer.HasMotionSet(0));
    ASSERT_EQ(edit->GetLoadFlag(), 0);
  }

  RecordingSinger singer;
  std::unique_ptr<CKruEditData> edit;
};

TEST_F(EditSingerTest, AModuleLoadsAndTheMotionSlotsLoadUpToTheFirstEmptyOne) {
  LoadModule();
  const int32_t motions = singer.GetMotionCount();
  // Slots 1 and 3 name motion 1 (file 1660); slot 2 is empty.
  int32_t* slots = edit->GetSlotTable();
  slots[kEditMotionSlotFirst + 1] = 1;
  slots[kEditMotionSlotFirst + 3] = 1;
  ASSERT_TRUE(Finish([&] { return edit->LoadMotionSlots(); }));
  EXPECT_TRUE(edit->IsMotionSlotLoaded(1));
  EXPECT_FALSE(edit->IsMotionSlotLoaded(3)) << "loading stops at the empty slot 2";
  EXPECT_NE(singer.GetMotion(motions, 0), nullptr) << "slot 1's motions join motion set 0";
  EXPECT_EQ(edit->GetLoadFlag(), 0);

  // Emptying a loaded slot trims the singer and clears every loaded byte.
  edit->SetMotionSlot(1, -1);
  EXPECT_FALSE(edit->IsMotionSlotLoaded(1));
  EXPECT_EQ(singer.GetMotion(motions, 0), nullptr);
}

TEST_F(EditSingerTest, AMotionRestartsOnlyWhenItChangesStartsElsewhereOrIsForced) {
  LoadModule();
  ASSERT_NE(singer.GetMotion(7, 0), nullptr) << "motion slot 0 is motion 7 of set 0";
  const int64_t t = 3 * kSingerSecond;
  edit->SetSingerMotion(0, 0, t, 1.0f, 0.0f, false, true);
  ASSERT_EQ(singer.GetCurrentMotion(), 7);
  const struct {
    int32_t slot;
    float start;
    bool blend, force;
    bool restart;
    float blendFrames;
  } cases[] = {
      {0, 0.0f, false, false, false, 0.0f},  // already playing: it runs on
      {0, 0.0f, true, false, false, 12.0f},  // blending does not restart either
      {0, 0.0f, false, true, true, 0.0f},    // forced
      {0, 0.5f, false, false, true, 0.0f},   // from half-way
  };
  for (const auto& c : cases) {
    singer.changes.clear();
    edit->SetSingerMotion(0, c.slot, t, 1.0f, c.start, c.blend, c.force);
    ASSERT_EQ(singer.changes.size(), 1u);
    const RecordingSinger::Change& change = singer.changes[0];
    EXPECT_EQ(change.set, 0);
    EXPECT_EQ(change.index, c.slot + 7);
    EXPECT_EQ(change.force, c.restart) << c.start << " " << c.force;
    EXPECT_FLOAT_EQ(change.blend, c.blendFrames);
  }
  // From half-way: at time t the motion is half its duration in.
  const int64_t duration = singer.GetMotion(7, 0)->_duration;
  EXPECT_EQ(singer.changes[0].start, t - duration / 2);
  EXPECT_EQ(edit->GetSingerState(0).motion, 0);
}

TEST_F(EditSingerTest, TheShownByteIsKeptForAnEmptySlotAndTheShadowFollowsIt) {
  edit->SetSingerShown(1, 0);
  EXPECT_EQ(edit->GetSingerState(1).shown, 0) << "kept without a singer";
  edit->SetSingerShown(1, 1);
  EXPECT_EQ(edit->GetSingerState(1).shown, 1);

  LoadModule();
  // Each step: enable (-1 leaves it), shown (-1 leaves it), shadow after.
  const struct {
    int32_t enable, shown;
    bool shadow;
  } steps[] = {{1, -1, true}, {-1, 0, false}, {-1, 1, true}, {0, -1, false}, {-1, 1, false}, {1, -1, true}};
  for (const auto& s : steps) {
    if (s.enable >= 0) edit->SetSingerEnabled(0, s.enable != 0);
    if (s.shown >= 0) edit->SetSingerShown(0, s.shown);
    EXPECT_EQ(singer.IsShadowAttached(), s.shadow) << s.enable << " " << s.shown;
  }
  edit->SetSingerEnabled(0, false);
}

}  // namespace
}  // namespace play::test
