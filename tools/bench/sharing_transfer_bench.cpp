// The frames an edit's transfer takes on the sending console: the matching
// library (game/app/system) sends the chart area of an edit save, 295,940
// bytes in 73 pieces of at most 4,096 bytes, each after the previous one was
// confirmed, over the loopback ad-hoc link to a paired receiver. A frame is
// the sharing mode's libraries' update, then the wait for the next frame of
// the console's 30 a second, so the count is what a player would see. The
// receiver is a peer on a raw socket that confirms each piece as soon as it
// arrives, as the receiving console's ad-hoc service does (it confirms on
// its own thread, between the receiving game's frames). Reports the frames
// per piece (goal: at most 1.2). Run pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "platform/net/adhoc_link.h"
#include "platform/wlan/wlan.h"
#include "tests/platform/net/wire_peer.h"
#include "tools/bench/gameEngineStart.h"
#include "tools/bench/ratioReporter.h"

namespace {

namespace net = platform::net;

constexpr int32_t kEditSize = kMatchingReceiveCap;
constexpr int32_t kPieces = (kEditSize + kMatchingChunkSize - 1) / kMatchingChunkSize;
static_assert(kPieces == 73, "an edit's chart area travels in 73 pieces");
constexpr double kGoalFramesPerPiece = 1.2;
constexpr char kGroup[] = "Edit01";
constexpr uint8_t kSender[6] = {0x02, 0x5B, 0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kReceiver[6] = {0x02, 0x5B, 0x00, 0x00, 0x00, 0x02};
constexpr auto kFrame = std::chrono::microseconds(1000000 / 30);
// Frames a pairing or a transfer may take before the bench gives up.
constexpr int32_t kMostFrames = 3000;

int32_t State() { return MatchingGetObject()->GetState(); }
// The frames per transfer of the last run; 0 before one ended.
double gFramesPerTransfer = 0;

// One frame of the sharing mode's libraries, then the rest of the frame.
void Frame(std::chrono::steady_clock::time_point& next) {
  AdhocUpdate();
  MatchingUpdate(MatchingGetObject());
  AdhocErrorDialogStep();
  AdhocNetconfStep(1);
  next += kFrame;
  std::this_thread::sleep_until(next);
}

// Frames until the matching state is `state`: how many, or -1 past the limit.
int32_t FramesUntil(int32_t state) {
  auto next = std::chrono::steady_clock::now();
  for (int32_t frames = 0; frames < kMostFrames; ++frames) {
    if (State() == state) return frames;
    Frame(next);
  }
  return -1;
}

// The receiving console: says hello as a receiver, asks the sender to pair,
// completes the pairing and confirms every piece at once.
class Receiver {
 public:
  explicit Receiver(int portBase) : _peer(portBase, kGroup) {
    _thread = std::thread([this] { Run(); });
  }
  ~Receiver() {
    _stop = true;
    _thread.join();
  }

 private:
  void Run() {
    tagMatchingOption option{};
    option.mode = kMatchingPeerToPeer;
    option.peerLimit = 2;
    option.user[0] = 2;  // the receiver's role
    std::vector<uint8_t> hello(sizeof option);
    std::memcpy(hello.data(), &option, sizeof option);
    auto nextHello = std::chrono::steady_clock::now();
    bool paired = false;
    while (!_stop.load()) {
      if (std::chrono::steady_clock::now() >= nextHello) {
        _peer.send(net::WireKind::kHello, kReceiver, net::kWireBroadcast, hello);
        if (!paired) _peer.send(net::WireKind::kJoin, kReceiver, kSender, hello);
        nextHello += std::chrono::milliseconds(20);
      }
      net::WireMessage message;
      std::vector<uint8_t> bytes;
      while (_peer.receive(message, bytes)) {
        if (std::memcmp(message.destination, kReceiver, 6) != 0) continue;
        if (message.kind == net::WireKind::kAccept) {
          _peer.send(net::WireKind::kComplete, kReceiver, kSender, {});
          paired = true;
        } else if (message.kind == net::WireKind::kData) {
          _peer.send(net::WireKind::kDataAck, kReceiver, kSender, {}, message.sequence);
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  koru2::testing::WirePeer _peer;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// The sender up and paired; false (with a message) when any of it fails.
bool Pair() {
  const int portBase = koru2::testing::testLinkPortBase(getpid());
  net::setLinkPortBase(portBase);
  platform::wlan::setEtherAddr(kSender);
  if (!startEngineAsTheGame()) return false;
  AdhocInit();
  if (!AdhocConnect(kAdhocJoinGroup, kGroup)) return false;
  auto next = std::chrono::steady_clock::now();
  for (int32_t frames = 0; frames < kMostFrames && !AdhocIsConnected(); ++frames) Frame(next);
  if (!AdhocIsConnected() || !MatchingInit()) return false;
  uint8_t user[kMatchingUserDataSize] = {1};  // the sender's role
  MatchingGetObject()->RequestStart(kMatchingPeerToPeer, 2, user, sizeof user, nullptr, nullptr);
  static Receiver receiver(portBase);
  if (FramesUntil(kMatchingRequested) < 0) return false;
  MatchingGetObject()->RequestAccept();
  if (FramesUntil(kMatchingEstablished) < 0) return false;
  MatchingGetObject()->RequestReset();
  return FramesUntil(kMatchingConnected) >= 0;
}

void BM_EditTransferFrames(benchmark::State& state) {
  static const bool paired = Pair();
  if (!paired) {
    state.SkipWithError("the sender could not pair with the receiver");
    return;
  }
  const std::vector<uint8_t> edit(kEditSize, 0x5A);
  int64_t frames = 0;
  int64_t transfers = 0;
  for (auto _ : state) {
    MatchingGetObject()->RequestSend(edit.data(), kEditSize);
    const int32_t taken = FramesUntil(kMatchingSent);
    if (taken < 0) {
      state.SkipWithError("the transfer did not end");
      return;
    }
    frames += taken;
    ++transfers;
    MatchingGetObject()->RequestReset();
    if (FramesUntil(kMatchingConnected) < 0) {
      state.SkipWithError("the sender did not come back to connected");
      return;
    }
  }
  gFramesPerTransfer = static_cast<double>(frames) / static_cast<double>(transfers);
  state.counters["frames"] = gFramesPerTransfer;
  state.counters["frames_per_piece"] = gFramesPerTransfer / kPieces;
}
// Each transfer takes seconds of frames at 30 a second: a few suffice.
BENCHMARK(BM_EditTransferFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  if (gFramesPerTransfer > 0) {
    std::printf("edit transfer: %.1f frames for %d pieces, %.3f frames a piece (goal at most %.1f)\n",
                gFramesPerTransfer, kPieces, gFramesPerTransfer / kPieces, kGoalFramesPerPiece);
  }
  return 0;
}
