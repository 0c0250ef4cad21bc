// The control service between processes: a scan lists the groups other
// consoles announce on the link's range, with their channels, and a joined
// group is announced on the channel the ad-hoc setting gives. The other
// consoles are a hand-written peer on a port of the same range.
#include "platform/net/adhocctl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/adhoc_link.h"
#include "platform/utility/system_param.h"
#include "platform/wlan/wlan.h"
#include "tests/platform/net/wire_peer.h"

namespace {

namespace net = platform::net;
using koru2::testing::WirePeer;

constexpr uint8_t kOwn[6] = {0x02, 0x10, 0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kSender[6] = {0x02, 0x20, 0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kCardSender[6] = {0x02, 0x20, 0x00, 0x00, 0x00, 0x02};
constexpr uint8_t kOtherGame[6] = {0x02, 0x20, 0x00, 0x00, 0x00, 0x03};
// A machine as loaded as it gets stays far within this.
constexpr auto kWaitLimit = std::chrono::seconds(20);

// Runs `step` every millisecond until `done` holds; false past the limit.
bool Until(const std::function<bool()>& done, const std::function<void()>& step = {}) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int State() {
  int state = -1;
  sceNetAdhocctlGetState(&state);
  return state;
}

class AdhocctlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = koru2::testing::testLinkPortBase(getpid());
    net::setLinkPortBase(portBase);
    net::setLinkTimeDivisor(10);
    platform::wlan::setEtherAddr(kOwn);
    ASSERT_EQ(sceNetInit(0x20000, 0x20, 0x1000, 0x20, 0x1000), 0);
    ASSERT_EQ(sceNetAdhocInit(), 0);
    SceNetAdhocctlAdhocId product{};
    std::memcpy(product.data, "KRUA00012", 9);
    ASSERT_EQ(sceNetAdhocctlInit(0x2000, 0x30, &product), 0);
  }
  void TearDown() override {
    sceNetAdhocctlTerm();
    sceNetAdhocTerm();
    sceNetTerm();
  }
  int portBase = 0;
};

TEST_F(AdhocctlTest, AScanListsOtherConsolesGroupsOfTheProductWithTheirChannels) {
  WirePeer peer(portBase, "Edit03");
  ASSERT_TRUE(peer.bound());
  ASSERT_EQ(sceNetAdhocctlScan(), 0);
  ASSERT_EQ(State(), PSP_ADHOCCTL_STATE_SCANNING);
  // Beacons as connected consoles send them, again and again while the scan lasts.
  ASSERT_TRUE(Until([] { return State() == PSP_ADHOCCTL_STATE_DISCONNECTED; },
                    [&] {
                      peer.setGroup("Edit03");
                      peer.send(net::WireKind::kBeacon, kSender, net::kWireBroadcast, {}, 0, 6);
                      peer.setGroup("Prof01");
                      peer.send(net::WireKind::kBeacon, kCardSender, net::kWireBroadcast, {}, 0, 11);
                      peer.send(net::WireKind::kBeacon, kOtherGame, net::kWireBroadcast, {}, 0, 1, "XXXX00000");
                    }));
  int length = 0;
  ASSERT_EQ(sceNetAdhocctlGetScanInfo(&length, nullptr), 0);
  ASSERT_EQ(length, 2 * static_cast<int>(sizeof(SceNetAdhocctlScanInfo))) << "each console once, the other game's none";
  std::vector<SceNetAdhocctlScanInfo> entries(2);
  ASSERT_EQ(sceNetAdhocctlGetScanInfo(&length, entries.data()), 0);
  EXPECT_EQ(entries[0].next, &entries[1]);
  EXPECT_EQ(entries[1].next, nullptr);
  for (const SceNetAdhocctlScanInfo& entry : entries) {
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    SCOPED_TRACE(name);
    if (name == "Edit03") {
      EXPECT_EQ(entry.channel, 6);
      EXPECT_EQ(std::memcmp(entry.bssid, kSender, 6), 0);
    } else {
      EXPECT_EQ(name, "Prof01");
      EXPECT_EQ(entry.channel, 11);
      EXPECT_EQ(std::memcmp(entry.bssid, kCardSender, 6), 0);
    }
  }
  // A buffer of one entry takes the first alone.
  length = static_cast<int>(sizeof(SceNetAdhocctlScanInfo)) + 5;
  ASSERT_EQ(sceNetAdhocctlGetScanInfo(&length, entries.data()), 0);
  EXPECT_EQ(length, static_cast<int>(sizeof(SceNetAdhocctlScanInfo)));
  EXPECT_EQ(entries[0].next, nullptr);
}

TEST_F(AdhocctlTest, AJoinedGroupIsAnnouncedOnTheChannelOfTheSetting) {
  WirePeer peer(portBase, "");
  ASSERT_TRUE(peer.bound());
  struct Case {
    int setting;
    int channel;
  } const cases[] = {{6, 6}, {0, 11}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ASSERT_TRUE(platform::utility::setAdhocChannel(c.setting));
    ASSERT_EQ(net::adhocctlConnect("Edit05"), 0);
    net::WireMessage beacon;
    std::vector<uint8_t> bytes;
    // Beacons of the previous join may still wait in the socket.
    EXPECT_TRUE(Until([&] {
      while (peer.receive(beacon, bytes)) {
        if (beacon.kind == net::WireKind::kBeacon && beacon.channel == c.channel) return true;
      }
      return false;
    }));
    EXPECT_EQ(std::memcmp(beacon.group, "Edit05\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(beacon.source, kOwn, 6), 0);
    EXPECT_EQ(std::memcmp(beacon.product, "KRUA00012", 9), 0);
    ASSERT_EQ(sceNetAdhocctlDisconnect(), 0);
  }
}

}  // namespace
