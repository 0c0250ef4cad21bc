// The stage at the cursor: what ApplyEventsAtCursor applies, and what its
// cache keeps from being applied again at the same cursor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"

namespace {

using Key = CKruEditData::CameraKey;

// A singer that counts its motion changes and its visibility calls.
class CountingSinger : public stage::CKruPvChara {
 public:
  void ChangeMotionInSet(int32_t set, int32_t index, int64_t start, bool force, bool cut, float blend) override {
    ++motionChanges;
    lastBlend = blend;
    lastForce = force;
    CKruPvChara::ChangeMotionInSet(set, index, start, force, cut, blend);
  }
  bool SetVisible(bool on, bool force) override {
    ++visibilityCalls;
    SetVisibleFlag(on);
    return CKruPvChara::SetVisible(on, force);
  }
  int32_t motionChanges = 0;
  int32_t visibilityCalls = 0;
  float lastBlend = -1.0f;
  bool lastForce = false;
};

void CountPlacement(void* owner, const Key&, const Key&, float) { ++*static_cast<int32_t*>(owner); }

class EditSessionStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit = std::make_unique<CKruEditData>();
    session = std::make_unique<CKruEditSession>();
    session->edit = edit.get();
    session->ResetPlayback();
    edit->SetSinger(0, &singer);
    edit->SetCameraPlacer(&CountPlacement, &placements);
    // At slot 0: singer 0 on with motion slot 0 blended, its face, items
    // and extra model, a camera, a stage effect, a move.
    const Key key{{0.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    ASSERT_NE(edit->PutSingerEnabled(0, 1, 0), 0);
    ASSERT_NE(edit->PutSingerMotion(0, 0, 1, 0, 1.0f, 0.0f), 0);
    ASSERT_NE(edit->PutExpression(0, 3, 0), 0);
    ASSERT_NE(edit->PutMouthShape(0, 2, 0), 0);
    ASSERT_NE(edit->PutHandItem(0, 1, 0), 0);
    ASSERT_NE(edit->PutSingerShown(0, 1, 0), 0);
    ASSERT_NE(edit->PutAutoFace(0, 1, 0), 0);
    ASSERT_NE(edit->PutModelAttach(0, 1, 0), 0);
    ASSERT_NE(edit->PutCamera(8, key, key, 0, 0, 0.0f, 1.0f), 0);
    ASSERT_NE(edit->PutStageEffect(1, 0, 1.5f), 0);
    ASSERT_NE(edit->PutSingerMove(0, 8, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, -8.0f}, 0, 0, 0.0f, 90.0f), 0);
    edit->SetCursorMeasure(0);
    edit->SetCursorSlot(4);
  }
  void TearDown() override { edit->SetSinger(0, nullptr); }
  void ApplyAll() { session->ApplyEventsAtCursor(true, true, true, true, true, true); }

  CountingSinger singer;
  std::unique_ptr<CKruEditData> edit;
  std::unique_ptr<CKruEditSession> session;
  int32_t placements = 0;
};

TEST_F(EditSessionStageTest, ASecondCallAtTheSameCursorAppliesOnlyWhatTheCacheDoesNotCover) {
  ApplyAll();
  EXPECT_EQ(singer.motionChanges, 1);
  EXPECT_TRUE(singer.lastForce) << "the first motion restarts";
  EXPECT_FLOAT_EQ(singer.lastBlend, 0.0f) << "and does not blend";
  EXPECT_EQ(singer.visibilityCalls, 1);
  EXPECT_EQ(placements, 1);
  // Half-way through the 2-second move at slot 4 (1 s).
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 45.0f);
  const CKruEditSession::AppliedSinger& cached = session->applied.singers[0];
  EXPECT_EQ(cached.on, 1);
  EXPECT_EQ(cached.expression, 3);
  EXPECT_EQ(cached.mouth, 2);
  EXPECT_EQ(cached.handItem, 1);
  EXPECT_EQ(cached.autoFace, 1);
  EXPECT_EQ(cached.extraModel, 1);
  EXPECT_EQ(session->applied.effectSlot, 1);
  EXPECT_EQ(session->applied.effectSpeed, 1500);

  // Other values put in between stay: the second call does not apply the
  // cached ones again.
  edit->SetSingerExpression(0, 7);
  edit->SetSingerFaceValue(0, 5, 0.0f);
  edit->SetSingerHandItems(0, 4);
  edit->SetSingerShown(0, 0);
  edit->SetSingerAutoFace(0, 2);
  edit->SetSingerAttachment(0, false);
  edit->PlayStageEffect(6, 0, 1.0f);
  singer.SetPosition(9.0f, 0.0f, 9.0f);
  ApplyAll();
  EXPECT_EQ(singer.motionChanges, 1) << "the motion runs on";
  const CKruEditData::SingerValues& values = edit->GetSingerValues(0);
  EXPECT_EQ(values.expression, 7);
  EXPECT_EQ(values.faceValue, 5);
  EXPECT_EQ(values.handItems, 4);
  EXPECT_EQ(values.shown, 0);
  EXPECT_EQ(values.autoFace, 2);
  EXPECT_EQ(values.extraModel, 0);
  EXPECT_EQ(edit->GetStageEffect(), 6);
  // Applied every time: on/off, camera, move.
  EXPECT_EQ(singer.visibilityCalls, 2);
  EXPECT_EQ(placements, 2);
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 2.0f);

  // A changed speed changes the motion, blended as the event asks.
  ASSERT_NE(edit->PutSingerMotion(0, 0, 1, 0, 2.0f, 0.0f), 0);
  ApplyAll();
  EXPECT_EQ(singer.motionChanges, 2);
  EXPECT_FLOAT_EQ(singer.lastBlend, 12.0f);
  // Without the blend-motions flag it cuts.
  session->applied.blendMotions = 0;
  ASSERT_NE(edit->PutSingerMotion(0, 0, 1, 0, 1.0f, 0.0f), 0);
  ApplyAll();
  EXPECT_EQ(singer.motionChanges, 3);
  EXPECT_FLOAT_EQ(singer.lastBlend, 0.0f);
}

TEST_F(EditSessionStageTest, FlagsChooseWhatIsBroughtUpToDate) {
  session->ApplyEventsAtCursor(false, false, false, true, false, false);
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(singer.motionChanges, 0);
  EXPECT_EQ(session->applied.singers[0].on, -1) << "nothing applied to the singer";
  EXPECT_EQ(session->applied.effectSlot, -1);
  session->ApplyEventsAtCursor(true, false, false, false, false, false);
  EXPECT_EQ(singer.motionChanges, 1);
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(session->applied.singers[1].on, -1) << "no second singer";
}

}  // namespace
