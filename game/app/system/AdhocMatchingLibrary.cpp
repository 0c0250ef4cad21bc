// The matching library's entries around its one CAdhocMatching: start-up,
// the frame's update, the platform handler and the platform requests.
#include <atomic>
#include <cstring>
#include <iterator>

#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/app/system/CScopeLock.h"
#include "platform/net/adhoc_matching.h"

namespace {

constexpr unsigned short kMatchingPort = 1;
constexpr int kReceiveBufferSize = 32768;
constexpr unsigned int kIntervalMicroseconds = 1000000;
constexpr int kInitCount = 60;

struct tagMatchingLibrary {
  CMutex* lock = nullptr;
  int32_t mailboxId = -1;
};

tagMatchingLibrary& Library() {
  static tagMatchingLibrary library;
  return library;
}

// The handler reads the mailbox through this, never the library's field.
std::atomic<int32_t> gMatchingMailbox{-1};

// The record of each platform event 1 to 13 (index event - 1).
constexpr int32_t kEventCodes[] = {
    kMatchingHello,         kMatchingJoinRequest, kMatchingLeft,       kMatchingRejectedEvent, kMatchingCancelledEvent,
    kMatchingAcceptedEvent, kMatchingComplete,    kMatchingTimeout,    kMatchingError,         kMatchingDisconnect,
    kMatchingData,          kMatchingConfirmed,   kMatchingDataTimeout};
static_assert(std::size(kEventCodes) == 13, "platform events 1 to 13");

// A refused platform request: reported, 0.
int32_t Refused(int result) {
  AdhocPostError(result);
  return 0;
}

// Polls out the messages of the mailbox while `more` holds: each record is
// handed to `take`, then the message freed.
template <typename More, typename Take>
void DrainMailbox(int32_t mailbox, More&& more, Take&& take) {
  void* message = nullptr;
  while (more() && sceKernelPollMbx(mailbox, &message) == 0) {
    take(static_cast<tagMatchingMessage*>(message)->event);
    AdhocHandlerFree(message);
  }
}

}  // namespace

CAdhocMatching* MatchingGetObject() {
  // Never destroyed: its destructor would reach the platform at exit.
  static auto* object = new CAdhocMatching;
  return object;
}

CMutex* MatchingGetLock() { return Library().lock; }

// When the service refuses, nothing else has been created yet. When only the mailbox fails the
// result is also 0, but the service and the lock exist by then and MatchingTerm has to undo them.
int32_t MatchingInit() {
  if (sceNetAdhocMatchingInit(0x20000) < 0) return 0;
  tagMatchingLibrary& lib = Library();
  lib.lock = CMutex::Create("LIB_ADHOC_MATCHING");
  MatchingGetObject()->Reset();
  lib.mailboxId = sceKernelCreateMbx("LIB_ADHOC_MATCH_MBX", 0, nullptr);
  gMatchingMailbox = lib.mailboxId;
  return lib.mailboxId < 0 ? 0 : 1;
}

void MatchingTerm() {
  tagMatchingLibrary& lib = Library();
  if (!lib.lock) return;
  lib.lock->Lock();
  // Comes before the service is terminated, because Clear stops and deletes the matching context
  // through it. MatchingStop takes the lock again, so the mutex must be re-enterable by its owner.
  MatchingGetObject()->Clear();
  // The service stops before the mailbox goes, so that no handler still
  // running posts to it afterwards.
  sceNetAdhocMatchingTerm();
  if (lib.mailboxId >= 0) {
    // From here a late handler's send fails and it frees its own message, so the drain below
    // leaves nothing behind in the mailbox.
    gMatchingMailbox = -1;
    DrainMailbox(
        lib.mailboxId, [] { return true; }, [](tagMatchingEvent& record) { AdhocHandlerFree(record.data); });
    sceKernelDeleteMbx(lib.mailboxId);
    lib.mailboxId = -1;
  }
  CMutex::Destroy(lib.lock);
}

// Runs on the platform's thread and touches neither the lock nor the object: it packs the event
// into one message and posts it. The pool hands out zeroed memory, so a field not set here reads
// as zero or null.
void MatchingHandler(int, int event, unsigned char* address, int length, void* option) {
  if (event <= 0 || event > static_cast<int>(std::size(kEventCodes)) || !address) return;
  if (length < 0 || (length > 0 && !option)) return;
  auto* message = static_cast<tagMatchingMessage*>(AdhocHandlerAlloc(sizeof(tagMatchingMessage)));
  if (!message) return;
  tagMatchingEvent& record = message->event;
  std::memcpy(record.peer.address, address, sizeof record.peer.address);
  // Copied only when the length fits exactly; for any other length the peer's option stays zeroed.
  if (length == static_cast<int>(sizeof record.peer.option))
    std::memcpy(record.peer.option, option, sizeof record.peer.option);
  // Event 3, for example, reads index 2 and becomes kMatchingLeft; the range check at the top
  // keeps the index within 0 to 12.
  record.code = kEventCodes[event - 1];
  if (event == PSP_ADHOC_MATCHING_EVENT_LEAVE || event == PSP_ADHOC_MATCHING_EVENT_DENY ||
      event == PSP_ADHOC_MATCHING_EVENT_CANCEL) {
    // The four bytes are the reason that the other side passed to MatchingCancelTarget; with
    // another length the value stays 0.
    if (length == static_cast<int>(sizeof(int32_t))) std::memcpy(&record.value, option, sizeof(int32_t));
  }
  if (event == PSP_ADHOC_MATCHING_EVENT_DATA) {
    record.value = length;
    if (length > 0) {
      // The payload gets a block of its own because the record outlives this call. An empty data
      // event is still posted, with value 0 and null data.
      record.data = static_cast<uint8_t*>(AdhocHandlerAlloc(static_cast<uint32_t>(length)));
      if (!record.data) {
        AdhocHandlerFree(message);
        return;
      }
      std::memcpy(record.data, option, static_cast<size_t>(length));
    }
  }
  // A successful send hands over both blocks. After a failure they are still owned here, and
  // record.data may be null, which the free accepts.
  if (sceKernelSendMbx(gMatchingMailbox.load(), message) != 0) {
    AdhocHandlerFree(record.data);
    AdhocHandlerFree(message);
  }
}

int32_t MatchingUpdate(CAdhocMatching* object) {
  tagMatchingLibrary& lib = Library();
  CScopeLock scope(lib.lock);
  // Only as many as the queue takes: the rest wait in the mailbox for the
  // next update rather than being dropped, and a peer that posts without
  // pause cannot keep the update from ending.
  if (lib.mailboxId >= 0) {
    DrainMailbox(
        lib.mailboxId, [&] { return object->GetQueuedCount() < kMatchingQueueSize; },
        [&](tagMatchingEvent& record) {
          // Push takes over the payload whatever its outcome, so the record in the message must
          // not refer to it any more.
          object->Push(record);
          record.data = nullptr;
        });
  }
  while (object->GetQueuedCount() > 0) object->Step();
  // Reached with the queue empty, as the loop above also handles records that Step itself queues.
  // The callback runs under the lock, and requests it makes wait for the next update.
  const CAdhocMatching::UpdateCallback callback = object->GetUpdateCallback();
  return callback ? callback(object) : 0;
}

int32_t MatchingStart(const tagMatchingOption* option) {
  CScopeLock scope(Library().lock);
  CAdhocMatching* object = MatchingGetObject();
  int id = object->GetContextId();
  // A mode outside this range creates nothing and starts the context the object already has.
  if (option->mode >= kMatchingClient && option->mode <= kMatchingPeerToPeer) {
    static constexpr int kPlatformModes[] = {PSP_ADHOC_MATCHING_MODE_CLIENT, PSP_ADHOC_MATCHING_MODE_HOST,
                                             PSP_ADHOC_MATCHING_MODE_PTP};
    const int limit = option->mode == kMatchingClient ? 0 : option->peerLimit;
    // The table is indexed by the mode itself, so the library's three modes must stay numbered
    // from 0 in the table's order.
    id = sceNetAdhocMatchingCreate(kPlatformModes[option->mode], limit, kMatchingPort, kReceiveBufferSize,
                                   kIntervalMicroseconds, kIntervalMicroseconds, kInitCount, kIntervalMicroseconds,
                                   &MatchingHandler);
    if (id < 0) return Refused(id);
    // Recorded before the start below, so that a context whose start is refused can still be
    // deleted by MatchingStop.
    object->SetContext(id, option->mode);
  }
  const int result =
      sceNetAdhocMatchingStart(id, 54, 7168, 54, 0, sizeof *option, const_cast<tagMatchingOption*>(option));
  if (result < 0) return Refused(result);
  object->SetContext(id, option->mode);
  return 1;
}

int32_t MatchingStop() {
  CScopeLock scope(Library().lock);
  CAdhocMatching* object = MatchingGetObject();
  const int id = object->GetContextId();
  // Without a context there is nothing to stop, which makes a repeated call harmless and lets
  // Clear call this unconditionally.
  if (id < 0) return 1;
  int32_t ok = 1;
  int result = sceNetAdhocMatchingStop(id);
  if (result < 0) ok = Refused(result);
  // Attempted even after a refused stop. One refusal is enough for the result 0, yet the context
  // is forgotten and the peers are freed either way.
  result = sceNetAdhocMatchingDelete(id);
  if (result < 0) ok = Refused(result);
  object->SetContext(-1, 0);
  object->FreePeers();
  return ok;
}

int32_t MatchingSelectTarget(const uint8_t* address, const tagMatchingOption* option) {
  CScopeLock scope(Library().lock);
  const int result = sceNetAdhocMatchingSelectTarget(MatchingGetObject()->GetContextId(), const_cast<uint8_t*>(address),
                                                     sizeof *option, const_cast<tagMatchingOption*>(option));
  return result < 0 ? Refused(result) : 1;
}

int32_t MatchingCancelTarget(const uint8_t* address, int32_t reason) {
  CScopeLock scope(Library().lock);
  // The reason travels as a four-byte option, the length for which the receiving MatchingHandler
  // fills the record's value.
  const int result = sceNetAdhocMatchingCancelTargetWithOpt(MatchingGetObject()->GetContextId(),
                                                            const_cast<uint8_t*>(address), sizeof reason, &reason);
  return result < 0 ? Refused(result) : 1;
}

int32_t MatchingSendData(const uint8_t* address, const void* data, int32_t size) {
  CScopeLock scope(Library().lock);
  const int result = sceNetAdhocMatchingSendData(MatchingGetObject()->GetContextId(), const_cast<uint8_t*>(address),
                                                 size, const_cast<void*>(data));
  return result < 0 ? Refused(result) : 1;
}
