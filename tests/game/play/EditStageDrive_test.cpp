// The edit's stage drive without loaded resources: walks and the singer's
// place along them, the camera move's steps, the camera of the event list
// at a playback time, and the order the stage slots load in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"

namespace play::test {
namespace {

using Gap::Math::igVec3f;
using Key = CKruEditData::CameraKey;

const Key kKeyA{{0.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
const Key kKeyB{{4.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

// The camera placements the drive asks for.
struct Placement {
  Key a, b;
  float t;
};
void Record(void* owner, const Key& a, const Key& b, float t) {
  static_cast<std::vector<Placement>*>(owner)->push_back({a, b, t});
}

class EditStageDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit = std::make_unique<CKruEditData>();
    edit->SetCameraPlacer(&Record, &placed);
  }
  std::unique_ptr<CKruEditData> edit;
  std::vector<Placement> placed;
};

TEST_F(EditStageDriveTest, AWalkTurnsTheShorterWayAndPlacesTheSingerAlongIt) {
  stage::CKruPvChara singer;
  edit->SetSinger(0, &singer);
  const struct {
    float startAngle, endAngle, duration, elapsed;
    igVec3f at;
    float angle;
  } cases[] = {
      {0.0f, 90.0f, 2.0f, 0.5f, {1.0f, 0.0f, -2.0f}, 22.5f},
      {0.0f, 90.0f, 2.0f, 3.0f, {4.0f, 0.0f, -8.0f}, 90.0f},       // held at the end
      {0.0f, 90.0f, 0.0f, 0.0f, {4.0f, 0.0f, -8.0f}, 90.0f},       // no duration: the end at once
      {170.0f, -170.0f, 2.0f, 1.0f, {2.0f, 0.0f, -4.0f}, 180.0f},  // across 180: 170 to 190
      {0.0f, 180.0f, 2.0f, 1.0f, {2.0f, 0.0f, -4.0f}, -90.0f},     // half a turn turns negative
      {-90.0f, 90.0f, 2.0f, 2.0f, {4.0f, 0.0f, -8.0f}, -270.0f},
      {400.0f, 0.0f, 2.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 40.0f},  // brought into [-180, 180] first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startAngle << " to " << c.endAngle << " at " << c.elapsed);
    edit->SetWalkPreview(0, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, -8.0f}, c.duration, c.startAngle, c.endAngle);
    edit->ApplySingerMove(0, c.elapsed);
    EXPECT_FLOAT_EQ(singer.GetPosition().x, c.at.x);
    EXPECT_FLOAT_EQ(singer.GetPosition().y, c.at.y);
    EXPECT_FLOAT_EQ(singer.GetPosition().z, c.at.z);
    EXPECT_FLOAT_EQ(singer.GetRotation().y, c.angle);
  }
  // MoveSinger steps the walk on and tells when it has arrived.
  edit->SetWalkPreview(0, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, -8.0f}, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(edit->MoveSinger(0, 0.5f), 0);
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 2.0f);
  EXPECT_EQ(edit->MoveSinger(0, 0.5f), 1);
  EXPECT_EQ(edit->MoveSinger(1, 0.5f), 1) << "no second singer: nothing to move";
  edit->SetSinger(0, nullptr);
}

TEST_F(EditStageDriveTest, ACameraMoveStepsAlongItsKeysAndEndsOnTheSecond) {
  EXPECT_EQ(edit->StepCameraMove(0.1f), 0) << "no move runs";
  EXPECT_TRUE(placed.empty());

  // Constant speed: a second's move in four steps.
  edit->StartCameraMove(kKeyA, kKeyB, 1.0f, 0.0f, 1.0f);
  const int32_t running[] = {1, 1, 1, 0};
  for (int32_t step = 0; step < 4; ++step) EXPECT_EQ(edit->StepCameraMove(0.25f), running[step]) << step;
  ASSERT_EQ(placed.size(), 4u);
  for (int32_t step = 0; step < 4; ++step) EXPECT_FLOAT_EQ(placed[step].t, 0.25f * (step + 1));
  EXPECT_FLOAT_EQ(placed[3].b.eye.x, kKeyB.eye.x);
  EXPECT_EQ(edit->GetCameraMove().active, 0);

  // No duration: key B at once, the move over.
  placed.clear();
  edit->StartCameraMove(kKeyA, kKeyB, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(edit->StepCameraMove(1.0f / 30.0f), 0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].t, 1.0f);
  EXPECT_EQ(edit->GetCameraMove().active, 0);

  // Advancing runs the same course without placing the camera.
  placed.clear();
  edit->StartCameraMove(kKeyA, kKeyB, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(edit->AdvanceCameraMove(0.5f), 1);
  EXPECT_FLOAT_EQ(edit->GetCameraMove().progress, 0.5f);
  EXPECT_EQ(edit->AdvanceCameraMove(0.5f), 0);
  EXPECT_TRUE(placed.empty());
}

TEST_F(EditStageDriveTest, TheCameraAtATimeIsTheFractionOfItsMoveReachedByThen) {
  // 120 BPM: a slot lasts 0.25 s. A 2-second move from slot 0 at constant
  // speed, another from slot 16 easing, a cut at slot 32.
  ASSERT_NE(edit->PutCamera(8, kKeyA, kKeyB, 0, 0, 0.0f, 1.0f), 0);
  ASSERT_NE(edit->PutCamera(8, kKeyB, kKeyA, 0, 16, 0.5f, 0.5f), 0);
  ASSERT_NE(edit->PutCamera(0, kKeyA, kKeyB, 0, 32, 0.0f, 1.0f), 0);
  edit->SetCursorMeasure(3);
  edit->SetCursorSlot(5);
  const struct {
    float seconds;
    float fraction;
    float tolerance;
    float firstEyeX;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},      // the move's start: key A
      {1.0f, 0.5f, 1e-4f, 0.0f},     // half-way at constant speed
      {3.0f, 1.0f, 0.0f, 0.0f},      // past its end: key B
      {4.5f, 0.3296f, 0.01f, 4.0f},  // a quarter into the eased move: the faster start
      {6.0f, 1.0f, 0.01f, 4.0f},     // the eased move's end
      {8.25f, 1.0f, 0.0f, 0.0f},     // a cut shows its second key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    placed.clear();
    edit->ApplyCameraAtTime(c.seconds);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].t, c.fraction, c.tolerance);
    EXPECT_FLOAT_EQ(placed[0].a.eye.x, c.firstEyeX);
    EXPECT_FLOAT_EQ(edit->GetCameraProgress(), placed[0].t);
    EXPECT_EQ(edit->GetCursorMeasure(), 3) << "the cursor is kept";
    EXPECT_EQ(edit->GetCursorSlot(), 5);
  }

  // The playback's camera part shows the camera at the playback time.
  edit->ResetPlayback(1);
  placed.clear();
  edit->SeekPlayback(0, 1, 1.0f);
  EXPECT_FLOAT_EQ(edit->GetPlaybackTime(), 1.0f);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(placed[0].t, 0.5f, 1e-4f);
  edit->SeekPlayback(1, 0, 1.0f);
  EXPECT_FLOAT_EQ(edit->GetPlaybackTime(), 1.0f) << "no advance, no time";
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(edit->GetCursorSlot(), 5);
}

// Going on from the last sum of a move gives exactly what a sum from the
// move's start gives, forwards, backwards and across moves.
TEST_F(EditStageDriveTest, TheCameraAtATimeDoesNotDependOnTheTimesShownBefore) {
  ASSERT_NE(edit->PutCamera(400, kKeyA, kKeyB, 0, 0, 0.3f, 0.4f), 0);
  ASSERT_NE(edit->PutCamera(40, kKeyB, kKeyA, 0, 400, 0.7f, 1.6f), 0);
  const float times[] = {1.0f, 1.0f, 37.5f, 37.51f, 99.99f, 12.0f, 101.0f, 105.0f, 50.0f, 0.01f, 64.3f};
  for (float seconds : times) {
    SCOPED_TRACE(seconds);
    placed.clear();
    edit->ApplyCameraAtTime(seconds);
    CKruEditData fresh;
    fresh.GetChart() = edit->GetChart();
    std::vector<Placement> alone;
    fresh.SetCameraPlacer(&Record, &alone);
    fresh.ApplyCameraAtTime(seconds);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(placed[0].t, alone[0].t);
  }
}

TEST_F(EditStageDriveTest, WithoutACameraEventNothingIsPlaced) {
  edit->ApplyCameraAtTime(5.0f);
  EXPECT_TRUE(placed.empty());
}

TEST_F(EditStageDriveTest, StageSlotsLoadFilledFirstByAscendingIdAndAFailureFlagsTheSlot) {
  // The scene's stage manager is not started: every stage load is refused
  // and must end its slot rather than wait for it.
  CPlayScene scene;
  edit->SetPlayScene(&scene);
  const struct {
    std::vector<int32_t> ids;
    std::vector<int32_t> order;
    int32_t firstEmpty;
  } cases[] = {
      {{40, -1, 7}, {2, 0}, 1},
      {{5, -1, 5, 3, 200}, {3, 0, 2, 4}, 1},
      {{-1, 9}, {1}, 0},
  };
  for (const auto& c : cases) {
    for (int32_t slot = 0; slot < kEditStageSlotCount; ++slot) edit->SetStageSlot(slot, -1);
    for (size_t slot = 0; slot < c.ids.size(); ++slot) edit->SetStageSlot(static_cast<int32_t>(slot), c.ids[slot]);
    edit->ClearLoadFlag();
    int32_t calls = 0;
    while (edit->LoadStageSlots() == 0) ASSERT_LT(++calls, 100) << "the loader never finished";
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(edit->GetStageLoadOrder(static_cast<int32_t>(i)), c.order[i]);
    EXPECT_EQ(edit->GetStageLoadOrder(static_cast<int32_t>(c.order.size())), c.firstEmpty) << "the empty slots follow";
    for (int32_t slot : c.order) EXPECT_FALSE(edit->IsStageSlotLoaded(slot));
    EXPECT_TRUE(edit->GetLoadFlag());
  }
  edit->SetPlayScene(nullptr);
}

}  // namespace
}  // namespace play::test
