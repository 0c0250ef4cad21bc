// The alarm's sound and its ringing. The sound the alarm clock chose (a
// game song, an extra-content song or one of the player's MP3 files) is a
// program-wide record, all zero at start and not saved, that outlives the
// clock and the room. When the alarm is due the alarm timer calls the ring
// callback every frame: it fades the room music out, plays the sound until
// CIRCLE or its end and brings the room music back. Main thread only.
#pragma once

#include <cstdint>

namespace LumisongRoom {

class CKruVRAlarmTimer;

struct AlarmSound {
  // At most 768 characters and the terminator: the MP3 file's path on the
  // stick without "ms0:" and without ".mp3".
  static constexpr int32_t kPathUsed = 769;
  char mp3Path[772];
  // 0 to 55 a row of the 56-song list; 56 + n extra-content item n.
  int32_t song;
  uint8_t usesMp3;
  // An extra-content song: 0 not prepared yet, 1 prepared.
  int32_t preparationStep;
};

// Songs from this value on are extra content.
inline constexpr int32_t kAlarmExtraSongBase = 56;

// The one record.
AlarmSound& GetAlarmSound();
// Starts the alarm sound: 0 while an extra-content song is still being
// prepared (call again next frame), else 1. An extra-content song that
// cannot be prepared sets the room's notice 3 and plays nothing.
int32_t PlayAlarmSound();
// The alarm timer's callback (timer state 1 in the frame the alarm became
// due, 2 later; `step` the timer's word for it).
void AlarmRingCallback(CKruVRAlarmTimer* timer, int32_t timerState, int32_t* step);
// The alarm rings an extra-content song now.
bool IsAlarmExtraSongRinging();
int32_t GetAlarmSong();

}  // namespace LumisongRoom
