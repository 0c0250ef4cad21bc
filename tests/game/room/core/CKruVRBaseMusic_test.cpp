// The room base's music across a script change over the whole room: an
// extra-content song the alarm rings or the MP3 theater plays fades out
// with the old script and plays again from where it was once the new script
// runs, provided the room singer wears an extra-content module; a song
// gone meanwhile leaves the room silent with notice 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRMp3Theater.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/VRTaskKinds.h"
#include "game/ui/CDlcList.h"
#include "platform/rtc/rtc.h"
#include "tests/game/room/activities/RoomActivityFixture.h"
#include "tools/discgen/KruExtraContent.h"

namespace {

using namespace LumisongRoom;

constexpr int32_t kRoomMusic = 57;
constexpr int32_t kExtraSong = 57;  // extra-content song item 1
constexpr int32_t kExtraModule = 106;
constexpr int32_t kNextScript = 216;

class RoomBaseMusic : public room_test::RoomActivityFixture {
 protected:
  void SetUp() override {
    RoomActivityFixture::SetUp();
    GetAlarmSound() = AlarmSound{};
    std::string message;
    ASSERT_TRUE(discgen::writeExtraContent(devices->host("ms0"), koru2SourcePath("data").string(), message)) << message;
  }
  static const CSoundManager::BgmRequest& Request() { return GetSoundManager().GetLastRequest(); }
  // The script change with the room singer in `module`: only the decision
  // at the change reads it (the new script keeps the saved module).
  static void ChangeScriptIn(int32_t module) {
    CKruSaveData& save = GetGameData().GetSaveData();
    const int32_t singer = GetGameData().GetRoomCharacter();
    const int32_t saved = save.GetRoomModule(singer);
    save.SetRoomModuleAt(singer, module);
    Base().ChangeScript(kNextScript);
    save.SetRoomModuleAt(singer, saved);
  }
  // Frames until the new script runs, the change's steps all passed.
  bool UntilChanged() {
    return RunUntil([&] { return Base().step == CKruVRBase::kRunning && IsRoomIdle(); });
  }
  // Frames with the song playing, then its time.
  float PlayFor(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
    return GetSoundManager().GetBgmTime(1);
  }
  // The extra-content song started as the theater starts one: through the
  // selector's own list, the theater's now-playing id set.
  void PlayTheaterSong(CKruVRMp3Theater& theater) {
    int32_t played = 0;
    ASSERT_TRUE(RunUntil([&] { return (played = theater.selector.PlayExtraSong(kExtraSong)) != 0; }));
    ASSERT_EQ(played, 1);
    theater.nowPlayingSong = kExtraSong;
    SetRoomBaseSuspended(false);
  }
  static void RemoveExtraContent(const std::filesystem::path& ms0) {
    for (const auto& entry : std::filesystem::directory_iterator(ms0)) std::filesystem::remove_all(entry.path());
  }
};

TEST_F(RoomBaseMusic, TheAlarmsExtraSongPlaysAgainFromWhereItWasAfterAScriptChange) {
  EnterRoom();
  GetAlarmSound().song = kAlarmExtraSongBase + 1;
  ScePspDateTime now{};
  sceRtcGetCurrentClockLocalTime(&now);
  auto* alarm = dynamic_cast<CKruVRAlarmTimer*>(GetAlarmTimer());
  ASSERT_NE(alarm, nullptr);
  alarm->Arm(static_cast<uint8_t>(now.hour), static_cast<uint8_t>(now.minute), &AlarmRingCallback);
  ASSERT_TRUE(RunUntil([&] { return IsAlarmExtraSongRinging() && Request().kind == 1 && Request().id != kRoomMusic; }));
  const int32_t stream = Request().id;
  const float played = PlayFor(60);
  ASSERT_GT(played, 1.0f);
  ChangeScriptIn(kExtraModule);
  EXPECT_NE(Base().musicRestartPending, 0);
  ASSERT_TRUE(UntilChanged()) << "the change does not wait forever for the music";
  EXPECT_EQ(Base().musicRestartPending, 0);
  EXPECT_EQ(Request().kind, 1);
  EXPECT_EQ(Request().id, stream);
  EXPECT_NEAR(Request().startTime, played, 0.1f);
  EXPECT_FLOAT_EQ(Request().fadeInTime, 0.5f);
  EXPECT_EQ(Request().loop, 0);
  EXPECT_FALSE(GetRoomNotice3());
  // The alarm rings on and ends as usual.
  EXPECT_TRUE(IsAlarmExtraSongRinging());
  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return alarm->state == kTaskInactive && Request().id == kRoomMusic; }));
}

TEST_F(RoomBaseMusic, TheTheatersExtraSongPlaysAgainAndAPausedOneStaysPaused) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    SetUp();
    Open(kMenuMp3Theater);
    auto* theater = dynamic_cast<CKruVRMp3Theater*>(IVRTask::FindById(GetRootTask(), kTaskMp3Theater));
    ASSERT_NE(theater, nullptr);
    PlayTheaterSong(*theater);
    const int32_t stream = Request().id;
    ASSERT_NE(stream, kRoomMusic);
    PlayFor(30);
    if (paused) GetSoundManager().PauseBgm(1);
    const float played = PlayFor(2);
    ChangeScriptIn(kExtraModule);
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Request().id, stream);
    EXPECT_NEAR(Request().startTime, played, 0.1f);
    EXPECT_EQ(GetSoundManager().IsBgmPaused(), paused ? 1 : 0);
    EXPECT_FALSE(GetRoomNotice3());
    TearDown();
  }
}

TEST_F(RoomBaseMusic, NoRestartWithoutAnExtraModuleOrAnExtraSong) {
  // The song plays on through the change, neither faded nor started again.
  Open(kMenuMp3Theater);
  auto* theater = dynamic_cast<CKruVRMp3Theater*>(IVRTask::FindById(GetRootTask(), kTaskMp3Theater));
  ASSERT_NE(theater, nullptr);
  PlayTheaterSong(*theater);
  const int32_t stream = Request().id;
  struct Case {
    const char* what;
    int32_t module;  // -1 the singer's own built-in module
    int32_t song;
  };
  const Case cases[] = {{"a built-in module", -1, kExtraSong}, {"a game song of the theater", kExtraModule, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    theater->nowPlayingSong = c.song;
    ChangeScriptIn(c.module >= 0 ? c.module
                                 : GetGameData().GetSaveData().GetRoomModule(GetGameData().GetRoomCharacter()));
    EXPECT_EQ(Base().musicRestartPending, 0);
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Request().id, stream);
    EXPECT_EQ(Request().startTime, 0.0f);
    EXPECT_NE(GetSoundManager().IsBgmPlaying(), 0);
  }
}

TEST_F(RoomBaseMusic, ASongGoneBeforeTheRestartLeavesTheRoomSilentWithNotice3) {
  Open(kMenuMp3Theater);
  auto* theater = dynamic_cast<CKruVRMp3Theater*>(IVRTask::FindById(GetRootTask(), kTaskMp3Theater));
  ASSERT_NE(theater, nullptr);
  PlayTheaterSong(*theater);
  PlayFor(30);
  ChangeScriptIn(kExtraModule);
  RemoveExtraContent(devices->host("ms0"));
  ASSERT_TRUE(RunUntil([&] { return Base().step > CKruVRBase::kChangeMusic; })) << "the change goes on";
  EXPECT_TRUE(GetRoomNotice3());
  EXPECT_EQ(Base().musicRestartPending, 0);
  // Only the theater's own start was ever asked for; the faded song is over.
  EXPECT_EQ(Request().startTime, 0.0f);
  EXPECT_EQ(GetSoundManager().IsBgmPlaying(), 0);
}

}  // namespace
