// libFuzzer harness of the ad-hoc libraries' untrusted side: datagrams as
// another process sends them, read by the link's reader, and sequences of
// matching events (as the platform's handler posts them) mixed with the
// game's requests and state changes, run through the matching state
// machine and the sharing scene's callbacks (the sender's and the
// receiver's updates, which read the peers' hello data as peer records and
// build their windows from them, and the data callback, which keeps an
// edit in the scene's 295,940-byte buffer). A receive buffer must never be
// written past its announced size nor the edit buffer past its end (both
// are heap blocks of their exact size), the queue and the peer list stay
// bounded, the scene's message lines stay terminated within their 51
// bytes, and the handlers' pool must be empty again once the object is
// cleared.
//
// Input: a run of operations, each an opcode byte and its operands:
//   0 n16 bytes[n]           a datagram read by decodeWire, then posted as its event
//   1 event addr n16 bytes   a raw event handed to MatchingHandler
//   2 code                   a game request (code % 8 + 1); a start installs no
//                            callbacks, the sender's or the receiver's (code / 8 % 3)
//   3 state                  CAdhocMatching::SetState(state % 20)
//   4                        MatchingUpdate
//   5 size32 addr            a data event holding a 4-byte size announcement
//   6 flags state            the scene's exchange: card mode, attach-card flag,
//                            chosen slot (flags), last matching state (state % 20)
//   7 which [n16 bytes[n]]   a callback called directly: the sender's, the
//                            receiver's (with CROSS pressed when which & 4), or
//                            the data callback with the n bytes
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/app/system/CSocketData.h"
#include "game/app/system/SharingLink.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "platform/net/adhoc_matching.h"
#include "platform/net/adhoc_wire.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr uint8_t kAddresses[4][6] = {{2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {2, 9, 9, 9, 9, 9}};

struct Reader {
  const uint8_t* at;
  size_t left;
  bool take(void* out, size_t n) {
    if (n > left) return false;
    std::memcpy(out, at, n);
    at += n;
    left -= n;
    return true;
  }
  int byte() {
    uint8_t value = 0;
    return take(&value, 1) ? value : -1;
  }
};

int32_t Receive(const void* data, int32_t size) {
  // Reading the whole block catches a buffer smaller than it claims.
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t sum = 0;
  for (int32_t i = 0; i < size; ++i) sum += bytes[i];
  return static_cast<int32_t>(sum & 1);
}

int EventOfKind(platform::net::WireKind kind) {
  using platform::net::WireKind;
  switch (kind) {
    case WireKind::kHello:
      return PSP_ADHOC_MATCHING_EVENT_HELLO;
    case WireKind::kJoin:
      return PSP_ADHOC_MATCHING_EVENT_REQUEST;
    case WireKind::kAccept:
      return PSP_ADHOC_MATCHING_EVENT_ACCEPT;
    case WireKind::kComplete:
      return PSP_ADHOC_MATCHING_EVENT_ESTABLISHED;
    case WireKind::kCancel:
      return PSP_ADHOC_MATCHING_EVENT_CANCEL;
    case WireKind::kBye:
      return PSP_ADHOC_MATCHING_EVENT_BYE;
    case WireKind::kData:
      return PSP_ADHOC_MATCHING_EVENT_DATA;
    case WireKind::kDataAck:
      return PSP_ADHOC_MATCHING_EVENT_DATA_ACK;
    case WireKind::kBeacon:
    case WireKind::kFrameMark:
      return 0;
  }
  return 0;
}

void Request(CAdhocMatching& matching, int code, const uint8_t* address) {
  static const uint8_t kBlock[9000] = {7};
  switch (code % 8 + 1) {
    case kMatchingStart: {
      // As the scene starts its context: its own record as hello data.
      hub::CSharingScene& scene = hub::GetSharingScene();
      switch (code / 8 % 3) {
        case 0:
          matching.RequestStart(kMatchingPeerToPeer, 2, nullptr, 0, nullptr, &Receive);
          break;
        case 1:
          matching.RequestStart(kMatchingPeerToPeer, 2, &scene.ownRecord, sizeof scene.ownRecord,
                                &hub::SharingSenderCallback, nullptr);
          break;
        default:
          matching.RequestStart(kMatchingPeerToPeer, 2, &scene.ownRecord, sizeof scene.ownRecord,
                                &hub::SharingReceiverCallback, &hub::SharingReceiveData);
          break;
      }
      break;
    }
    case kMatchingSelect:
      matching.RequestSelect(address);
      break;
    case kMatchingAccept:
      matching.RequestAccept();
      break;
    case kMatchingCancel:
      matching.RequestCancel();
      break;
    case kMatchingReject:
      matching.RequestReject();
      break;
    case kMatchingStop:
      matching.RequestStop();
      break;
    case kMatchingReset:
      matching.RequestReset();
      break;
    default:
      matching.RequestSend(kBlock, code % 3 == 0 ? 0 : (code * 97) % 9000);
      break;
  }
}

void Check(const CAdhocMatching& matching) {
  if (matching.GetQueuedCount() < 0 || matching.GetQueuedCount() > kMatchingQueueSize) std::abort();
  if (matching.GetPeerCount() < 0 || matching.GetPeerCount() > kMatchingMaxPeers) std::abort();
  const CSocketData* buffer = matching.GetReceiveBuffer();
  if (buffer && (buffer->GetSize() > kMatchingReceiveCap || buffer->GetPosition() > buffer->GetSize())) std::abort();
  // Names from peers are read within their fields: every built line ends
  // within its bytes.
  for (const char* line : hub::GetSharingScene().lines) {
    if (!std::memchr(line, 0, hub::kSharingMessageLineBytes)) std::abort();
  }
}

// The scene as Load leaves it, on an edit buffer of exactly its size and
// the harness's save record.
std::vector<uint8_t>& EditBuffer() {
  static std::vector<uint8_t> buffer(kEditChartBytes);
  return buffer;
}

void ResetScene() {
  static CKruSaveData save;
  hub::CSharingScene& scene = hub::GetSharingScene();
  scene = hub::CSharingScene{};
  scene.editBuffer = EditBuffer().data();
  scene.save = &save;
  scene.ownRecord.role = hub::kSharingSender;
  // The scene's one window, its lists given back to the game's pool.
  if (ui::CUiContext::WindowExists(hub::kSharingWindow)) ui::CUiContext::DeleteWindow(hub::kSharingWindow);
  *GetPadState() = CPadState{};
}

// The UI's own sets, as the generator writes them, for the scene's windows.
bool StartUi() {
  if (!Gap::Core::igbuse::startContext()) return false;
  ui::GetSpriteManager().Init(Gap::Core::igbuse::stage().context);
  ui::CUiContext::Reset();
  ScreenPrintInit(&ScreenPrintDrawLine);
  ui::GetFontRenderer().SetGlyphMetrics(0);
  const char* sets[] = {"data/sprites/set021_ui_frames.txt", "data/sprites/set023_ui_parts.txt"};
  for (int32_t slot = 0; slot < 2; ++slot) {
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    if (!koru2::discgen::WriteSpriteSetFile(std::string(KORU2_SOURCE_DIR) + "/" + sets[slot], files, message)) {
      std::fprintf(stderr, "adhoc_fuzz: %s\n", message.c_str());
      return false;
    }
    if (ui::GetSpriteManager().LoadSpriteSetFromData(
            ui::kUiOwnLayer, slot, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
            reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size()) < 0)
      return false;
  }
  return true;
}

std::string Datagram(platform::net::WireKind kind, const std::vector<uint8_t>& payload) {
  platform::net::WireMessage message;
  message.kind = kind;
  message.port = 1;
  std::memcpy(message.product, "KRUA00012", 9);
  std::memcpy(message.source, kAddresses[0], 6);
  std::memcpy(message.destination, platform::net::kWireBroadcast, 6);
  message.payload = payload.data();
  message.payloadSize = static_cast<uint32_t>(payload.size());
  const std::vector<uint8_t> bytes = platform::net::encodeWire(message);
  const uint16_t size = static_cast<uint16_t>(bytes.size());
  std::string op(1, '\0');
  op += std::string(reinterpret_cast<const char*>(&size), 2);
  return op + std::string(bytes.begin(), bytes.end());
}

int WriteSeeds(const char* folder) {
  using platform::net::WireKind;
  auto announce = [](int32_t size) {
    std::string op(1, '\5');
    op += std::string(reinterpret_cast<const char*>(&size), 4);
    return op + '\0';
  };
  std::vector<std::string> inputs = {
      // Hello, join, accept by the game, established, reset, a transfer of 10 bytes.
      Datagram(WireKind::kHello, std::vector<uint8_t>(520, 1)) + "\3\1" + Datagram(WireKind::kJoin, {}) + "\4\2\2\4" +
          Datagram(WireKind::kComplete, {}) + "\4\2\6\4" + announce(10) + "\4" +
          Datagram(WireKind::kData, std::vector<uint8_t>(6, 3)) + "\4" +
          Datagram(WireKind::kData, std::vector<uint8_t>(5, 4)) + "\4",
      "\3\14" + announce(295940) + "\4" + Datagram(WireKind::kData, std::vector<uint8_t>(4096, 5)) + "\4",
      "\3\14" + announce(-1) + announce(295941) + announce(0) + "\4",
      "\3\20\2\7\4\1\14\0\0\0\4",
      // The scene as a card receiver: a sender's hello, the callback run,
      // a whole edit-sized block straight into the data callback.
      "\6\1\0\2\20" + Datagram(WireKind::kHello, std::vector<uint8_t>(520, 1)) + "\4\4\7\1\7\0",
      // The scene as a sender: a receiver's hello, the transfer confirmation.
      "\6\3\0\2\10\3\1" + Datagram(WireKind::kHello, std::vector<uint8_t>(520, 2)) + "\4\3\14\4\7\0\4",
  };
  return fuzzseed::writeFiles("adhoc_fuzz", folder,
                              fuzzseed::numbered(
                                  inputs, [](const std::string& input) { return input; }, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::writeSeedsWhenAsked("ADHOC_FUZZ_WRITE_SEEDS", WriteSeeds);
  Gap::Core::fuzzharness::startEngine("adhoc_fuzz");
  Gap::Sg::igSgLibraryInit();
  if (!StartUi()) {
    std::fprintf(stderr, "adhoc_fuzz: the UI could not be started\n");
    std::abort();
  }
  if (!MatchingInit()) std::abort();
  hub::InstallSharingLink();
  ResetScene();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CAdhocMatching& matching = *MatchingGetObject();
  Reader in{data, size};
  for (int op = in.byte(); op >= 0; op = in.byte()) {
    switch (op % 8) {
      case 0: {
        uint16_t n = 0;
        if (!in.take(&n, 2) || n > in.left) return 0;
        // Exactly the datagram's bytes, so that a read past them is caught.
        const std::vector<uint8_t> bytes(in.at, in.at + n);
        in.at += n;
        in.left -= n;
        platform::net::WireMessage message;
        if (!platform::net::decodeWire(bytes.data(), bytes.size(), message)) break;
        const int event = EventOfKind(message.kind);
        if (event == 0) break;
        MatchingHandler(1, event, message.source, static_cast<int>(message.payloadSize),
                        const_cast<uint8_t*>(message.payload));
        break;
      }
      case 1: {
        const int event = in.byte();
        const int address = in.byte();
        uint16_t n = 0;
        if (event < 0 || address < 0 || !in.take(&n, 2)) return 0;
        n %= 1100;
        if (n > in.left) n = static_cast<uint16_t>(in.left);
        const std::vector<uint8_t> bytes(in.at, in.at + n);
        in.at += n;
        in.left -= n;
        MatchingHandler(1, event % 16, const_cast<uint8_t*>(kAddresses[address % 4]), n,
                        bytes.empty() ? nullptr : const_cast<uint8_t*>(bytes.data()));
        break;
      }
      case 2: {
        const int code = in.byte();
        if (code < 0) return 0;
        Request(matching, code, kAddresses[code % 4]);
        break;
      }
      case 3: {
        const int state = in.byte();
        if (state < 0) return 0;
        matching.SetState(state % 20);
        break;
      }
      case 4:
        MatchingUpdate(&matching);
        Check(matching);
        break;
      case 5: {
        int32_t announced = 0;
        const int address = in.byte() < 0 ? 0 : 1;
        if (!in.take(&announced, 4)) return 0;
        MatchingHandler(1, PSP_ADHOC_MATCHING_EVENT_DATA, const_cast<uint8_t*>(kAddresses[address]), 4, &announced);
        break;
      }
      case 6: {
        const int flags = in.byte();
        const int state = in.byte();
        if (flags < 0 || state < 0) return 0;
        hub::CSharingScene& scene = hub::GetSharingScene();
        scene.cardMode = flags & 1;
        scene.attachCard = flags >> 1 & 1;
        scene.ownRecord.attach = scene.attachCard;
        scene.chosenSlot = (flags >> 2) % 10;
        scene.lastMatchingState = state % 20;
        break;
      }
      case 7: {
        const int which = in.byte();
        if (which < 0) return 0;
        GetPadState()->pressed = static_cast<int16_t>(which & 4 ? 1 << kPadCross : 0);
        ui::CUiContext::HandleWindowInput();
        if (which % 3 == 0) {
          hub::SharingSenderCallback(&matching);
        } else if (which % 3 == 1) {
          hub::SharingReceiverCallback(&matching);
        } else {
          uint16_t n = 0;
          if (!in.take(&n, 2)) return 0;
          // A whole chart area now and then, else exactly the bytes there.
          const size_t length = n == 0xFFFF ? kEditChartBytes : std::min<size_t>(n, in.left);
          std::vector<uint8_t> block(length, 0x42);
          const size_t copied = std::min(length, in.left);
          if (copied > 0) std::memcpy(block.data(), in.at, copied);
          in.at += copied;
          in.left -= copied;
          hub::SharingReceiveData(block.empty() ? nullptr : block.data(), static_cast<int32_t>(block.size()));
        }
        GetPadState()->pressed = 0;
        Check(matching);
        break;
      }
    }
  }
  // Back to the start for the next input: nothing may stay held. An update
  // takes a queue's worth from the mailbox; the rest waits for the next.
  for (uint32_t held = UINT32_MAX;;) {
    MatchingUpdate(&matching);
    Check(matching);
    matching.Clear();
    matching.Reset();
    const uint32_t left = AdhocHandlerBytesInUse();
    if (left == 0 || left >= held) break;
    held = left;
  }
  if (AdhocHandlerBytesInUse() != 0) std::abort();
  tagAdhocLibrary& library = AdhocGetLibrary();
  library.errorCount = 0;
  library.errorHead = 0;
  ResetScene();
  SharingErrorPending() = 0;
  return 0;
}
