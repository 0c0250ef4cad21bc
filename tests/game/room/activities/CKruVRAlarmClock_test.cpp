// The alarm clock over the whole room: the time input and its ends, the
// leave question, TRIANGLE's save (the whole record written, never the
// list-all delete) and arming, and the sound choice in the music selector.
#include "game/room/activities/CKruVRAlarmClock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/room/activities/RoomActivityFixture.h"

namespace {

using namespace LumisongRoom;
using Clock = CKruVRAlarmClock;

// Sprites of the room group: the clock frame and the columns' marks.
constexpr int32_t kClockFrame = 1;
constexpr int32_t kHourUp = 8;
constexpr int32_t kHourDown = 9;
constexpr int32_t kMinuteUp = 12;
constexpr int32_t kMinuteMarksEnd = 16;
constexpr int32_t kBounceFrames = 8;

class AlarmClock : public room_test::RoomActivityFixture {
 protected:
  void SetUp() override {
    RoomActivityFixture::SetUp();
    GetAlarmSound() = AlarmSound{};
  }
  static Clock& Task() { return *dynamic_cast<Clock*>(Room()->rootTask->menuTasks[kMenuAlarmClock]); }
  static CKruVRAlarmTimer& Alarm() { return *dynamic_cast<CKruVRAlarmTimer*>(GetAlarmTimer()); }
  void Settle() {
    for (int32_t i = 0; i < kBounceFrames; ++i) Frame();
  }
  // `count` frames of `bit` held.
  void HeldFor(int32_t bit, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Held(bit);
  }
  // The clock set to `h`:`m` from 00:00, back in the hour column.
  void SetTime(int32_t h, int32_t m) {
    HeldFor(kPadUp, h);
    Press(kPadRight);
    HeldFor(kPadUp, m);
    Press(kPadLeft);
    Settle();
    ASSERT_EQ(Task().hour.GetIndex(), h);
    ASSERT_EQ(Task().minute.GetIndex(), m);
  }
  // The information window shown and still, and one frame of the clock after.
  bool InfoWindowShown() {
    const bool shown = Task().window.IsShown() != 0 && Task().window.GetWindowId() == Clock::kInfoWindowId &&
                       Lines(Clock::kInfoWindowId) == 5 && !Task().window.IsAnimating();
    if (shown) Frame();
    return shown;
  }
  static bool SelectorRunning() {
    return Task().soundStep == Clock::kSoundRunning && Task().selector.GetPhase() == CMusicSelector::kPhaseRunning;
  }
  bool QuestionShown() {
    const bool shown = Task().state == Clock::kAskLeave && Task().window.IsShown() != 0 &&
                       Task().window.GetWindowId() == Clock::kQuestionWindowId && !Task().window.IsAnimating();
    if (shown) Frame();
    return shown;
  }
};

TEST_F(AlarmClock, EveryVisitOpensAt0000AndTheColumnsStopAtTheirEnds) {
  Open(kMenuAlarmClock);
  EXPECT_EQ(Task().state, Clock::kSetting);
  EXPECT_TRUE(InfoWindowShown());
  Settle();
  EXPECT_EQ(Task().hour.GetIndex(), 0);
  EXPECT_EQ(Task().minute.GetIndex(), 0);
  EXPECT_TRUE(Visible(kClockFrame));
  EXPECT_TRUE(Visible(kHourUp));
  EXPECT_FALSE(Visible(kHourDown)) << "the hour stands at 0";
  for (int32_t id = kMinuteUp; id < kMinuteMarksEnd; ++id) EXPECT_FALSE(Visible(id)) << id;
  Press(kPadDown);
  Held(kPadDown);
  Settle();
  EXPECT_EQ(Task().hour.GetIndex(), 0);
  EXPECT_FALSE(Visible(kHourDown));
  // Held past the end, the hour stops at 23 and does not wrap.
  HeldFor(kPadUp, 30);
  Settle();
  EXPECT_EQ(Task().hour.GetIndex(), 23);
  EXPECT_FALSE(Visible(kHourUp));
  EXPECT_TRUE(Visible(kHourDown));
  Press(kPadRight);
  EXPECT_EQ(Task().column, Clock::kMinuteColumn);
  EXPECT_TRUE(Visible(kMinuteUp));
  EXPECT_FALSE(Visible(kHourUp));
  HeldFor(kPadUp, 70);
  Settle();
  EXPECT_EQ(Task().minute.GetIndex(), 59);
  EXPECT_EQ(Task().hour.GetIndex(), 23) << "the minute does not carry";
  Press(kPadLeft);
  EXPECT_EQ(Task().column, Clock::kHourColumn);

  // CROSS asks; CROSS again goes back with the marks; CROSS and yes leave
  // without arming.
  Press(kPadCross);
  ASSERT_TRUE(RunUntil([&] { return QuestionShown(); }));
  EXPECT_FALSE(Visible(kClockFrame));
  Press(kPadCross);
  ASSERT_TRUE(RunUntil([&] { return Task().state == Clock::kSetting && InfoWindowShown(); }));
  Settle();
  EXPECT_TRUE(Visible(kClockFrame));
  EXPECT_TRUE(Visible(kHourDown));
  Press(kPadCross);
  ASSERT_TRUE(RunUntil([&] { return QuestionShown(); }));
  Press(kPadCircle);
  ASSERT_TRUE(BackOnMainMenu());
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_EQ(Alarm().state, kTaskInactive);

  // The next visit starts at 00:00 again.
  Switch(kMenuAlarmClock);
  EXPECT_EQ(Task().hour.GetIndex(), 0);
  EXPECT_EQ(Task().minute.GetIndex(), 0);
  EXPECT_EQ(Task().column, Clock::kHourColumn);
}

// TRIANGLE writes the whole record as the decided sound does; a list-all
// delete would leave the stick without a system save.
TEST_F(AlarmClock, TriangleSavesTheWholeRecordArmsTheAlarmAndStays) {
  Open(kMenuAlarmClock);
  Settle();
  SetTime(7, 45);
  GetGameData().GetSaveData().AddPoints(777);
  Press(kPadTriangle);
  ASSERT_NE(Task().save, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Task().save == nullptr; }));
  CKruSaveData saved;
  ASSERT_TRUE(ReadStickSave(saved)) << "the system save is on the stick";
  EXPECT_EQ(saved.GetPoints(), GetGameData().GetSaveData().GetPoints());
  EXPECT_TRUE(IsTimerArmed());
  EXPECT_EQ(GetArmedTimerKind(), kArmedAlarmTimer);
  EXPECT_EQ(Alarm().state, kTaskActive);
  EXPECT_EQ(Alarm().GetArmedHours(), 7);
  EXPECT_EQ(Alarm().GetArmedMinutes(), 45);
  EXPECT_EQ(Alarm().callback, &AlarmRingCallback);
  ASSERT_TRUE(RunUntil([&] { return InfoWindowShown(); }));
  EXPECT_EQ(Task().state, Clock::kSetting);
  EXPECT_EQ(GetCurrentMenu(), kMenuAlarmClock);
  Settle();
  EXPECT_TRUE(Visible(kClockFrame)) << "the marks are back";
  // A failed save arms nothing.
  Alarm().Terminate();
  SetTimerArmed(false);
  platform::utility::injectSavedataResult(static_cast<int>(SCE_SAVEDATA_KIND_SAVE | SCE_SAVEDATA_ACCESS_ERROR));
  Press(kPadTriangle);
  ASSERT_TRUE(RunUntil([&] { return Task().save == nullptr; }));
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_EQ(Alarm().state, kTaskInactive);
  ASSERT_TRUE(RunUntil([&] { return InfoWindowShown(); }));
}

TEST_F(AlarmClock, TheChosenGameSongIsKeptTheSaveArmsAndTheClockLeaves) {
  Open(kMenuAlarmClock);
  Settle();
  SetTime(6, 30);
  // A cancelled choice keeps the sound and brings the setting back.
  GetAlarmSound().song = 9;
  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return SelectorRunning(); }));
  EXPECT_EQ(Task().state, Clock::kChoosingSound);
  EXPECT_TRUE(ui::CUiContext::WindowExists(0));
  Press(kPadCross);
  ASSERT_TRUE(RunUntil([&] { return Task().state == Clock::kSetting && InfoWindowShown(); }));
  EXPECT_EQ(GetAlarmSound().song, 9);
  EXPECT_FALSE(IsTimerArmed());
  Settle();
  EXPECT_TRUE(Visible(kClockFrame));

  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return SelectorRunning(); }));
  ui::CUiListMenu* songs = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(songs, nullptr);
  songs->Select(3);
  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return Task().save != nullptr; }));
  EXPECT_EQ(GetAlarmSound().song, 3);
  EXPECT_EQ(GetAlarmSound().usesMp3, 0);
  ASSERT_TRUE(BackOnMainMenu());
  EXPECT_TRUE(IsTimerArmed());
  EXPECT_EQ(Alarm().GetArmedHours(), 6);
  EXPECT_EQ(Alarm().GetArmedMinutes(), 30);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
}

}  // namespace
