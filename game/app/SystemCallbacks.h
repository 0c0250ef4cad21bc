// The system's side of the program: the exit, power and disc callbacks that
// main registers, the per-frame system tick that delivers pending
// callbacks, the disc-readiness test, the clock setting and suspending.
#pragma once

#include <cstdint>

// Each: 0, or -1 when the kernel refused the callback or its registration.
// The exit callback ends the program at once; the disc callback does
// nothing; the power callback brackets a suspension (IsSuspending).
int32_t RegisterExitCallback();
int32_t RegisterPowerCallback();
int32_t RegisterUmdCallback();
// The power callback's handler (flags as the kernel passes them): 0. The
// first suspend notice sets the game data's suspended flag, books the play
// time since its mark and marks anew; the resume clears the flag and marks
// anew, so the time suspended is never booked.
int32_t PowerCallback(uint32_t flags);
// True from the system's suspend notice until the resume has completed.
bool IsSuspending();

// Once a frame: the readiness test, pending kernel callbacks, the tick mark.
void SystemTick();
// The accumulated time (microseconds) at the last SystemTick.
int64_t GetTickMark();

// True once the drive has stayed in state 0x32 (present, initialised,
// ready) for 2.5 seconds since it was last seen in any other state.
bool IsUmdReady();
// Activates the drive for "disc0:" and waits until it is ready.
void ActivateDisc();

// 190, 222, 266 or 333 MHz for the processor and PLL with the bus at half:
// the power library's result; any other value -1, nothing changed.
int32_t SetClockFrequency(int32_t megahertz);
// Asks the system to suspend.
void RequestSuspend();

// Back to the start-up state of the tick, readiness and suspension. For tests.
void ResetSystemState();
