#include "platform/net/adhoc_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/wlan/wlan.h"

namespace platform::net {
namespace {

constexpr int kDefaultPortBase = 47100;
// How often the thread runs the timers when nothing arrives.
constexpr int kTickMilliseconds = 5;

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

}  // namespace

bool linkOpen() {
  Link& l = theLink();
  std::lock_guard<std::mutex> lock(l.mutex);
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
      l.stop = false;
      l.thread = std::thread(runLink, s);
      return true;
    }
  }
  close(s);
  return false;
}

void linkClose() {
  Link& l = theLink();
  std::thread thread;
  int s = -1;
  {
    std::lock_guard<std::mutex> lock(l.mutex);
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
  return l.socket >= 0;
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
  const int base = portBase(l);
  for (int port = base; port < base + kLinkPortCount; ++port) {
    if (port != l.port) sendToPort(l.socket, port, bytes);
  }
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

}  // namespace platform::net
