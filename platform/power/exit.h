// Leaving the program: the system asks a running program to end by notifying
// its exit callback (the user chose to quit from the system's menu), and the
// program ends itself with sceKernelExitGame.
//
// On this host requestExit stands for the system's request.
#pragma once

#include "platform/psptypes.h"

// Makes the callback the program's one exit callback; a later registration
// replaces an earlier one. 0, or a negative error.
int sceKernelRegisterExitCallback(SceUID cbid);
// Ends the program at once with the exit status (0 unless setExitStatus
// set another): standard output and error are
// flushed and the functions registered with std::at_quick_exit run (the
// host layer's threads stop there, the display's among them); nothing else
// runs (no destructors of static objects, whose users on other threads may
// still be running). Does not return.
[[noreturn]] void sceKernelExitGame();

namespace platform::power {

// Notifies the registered exit callback: 0, or a negative error when none is
// registered (or it has been deleted). A request held (holdExitRequests)
// answers 0 while a callback is registered.
int requestExit();

// Runs that must repeat exactly: from now on the requests made on the
// calling thread (the one that runs the frames) are only recorded, and that
// thread delivers them at a point of its frame (deliverHeldExit), so that
// the frame an exit happens on does not depend on when the exit callback's
// thread runs. Requests from other threads are delivered at once.
void holdExitRequests();
// Notifies the exit callback of a held request: true when one was held and
// reached the callback.
bool deliverHeldExit();
// The status sceKernelExitGame ends the program with from now on: a program
// asked to end because something failed (a signal, a display gone) sets it
// before the exit callback runs, so that the callback's end reports it.
void setExitStatus(int status);

}  // namespace platform::power
