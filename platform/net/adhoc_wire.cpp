/*
 * Turns a WireMessage into the bytes of one datagram and back. encodeWire writes the fields at
 * fixed offsets into a zeroed buffer; decodeWire reads the same offsets, but makes its checks
 * first, so a refused datagram leaves `out` as it was. The two must change together. Integers are
 * built byte by byte, so the layout does not depend on the host's byte order.
 */
#include "platform/net/adhoc_wire.h"

#include <cstring>

namespace platform::net {
namespace {

constexpr uint8_t kMagic[4] = {'K', 'R', 'A', 'H'};
constexpr uint8_t kVersion = 1;
// The band's highest channel.
constexpr uint8_t kMaxChannel = 14;

void putLe16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void putLe32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getLe32(const uint8_t* at) {
  // The casts come before the shifts: a plain byte is promoted to a signed int, and shifting 0x80
  // or more by 24 would reach its sign bit.
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

// The largest payload of each kind; -1 for a kind that does not exist.
long maxPayload(uint8_t kind) {
  switch (static_cast<WireKind>(kind)) {
    case WireKind::kBeacon:
    case WireKind::kComplete:
    case WireKind::kBye:
    case WireKind::kDataAck:
    case WireKind::kFrameMark:
      return 0;
    case WireKind::kHello:
    case WireKind::kJoin:
    case WireKind::kAccept:
    case WireKind::kCancel:
      return kWireMaxOption;
    case WireKind::kData:
      return kWireMaxData;
  }
  // A byte without an enumerator matches no case and ends here.
  return -1;
}

}  // namespace

std::vector<uint8_t> encodeWire(const WireMessage& message) {
  std::vector<uint8_t> bytes(kWireHeaderSize + message.payloadSize, 0);
  uint8_t* at = bytes.data();
  std::memcpy(at, kMagic, 4);
  at[4] = kVersion;
  at[5] = static_cast<uint8_t>(message.kind);
  putLe16(at + 6, message.port);
  std::memcpy(at + 8, message.product, 9);
  std::memcpy(at + 17, message.group, 8);
  std::memcpy(at + 25, message.source, 6);
  std::memcpy(at + 31, message.destination, 6);
  at[37] = message.channel;
  putLe32(at + 40, message.sequence);
  putLe32(at + 44, message.payloadSize);
  // An empty payload may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (message.payloadSize > 0) std::memcpy(at + kWireHeaderSize, message.payload, message.payloadSize);
  return bytes;
}

bool decodeWire(const uint8_t* bytes, size_t size, WireMessage& out) {
  if (!bytes || size < kWireHeaderSize) return false;
  if (std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != kVersion) return false;
  const long limit = maxPayload(bytes[5]);
  if (limit < 0) return false;
  if (bytes[37] > kMaxChannel) return false;
  const uint32_t length = getLe32(bytes + 44);
  // The size is at least 48 here, so the subtraction cannot wrap: a 50-byte datagram must state a
  // length of 2. A negative limit has already been refused, so the cast keeps its value.
  if (length != size - kWireHeaderSize || length > static_cast<unsigned long>(limit)) return false;
  out.kind = static_cast<WireKind>(bytes[5]);
  out.port = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
  std::memcpy(out.product, bytes + 8, 9);
  std::memcpy(out.group, bytes + 17, 8);
  std::memcpy(out.source, bytes + 25, 6);
  std::memcpy(out.destination, bytes + 31, 6);
  out.channel = bytes[37];
  out.sequence = getLe32(bytes + 40);
  out.payloadSize = length;
  out.payload = length > 0 ? bytes + kWireHeaderSize : nullptr;
  return true;
}

}  // namespace platform::net
