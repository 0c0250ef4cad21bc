// The two ad-hoc libraries against a peer written by hand on a raw loopback
// socket: it pairs, takes the announcement of a block and its first chunk,
// then stops answering, while datagrams of every kind from made-up consoles
// pour in. The frames must go on meanwhile, and the exchange must end (the
// peer timed out, or the block), however many datagrams the flood holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "platform/net/adhoc_link.h"
#include "platform/net/adhoc_wire.h"
#include "platform/wlan/wlan.h"
#include "tests/platform/net/wire_peer.h"

namespace {

namespace net = platform::net;

constexpr int kTimeDivisor = 10;
constexpr auto kWaitLimit = std::chrono::seconds(60);
constexpr uint8_t kPeer[6] = {0x02, 0x77, 0x00, 0x00, 0x00, 0x01};

int32_t State() { return MatchingGetObject()->GetState(); }

// One frame of the sharing mode as the program runs it.
void Frame() {
  AdhocUpdate();
  MatchingUpdate(MatchingGetObject());
  AdhocErrorDialogStep();
  AdhocNetconfStep(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Frames until `done` holds; false past the limit.
bool RunUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Frame();
  }
  return true;
}

// A console on a raw socket bound to a port of the link's range, talking to
// the process's link alone (the first port of the range, taken by the link
// before any peer).
class RawPeer {
 public:
  RawPeer(int portBase, const char* group) : _wire(portBase, group) { _wire.aimAt(portBase); }

  void Send(net::WireKind kind, const uint8_t* source, const uint8_t* destination, const std::vector<uint8_t>& payload,
            uint32_t sequence = 0) {
    _wire.send(kind, source, destination, payload, sequence);
  }
  // The next datagram of `kind` addressed to this peer, running frames
  // meanwhile; false past the limit, or once `giveUp` holds.
  bool Await(net::WireKind kind, net::WireMessage& out, std::vector<uint8_t>& bytes,
             const std::function<bool()>& giveUp = {}) {
    bool found = false;
    RunUntil([&] {
      while (_wire.receive(out, bytes)) {
        if (out.kind == kind && std::memcmp(out.destination, kPeer, 6) == 0) return found = true;
      }
      return giveUp && giveUp();
    });
    return found;
  }

 private:
  koru2::testing::WirePeer _wire;
};

// From another socket, as fast as they go until stopped: hellos and
// datagrams of every kind with random fields, half from ever new consoles,
// half from the same four.
class Flood {
 public:
  Flood(int portBase, const char* group, const uint8_t* own) {
    _thread = std::thread([this, portBase, group = std::string(group), target = std::vector<uint8_t>(own, own + 6)] {
      RawPeer sender(portBase, group.c_str());
      std::mt19937 random(7);
      uint8_t source[6] = {0x02, 0x55, 0, 0, 0, 0};
      while (!_stop.load()) {
        const uint32_t n = random() % 2 ? random() : random() % 4;
        std::memcpy(source + 2, &n, 4);
        const auto kind = static_cast<net::WireKind>(1 + random() % 9);
        std::vector<uint8_t> payload(random() % 3 == 0 ? sizeof(tagMatchingOption) : random() % 64, 0x33);
        sender.Send(random() % 2 ? net::WireKind::kHello : kind, source,
                    random() % 2 ? net::kWireBroadcast : target.data(), payload, random());
        ++_sent;
      }
    });
  }
  ~Flood() { Stop(); }
  // Ends the flood: how many datagrams it sent.
  unsigned long Stop() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    return _sent.load();
  }

 private:
  std::atomic<bool> _stop{false};
  std::atomic<unsigned long> _sent{0};
  std::thread _thread;
};

TEST(AdhocHostilePeerTest, APeerThatFallsSilentMidTransferAmidAFloodLeavesTheFramesRunning) {
  char group[16];
  std::snprintf(group, sizeof group, "H%07d", static_cast<int>(getpid() % 10000000));
  const int portBase = 40000 + static_cast<int>(getpid() % 500) * net::kLinkPortCount;
  net::setLinkPortBase(portBase);
  net::setLinkTimeDivisor(kTimeDivisor);
  ASSERT_TRUE(startEngineCore());
  AdhocInit();
  ASSERT_TRUE(AdhocConnect(kAdhocJoinGroup, group));
  ASSERT_TRUE(RunUntil([] { return AdhocIsConnected(); }));
  ASSERT_TRUE(MatchingInit());
  CAdhocMatching* matching = MatchingGetObject();
  matching->RequestStart(kMatchingPeerToPeer, 2, nullptr, 0, nullptr, nullptr);
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingWaiting; }));

  RawPeer peer(portBase, group);
  std::vector<uint8_t> option(sizeof(tagMatchingOption), 0);
  peer.Send(net::WireKind::kHello, kPeer, net::kWireBroadcast, option);
  ASSERT_TRUE(RunUntil([&] { return matching->GetPeerCount() > 0; }));
  matching->RequestSelect(kPeer);
  net::WireMessage message;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(peer.Await(net::WireKind::kJoin, message, bytes));
  peer.Send(net::WireKind::kAccept, kPeer, message.source, option);
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingAccepted; }));
  matching->RequestReset();
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingConnected; }));

  uint8_t own[6];
  sceWlanGetEtherAddr(own);
  Flood flood(portBase, group, own);
  const std::vector<uint8_t> block(kMatchingReceiveCap, 0x5A);
  ASSERT_TRUE(matching->RequestSend(block.data(), static_cast<int32_t>(block.size())));
  // The announcement (4 bytes), confirmed, then the first chunk; the
  // announcement comes again while the ack is lost in the flood, and is
  // confirmed again. On a loaded machine the flood can swallow every ack
  // until the block times out, which ends the exchange too. Ended is any
  // state past connected and sending: a lost partner is followed by the
  // flood's join requests, which the waiting states take.
  const auto ended = [] { return State() != kMatchingConnected && State() != kMatchingSending; };
  bool announced = false;
  while (peer.Await(net::WireKind::kData, message, bytes, ended)) {
    if (message.payloadSize != 4) {
      EXPECT_TRUE(announced) << "a chunk before its announcement";
      EXPECT_EQ(message.payloadSize, static_cast<uint32_t>(kMatchingChunkSize));
      break;
    }
    announced = true;
    peer.Send(net::WireKind::kDataAck, kPeer, message.source, {}, message.sequence);
  }
  // Silent from here on: the exchange ends, the peer lost or the block
  // timed out, while the flood goes on.
  EXPECT_TRUE(RunUntil(ended)) << "state " << State();
  EXPECT_NE(State(), kMatchingSent) << "a block sent to a peer that never confirmed it";
  EXPECT_GT(flood.Stop(), 0u);
  MatchingTerm();
  AdhocTerm();
}

}  // namespace
