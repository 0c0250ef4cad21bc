// The datagrams the ad-hoc stand-in sends between processes over loopback
// UDP. Every datagram is a fixed 48-byte header followed by its payload:
//
//   offset size  field
//   0      4     magic "KRAH"
//   4      1     version (1)
//   5      1     kind (WireKind)
//   6      2     matching port, little-endian (0 for group beacons)
//   8      9     product code ("KRUA00012"), not terminated
//   17     8     group name, zero-padded
//   25     6     sender's MAC address
//   31     6     receiver's MAC address (all 0xFF: every listener)
//   37     1     channel of a group beacon (1 to 11; 0 otherwise)
//   38     2     zero
//   40     4     sequence number of a data message or its acknowledgement
//   44     4     payload length: exactly the bytes after the header
//   48     ...   payload (option data or a block of data)
//
// A datagram comes from another process and is untrusted: decodeWire
// accepts it only when every field is within its bounds. A frame mark's
// sequence 0xFFFFFFFF says the sender's frames have ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::net {

enum class WireKind : uint8_t {
  kBeacon = 1,      // a connected group announces itself (scans list it)
  kHello = 2,       // a running matching context announces itself; payload: its option data
  kJoin = 3,        // asks the receiver to pair; payload: option data
  kAccept = 4,      // accepts the receiver's join; payload: option data
  kComplete = 5,    // the requester's answer to an accept: paired
  kCancel = 6,      // withdraws, refuses or leaves; payload: option data
  kBye = 7,         // the sender's matching context stopped
  kData = 8,        // a block of data; payload: the block
  kDataAck = 9,     // confirms the data message of the same sequence number
  kFrameMark = 10,  // lock-step links (adhoc_link.h): the sender ended frame `sequence`
};

constexpr size_t kWireHeaderSize = 48;
// Option data travels up to this size; a larger one is refused.
constexpr size_t kWireMaxOption = 1024;
// The largest block of one data message.
constexpr size_t kWireMaxData = 32768;
constexpr uint8_t kWireBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint32_t kWireFramesEnded = 0xFFFFFFFFu;

struct WireMessage {
  WireKind kind = WireKind::kBeacon;
  uint16_t port = 0;
  char product[9] = {};
  char group[8] = {};
  uint8_t source[6] = {};
  uint8_t destination[6] = {};
  uint8_t channel = 0;
  uint32_t sequence = 0;
  // Points into the decoded bytes (decodeWire) or the caller's (encodeWire).
  const uint8_t* payload = nullptr;
  uint32_t payloadSize = 0;
};

// The datagram's bytes.
std::vector<uint8_t> encodeWire(const WireMessage& message);
// True and `out` filled when `bytes` hold exactly one valid datagram: the
// magic and version, a known kind, a payload length equal to the bytes
// after the header and within the kind's bound (none for acknowledgements,
// beacons, completes, byes and frame marks; kWireMaxOption for option data;
// kWireMaxData for data), and a channel of 0 to 14.
bool decodeWire(const uint8_t* bytes, size_t size, WireMessage& out);

}  // namespace platform::net
