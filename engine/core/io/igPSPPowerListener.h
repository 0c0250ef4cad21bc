// What the power manager hands its listeners: the power events and the
// table entry of one listener.
#pragma once

namespace Gap::Core {

// The events listeners receive.
enum igPSPPowerEvent : unsigned int {
  kPowerStandby = 0,
  kPowerSuspending = 1,
  kPowerExit = 2,
  kPowerResumeComplete = 3,
};

// Called on the power manager's thread with the event and the object given
// when the listener was added.
using igPSPPowerListenerFunction = void (*)(unsigned int event, void* object);

// One entry of the listener table; a null function marks a free entry.
struct igPSPPowerListener {
  int priority;
  igPSPPowerListenerFunction function;
  void* object;
};

}  // namespace Gap::Core
