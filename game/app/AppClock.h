// The application clock: the absolute timer (running time of the
// application) and the frame timer (time since the previous frame), both
// engine long timers on the kernel's system time, in nanoseconds. Main
// thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igLongTimer.h"

// A new timer through the engine's long-timer class (registered first when
// needed; the platform's own timer class answers), stopped at 0. Null when
// it cannot be created.
Gap::Core::igSmartPointer<Gap::Core::igLongTimer> CreateAppTimer();

// Creates both timers: the absolute timer reset and running, the frame
// timer reset and left stopped, so every frame time is 0 until the first
// ResumeAppClock. Replaces an earlier pair.
void StartAppClock();
// The absolute time in nanoseconds; 0 before StartAppClock.
int64_t GetAppTime();
// The frame time of this frame, in seconds, from the program's frame timer
// (TakeFrameTime); 0 before StartAppClock.
float TakeAppFrameTime();

// The frame-time rule: a stopped timer is reset and stays stopped, and the
// frame time is 0; a running one answers its elapsed time in seconds and
// restarts from its reset time. Measured, never fixed.
float TakeFrameTime(Gap::Core::igLongTimer& frameTimer);

// Stop, then start, the absolute timer and then the frame timer. Modes call
// them around blocking loads, so that loading time counts neither as
// absolute time nor as frame time. Nothing before StartAppClock.
void PauseAppClock();
void ResumeAppClock();
