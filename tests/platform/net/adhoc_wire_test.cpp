/*
 * Checks that encodeWire and decodeWire agree on the ad-hoc datagram format, and that decodeWire
 * refuses datagrams that are damaged or too large for their kind. Sample fills a message around a
 * given payload, a test encodes it, and the bytes go to decodeWire whole, with one byte changed,
 * or cut short. Payloads are held by pointer in both directions, so the vector that owns the bytes
 * has to outlive the message's use of them.
 */
#include "platform/net/adhoc_wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::net {
namespace {

WireMessage Sample(WireKind kind, const std::vector<uint8_t>& payload) {
  WireMessage message;
  message.kind = kind;
  message.port = 1;
  std::memcpy(message.product, "KRUA00012", 9);
  std::memcpy(message.group, "Edit01\0\0", 8);
  const uint8_t source[6] = {2, 1, 2, 3, 4, 5};
  std::memcpy(message.source, source, 6);
  std::memcpy(message.destination, kWireBroadcast, 6);
  message.sequence = 77;
  message.channel = 11;
  // The message borrows the caller's bytes, so they must live until encodeWire has read them; an
  // empty payload becomes null with size 0.
  message.payload = payload.empty() ? nullptr : payload.data();
  message.payloadSize = static_cast<uint32_t>(payload.size());
  return message;
}

TEST(AdhocWireTest, ADatagramReadsBackAsWritten) {
  const std::vector<uint8_t> payload(520, 0x5A);
  const std::vector<uint8_t> bytes = encodeWire(Sample(WireKind::kHello, payload));
  ASSERT_EQ(bytes.size(), kWireHeaderSize + 520);
  EXPECT_EQ(std::memcmp(bytes.data(), "KRAH", 4), 0);
  WireMessage read;
  ASSERT_TRUE(decodeWire(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.kind, WireKind::kHello);
  EXPECT_EQ(read.port, 1);
  EXPECT_EQ(std::memcmp(read.group, "Edit01", 6), 0);
  EXPECT_EQ(read.source[5], 5);
  EXPECT_EQ(read.sequence, 77u);
  EXPECT_EQ(read.channel, 11);
  ASSERT_EQ(read.payloadSize, 520u);
  // Decoding copies no payload: the pointer leads into the datagram just behind its header.
  EXPECT_EQ(read.payload, bytes.data() + kWireHeaderSize);
}

struct BadCase {
  const char* what;
  size_t offset;  // byte changed, or the size cut to when `cut`
  uint8_t value;
  bool cut;
};

class AdhocWireRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdhocWireRefuses, ABrokenDatagram) {
  std::vector<uint8_t> bytes = encodeWire(Sample(WireKind::kData, std::vector<uint8_t>(16, 1)));
  // A cut shortens the datagram; otherwise the size stays and one byte is replaced. With 16
  // payload bytes, writing 17 or 15 at offset 44 claims one byte too many or too few, and both
  // must fail.
  if (GetParam().cut)
    bytes.resize(GetParam().offset);
  else
    bytes[GetParam().offset] = GetParam().value;
  WireMessage read;
  EXPECT_FALSE(decodeWire(bytes.data(), bytes.size(), read)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AdhocWireRefuses,
                         ::testing::Values(BadCase{"magic", 0, 'X', false}, BadCase{"version", 4, 2, false},
                                           BadCase{"kind 0", 5, 0, false}, BadCase{"kind 11", 5, 11, false},
                                           BadCase{"length past the bytes", 44, 17, false},
                                           BadCase{"length short of the bytes", 44, 15, false},
                                           BadCase{"length's high byte", 47, 0x80, false},
                                           BadCase{"an acknowledgement with a payload", 5, 9, false},
                                           BadCase{"channel past the band", 37, 15, false},
                                           BadCase{"header cut", 0, 47, true}, BadCase{"payload cut", 50, 0, true}));

TEST(AdhocWireTest, PayloadsAreBoundedByKind) {
  const std::vector<uint8_t> option(kWireMaxOption + 1, 0);
  // A kJoin payload one byte over kWireMaxOption is refused, while kData may fill kWireMaxData
  // exactly.
  const std::vector<uint8_t> tooLong = encodeWire(Sample(WireKind::kJoin, option));
  WireMessage read;
  EXPECT_FALSE(decodeWire(tooLong.data(), tooLong.size(), read));
  const std::vector<uint8_t> block(kWireMaxData, 0);
  const std::vector<uint8_t> largest = encodeWire(Sample(WireKind::kData, block));
  EXPECT_TRUE(decodeWire(largest.data(), largest.size(), read));
  EXPECT_FALSE(decodeWire(nullptr, 0, read));
}

}  // namespace
}  // namespace platform::net
