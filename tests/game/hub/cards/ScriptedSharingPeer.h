// A second console for the sharing scene, written by hand on the tests'
// wire peer (a raw loopback socket in the link's port range): it announces
// a group (for the scene's scans), says hello with a peer record, answers
// joins and accepts, confirms data and sends blocks in confirmed chunks as
// the matching library frames them. Pump it once a frame; it never blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/system/CAdhocMatching.h"
#include "game/hub/cards/SharingPeerRecord.h"
#include "platform/net/adhoc_wire.h"
#include "tests/platform/net/wire_peer.h"

namespace hub_test {

class ScriptedSharingPeer {
 public:
  static constexpr uint8_t kAddress[6] = {0x02, 0x66, 0x00, 0x00, 0x00, 0x07};

  // Its datagrams reach every port of the range, so that a scene whose
  // link was opened again hears it too.
  explicit ScriptedSharingPeer(int portBase) : wire_(portBase, "") { wire_.broadcastAlways(); }

  // The group it announces and talks in ("Prof01"); empty: silent.
  void SetGroup(const char* group, bool beacon) {
    wire_.setGroup(group);
    beacon_ = beacon;
  }
  // Says hello with `record` from now on.
  void Hello(const hub::tagSharingPeerRecord& record) {
    tagMatchingOption option{};
    option.mode = kMatchingPeerToPeer;
    option.peerLimit = 2;
    std::memcpy(option.user, &record, sizeof record);
    option_.assign(reinterpret_cast<const uint8_t*>(&option),
                   reinterpret_cast<const uint8_t*>(&option) + sizeof option);
    hello_ = true;
  }
  void StopHello() { hello_ = false; }

  // One frame: beacons and hellos now and then, every datagram taken and
  // answered.
  void Pump() {
    ++frame_;
    if (beacon_ && frame_ % 2 == 0) Send(platform::net::WireKind::kBeacon, platform::net::kWireBroadcast, {});
    if (hello_ && frame_ % 3 == 0) Send(platform::net::WireKind::kHello, platform::net::kWireBroadcast, option_);
    platform::net::WireMessage message;
    std::vector<uint8_t> bytes;
    while (wire_.receive(message, bytes)) Take(message);
  }

  // Asks the scene (heard from) to pair.
  void Join() { Send(platform::net::WireKind::kJoin, scene_, option_); }
  // Starts sending `block` as the matching library does: its size in 4
  // bytes (or `announced`, where the size must lie), then chunks of at most
  // 4096, each once the previous was confirmed.
  void SendBlock(std::vector<uint8_t> block, int64_t announced = -1) {
    announced_ = announced >= 0 ? static_cast<int32_t>(announced) : static_cast<int32_t>(block.size());
    outgoing_ = std::move(block);
    outgoingAt_ = -4;
    SendNext();
  }
  // True once every piece of the block was confirmed.
  bool BlockDone() const { return outgoingAt_ >= static_cast<int64_t>(outgoing_.size()) && !awaitingAck_; }
  void Bye() { Send(platform::net::WireKind::kBye, platform::net::kWireBroadcast, {}); }
  void Cancel() {
    const int32_t reason = kMatchingReasonLeave;
    Send(
        platform::net::WireKind::kCancel, scene_,
        std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&reason), reinterpret_cast<const uint8_t*>(&reason) + 4));
  }

  // What it heard.
  bool heardScene = false;
  bool paired = false;
  bool joinedByScene = false;
  bool byeSeen = false;
  hub::tagSharingPeerRecord sceneRecord{};
  // The data messages from the scene, in order (confirmed or not).
  std::vector<std::vector<uint8_t>> received;
  // While false, the scene's data is taken but not confirmed.
  bool confirmData = true;
  // The last data message not yet confirmed.
  uint32_t unconfirmedSequence = 0;
  bool hasUnconfirmed = false;

  void ConfirmLast() {
    if (!hasUnconfirmed) return;
    hasUnconfirmed = false;
    Send(platform::net::WireKind::kDataAck, scene_, {}, unconfirmedSequence);
  }

 private:
  void Send(platform::net::WireKind kind, const uint8_t* to, const std::vector<uint8_t>& payload,
            uint32_t sequence = 0) {
    wire_.send(kind, kAddress, to, payload, sequence);
  }

  void Take(const platform::net::WireMessage& message) {
    using platform::net::WireKind;
    if (std::memcmp(message.source, kAddress, 6) == 0 || message.kind == WireKind::kBeacon) return;
    if (std::memcmp(message.group, wire_.group(), 8) != 0) return;
    const bool toMe = std::memcmp(message.destination, kAddress, 6) == 0;
    if (!toMe && std::memcmp(message.destination, platform::net::kWireBroadcast, 6) != 0) return;
    std::memcpy(scene_, message.source, 6);
    switch (message.kind) {
      case WireKind::kHello:
        heardScene = true;
        if (message.payloadSize == sizeof(tagMatchingOption))
          std::memcpy(&sceneRecord, message.payload + offsetof(tagMatchingOption, user), sizeof sceneRecord);
        break;
      case WireKind::kJoin:
        if (!toMe) break;
        joinedByScene = true;
        Send(WireKind::kAccept, scene_, option_);
        break;
      case WireKind::kAccept:
        if (!toMe) break;
        Send(WireKind::kComplete, scene_, {});
        paired = true;
        break;
      case WireKind::kComplete:
        if (toMe) paired = true;
        break;
      case WireKind::kData:
        if (!toMe) break;
        if (hasUnconfirmed && unconfirmedSequence == message.sequence) break;
        if (!received.empty() && lastSequence_ == message.sequence) {
          Send(WireKind::kDataAck, scene_, {}, message.sequence);
          break;
        }
        lastSequence_ = message.sequence;
        received.emplace_back(message.payload, message.payload + message.payloadSize);
        if (confirmData) {
          Send(WireKind::kDataAck, scene_, {}, message.sequence);
        } else {
          hasUnconfirmed = true;
          unconfirmedSequence = message.sequence;
        }
        break;
      case WireKind::kDataAck:
        if (toMe && awaitingAck_ && message.sequence == sequence_) {
          awaitingAck_ = false;
          SendNext();
        }
        break;
      case WireKind::kBye:
        byeSeen = true;
        paired = false;
        break;
      default:
        break;
    }
  }

  void SendNext() {
    using platform::net::WireKind;
    if (outgoingAt_ >= static_cast<int64_t>(outgoing_.size())) return;
    std::vector<uint8_t> piece;
    if (outgoingAt_ < 0) {
      const int32_t size = announced_;
      piece.assign(reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
      outgoingAt_ = 0;
    } else {
      const size_t length = std::min<size_t>(kMatchingChunkSize, outgoing_.size() - static_cast<size_t>(outgoingAt_));
      piece.assign(outgoing_.begin() + outgoingAt_, outgoing_.begin() + outgoingAt_ + static_cast<int64_t>(length));
      outgoingAt_ += static_cast<int64_t>(length);
    }
    ++sequence_;
    awaitingAck_ = true;
    Send(WireKind::kData, scene_, piece, sequence_);
  }

  koru2::testing::WirePeer wire_;
  bool beacon_ = false;
  bool hello_ = false;
  std::vector<uint8_t> option_;
  uint32_t frame_ = 0;
  uint8_t scene_[6] = {};
  std::vector<uint8_t> outgoing_;
  int32_t announced_ = 0;
  int64_t outgoingAt_ = 0;
  uint32_t sequence_ = 5000;
  bool awaitingAck_ = false;
  uint32_t lastSequence_ = 0;
};

}  // namespace hub_test
