// The extra-content sound checker over the whole room: an alarm ringing an
// extra song from the stick's package, the stick taken out, the stream's
// read error reported: the room freezes, the system message shows, and
// after it everything runs again with both timers disarmed and the checker
// out of the tree.
#include "game/room/activities/CKruVRDLCSoundChecker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "platform/io/memory_stick.h"
#include "platform/rtc/rtc.h"
#include "platform/utility/msg_dialog.h"
#include "tests/game/room/activities/RoomActivityFixture.h"
#include "tools/discgen/KruExtraContent.h"

namespace {

using namespace LumisongRoom;

// The extra-content list's step after an item's header was read.
constexpr int32_t kHeaderRead = 2;

class SoundChecker : public room_test::RoomActivityFixture {
 protected:
  void SetUp() override {
    RoomActivityFixture::SetUp();
    GetAlarmSound() = AlarmSound{};
    platform::utility::resetMsgDialog();
  }
  void TearDown() override {
    platform::io::insertMemoryStick();
    platform::utility::resetMsgDialog();
    RoomActivityFixture::TearDown();
  }
  static CKruVRAlarmTimer& Alarm() { return *dynamic_cast<CKruVRAlarmTimer*>(GetAlarmTimer()); }
  static CKruVRNtSleepTimer& Countdown() { return *dynamic_cast<CKruVRNtSleepTimer*>(GetNtSleepTimer()); }
  static IVRTask* AttachedChecker() { return IVRTask::FindById(GetRootTask(), kTaskDlcSoundChecker); }
};

TEST_F(SoundChecker, AStreamReadErrorFreezesTheRoomShowsTheMessageAndDisarmsBothTimers) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices->host("ms0"), koru2SourcePath("data").string(), message)) << message;
  // The message closes after 20 updates.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 20);
  EnterRoom();
  IVRTask* menu = IVRTask::FindById(GetRootTask(), kTaskMainMenu);
  ASSERT_NE(menu, nullptr);
  Countdown().Arm(kArmedNavigateTimer, nullptr, 600.0f);
  GetAlarmSound().song = kAlarmExtraSongBase;
  ScePspDateTime now{};
  sceRtcGetCurrentClockLocalTime(&now);
  Alarm().Arm(static_cast<uint8_t>(now.hour), static_cast<uint8_t>(now.minute), &AlarmRingCallback);
  // The stick goes out once the song's package has given its header, before
  // its music is read: the stream cannot start.
  ASSERT_TRUE(RunUntil([&] { return GetRoomDlcList()->listStep == kHeaderRead; }));
  platform::io::pullMemoryStick();
  ASSERT_TRUE(RunUntil([&] { return AttachedChecker() != nullptr; }));
  auto& checker = *dynamic_cast<CKruVRDLCSoundChecker*>(AttachedChecker());
  EXPECT_TRUE(IsAlarmExtraSongRinging());
  ASSERT_TRUE(RunUntil([&] { return checker.step == CKruVRDLCSoundChecker::kDialog; }));
  EXPECT_NE(GetSoundManager().GetStreamInfo(1), 0);
  EXPECT_TRUE(IsDlcSoundBusy());
  EXPECT_EQ(GetVRBase()->state, kTaskSuspended);
  EXPECT_EQ(menu->state, kTaskSuspended);
  EXPECT_EQ(Countdown().state, kTaskSuspended);
  EXPECT_EQ(Alarm().state, kTaskSuspended);
  EXPECT_EQ(checker.state, kTaskActive);
  // Nothing of the room runs while the message stands.
  const float remaining = Countdown().remaining;
  for (int32_t i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Countdown().remaining, remaining);
  EXPECT_EQ(checker.step, CKruVRDLCSoundChecker::kDialog);

  ASSERT_TRUE(RunUntil([&] { return AttachedChecker() == nullptr; }));
  EXPECT_FALSE(IsDlcSoundBusy());
  EXPECT_EQ(GetVRBase()->state, kTaskActive);
  EXPECT_EQ(menu->state, kTaskActive);
  EXPECT_EQ(Countdown().state, kTaskInactive) << "disarmed";
  EXPECT_FALSE(IsTimerArmed());
  // The ringing alarm ends itself once the faded music has stopped.
  ASSERT_TRUE(RunUntil([&] { return Alarm().state == kTaskInactive; }));
  EXPECT_EQ(GetSoundManager().GetLastRequest().id, 57);
}

// A stream the sound archive lacks fails as an unreadable one does.
constexpr int32_t kMissingStream = 4000;

TEST_F(SoundChecker, AnErrorDuringAFadeWaitsForTheRoomAndALeftCheckerHearsNoMore) {
  EnterRoom();
  EnableDlcSoundChecker(true);
  EnableDlcSoundChecker(true);
  IVRTask* first = AttachedChecker();
  ASSERT_NE(first, nullptr);
  int32_t attached = 0;
  for (IVRTask* task = GetRootTask(); task != nullptr; task = task->next)
    attached += task->id == kTaskDlcSoundChecker ? 1 : 0;
  EXPECT_EQ(attached, 1) << "attached once";
  auto& checker = *dynamic_cast<CKruVRDLCSoundChecker*>(first);

  StartFadeOut(-1, 0.5f);
  ASSERT_EQ(GetSoundManager().PlayBgm(1, kMissingStream, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f), 0);
  ASSERT_TRUE(RunUntil([&] { return GetSoundManager().GetStreamInfo(1) != 0; }));
  EXPECT_FALSE(IsRoomIdle());
  EXPECT_EQ(checker.step, CKruVRDLCSoundChecker::kWatch) << "not while the fade runs";
  ASSERT_TRUE(RunUntil([&] { return checker.step == CKruVRDLCSoundChecker::kDialog; }));
  EXPECT_TRUE(IsRoomIdle());
  ASSERT_TRUE(RunUntil([&] { return AttachedChecker() == nullptr; }));
  EXPECT_FALSE(IsTimerArmed());

  // Out of the tree it does not see the next failure.
  ASSERT_EQ(GetSoundManager().PlayBgm(1, kMissingStream, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f), 0);
  ASSERT_TRUE(RunUntil([&] { return GetSoundManager().GetStreamInfo(1) != 0; }));
  for (int32_t i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(IsDlcSoundBusy());
  EXPECT_EQ(GetVRBase()->state, kTaskActive);
  EXPECT_EQ(AttachedChecker(), nullptr);
}

}  // namespace
