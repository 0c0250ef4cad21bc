// The process's ad-hoc link: one UDP socket on 127.0.0.1, bound to the
// first free port of a range of kLinkPortCount ports, and one thread that
// receives datagrams, hands them to the control and matching services and
// runs their timers. A message to every listener goes to each port of the
// range; a message to one MAC address goes to the port it was last heard
// from (to every port before that). Private to platform/net, but for the
// hooks at the end.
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

}  // namespace platform::net
