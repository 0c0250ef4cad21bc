// What the room's two timers show and do together: the armed time the main
// menu's timer question names, and the disarm of both (the room on leaving,
// the main menu, the extra-content sound checker, the sleep timer's end).
#pragma once

#include <cstdint>

namespace LumisongRoom {

// The alarm timer's and the night sleep timer's armed-timer kinds.
enum ArmedTimerKind : int32_t { kArmedSleepTimer = 0, kArmedNavigateTimer = 1, kArmedAlarmTimer = 2 };

// The two numbers of the armed time: the alarm's hour and minute when the
// armed kind is the alarm, else the night sleep timer's stage in whole
// minutes and 0. Zero for a timer the room lacks.
struct ArmedTimerTime {
  int32_t first;
  int32_t second;
};
ArmedTimerTime GetArmedTimerTime();

// The night sleep timer's first stage has ended (its reminder may sound).
bool IsNtSleepTimerPastFirstStage();

// An active alarm timer that rings fades the music out and asks its owner
// (through the callback word) to stop; one that waits ends. An active night
// sleep timer ends and every sound effect stops. Either clears the room's
// timer-armed flag.
void DisarmRoomTimers();

}  // namespace LumisongRoom
