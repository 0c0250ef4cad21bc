// The host's requests to end the program: SIGTERM (a service manager, kill)
// and SIGINT (Ctrl+C at a terminal).
#pragma once

namespace platform::power {

// From now on SIGTERM and SIGINT ask the program to end as the system's
// exit request does (exit.h): the exit status becomes 128 + the signal's
// number and the exit callback is notified, so that the program ends at its
// next callback check, between frames, where no save is half written; a
// signal that comes before the exit callback is registered is answered once
// it is. A
// second signal of the same kind ends the program at once, as the signal
// does by default. A signal the program was started to ignore stays
// ignored. Call early: SDL leaves handlers that are set alone.
void endOnSignals();

}  // namespace platform::power
