// Two processes find each other on 127.0.0.1 through the two ad-hoc
// libraries, pair, swap a 295,940-byte block and a 288-byte card in
// confirmed chunks, and see the other go. The second process is this test
// binary again, running only the accepting peer's test (skipped in every
// other run), so that it starts fresh: a forked copy of a process with
// threads cannot start threads of its own under the i386 emulator.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/app/system/SharingLink.h"
#include "platform/net/adhoc_link.h"

namespace {

constexpr int32_t kBlockSize = kMatchingReceiveCap;
constexpr int32_t kCardSize = 288;
// Each protocol time divided by this: a silent peer times out in 6 s, long
// enough for a loaded machine to keep both sides heard.
constexpr int kTimeDivisor = 10;
constexpr auto kWaitLimit = std::chrono::seconds(60);

std::vector<uint8_t> Pattern(int32_t size, int seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * seed + i / 4096 + seed);
  return bytes;
}

int32_t State() { return MatchingGetObject()->GetState(); }
std::vector<uint8_t> gReceived;

int32_t KeepReceived(const void* data, int32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  gReceived.assign(bytes, bytes + size);
  return 0;
}

// One frame of the sharing mode as the program runs it: the libraries'
// updates, then the dialogs' steps after the drawing.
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

// Both sides: up, in the group, matching started.
bool StartPeer(const char* group) {
  platform::net::setLinkTimeDivisor(kTimeDivisor);
  AdhocInit();
  if (!AdhocConnect(kAdhocJoinGroup, group) || !RunUntil([] { return AdhocIsConnected(); })) return false;
  if (!MatchingInit()) return false;
  uint8_t user[kMatchingUserDataSize] = {'p', 'e', 'e', 'r'};
  MatchingGetObject()->RequestStart(kMatchingPeerToPeer, 2, user, sizeof user, nullptr, &KeepReceived);
  return RunUntil([] { return State() == kMatchingWaiting; });
}

// Handshakes between the two processes over a socket pair: one byte each.
void Signal(int socket) {
  const char byte = 1;
  (void)!write(socket, &byte, 1);
}

bool AwaitSignal(int socket) {
  return RunUntil([socket] {
    char byte;
    return recv(socket, &byte, 1, MSG_DONTWAIT) == 1;
  });
}

// The forked peer: accepts the request, takes the block, sends the card.
// Its exit status names the step that failed (0: all went well).
int RunAcceptingPeer(const char* group, int socket) {
  CAdhocMatching* matching = MatchingGetObject();
  if (!StartPeer(group)) return 10;
  if (!RunUntil([] { return State() == kMatchingRequested; })) return 11;
  matching->RequestAccept();
  if (!RunUntil([] { return State() == kMatchingEstablished; })) return 12;
  matching->RequestReset();
  if (!RunUntil([] { return State() == kMatchingConnected; })) return 13;
  Signal(socket);
  if (!RunUntil([] { return State() == kMatchingReceived; })) return 14;
  if (gReceived != Pattern(kBlockSize, 7)) return 15;
  matching->RequestReset();
  if (!RunUntil([] { return State() == kMatchingConnected; })) return 16;
  if (!AwaitSignal(socket)) return 17;
  const std::vector<uint8_t> card = Pattern(kCardSize, 3);
  matching->RequestSend(card.data(), kCardSize);
  if (!RunUntil([] { return State() == kMatchingSent; })) return 18;
  matching->RequestReset();
  // Stays until killed.
  RunUntil([] { return false; });
  return 19;
}

// "group port-base socket" for the accepting peer's process.
constexpr char kPeerVariable[] = "KORU2_ADHOC_PEER";

TEST(AdhocPeerProcess, AcceptsTakesTheBlockAndSendsTheCard) {
  const char* setting = std::getenv(kPeerVariable);
  if (!setting) GTEST_SKIP() << "the accepting peer of AdhocPeersTest, run by it";
  char group[16] = {};
  int portBase = 0;
  int socket = -1;
  ASSERT_EQ(std::sscanf(setting, "%15s %d %d", group, &portBase, &socket), 3);
  platform::net::setLinkPortBase(portBase);
  ASSERT_TRUE(startEngineCore());
  std::exit(RunAcceptingPeer(group, socket));
}

TEST(AdhocPeersTest, TwoProcessesPairSwapBlocksInConfirmedChunksAndSeeTheOtherGo) {
  char group[16];
  std::snprintf(group, sizeof group, "T%07d", static_cast<int>(getpid() % 10000000));
  const int portBase = 20000 + static_cast<int>(getpid() % 1000) * platform::net::kLinkPortCount;
  platform::net::setLinkPortBase(portBase);
  ASSERT_TRUE(startEngineCore());
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  char setting[64];
  std::snprintf(setting, sizeof setting, "%s %d %d", group, portBase, sockets[1]);
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(sockets[0]);
    setenv(kPeerVariable, setting, 1);
    // Its test lines would mix with this run's.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execl(self, self, "--in-process", "--gtest_filter=AdhocPeerProcess.*", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(sockets[1]);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{child};
  CAdhocMatching* matching = MatchingGetObject();
  ASSERT_TRUE(StartPeer(group));

  // The other is heard, asked and accepts.
  ASSERT_TRUE(RunUntil([&] { return matching->GetPeerCount() > 0; }));
  tagAdhocPeer peer{};
  ASSERT_EQ(matching->GetPeers(&peer, 1), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(peer.option + 8)), "peer");
  matching->RequestSelect(peer.address);
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingAccepted; }));
  matching->RequestReset();
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingConnected; }));
  EXPECT_EQ(std::memcmp(matching->GetTarget(), peer.address, 6), 0);

  // The block, once the other is connected too.
  ASSERT_TRUE(AwaitSignal(sockets[0]));
  const std::vector<uint8_t> block = Pattern(kBlockSize, 7);
  ASSERT_TRUE(matching->RequestSend(block.data(), kBlockSize));
  ASSERT_TRUE(RunUntil([] { return State() != kMatchingConnected && State() != kMatchingSending; }));
  ASSERT_EQ(State(), kMatchingSent);
  EXPECT_EQ(matching->GetSendBuffer(), nullptr);

  // The card back.
  matching->RequestReset();
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingConnected; }));
  Signal(sockets[0]);
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingReceived; }));
  EXPECT_EQ(gReceived, Pattern(kCardSize, 3));
  matching->RequestReset();
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingConnected; }));

  // The other process dies: it falls silent.
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the peer ended early with " << WEXITSTATUS(status);
  kill(child, SIGKILL);
  ASSERT_TRUE(RunUntil([] { return State() == kMatchingPartnerDisconnected || State() == kMatchingPartnerLost; }));
  EXPECT_EQ(matching->GetPeerCount(), 0);
  MatchingTerm();
  AdhocTerm();
}

}  // namespace
