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
    ASSERT_FALSE(edit->GetLoadFlag());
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
  EXPECT_FALSE(edit->GetLoadFlag());
  // Slot 1 plays its own motion, the first after the set's own, however
  // many motions the set has.
  singer.changes.clear();
  edit->SetSingerMotion(0, 1, 0, 1.0f, 0.0f, false, true);
  ASSERT_EQ(singer.changes.size(), 1u);
  EXPECT_EQ(singer.changes[0].index, motions);

  // Emptying a loaded slot trims the singer and clears every loaded byte.
  edit->SetMotionSlot(1, -1);
  EXPECT_FALSE(edit->IsMotionSlotLoaded(1));
  EXPECT_EQ(singer.GetMotion(motions, 0), nullptr);
}

// A new module hides the shown singer until its load is done and an event
// shows it again.
TEST_F(EditSingerTest, ANewModuleHidesTheSingerAndStartsItsLoadOver) {
  LoadModule();
  edit->SetSingerEnabled(0, true);
  ASSERT_TRUE(singer.IsVisible());
  edit->SetSingerModule(0, 0);
  EXPECT_FALSE(singer.IsVisible());
  EXPECT_TRUE(edit->NeedsRefresh());
  LoadModule();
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

// Eye presets (poses.tsv): 22 is {8, 4}, 33 is {7, 8}, 13 is {2, 3}, 1 is
// {-1, -1}. The picture at a point of a change (no negative elapsed time)
// is applied at once.
TEST_F(EditSingerTest, AnEyePresetShowsItsShapesByTheProgressOfItsChange) {
  LoadModule();
  const stage::CSingerFace& face = singer.GetFace();
  const struct {
    int32_t preset;
    float span, elapsed;
    int32_t shape;
    float weight;
  } cases[] = {
      {22, 2.0f, 0.5f, 4, 0.25f},  // from the neutral eyes: B grows
      {33, 2.0f, 0.5f, 7, 0.75f},  // to the neutral eyes: A fades
      {13, 2.0f, 0.5f, 2, 0.5f},   // A fades over the first half
      {13, 2.0f, 1.5f, 3, 0.5f},   // then B grows
      {13, 2.0f, 9.0f, 3, 1.0f},   // held at the end
      {13, 0.0f, 0.0f, 3, 1.0f},   // no span: the end at once
      {1, 2.0f, 0.5f, 8, 1.0f},    // no shapes: neutral eyes on the camera
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << c.preset << " at " << c.elapsed);
    edit->SetSingerEyes(0, c.preset, c.span, c.elapsed);
    EXPECT_EQ(face.GetEyeShape(), c.shape);
    EXPECT_FLOAT_EQ(face.GetEyeWeight(), c.weight);
  }
  // The preview steps its timer on and reports the end of the span.
  EXPECT_FALSE(edit->StepSettingPreview(0, 22, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(face.GetEyeWeight(), 0.5f);
  EXPECT_TRUE(edit->StepSettingPreview(0, 22, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(face.GetEyeWeight(), 1.0f);
}

TEST_F(EditSingerTest, HandsTakeTheItemsShapeWhereItHoldsAModelElseTheMotions) {
  LoadModule();
  const stage::CSingerFace& face = singer.GetFace();
  // Motion slot 0 is motion 0 (shapes 0 and 0); hand item 4 holds a
  // right-hand model only, of shape 5.
  edit->SetHandItemSlot(0, 4);
  edit->SetSingerHandItems(0, 0);
  EXPECT_EQ(edit->GetSingerState(0).handItem, 0);
  EXPECT_EQ(face.GetHandShape(0), 0) << "the left hand keeps the motion's shape";
  EXPECT_EQ(face.GetHandShape(1), 5);
  edit->SetSingerHandItems(0, -1);
  EXPECT_EQ(edit->GetSingerState(0).handItem, -1);
  EXPECT_EQ(face.GetHandShape(1), 0);
}

TEST_F(EditSingerTest, ExpressionsPastTheLastShowItWithTheEyelidsClosed) {
  EXPECT_EQ(edit->SetSingerExpression(1, 3), 0) << "no second singer";
  LoadModule();
  const stage::CSingerFace& face = singer.GetFace();
  EXPECT_EQ(edit->SetSingerExpression(0, 5), 1);
  EXPECT_EQ(face.GetExpression(), 5);
  EXPECT_EQ(edit->SetSingerExpression(0, 23), 1);
  EXPECT_EQ(edit->GetSingerState(0).expression, 23);
  EXPECT_EQ(face.GetExpression(), 21);
  EXPECT_TRUE(face.IsBlinking());
}

}  // namespace
}  // namespace play::test
