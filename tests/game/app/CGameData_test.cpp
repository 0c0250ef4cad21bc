/*
 * Checks the shared game data object, the play type predicates and the camera record. The tests of
 * the object use its single instance, so each one resets it before relying on its start values.
 * Time runs on a manual clock there, which makes the play time exact: a mark stores the present
 * time, and booking adds what has passed since that mark.
 */
#include "game/app/CGameData.h"

#include <gtest/gtest.h>

#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"

namespace {

// Holds the kernel clock and the start time of the real-time clock at fixed values, and gives both
// back afterwards so that other tests see real time again.
class CGameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(1000);
    platform::rtc::fixStartTime(1700000000);
  }
  void TearDown() override {
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
  }
};

TEST_F(CGameDataTest, ResetGivesEveryFieldItsStartValue) {
  CGameData& data = GetGameData();
  // The fields are first moved away from their start values. Otherwise the checks below would pass
  // even if the reset left them alone.
  data.SetPlayType(kPlaySong);
  data.SetPlayCondition(4);
  data.difficulty = 3;
  data.songId = 50;
  data.saveSelector = 2;
  data.editPlayWord = 0;
  data.sceneFlags[7] = 1;
  data.SetSuspended(true);
  data.GetSaveNotes().songNews = 1;
  data.GetSaveData().SetPoints(77);
  data.GetSelectedExtraSong().firstId = 5;
  data.GetCameraRecord().fieldOfView = 1.0f;
  data.MarkPlayTime();

  data.Reset();
  EXPECT_EQ(data.GetPlayType(), kPlayNone);
  EXPECT_EQ(data.GetPlayCondition(), -1);
  EXPECT_EQ(data.GetEditSession(), nullptr);
  EXPECT_EQ(data.GetEditData(), nullptr);
  EXPECT_EQ(data.difficulty, 1);
  EXPECT_EQ(data.songId, 0);
  EXPECT_EQ(data.saveSelector, -1);
  EXPECT_EQ(data.editPlayWord, 10);
  EXPECT_EQ(data.sceneFlags[7], 0);
  EXPECT_FALSE(data.IsSuspended());
  EXPECT_EQ(data.GetSaveNotes().songNews, 0);
  // Compared with a newly built save object, so the test does not repeat the start value.
  EXPECT_EQ(data.GetSaveData().GetPoints(), CKruSaveData().GetPoints());
  EXPECT_EQ(data.GetPlayTimeMark(), 0u);
  EXPECT_EQ(data.colour[3], 1.0f);
  const SongSelection& song = data.GetSelectedExtraSong();
  EXPECT_EQ(song.firstId, -1);
  EXPECT_EQ(song.secondId, -1);
  EXPECT_EQ(song.values[6], -1);
  EXPECT_EQ(song.name[0], 0);
  EXPECT_EQ(data.GetCameraRecord().fieldOfView, 54.43f);
}

TEST_F(CGameDataTest, GetterGivesOneObject) { EXPECT_EQ(&GetGameData(), &GetGameData()); }

TEST(PlayTypeTest, PredicatesPickTheirTypes) {
  // type: note-free, viewing
  const struct {
    int32_t type;
    bool noteFree;
    // The viewing types 2, 3, 4 and 7 are all note-free as well, but types 5 and 9 are note-free
    // without being viewing types.
    bool viewing;
  } cases[] = {{1, false, false}, {2, true, true},    {3, true, true},  {4, true, true},
               {5, true, false},  {6, false, false},  {7, true, true},  {8, false, false},
               {9, true, false},  {10, false, false}, {0, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsNoteFreePlay(c.type), c.noteFree) << c.type;
    EXPECT_EQ(IsViewingPlay(c.type), c.viewing) << c.type;
  }
}

TEST(CameraRecordTest, ResetKeepsTheVectorAndCopyTakesAll) {
  CameraRecord record{};
  record.matrix[0][1] = 5.0f;
  record.vector[1] = 2.5f;
  ResetCameraRecord(record);
  EXPECT_EQ(record.matrix[0][1], 0.0f);
  EXPECT_EQ(record.matrix[3][3], 1.0f);
  // The reset rewrites the matrix and the lens values but leaves the vector, so a caller who wants
  // it cleared must do that separately.
  EXPECT_EQ(record.vector[1], 2.5f);
  EXPECT_EQ(record.nearPlane, 0.2f);
  EXPECT_EQ(record.farPlane, 500.0f);
  CameraRecord copy{};
  CopyCameraRecord(copy, record);
  EXPECT_EQ(copy.vector[1], 2.5f);
  EXPECT_EQ(copy.fieldOfView, 54.43f);
}

TEST_F(CGameDataTest, MarkPlayTimeTakesTheAccumulatedTimeAndBookingCountsFromIt) {
  CGameData& data = GetGameData();
  data.Reset();
  // This time passes before the mark and must not be counted by the booking below.
  platform::kernel::advanceManualClock(5000);
  data.MarkPlayTime();
  EXPECT_EQ(data.GetPlayTimeMark(), sceRtcGetAccumulativeTime());
  data.GetSaveData().SetPlayTime(1000000);
  platform::kernel::advanceManualClock(3000000);
  data.GetSaveData().BookPlayTime(data.GetPlayTimeMark());
  // The 1000000 already saved plus the 3000000 since the mark. The result would be 4005000 if the
  // time before the mark were counted.
  EXPECT_EQ(data.GetSaveData().GetPlayTime(), 4000000u);
}

TEST_F(CGameDataTest, RestartPlayTimeMarksAndZeroesBothTimes) {
  CGameData& data = GetGameData();
  data.Reset();
  data.GetSaveData().SetPlayTime(123);
  data.GetSaveData().SetEditTime(456);
  platform::kernel::advanceManualClock(7000);
  // Zeroes the saved play and edit times and moves the mark to the present, so a later booking
  // does not bring back time from before the restart.
  data.RestartPlayTime();
  EXPECT_EQ(data.GetPlayTimeMark(), sceRtcGetAccumulativeTime());
  EXPECT_EQ(data.GetSaveData().GetPlayTime(), 0u);
  EXPECT_EQ(data.GetSaveData().GetEditTime(), 0u);
}

}  // namespace
