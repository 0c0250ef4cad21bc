// The alarm's ringing over the whole room: the alarm timer armed for the
// current minute calls the ring callback, which fades the room music out,
// plays the chosen sound (a game song, an MP3 file of the stick, an extra
// song), waits for CIRCLE while the main menu is free, and brings the room
// music back with the alarm sound reset.
#include "game/room/activities/AlarmSound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/app/GameSongTable.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "platform/rtc/rtc.h"
#include "tests/game/room/activities/RoomActivityFixture.h"
#include "tools/discgen/KruExtraContent.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using namespace LumisongRoom;

constexpr int32_t kRoomMusic = 57;

class AlarmRing : public room_test::RoomActivityFixture {
 protected:
  void SetUp() override {
    RoomActivityFixture::SetUp();
    GetAlarmSound() = AlarmSound{};
  }
  static CKruVRAlarmTimer& Alarm() { return *dynamic_cast<CKruVRAlarmTimer*>(GetAlarmTimer()); }
  // The alarm armed for the clock's current minute: due at once.
  static void ArmNow() {
    ScePspDateTime now{};
    sceRtcGetCurrentClockLocalTime(&now);
    Alarm().Arm(static_cast<uint8_t>(now.hour), static_cast<uint8_t>(now.minute), &AlarmRingCallback);
  }
  static const CSoundManager::BgmRequest& Request() { return GetSoundManager().GetLastRequest(); }
  // Frames until the alarm has ended and the room music plays again.
  bool UntilRoomMusic() {
    return RunUntil(
        [&] { return Alarm().state == kTaskInactive && Request().kind == 1 && Request().id == kRoomMusic; });
  }
};

TEST_F(AlarmRing, AGameSongRingsUntilCircleOnceTheMainMenuIsFree) {
  EnterRoom();
  ASSERT_TRUE(RunUntil([&] { return Request().id == kRoomMusic; }));
  GetAlarmSound().song = 4;
  const int32_t stream = GetGameSongEntry(GetSongList56(4))->soundId;
  ArmNow();
  ASSERT_TRUE(IsTimerArmed());
  Frame();
  EXPECT_EQ(Alarm().alarmState, kAlarmReached);
  ASSERT_TRUE(RunUntil([&] { return Request().kind == 1 && Request().id == stream; })) << "the song rings";
  EXPECT_EQ(Request().loop, 0);
  EXPECT_TRUE(Alarm().IsRinging());
  // CIRCLE belongs to the main menu's window while it is open.
  SetMenuWindowBusy(true);
  Press(kPadCircle);
  for (int32_t i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Request().id, stream);
  EXPECT_EQ(Alarm().state, kTaskActive);
  SetMenuWindowBusy(false);
  Press(kPadCircle);
  ASSERT_TRUE(UntilRoomMusic());
  EXPECT_EQ(Request().loop, 1);
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_EQ(GetAlarmSound().song, 0);
  EXPECT_EQ(GetAlarmSound().usesMp3, 0);
}

TEST_F(AlarmRing, AnMp3FileOfTheStickRingsFromItsPath) {
  std::filesystem::create_directories(devices->host("ms0/MUSIC"));
  ASSERT_TRUE(mp3gen::WriteFile(devices->host("ms0/MUSIC/wake up.mp3"), mp3gen::SilentMp3(2.0)));
  EnterRoom();
  GetAlarmSound().usesMp3 = 1;
  std::strcpy(GetAlarmSound().mp3Path, "/MUSIC/wake up");
  GetAlarmSound().song = 7;
  ArmNow();
  ASSERT_TRUE(RunUntil([&] { return Request().kind == 2; }));
  EXPECT_STREQ(GetSoundManager().GetMp3Path(), "ms0:/MUSIC/wake up.mp3");
  EXPECT_FALSE(IsAlarmExtraSongRinging());
  Press(kPadCircle);
  ASSERT_TRUE(UntilRoomMusic());
  EXPECT_EQ(GetAlarmSound().usesMp3, 0);
  EXPECT_EQ(GetAlarmSound().song, 0);
}

TEST_F(AlarmRing, AnExtraSongRingsFromItsPackageAndAMissingOneLeavesNotice3) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present);
    SetUp();
    std::string message;
    if (present) {
      ASSERT_TRUE(discgen::writeExtraContent(devices->host("ms0"), koru2SourcePath("data").string(), message))
          << message;
    }
    EnterRoom();
    GetAlarmSound().song = kAlarmExtraSongBase + 1;
    ArmNow();
    if (present) {
      ASSERT_TRUE(
          RunUntil([&] { return IsAlarmExtraSongRinging() && Request().kind == 1 && Request().id != kRoomMusic; }));
      EXPECT_EQ(GetAlarmSong(), kAlarmExtraSongBase + 1);
      EXPECT_NE(IVRTask::FindById(GetRootTask(), kTaskDlcSoundChecker), nullptr) << "the checker watches the stream";
      Press(kPadCircle);
      ASSERT_TRUE(UntilRoomMusic());
      EXPECT_EQ(IVRTask::FindById(GetRootTask(), kTaskDlcSoundChecker), nullptr);
    } else {
      ASSERT_TRUE(RunUntil([&] { return GetRoomNotice3(); }));
      ASSERT_TRUE(UntilRoomMusic());
    }
    EXPECT_FALSE(IsTimerArmed());
    EXPECT_EQ(GetAlarmSound().song, 0);
    TearDown();
  }
}

}  // namespace
