/*
 * Reads and stops the room's two timers, the alarm and the sleep countdown, through their global
 * task pointers. Each pointer is cast to its concrete type, and a missing or different task reads
 * as zero time or as not past the first stage.
 */
#include "game/room/activities/RoomTimers.h"

#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/core/CVRRoom.h"

namespace LumisongRoom {
namespace {

constexpr float kRingFadeSeconds = 0.5f;

}  // namespace

ArmedTimerTime GetArmedTimerTime() {
  if (GetArmedTimerKind() == kArmedAlarmTimer) {
    const auto* alarm = dynamic_cast<const CKruVRAlarmTimer*>(GetAlarmTimer());
    if (alarm == nullptr) return ArmedTimerTime{0, 0};
    return ArmedTimerTime{alarm->GetArmedHours(), alarm->GetArmedMinutes()};
  }
  const auto* countdown = dynamic_cast<const CKruVRNtSleepTimer*>(GetNtSleepTimer());
  // The alarm fills the pair with hours and minutes; the countdown puts its stage minutes in the
  // first field and 0 in the second.
  return ArmedTimerTime{countdown != nullptr ? countdown->GetStageMinutes() : 0, 0};
}

bool IsNtSleepTimerPastFirstStage() {
  const auto* countdown = dynamic_cast<const CKruVRNtSleepTimer*>(GetNtSleepTimer());
  return countdown != nullptr && countdown->step > kNtFirstStage;
}

// Both timers are checked in turn, and one that is not active is left alone.
void DisarmRoomTimers() {
  if (IVRTask* alarm = GetAlarmTimer(); alarm != nullptr && alarm->state == kTaskActive) {
    auto* ringing = dynamic_cast<CKruVRAlarmTimer*>(alarm);
    if (ringing != nullptr && ringing->IsRinging()) {
      // The ring callback brings the room music back and ends the timer.
      GetSoundManager().FadeOutBgm(1, kRingFadeSeconds);
      ringing->callbackWord = CKruVRAlarmTimer::kCallbackWordStop;
    } else {
      // An alarm that is not ringing has no sound to fade, so it can end directly.
      alarm->Terminate();
    }
    SetTimerArmed(false);
  }
  if (IVRTask* countdown = GetNtSleepTimer(); countdown != nullptr && countdown->state == kTaskActive) {
    countdown->Terminate();
    SetTimerArmed(false);
    GetSoundManager().StopAllSe();
  }
}

}  // namespace LumisongRoom
