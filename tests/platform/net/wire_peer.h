// A console written by hand for tests: a raw UDP socket on a port of the
// ad-hoc link's range (platform/net/adhoc_link.h) that sends datagrams of
// the wire protocol with any fields (among them what the link itself never
// sends: blocks longer or shorter than announced, made-up sources) and
// reads what the process under test sends to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/net/adhoc_link.h"
#include "platform/net/adhoc_wire.h"

namespace koru2::testing {

// A port base of its own for the test process `pid` in a range no other
// test family uses (56000 to 63999; the others stay below 56000), so that
// tests running side by side (ctest -j) hear only their own datagrams.
inline int testLinkPortBase(long pid) {
  constexpr int kSlots = 8000 / platform::net::kLinkPortCount;
  return 56000 + static_cast<int>(pid % kSlots) * platform::net::kLinkPortCount;
}

class WirePeer {
 public:
  // Binds the first free port of the range at `portBase`; datagrams go to
  // every port of the range but its own (as the link's own broadcast), or
  // to the port a message was last received from (answer).
  WirePeer(int portBase, const char* group) : _portBase(portBase) {
    setGroup(group);
    _socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    for (int port = portBase; _socket >= 0 && port < portBase + platform::net::kLinkPortCount; ++port) {
      sockaddr_in at = loopback(port);
      if (bind(_socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
        _port = port;
        break;
      }
    }
  }
  ~WirePeer() {
    if (_socket >= 0) close(_socket);
  }
  WirePeer(const WirePeer&) = delete;
  WirePeer& operator=(const WirePeer&) = delete;

  bool bound() const { return _port != 0; }
  int port() const { return _port; }
  // The group name later datagrams carry (up to 8 bytes).
  void setGroup(const char* group) {
    std::memset(_group, 0, sizeof _group);
    std::memcpy(_group, group, std::min(std::strlen(group), sizeof _group));
  }
  // Its 8 group bytes, zero-padded, not terminated.
  const char* group() const { return _group; }
  // Datagrams go to `port` alone from now on (a console that knows where
  // its partner listens, and answers no one else).
  void aimAt(int port) { _aimPort = port; }
  // Datagrams go to every other port of the range, also once one was heard
  // (a console that keeps announcing itself to whoever comes).
  void broadcastAlways() { _broadcastAlways = true; }

  // A datagram of `kind` from `source` to `destination` with the product
  // "KRUA00012" (or `product`), the peer's group and `payload`.
  void send(platform::net::WireKind kind, const uint8_t* source, const uint8_t* destination,
            const std::vector<uint8_t>& payload, uint32_t sequence = 0, uint8_t channel = 0,
            const char* product = "KRUA00012") {
    platform::net::WireMessage message;
    message.kind = kind;
    message.port = kind == platform::net::WireKind::kBeacon ? 0 : 1;
    std::memcpy(message.product, product, 9);
    std::memcpy(message.group, _group, 8);
    std::memcpy(message.source, source, 6);
    std::memcpy(message.destination, destination, 6);
    message.channel = channel;
    message.sequence = sequence;
    message.payload = payload.empty() ? nullptr : payload.data();
    message.payloadSize = static_cast<uint32_t>(payload.size());
    sendBytes(platform::net::encodeWire(message));
  }
  // Raw bytes, as they are, to every other port of the range (or to the
  // last sender's port once one was heard; or as aimed above).
  void sendBytes(const std::vector<uint8_t>& bytes) {
    if (_aimPort != 0 || (_heardPort != 0 && !_broadcastAlways)) {
      sendTo(_aimPort != 0 ? _aimPort : _heardPort, bytes);
      return;
    }
    for (int port = _portBase; port < _portBase + platform::net::kLinkPortCount; ++port) {
      if (port != _port) sendTo(port, bytes);
    }
  }
  // The next waiting datagram that decodes, without waiting: false when
  // none is there. `bytes` holds what `out` points into.
  bool receive(platform::net::WireMessage& out, std::vector<uint8_t>& bytes) {
    pollfd wait{_socket, POLLIN, 0};
    while (poll(&wait, 1, 0) > 0) {
      bytes.assign(platform::net::kWireHeaderSize + platform::net::kWireMaxData, 0);
      sockaddr_in from{};
      socklen_t fromSize = sizeof from;
      const ssize_t size =
          recvfrom(_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (size <= 0) continue;
      bytes.resize(static_cast<size_t>(size));
      if (platform::net::decodeWire(bytes.data(), bytes.size(), out)) {
        _heardPort = ntohs(from.sin_port);
        return true;
      }
    }
    return false;
  }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<uint16_t>(port));
    return at;
  }
  void sendTo(int port, const std::vector<uint8_t>& bytes) {
    const sockaddr_in to = loopback(port);
    (void)sendto(_socket, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

  int _socket = -1;
  int _portBase = 0;
  int _port = 0;
  int _heardPort = 0;
  int _aimPort = 0;
  bool _broadcastAlways = false;
  char _group[8] = {};
};

}  // namespace koru2::testing
