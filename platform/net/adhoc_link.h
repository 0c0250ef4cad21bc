// The process's ad-hoc link: one UDP socket on 127.0.0.1, bound to the
// first free port of a range of kLinkPortCount ports, and one thread that
// receives datagrams, hands them to the control and matching services and
// runs their timers. A message to every listener goes to each port of the
// range; a message to one MAC address goes to the port it was last heard
// from (to every port before that). Private to platform/net, but for the
// hooks at the end.
//
// Lock-step links (setLinkLockstep, for headless runs of several programs
// that must repeat exactly): no thread. Each console sends a frame mark at
// the end of each of its frames (linkStepFrame) and waits for the marks of
// the same frame of every other console; then it hands on the datagrams
// each console sent before its mark (console by console in the order of
// their MAC addresses, each in the order its socket sent them: loopback
// keeps one socket's order) and runs the timers at the frame's time
// (frames of 1/30 s from the first). What a console sends while it handles
// them belongs to its next frame. So what every program sees, and when,
// depends on frames only, never on how fast each runs.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/net/adhoc_wire.h"

namespace platform::net {

using LinkClock = std::chrono::steady_clock;
constexpr int kLinkPortCount = 32;

// Opens the socket and starts the thread; false when no port is free.
bool linkOpen();
// Stops the thread and closes the socket; nothing when not open.
void linkClose();
bool linkIsOpen();
// Sends to `message.destination` (all 0xFF: every listener). The sender's
// address and product fields are the caller's to fill.
void linkSend(const WireMessage& message);
// The process's MAC address.
void linkOwnAddress(uint8_t (&address)[6]);
// A time of the services' protocols, divided by the test divisor.
LinkClock::duration linkInterval(int64_t microseconds);
// The services' clock: the steady clock, or a lock-step link's frame time.
LinkClock::time_point linkNow();

// Called on the link's thread, by the services (adhocctl.cpp,
// adhoc_matching.cpp): a decoded datagram from another process, and the
// timer tick (every few milliseconds).
void adhocctlReceive(const WireMessage& message);
void adhocctlTick(LinkClock::time_point now);
void matchingReceive(const WireMessage& message);
void matchingTick(LinkClock::time_point now);

// Hooks. The first port of the range (default 47100, or the environment's
// KORU2_ADHOC_PORT); takes effect at the next linkOpen.
void setLinkPortBase(int port);
// Every protocol time (hello, keep-alive, retransmission, scan) is divided
// by `divisor` (>= 1), so that a test sees a time-out within a second.
void setLinkTimeDivisor(int divisor);
// Lock-step links among `consoles` programs (2 or more; 0 or 1: off), set
// before the first frame; the socket is bound at the first linkStepFrame
// and kept until linkEndFrames.
void setLinkLockstep(int consoles);
// The end of a frame: nothing unless lock-step. A console silent for a
// minute is taken to have ended (reported on standard error).
void linkStepFrame();
// Tells the other consoles that this one's frames have ended (they no
// longer wait for it) and closes the socket.
void linkEndFrames();
}  // namespace platform::net
