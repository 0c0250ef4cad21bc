/*
 * Plays the chosen alarm sound and drives the ringing through a step word that the timer passes in
 * on each call. The callback fades the music out, starts the sound once nothing plays, waits for
 * CIRCLE or the end, then restores the room music and resets the choice in the shared record. The
 * room's notice 3 tells it that an extra-content song could not be prepared, and it then goes
 * straight to the restoring.
 */
#include "game/room/activities/AlarmSound.h"

#include <cstdio>

#include "game/app/CPadState.h"
#include "game/app/GameSongTable.h"
#include "game/app/RunFrame.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {
namespace {

AlarmSound gAlarmSound{};

constexpr int32_t kStreamKind = 1;
constexpr int32_t kMp3Kind = 2;
constexpr int32_t kRoomMusicStream = 57;
constexpr int32_t kSongCategory = 3;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kLastGameSong = 55;

// The ring callback's steps.
enum RingStep : int32_t { kWaitSilence = 0, kStartSound = 1, kRinging = 2, kWaitEnd = 3, kRestore = 4 };

// Returns 0 only while the item is still loading. A call that gets past the loading runs through
// step 1 and leaves 0 again, ready for the next song.
int32_t PlayExtraSong(AlarmSound& alarm) {
  CDlcList* list = GetRoomDlcList();
  if (alarm.preparationStep == 0) {
    // Without a list the item counts as failed, so the alarm goes on to notice 3 instead of
    // waiting for ever.
    const int32_t prepared = list != nullptr ? list->LoadCategoryItem(kSongCategory, alarm.song - kAlarmExtraSongBase)
                                             : static_cast<int32_t>(CDlcList::kFailed);
    if (prepared == CDlcList::kBusy) return 0;
    if (prepared != CDlcList::kLoaded) {
      SetRoomNotice3(true);
      return 1;
    }
    alarm.preparationStep = 1;
  }
  if (alarm.preparationStep == 1) {
    PlayRoomDlcSong(0.0f, 0.0f);
    EnableDlcSoundChecker(true);
    alarm.preparationStep = 0;
  }
  return 1;
}

bool MainMenuFree() { return IVRTask::FindById(GetRootTask(), kTaskMainMenu) != nullptr && !IsMenuWindowBusy(); }

bool Pressed(int32_t bit) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(bit);
}

}  // namespace

AlarmSound& GetAlarmSound() { return gAlarmSound; }

int32_t PlayAlarmSound() {
  AlarmSound& alarm = gAlarmSound;
  CSoundManager& sound = GetSoundManager();
  if (alarm.usesMp3 != 0) {
    // The sizes add up exactly: 4 for the prefix, up to 768 characters, 4 for the extension and
    // the terminator make 777 bytes.
    char path[4 + AlarmSound::kPathUsed + 4];
    std::snprintf(path, sizeof path, "ms0:%.*s.mp3", AlarmSound::kPathUsed - 1, alarm.mp3Path);
    sound.SetMp3Path(path);
    sound.EnableBgmKinds(kBgmKindMp3);
    sound.PlayBgm(kMp3Kind, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    return 1;
  }
  if (alarm.song >= kAlarmExtraSongBase) return PlayExtraSong(alarm);
  if (alarm.song >= 0 && alarm.song <= kLastGameSong) {
    if (const stage::GameSongRow* row = GetGameSongEntry(GetSongList56(alarm.song))) {
      sound.PlayBgm(kStreamKind, row->soundId, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }
  return 1;
}

void AlarmRingCallback(CKruVRAlarmTimer* timer, int32_t timerState, int32_t* step) {
  CSoundManager& sound = GetSoundManager();
  if (timerState == kAlarmReached) {
    sound.FadeOutBgm(1, kFadeSeconds);
    *step = kWaitSilence;
    return;
  }
  // While the room is not idle the step stays as it is, so the alarm picks up where it stopped.
  if (timerState != kAlarmRinging || !IsRoomIdle()) return;
  switch (*step) {
    case kWaitSilence:
      if (sound.IsBgmPlaying() != 0) return;
      *step = kStartSound;
      [[fallthrough]];
    case kStartSound:
      // On 0 the step stays at kStartSound, so the next frame asks again without waiting for
      // silence.
      if (PlayAlarmSound() == 0) return;
      *step = GetRoomNotice3() ? kRestore : kRinging;
      // Headless runs follow the alarm by this line.
      std::printf("koru2: the alarm %s at frame %u\n", *step == kRinging ? "rings" : "has no sound", GetRunFrame());
      return;
    case kRinging:
      // CIRCLE belongs to another window while the room is busy.
      if (IsDlcSoundBusy() || !MainMenuFree()) return;
      if (Pressed(kPadCircle)) {
        // The fade takes half a second, so the room music waits in kWaitEnd until nothing plays.
        sound.FadeOutBgm(1, kFadeSeconds);
        *step = kWaitEnd;
      } else if (sound.IsBgmReady() != 0 && sound.GetStreamInfo(kStreamKind) == 0) {
        *step = kWaitEnd;
      }
      return;
    case kWaitEnd:
      if (sound.IsBgmPlaying() != 0) return;
      *step = kRestore;
      [[fallthrough]];
    case kRestore:
      sound.PlayBgm(kStreamKind, kRoomMusicStream, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
      SetTimerArmed(false);
      timer->Terminate();
      // No extra-content or MP3 choice outlives this ringing. The path keeps its text, which
      // PlayAlarmSound does not read while usesMp3 is 0.
      gAlarmSound.song = 0;
      gAlarmSound.usesMp3 = 0;
      EnableDlcSoundChecker(false);
      std::printf("koru2: the alarm ends at frame %u\n", GetRunFrame());
      return;
    default:
      return;
  }
}

bool IsAlarmExtraSongRinging() {
  // The cast gives null when there is no timer, which reads as not ringing.
  const auto* alarm = dynamic_cast<const CKruVRAlarmTimer*>(GetAlarmTimer());
  return alarm != nullptr && alarm->IsRinging() && gAlarmSound.usesMp3 == 0 && gAlarmSound.song >= kAlarmExtraSongBase;
}

int32_t GetAlarmSong() { return gAlarmSound.song; }

}  // namespace LumisongRoom
