// Connects the engine to the console's exit and power notifications. One
// thread, "igPSPPowerManager", owns the exit callback "CorvaneExit" and the
// power callback "CorvanePower"; the kernel runs them on that thread, which
// turns each notification into a power event for up to 16 listeners, called
// in priority order. After the listeners have seen the exit event the
// program ends.
//
// The state is static and the operations are static functions; the class is
// registered but never instantiated.
#pragma once

#include <atomic>

#include "engine/core/io/igPSPPowerListener.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igThread;

class igPSPPowerManager : public igObject {
  IG_DECLARE_META(igPSPPowerManager)

 public:
  static constexpr int kListenerCount = 16;

  igPSPPowerManager() = default;

  // Clears the listener table and starts the callback thread (in the
  // Bootstrap pool, priority kUrgent) with the power-callback slot and stack
  // size given. Run once, by the core start-up; failures leave the engine
  // without power events and are not reported.
  static void start(int slot, unsigned int stackSize);
  // Ends the callback thread: its loop stops at its next wake-up, it gives
  // its callbacks back and the call returns once it has ended. The program
  // never stops it (it lives as long as the program); tests do, so that
  // each can start a fresh one.
  static void stop();

  // Keeps the table in ascending order of priority; a new listener goes
  // before those of equal priority. 0 when stored; 1 when refused: a null
  // function, or a full table (no listener is ever pushed out). Listeners
  // cannot be removed, so `object` must live as long as the program. Not
  // locked: called during start-up, on the main thread.
  static int addListener(igPSPPowerListenerFunction function, void* object, int priority);

  // The thread's body: creates and registers both callbacks, serves them
  // while it waits, and gives them back when stopped. 0.
  static int callbackThread(void* argument);
  // Kernel callbacks; both answer 0 (the callback stays).
  // Standby and suspending go to the listeners from the highest priority
  // down, resume complete from the lowest up; other notifications are
  // ignored.
  static int powerCallback(int count, int flags, void* common);
  // kPowerExit to every listener, highest priority first; then the program
  // ends.
  static int exitCallback(int count, int argument, void* common);

 private:
  // The event of a power flag word, or -1 when it carries none.
  static int eventOfFlags(unsigned int flags);
  static void callListenersDown(unsigned int event);
  static void callListenersUp(unsigned int event);

  static igPSPPowerListener _listeners[kListenerCount];
  static int _callbackSlot;
  static igThread* _thread;
  // Set by another thread than the one whose loop it ends.
  static std::atomic<bool> _stopRequested;
};

}  // namespace Gap::Core
