/*
 * Measures running time and frame time with two timers kept in file-level pointers. StartAppClock
 * creates them; until then the functions that use them find null and answer 0 or do nothing.
 * Reading a running frame timer also restarts it, so TakeAppFrameTime belongs once in a frame: a
 * second call measures only the time since the first.
 */
#include "game/app/AppClock.h"

#include "engine/core/object/igMetaObject.h"

namespace {

using Gap::Core::igLongTimer;
using Gap::Core::igSmartPointer;

// Each holds one reference, never given back at exit: the engine may be
// gone by then.
igLongTimer* gAbsoluteTimer = nullptr;
igLongTimer* gFrameTimer = nullptr;

// Holds a new timer in `slot`, releasing the one it held.
void Replace(igLongTimer*& slot) {
  igSmartPointer<igLongTimer> timer = CreateAppTimer();
  // The slot gets a reference of its own, since the local smart pointer drops its one on return.
  // If creation failed, the slot ends up null.
  Gap::Core::igObject::addRefIfSet(timer.get());
  Gap::Core::igObject::releaseIfSet(slot);
  slot = timer.get();
}

}  // namespace

igSmartPointer<igLongTimer> CreateAppTimer() {
  igSmartPointer<igLongTimer> timer;
  timer.adopt(static_cast<igLongTimer*>(Gap::Core::igMetaObject::createInstance(igLongTimer::getClassMeta())));
  return timer;
}

void StartAppClock() {
  Replace(gAbsoluteTimer);
  if (gAbsoluteTimer) gAbsoluteTimer->resetAndStart();
  Replace(gFrameTimer);
  if (gFrameTimer) gFrameTimer->reset();
}

int64_t GetAppTime() { return gAbsoluteTimer ? gAbsoluteTimer->getElapsedTime() : 0; }

float TakeAppFrameTime() { return gFrameTimer ? TakeFrameTime(*gFrameTimer) : 0.0f; }

float TakeFrameTime(igLongTimer& frameTimer) {
  if (frameTimer.isStopped()) {
    // Drops what ran before the stop, so a pause in mid-frame leaves no partial time behind.
    frameTimer.resetAndStop();
    return 0.0f;
  }
  const float seconds = static_cast<float>(frameTimer.getElapsedTime()) / 1e9f;
  frameTimer.resetAndStart();
  return seconds;
}

void PauseAppClock() {
  if (gAbsoluteTimer) gAbsoluteTimer->stop();
  if (gFrameTimer) gFrameTimer->stop();
}

void ResumeAppClock() {
  if (gAbsoluteTimer) gAbsoluteTimer->start();
  if (gFrameTimer) gFrameTimer->start();
}
