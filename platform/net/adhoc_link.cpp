#include "platform/net/adhoc_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/wlan/wlan.h"

namespace platform::net {
namespace {

constexpr int kDefaultPortBase = 47100;
// How often the thread runs the timers when nothing arrives.
constexpr int kTickMilliseconds = 5;
// Lock-step: a frame's time, how often a waiting console sends its mark
// again (for one that binds its socket later), and how long it waits for
// a silent one.
constexpr int64_t kSecondNanoseconds = 1000000000;
constexpr int64_t kLockstepFramesPerSecond = 30;
constexpr auto kMarkAgain = std::chrono::milliseconds(20);
constexpr auto kLockstepPatience = std::chrono::seconds(60);

// A datagram held by a lock-step link until its sender's frame mark, or
// the mark itself (`mark`: its frame; -1 for a datagram).
struct Held {
  std::vector<uint8_t> bytes;
  int port = 0;
  int64_t mark = -1;
};

// What a lock-step link knows of another console: one socket, one port.
struct Console {
  // The MAC address of its marks.
  uint64_t address = 0;
  std::deque<Held> held;
  // The last frame it marked; -1 none yet.
  int64_t marked = -1;
  bool ended = false;
};

struct Link {
  std::mutex mutex;
  int socket = -1;
  int port = 0;
  std::thread thread;
  std::atomic<bool> stop{false};
  // Where each MAC address was last heard from.
  std::map<uint64_t, int> portOf;
  int portBase = 0;
  std::atomic<int> divisor{1};
  // Lock-step: the number of consoles (0: off), whether the services have
  // the link open, the frame being run, the other consoles by port.
  int consoles = 0;
  bool open = false;
  uint32_t frame = 0;
  std::map<int, Console> others;
};

Link& theLink() {
  static auto* instance = new Link;
  return *instance;
}

int portBase(Link& l) {
  if (l.portBase > 0) return l.portBase;
  if (const char* text = std::getenv("KORU2_ADHOC_PORT")) {
    const int value = std::atoi(text);
    if (value > 0 && value < 65536 - kLinkPortCount) return value;
  }
  return kDefaultPortBase;
}

uint64_t macKey(const uint8_t* address) {
  uint64_t key = 0;
  for (int i = 0; i < 6; ++i) key = key << 8 | address[i];
  return key;
}

void sendToPort(int socket, int port, const std::vector<uint8_t>& bytes) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(port));
  // Loss is the protocols' to handle (retransmission, time-outs); a send
  // never waits, so a peer that stops reading cannot hold the sender.
  (void)sendto(socket, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void runLink(int socket) {
  Link& l = theLink();
  std::vector<uint8_t> buffer(kWireHeaderSize + kWireMaxData + 1);
  while (!l.stop.load()) {
    pollfd wait{socket, POLLIN, 0};
    if (poll(&wait, 1, kTickMilliseconds) > 0 && (wait.revents & POLLIN)) {
      sockaddr_in from{};
      socklen_t fromSize = sizeof from;
      const ssize_t size =
          recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
      WireMessage message;
      if (size > 0 && decodeWire(buffer.data(), static_cast<size_t>(size), message)) {
        {
          std::lock_guard<std::mutex> lock(l.mutex);
          l.portOf[macKey(message.source)] = ntohs(from.sin_port);
        }
        adhocctlReceive(message);
        matchingReceive(message);
      }
    }
    const LinkClock::time_point now = LinkClock::now();
    adhocctlTick(now);
    matchingTick(now);
  }
}

// Binds the socket to the first free port of the range. Lock held.
bool bindSocket(Link& l) {
  if (l.socket >= 0) return true;
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const int base = portBase(l);
  for (int port = base; port < base + kLinkPortCount; ++port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
      l.socket = s;
      l.port = port;
      l.portOf.clear();
      return true;
    }
  }
  close(s);
  return false;
}

// To every port of the range but the own. Lock held.
void sendToRange(Link& l, const std::vector<uint8_t>& bytes) {
  const int base = portBase(l);
  for (int port = base; port < base + kLinkPortCount; ++port) {
    if (port != l.port) sendToPort(l.socket, port, bytes);
  }
}

void sendMark(Link& l, uint32_t frame) {
  WireMessage mark;
  mark.kind = WireKind::kFrameMark;
  mark.sequence = frame;
  linkOwnAddress(mark.source);
  std::memcpy(mark.destination, kWireBroadcast, 6);
  sendToRange(l, encodeWire(mark));
}

// Reads every datagram waiting (up to `wait` milliseconds for the first)
// into the consoles' queues. Lock held.
void drainLockstep(Link& l, int wait) {
  std::vector<uint8_t> buffer(kWireHeaderSize + kWireMaxData + 1);
  for (pollfd ready{l.socket, POLLIN, 0}; poll(&ready, 1, wait) > 0 && (ready.revents & POLLIN); wait = 0) {
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t size =
        recvfrom(l.socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    WireMessage message;
    if (size <= 0 || !decodeWire(buffer.data(), static_cast<size_t>(size), message)) continue;
    Console& console = l.others[ntohs(from.sin_port)];
    if (message.kind == WireKind::kFrameMark) {
      console.address = macKey(message.source);
      if (message.sequence == kWireFramesEnded) {
        console.ended = true;
      } else if (static_cast<int64_t>(message.sequence) > console.marked) {
        console.marked = message.sequence;
        console.held.push_back({{}, 0, message.sequence});
      }
      continue;
    }
    console.held.push_back({std::vector<uint8_t>(buffer.begin(), buffer.begin() + size), ntohs(from.sin_port)});
  }
}

// Whether every other console has marked `frame` or ended. Lock held.
bool allMarked(const Link& l, uint32_t frame) {
  int ready = 0;
  for (const auto& [key, console] : l.others) ready += console.ended || console.marked >= frame;
  return ready >= l.consoles - 1;
}

}  // namespace

bool linkOpen() {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.consoles > 1) {
    l.open = bindSocket(l);
    return l.open;
  }
  if (l.socket >= 0) return true;
  if (!bindSocket(l)) return false;
  l.stop = false;
  l.thread = std::thread(runLink, l.socket);
  return true;
}

void linkClose() {
  Link& l = theLink();
  std::thread thread;
  int s = -1;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.consoles > 1) {
      // The socket stays for the frame marks.
      l.open = false;
      return;
    }
    if (l.socket < 0) return;
    l.stop = true;
    thread = std::move(l.thread);
    s = l.socket;
    l.socket = -1;
  }
  if (thread.joinable()) thread.join();
  close(s);
}

bool linkIsOpen() {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.consoles > 1 ? l.open : l.socket >= 0;
}

void linkSend(const WireMessage& message) {
  Link& l = theLink();
  const std::vector<uint8_t> bytes = encodeWire(message);
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.socket < 0) return;
  if (std::memcmp(message.destination, kWireBroadcast, 6) != 0) {
    auto known = l.portOf.find(macKey(message.destination));
    if (known != l.portOf.end()) {
      sendToPort(l.socket, known->second, bytes);
      return;
    }
  }
  sendToRange(l, bytes);
}

void linkOwnAddress(uint8_t (&address)[6]) { sceWlanGetEtherAddr(address); }

LinkClock::duration linkInterval(int64_t microseconds) {
  return std::chrono::microseconds(microseconds / theLink().divisor.load());
}

void setLinkPortBase(int port) {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.portBase = port;
}

void setLinkTimeDivisor(int divisor) { theLink().divisor = divisor < 1 ? 1 : divisor; }

LinkClock::time_point linkNow() {
  Link& l = theLink();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.consoles > 1)
      return LinkClock::time_point(std::chrono::nanoseconds(l.frame * kSecondNanoseconds / kLockstepFramesPerSecond));
  }
  return LinkClock::now();
}

void setLinkLockstep(int consoles) {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.consoles = consoles > 1 ? consoles : 0;
}

void linkStepFrame() {
  Link& l = theLink();
  std::vector<std::pair<Held, bool>> ready;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.consoles < 2 || !bindSocket(l)) return;
    sendMark(l, l.frame);
    auto markAgain = std::chrono::steady_clock::now() + kMarkAgain;
    const auto giveUp = std::chrono::steady_clock::now() + kLockstepPatience;
    while (drainLockstep(l, 1), !allMarked(l, l.frame)) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= giveUp) {
        std::fprintf(stderr, "koru2: lock-step link: no frame mark %u from the other consoles for %lld s\n", l.frame,
                     static_cast<long long>(kLockstepPatience.count()));
        for (auto& [key, console] : l.others) console.ended = console.ended || console.marked < l.frame;
        // Consoles never heard from count as ended too.
        l.consoles = static_cast<int>(l.others.size()) + 1;
        break;
      }
      if (now >= markAgain) {
        sendMark(l, l.frame);
        markAgain = now + kMarkAgain;
      }
    }
    // Each console's datagrams up to its mark of this frame (all of an
    // ended one's), consoles in the order of their addresses (their ports
    // depend on which started first).
    std::vector<Console*> order;
    for (auto& entry : l.others) order.push_back(&entry.second);
    std::stable_sort(order.begin(), order.end(),
                     [](const Console* a, const Console* b) { return a->address < b->address; });
    for (Console* each : order) {
      Console& console = *each;
      while (!console.held.empty()) {
        Held item = std::move(console.held.front());
        console.held.pop_front();
        if (item.mark >= 0) {
          if (item.mark == l.frame) break;
          continue;
        }
        ready.emplace_back(std::move(item), l.open);
      }
    }
  }
  // The services take their own locks and send through linkSend.
  for (auto& [item, open] : ready) {
    WireMessage message;
    if (!open || !decodeWire(item.bytes.data(), item.bytes.size(), message)) continue;
    {
      std::lock_guard<std::mutex> lock(l.mutex);
      l.portOf[macKey(message.source)] = item.port;
    }
    adhocctlReceive(message);
    matchingReceive(message);
  }
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    open = l.open;
  }
  if (open) {
    const LinkClock::time_point now = linkNow();
    adhocctlTick(now);
    matchingTick(now);
  }
  std::lock_guard<std::mutex> lock(l.mutex);
  ++l.frame;
}

void linkEndFrames() {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.consoles < 2 || l.socket < 0) return;
  sendMark(l, kWireFramesEnded);
  close(l.socket);
  l.socket = -1;
  l.open = false;
}

}  // namespace platform::net
