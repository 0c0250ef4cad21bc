/*
 * Drives the matching state machine of the one shared object with hand-made events, without a
 * second peer. Tests on the fixture bring the object into a chosen state, feed it records and read
 * back its state, buffers, queue count and the bytes still held on the handler's heap. The object
 * and the globals written by the receive callback outlive a test, so the fixture resets them
 * before each one. Two tests go in through MatchingHandler and MatchingUpdate instead, between
 * MatchingInit and MatchingTerm, so that their records pass through the mailbox before the queue.
 * The last test checks the cursor of CSocketData on its own.
 */
#include "game/app/system/CAdhocMatching.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CSocketData.h"
#include "platform/net/adhoc_matching.h"

namespace {

// The two addresses differ in the last byte only, so a comparison of fewer than six bytes would
// take one peer for the other.
constexpr uint8_t kPartner[6] = {2, 0, 0, 0, 0, 1};
constexpr uint8_t kOther[6] = {2, 0, 0, 0, 0, 2};

// Globals, because the callback given to RequestStart is a plain function that gets only the data
// and its size.
std::vector<uint8_t> gArrived;
// What Arrived answers: 0 takes the block, and 1 makes the exchange end in kMatchingPartnerLost.
int32_t gCallbackResult = 0;
int gCallbackCalls = 0;

// Copies the block, since the receive buffer is already gone when a test looks at the result.
int32_t Arrived(const void* data, int32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  gArrived.assign(bytes, bytes + size);
  ++gCallbackCalls;
  return gCallbackResult;
}

class AdhocMatchingTest : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, so within one process startEngineCore is
  // called again by later suites and has to answer true then too.
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  void SetUp() override {
    matching().Reset();
    // The receive callback only; no update callback.
    matching().RequestStart(kMatchingPeerToPeer, 2, nullptr, 0, nullptr, &Arrived);
    matching().Step();  // refused without the platform service: stays idle
    // Cleared after the start request has been stepped, so that a test's counts cover its own
    // records only.
    gArrived.clear();
    gCallbackResult = 0;
    gCallbackCalls = 0;
  }

  static CAdhocMatching& matching() { return *MatchingGetObject(); }

  // An event of `code` from `address`, with a copy of `bytes` as its data.
  static tagMatchingEvent Event(int32_t code, const uint8_t* address = kPartner,
                                const std::vector<uint8_t>& bytes = {}) {
    // Zeroed first: without bytes, the record has value 0 and null data.
    tagMatchingEvent record{};
    record.code = code;
    std::memcpy(record.peer.address, address, 6);
    if (!bytes.empty()) {
      record.value = static_cast<int32_t>(bytes.size());
      // The data has to come from the handler's heap because the matching object frees it there.
      // Push takes it over even when it refuses the record, so a test never frees it itself.
      record.data = static_cast<uint8_t*>(AdhocHandlerAlloc(static_cast<uint32_t>(bytes.size())));
      std::memcpy(record.data, bytes.data(), bytes.size());
    }
    return record;
  }

  // An announcement is the block's size as four bytes in the machine's own order: 10 becomes {10,
  // 0, 0, 0} on a little-endian machine.
  static std::vector<uint8_t> Announcement(int32_t size) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &size, 4);
    return bytes;
  }

  // Pushes and handles one record.
  static void Take(const tagMatchingEvent& record) {
    // A failed assertion leaves this helper only, not the calling test. The loop then steps until
    // the queue is empty, so the state checked next is the one the record led to.
    ASSERT_TRUE(matching().Push(record));
    while (matching().GetQueuedCount() > 0) matching().Step();
  }

  // In `state` with the partner as target.
  static void Enter(int32_t state) {
    // The hello lists the partner as a peer, and the join request makes it the target, which it
    // does only in the waiting state. Setting the state alone would leave later events without a
    // target to be compared with. A test therefore starts with exactly one listed peer.
    Take(Event(kMatchingHello));
    matching().SetState(kMatchingWaiting);
    Take(Event(kMatchingJoinRequest));
    ASSERT_EQ(matching().GetState(), kMatchingRequested);
    // Jumps over the steps between, so buffers that the normal path would have made by now do not
    // exist.
    matching().SetState(state);
  }
};

struct AnnouncementCase {
  int32_t size;
  int32_t state;  // after the announcement in the connected state
};

class AdhocMatchingAnnouncement : public AdhocMatchingTest, public ::testing::WithParamInterface<AnnouncementCase> {};

// A size below 0 or above the cap is ignored and the object stays connected. From 1 up to the cap,
// a buffer of exactly that size is opened. Size 0 goes straight to received and leaves no buffer.
TEST_P(AdhocMatchingAnnouncement, SizesTheReceiveBufferWithinTheCap) {
  Enter(kMatchingConnected);
  Take(Event(kMatchingData, kPartner, Announcement(GetParam().size)));
  EXPECT_EQ(matching().GetState(), GetParam().state);
  if (GetParam().state == kMatchingReceiving) {
    ASSERT_NE(matching().GetReceiveBuffer(), nullptr);
    EXPECT_EQ(matching().GetReceiveBuffer()->GetSize(), GetParam().size);
  } else {
    EXPECT_EQ(matching().GetReceiveBuffer(), nullptr);
  }
  // The four announcement bytes are freed on each path, refused sizes included.
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
}

// The cap is tried on both sides, as itself and one more. INT_MIN and INT_MAX would expose a range
// check whose arithmetic overflows.
INSTANTIATE_TEST_SUITE_P(Sizes, AdhocMatchingAnnouncement,
                         ::testing::Values(AnnouncementCase{-1, kMatchingConnected},
                                           AnnouncementCase{INT_MIN, kMatchingConnected},
                                           AnnouncementCase{kMatchingReceiveCap + 1, kMatchingConnected},
                                           AnnouncementCase{INT_MAX, kMatchingConnected},
                                           AnnouncementCase{1, kMatchingReceiving},
                                           AnnouncementCase{kMatchingReceiveCap, kMatchingReceiving},
                                           // Nothing follows an empty block: it has arrived.
                                           AnnouncementCase{0, kMatchingReceived}));

// Only two of the four size bytes arrive, so reading a full size would run past the end of the
// data.
TEST_F(AdhocMatchingTest, AnAnnouncementShorterThanItsSizeStartsNothing) {
  Enter(kMatchingConnected);
  Take(Event(kMatchingData, kPartner, {1, 0}));
  EXPECT_EQ(matching().GetState(), kMatchingConnected);
  EXPECT_EQ(matching().GetReceiveBuffer(), nullptr);
}

// The first chunk fills 6 of 10 bytes, so the state stays receiving and the callback waits. The
// second adds 4, which completes the block and hands all ten bytes over together.
TEST_F(AdhocMatchingTest, ChunksFillTheBufferAndTheWholeBlockReachesTheCallback) {
  Enter(kMatchingConnected);
  Take(Event(kMatchingData, kPartner, Announcement(10)));
  Take(Event(kMatchingData, kPartner, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(matching().GetState(), kMatchingReceiving);
  EXPECT_EQ(gCallbackCalls, 0);
  Take(Event(kMatchingData, kPartner, {7, 8, 9, 10}));
  EXPECT_EQ(matching().GetState(), kMatchingReceived);
  EXPECT_EQ(gArrived, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(matching().GetReceiveBuffer(), nullptr);
  // Back to connected (not host) for the next exchange.
  Take(Event(kMatchingReset));
  EXPECT_EQ(matching().GetState(), kMatchingConnected);
}

// After 6 of 10 bytes there is room for 4, and the chunk has 5. The part that would fit is not
// taken either: the partner counts as lost, the buffer is freed and the callback is not called.
TEST_F(AdhocMatchingTest, AChunkThatDoesNotFitEndsTheExchangeUnwritten) {
  Enter(kMatchingConnected);
  Take(Event(kMatchingData, kPartner, Announcement(10)));
  Take(Event(kMatchingData, kPartner, {1, 2, 3, 4, 5, 6}));
  Take(Event(kMatchingData, kPartner, {7, 8, 9, 10, 11}));
  EXPECT_EQ(matching().GetState(), kMatchingPartnerLost);
  EXPECT_EQ(matching().GetReceiveBuffer(), nullptr);
  EXPECT_EQ(gCallbackCalls, 0);
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
}

// The block arrives complete and the callback runs once, but its nonzero answer turns what would
// have been kMatchingReceived into kMatchingPartnerLost.
TEST_F(AdhocMatchingTest, ARefusingReceiveCallbackLosesThePartner) {
  gCallbackResult = 1;
  Enter(kMatchingConnected);
  Take(Event(kMatchingData, kPartner, Announcement(2)));
  Take(Event(kMatchingData, kPartner, {1, 2}));
  EXPECT_EQ(gCallbackCalls, 1);
  EXPECT_EQ(matching().GetState(), kMatchingPartnerLost);
  EXPECT_EQ(matching().GetReceiveBuffer(), nullptr);
}

// Enter sets the receiving state without an announcement, so no buffer exists. The chunk must be
// freed without a write through the null buffer.
TEST_F(AdhocMatchingTest, DataWhileReceivingWithoutABufferIsDropped) {
  Enter(kMatchingReceiving);
  Take(Event(kMatchingData, kPartner, {1, 2, 3}));
  EXPECT_EQ(matching().GetState(), kMatchingReceiving);
  EXPECT_EQ(gCallbackCalls, 0);
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
}

// The parameter is a state in which a queued send must not go out.
class AdhocMatchingWaitingSend : public AdhocMatchingTest, public ::testing::WithParamInterface<int32_t> {};

// RequestSend answers true here because it only makes the buffer and queues the request. The step
// then takes the request without sending: the state stays, and the buffer remains with its
// position at 0.
TEST_P(AdhocMatchingWaitingSend, IsDroppedWithoutReachingThePlatform) {
  Enter(GetParam());
  // The library's record is shared by the whole process, so the count is zeroed after the steps of
  // SetUp and Enter, right before the send under test.
  AdhocGetLibrary().errorCount = 0;
  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_TRUE(matching().RequestSend(bytes, sizeof bytes));
  while (matching().GetQueuedCount() > 0) matching().Step();
  EXPECT_EQ(matching().GetState(), GetParam());
  // A platform call would have failed here (no context) and been reported.
  EXPECT_EQ(AdhocGetLibrary().errorCount, 0);
  ASSERT_NE(matching().GetSendBuffer(), nullptr);
  EXPECT_EQ(matching().GetSendBuffer()->GetPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, AdhocMatchingWaitingSend,
                         ::testing::Values(kMatchingWaiting, kMatchingWaitingAgain, kMatchingPartnerLost));

// Each queued record holds 4 bytes. The refused one had 5, freed at once, so the heap count stays
// at 4 times the queue size with nothing added.
TEST_F(AdhocMatchingTest, AFullQueueDropsTheNewestRecordAndItsData) {
  for (int32_t i = 0; i < kMatchingQueueSize; ++i) {
    ASSERT_TRUE(matching().Push(Event(kMatchingData, kPartner, {1, 2, 3, 4})));
  }
  EXPECT_FALSE(matching().Push(Event(kMatchingData, kPartner, {5, 6, 7, 8, 9})));
  EXPECT_EQ(matching().GetQueuedCount(), kMatchingQueueSize);
  EXPECT_EQ(AdhocHandlerBytesInUse(), 4u * kMatchingQueueSize);
  // The game's own requests take places in the same queue, so a full one refuses them as well.
  EXPECT_FALSE(matching().RequestReset());
  while (matching().GetQueuedCount() > 0) matching().Step();
  // The idle state has no use for these records, yet taking them must still free their data.
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
}

// Twenty addresses say hello, and the last four (16 to 19) find the list full and are left out. A
// second hello from address 0 then replaces the option of entry 0 with 99 instead of needing a new
// place, while entry 15 keeps its 15.
TEST_F(AdhocMatchingTest, AtMostSixteenPeersAreListedAndAKnownOneIsUpdated) {
  for (uint8_t i = 0; i < 20; ++i) {
    const uint8_t address[6] = {2, 0, 0, 0, 1, i};
    tagMatchingEvent hello = Event(kMatchingHello, address);
    hello.peer.option[0] = i;
    Take(hello);
  }
  EXPECT_EQ(matching().GetPeerCount(), kMatchingMaxPeers);
  const uint8_t first[6] = {2, 0, 0, 0, 1, 0};
  tagMatchingEvent again = Event(kMatchingHello, first);
  again.peer.option[0] = 99;
  Take(again);
  tagAdhocPeer peers[kMatchingMaxPeers];
  ASSERT_EQ(matching().GetPeers(peers, kMatchingMaxPeers), kMatchingMaxPeers);
  EXPECT_EQ(peers[0].option[0], 99);
  EXPECT_EQ(peers[15].option[0], 15);
  EXPECT_EQ(peers[15].next, nullptr);
}

// The loss event, the state it arrives in and the state it must lead to.
struct LossCase {
  int32_t code;
  int32_t state;
  int32_t next;
};

class AdhocMatchingLoss : public AdhocMatchingTest, public ::testing::WithParamInterface<LossCase> {};

// The same event comes twice with only the address changed, so a difference in outcome can come
// only from the target comparison. The partner leaves the peer list in each case, even where the
// state stays as it was.
TEST_P(AdhocMatchingLoss, OfTheTargetEndsTheExchange) {
  Enter(GetParam().state);
  Take(Event(GetParam().code, kOther));  // another peer: only removed
  EXPECT_EQ(matching().GetState(), GetParam().state);
  Take(Event(GetParam().code));
  EXPECT_EQ(matching().GetState(), GetParam().next);
  EXPECT_EQ(matching().GetPeerCount(), 0);
}

// The outcome depends on the state as well as on the event: a disconnect ends in
// kMatchingPartnerLost when connected, but in kMatchingPartnerDisconnected while sending. Waiting
// has no exchange to end, and a block already received stays received.
INSTANTIATE_TEST_SUITE_P(Events, AdhocMatchingLoss,
                         ::testing::Values(LossCase{kMatchingDisconnect, kMatchingConnected, kMatchingPartnerLost},
                                           LossCase{kMatchingDisconnect, kMatchingSending,
                                                    kMatchingPartnerDisconnected},
                                           LossCase{kMatchingDisconnect, kMatchingWaiting, kMatchingWaiting},
                                           LossCase{kMatchingLeft, kMatchingReceiving, kMatchingPartnerLost},
                                           LossCase{kMatchingTimeout, kMatchingConnected, kMatchingPartnerLost},
                                           LossCase{kMatchingTimeout, kMatchingReceived, kMatchingReceived}));

// Both records are queued before a single Step, which has to take both in order. The reset leaves
// the lost state first; only then can the join request make kOther the new target.
TEST_F(AdhocMatchingTest, AResetAndAJoinInOneFrameAfterALostPartnerEndRequested) {
  Enter(kMatchingPartnerLost);
  ASSERT_TRUE(matching().RequestReset());
  ASSERT_TRUE(matching().Push(Event(kMatchingJoinRequest, kOther)));
  matching().Step();
  EXPECT_EQ(matching().GetState(), kMatchingRequested);
  EXPECT_EQ(std::memcmp(matching().GetTarget(), kOther, 6), 0);
  EXPECT_EQ(matching().GetQueuedCount(), 0);
}

TEST_F(AdhocMatchingTest, AStepOfAnExchangeWaitsForTheGamesReset) {
  Enter(kMatchingRequesting);
  Take(Event(kMatchingRejectedEvent));
  EXPECT_EQ(matching().GetState(), kMatchingRejected);
  Take(Event(kMatchingHello));  // not the state's: taken by the default handler
  EXPECT_EQ(matching().GetState(), kMatchingRejected);
  // Leads to waiting, not to connected as after a finished transfer, because the rejected request
  // never made a connection.
  Take(Event(kMatchingReset));
  EXPECT_EQ(matching().GetState(), kMatchingWaiting);
}

TEST_F(AdhocMatchingTest, ADataTimeOutWhileSendingFreesTheSendBuffer) {
  Enter(kMatchingConnected);
  const uint8_t bytes[3] = {1, 2, 3};
  ASSERT_TRUE(matching().RequestSend(bytes, sizeof bytes));
  matching().Step();  // the announcement is refused without the platform: stays connected
  // Set by hand, as the refused announcement kept the object connected. The buffer made by
  // RequestSend is still held, which gives the time-out something to free.
  matching().SetState(kMatchingSending);
  Take(Event(kMatchingDataTimeout));
  EXPECT_EQ(matching().GetState(), kMatchingSendTimedOut);
  EXPECT_EQ(matching().GetSendBuffer(), nullptr);
  Take(Event(kMatchingReset));
  // The pairing outlasts the timed-out send, so the reset goes back to connected.
  EXPECT_EQ(matching().GetState(), kMatchingConnected);
}

TEST_F(AdhocMatchingTest, TheHandlerPostsEventsThatTheUpdateTakesInOrder) {
  ASSERT_EQ(MatchingInit(), 1);
  // A hello with an option of another length than 520 still lists its peer, but without the
  // option: entry 0 reads 0, not the 7 of shortOption.
  uint8_t option[520] = {};
  option[8] = 'u';
  std::vector<uint8_t> shortOption(100, 7);
  MatchingHandler(1, 1, const_cast<uint8_t*>(kPartner), 100, shortOption.data());  // hello, wrong size
  MatchingHandler(1, 1, const_cast<uint8_t*>(kOther), 520, option);                // hello
  MatchingHandler(1, 0, const_cast<uint8_t*>(kOther), 0, nullptr);                 // not an event
  MatchingHandler(1, 14, const_cast<uint8_t*>(kOther), 0, nullptr);                // not an event
  MatchingHandler(1, 11, const_cast<uint8_t*>(kOther), 3, option);                 // data, dropped while idle
  EXPECT_EQ(MatchingUpdate(&matching()), 0);
  tagAdhocPeer peers[2];
  ASSERT_EQ(matching().GetPeers(peers, 2), 2);
  EXPECT_EQ(std::memcmp(peers[0].address, kPartner, 6), 0);
  EXPECT_EQ(peers[0].option[0], 0);
  EXPECT_EQ(peers[1].option[8], 'u');
  // Neither the hellos' options nor the three dropped data bytes may remain on the handler's heap.
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
  MatchingTerm();
}

// An update takes as many records as the queue holds; the others wait in
// the mailbox for the next update instead of being dropped (a flood of
// hellos would otherwise crowd out the events of an exchange).
TEST_F(AdhocMatchingTest, RecordsBeyondTheQueueWaitForTheNextUpdate) {
  ASSERT_EQ(MatchingInit(), 1);
  // Needed for the join request below, which makes a target only in the waiting state.
  matching().SetState(kMatchingWaiting);
  for (int32_t k = 0; k < kMatchingQueueSize; ++k) {
    // A new last byte for each hello makes each one a new peer. The count checked below holds only
    // while the queue size is not above kMatchingMaxPeers.
    const uint8_t address[6] = {2, 9, 0, 0, 0, static_cast<uint8_t>(k)};
    MatchingHandler(1, PSP_ADHOC_MATCHING_EVENT_HELLO, const_cast<uint8_t*>(address), 0, nullptr);
  }
  // One record more than the queue holds. After the first update the state is still waiting, so
  // the request was left over; the second update turns it into requested.
  MatchingHandler(1, PSP_ADHOC_MATCHING_EVENT_REQUEST, const_cast<uint8_t*>(kPartner), 0, nullptr);
  MatchingUpdate(&matching());
  EXPECT_EQ(matching().GetPeerCount(), kMatchingQueueSize);
  EXPECT_EQ(matching().GetState(), kMatchingWaiting);
  MatchingUpdate(&matching());
  EXPECT_EQ(matching().GetState(), kMatchingRequested);
  EXPECT_EQ(std::memcmp(matching().GetTarget(), kPartner, 6), 0);
  MatchingTerm();
}

// Not on the fixture, so it starts the engine core itself. For 5 bytes the cursor may stand at 0
// to 5: offset 6 is ignored and the position stays 0, while offset 5 means complete, where
// GetCursor gives null instead of a pointer past the data.
TEST(SocketDataTest, CursorStaysWithinTheBlock) {
  ASSERT_TRUE(startEngineCore());
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  CSocketData* data = CSocketData::Create(bytes, 5);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetCursor(), data->GetData());
  data->SetCursor(data->GetData() + 6);  // outside: ignored
  EXPECT_EQ(data->GetPosition(), 0);
  data->SetCursor(data->GetData() + 5);
  EXPECT_TRUE(data->IsComplete());
  EXPECT_EQ(data->GetCursor(), nullptr);
  EXPECT_EQ(data->GetRemaining(), 0);
  // A negative size makes no object.
  EXPECT_EQ(CSocketData::Create(nullptr, -1), nullptr);
  EXPECT_EQ(data->Release(), 0);
}

}  // namespace
