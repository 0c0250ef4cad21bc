// Lock-step links: a console hands on another's datagrams at the frame of
// that console's next frame mark and runs its timers on frame time, so
// that what it sees depends on frames alone. The other console is a
// hand-written peer that sends marks and beacons in a fixed order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/adhoc_link.h"
#include "platform/net/adhocctl.h"
#include "platform/wlan/wlan.h"
#include "tests/platform/net/wire_peer.h"

namespace {

namespace net = platform::net;
using koru2::testing::WirePeer;

constexpr uint8_t kOwn[6] = {0x02, 0x30, 0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kOther[6] = {0x02, 0x30, 0x00, 0x00, 0x00, 0x02};
// Frames of 1/30 s: a scan of 1 s ends within this many.
constexpr uint32_t kMostScanFrames = 40;

int State() {
  int state = -1;
  sceNetAdhocctlGetState(&state);
  return state;
}

class AdhocLockstepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = koru2::testing::testLinkPortBase(getpid());
    net::setLinkPortBase(portBase);
    net::setLinkLockstep(2);
    platform::wlan::setEtherAddr(kOwn);
    ASSERT_EQ(sceNetInit(0x20000, 0x20, 0x1000, 0x20, 0x1000), 0);
    ASSERT_EQ(sceNetAdhocInit(), 0);
    SceNetAdhocctlAdhocId product{};
    std::memcpy(product.data, "KRUA00012", 9);
    ASSERT_EQ(sceNetAdhocctlInit(0x2000, 0x30, &product), 0);
    peer = std::make_unique<WirePeer>(portBase, "");
    ASSERT_EQ(peer->port(), portBase + 1) << "the link holds the range's first port";
  }
  void TearDown() override {
    sceNetAdhocctlTerm();
    net::linkEndFrames();
    sceNetAdhocTerm();
    sceNetTerm();
  }
  void Mark(uint32_t frame) { peer->send(net::WireKind::kFrameMark, kOther, net::kWireBroadcast, {}, frame); }

  int portBase = 0;
  std::unique_ptr<WirePeer> peer;
};

TEST_F(AdhocLockstepTest, AScanHearsTheBeaconsOfItsFramesAndEndsOnFrameTime) {
  Mark(0);
  net::linkStepFrame();
  ASSERT_EQ(sceNetAdhocctlScan(), 0);
  // Each frame the peer marks its end, then sends a beacon: that beacon
  // belongs to its next frame, whatever the moment it arrives.
  uint32_t ended = 0;
  for (uint32_t frame = 1; frame <= kMostScanFrames && ended == 0; ++frame) {
    Mark(frame);
    char group[16];
    std::snprintf(group, sizeof group, "G%02u", frame);
    peer->setGroup(group);
    // From a console of its own each time, so that every beacon handed on
    // is listed.
    uint8_t source[6] = {0x02, 0x31, 0x00, 0x00, 0x00, static_cast<uint8_t>(frame)};
    peer->send(net::WireKind::kBeacon, source, net::kWireBroadcast, {}, 0, 6);
    net::linkStepFrame();
    if (State() == PSP_ADHOCCTL_STATE_DISCONNECTED) ended = frame;
  }
  ASSERT_EQ(ended, 31u) << "a 1-second scan from frame 1 lasts 30 frames of 1/30 s";
  int length = 0;
  ASSERT_EQ(sceNetAdhocctlGetScanInfo(&length, nullptr), 0);
  const size_t count = static_cast<size_t>(length) / sizeof(SceNetAdhocctlScanInfo);
  std::vector<SceNetAdhocctlScanInfo> entries(count);
  ASSERT_EQ(sceNetAdhocctlGetScanInfo(&length, entries.data()), 0);
  // The beacons sent after marks 1 to 30, handed on at frames 2 to 31; the
  // one after mark 31 waits for frame 32 though it is already there.
  ASSERT_EQ(count, 30u);
  for (size_t i = 0; i < count; ++i) {
    char group[16];
    std::snprintf(group, sizeof group, "G%02u", static_cast<unsigned>(i + 1));
    EXPECT_EQ(std::string(entries[i].name, strnlen(entries[i].name, 8)), group);
    EXPECT_EQ(entries[i].bssid[5], i + 1);
    EXPECT_EQ(entries[i].channel, 6);
  }
}

TEST_F(AdhocLockstepTest, AFrameWaitsForTheOtherConsolesMarkAndNotForOneThatEnded) {
  std::atomic<bool> marked{false};
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    marked = true;
    Mark(0);
  });
  net::linkStepFrame();
  EXPECT_TRUE(marked.load()) << "frame 0 ended before the other console's mark";
  late.join();
  // A mark sent twice (as a waiting console sends it) counts once; an
  // ended console is waited for no more.
  Mark(1);
  Mark(1);
  net::linkStepFrame();
  peer->send(net::WireKind::kFrameMark, kOther, net::kWireBroadcast, {}, net::kWireFramesEnded);
  for (int frame = 2; frame < 10; ++frame) net::linkStepFrame();
  // The link sends its own mark each frame: the peer heard every one.
  std::vector<uint32_t> marks;
  net::WireMessage message;
  std::vector<uint8_t> bytes;
  while (peer->receive(message, bytes)) {
    if (message.kind == net::WireKind::kFrameMark && (marks.empty() || marks.back() != message.sequence))
      marks.push_back(message.sequence);
  }
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.back(), 9u);
  EXPECT_EQ(std::memcmp(message.source, kOwn, 6), 0);
}

}  // namespace
