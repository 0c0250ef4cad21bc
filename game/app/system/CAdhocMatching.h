// The ad-hoc matching library: pairs this console with one nearby console
// and moves blocks of data between them. One CAdhocMatching turns the
// platform's matching events (posted by MatchingHandler from the
// platform's thread) and the game's requests into the states below;
// MatchingUpdate drains them once a frame on the main thread, under the
// library's lock.
//
// A transfer: the sender announces the total size in 4 bytes, then sends
// the block in chunks of at most 4096 bytes, each after the previous one
// was confirmed. The receiver sizes its buffer by the announcement (at
// most kMatchingReceiveCap bytes) and appends every chunk.
#pragma once

#include <cstdint>

#include "platform/kernel/mbx.h"

class CMutex;
class CSocketData;

// States.
enum : int32_t {
  kMatchingIdle = 0,
  kMatchingWaiting = 1,
  kMatchingRequesting = 2,
  kMatchingAccepted = 3,
  kMatchingRejected = 4,
  kMatchingWithdrawn = 5,
  kMatchingWaitingAgain = 6,
  kMatchingRequested = 7,
  kMatchingRequesterCancelled = 8,
  kMatchingAccepting = 9,
  kMatchingEstablished = 10,
  kMatchingRefused = 11,
  kMatchingConnected = 12,
  kMatchingPartnerLost = 13,
  kMatchingReceiving = 14,
  kMatchingReceived = 15,
  kMatchingSending = 16,
  kMatchingSent = 17,
  kMatchingSendTimedOut = 18,
  kMatchingPartnerDisconnected = 19,
};

// Record codes: 1 to 8 the game's requests, 9 to 21 the platform's events.
enum : int32_t {
  kMatchingStart = 1,
  kMatchingSelect = 2,
  kMatchingAccept = 3,
  kMatchingCancel = 4,
  kMatchingReject = 5,
  kMatchingStop = 6,
  kMatchingReset = 7,
  kMatchingSend = 8,
  kMatchingJoinRequest = 9,
  kMatchingAcceptedEvent = 10,
  kMatchingCancelledEvent = 11,
  kMatchingRejectedEvent = 12,
  kMatchingComplete = 13,
  kMatchingHello = 14,
  kMatchingLeft = 15,
  kMatchingData = 16,
  kMatchingConfirmed = 17,
  kMatchingDataTimeout = 18,
  kMatchingDisconnect = 19,
  kMatchingTimeout = 20,
  kMatchingError = 21,
};

// Refusal reasons, sent as a 4-byte option.
enum : int32_t {
  kMatchingReasonWithdrawn = 1,  // the game withdrew its request or rejected a requester
  kMatchingReasonBusy = 2,       // a join request in a state that cannot take it
  kMatchingReasonLeave = 3,      // the game leaves the connection
};

// Modes of the option data.
enum : int32_t { kMatchingClient = 0, kMatchingHost = 1, kMatchingPeerToPeer = 2 };

constexpr int32_t kMatchingQueueSize = 16;
constexpr int32_t kMatchingMaxPeers = 16;
constexpr int32_t kMatchingChunkSize = 4096;
constexpr int32_t kMatchingUserDataSize = 512;
// The largest block a transfer may announce: the game's largest (an edit's
// chart area).
constexpr int32_t kMatchingReceiveCap = 295940;

// What every console advertises.
struct tagMatchingOption {
  int32_t mode;
  int32_t peerLimit;
  uint8_t user[kMatchingUserDataSize];
};
static_assert(sizeof(tagMatchingOption) == 520, "sent whole");

struct tagAdhocPeer {
  uint8_t address[6];
  uint8_t option[sizeof(tagMatchingOption)];
  tagAdhocPeer* prev;
  tagAdhocPeer* next;
};

struct tagMatchingEvent {
  int32_t code;
  // Data length, refusal reason or a request's size.
  int32_t value;
  // A request's argument: the option data (start), the send buffer (send).
  void* pointer;
  tagAdhocPeer peer;
  // A copy of received data (code 16) from the handlers' pool, owned by the record.
  uint8_t* data;
};

// A record as the handler posts it.
struct tagMatchingMessage {
  SceKernelMsgPacket header;
  tagMatchingEvent event;
};

class CAdhocMatching {
 public:
  using UpdateCallback = int32_t (*)(CAdhocMatching* object);
  using ReceiveCallback = int32_t (*)(const void* data, int32_t size);

  CAdhocMatching() = default;
  virtual ~CAdhocMatching();
  CAdhocMatching(const CAdhocMatching&) = delete;
  CAdhocMatching& operator=(const CAdhocMatching&) = delete;

  // Requests, queued and carried out by the next update. Each answers false
  // when the queue was full (the request is dropped).
  bool RequestStart(int32_t mode, int32_t peerLimit, const void* userData, int32_t userLength,
                    UpdateCallback updateCallback, ReceiveCallback receiveCallback);
  bool RequestSelect(const uint8_t* address);
  bool RequestAccept();
  bool RequestCancel();
  bool RequestReject();
  bool RequestStop();
  bool RequestReset();
  // Copies the data into a new send buffer (releasing the previous one);
  // false when the copy cannot be made or the queue is full.
  bool RequestSend(const void* data, int32_t size);

  // Copies up to n peer nodes, in list order, and answers how many.
  int32_t GetPeers(tagAdhocPeer* array, int32_t n) const;
  int32_t GetPeerCount() const { return _peerCount; }
  // Closes the sharing mode's notice first.
  void SetState(int32_t state);
  int32_t GetState() const { return _state; }
  int32_t GetMode() const { return _mode; }
  int32_t GetContextId() const { return _contextId; }
  const uint8_t* GetTarget() const { return _target; }
  const tagMatchingOption& GetOption() const { return _option; }
  int32_t GetQueuedCount() const { return _count; }
  CSocketData* GetSendBuffer() const { return _sendBuffer; }
  CSocketData* GetReceiveBuffer() const { return _receiveBuffer; }

  // Appends a record; a full queue drops it and frees its data.
  bool Push(const tagMatchingEvent& record);
  // One record handled: the state's handler or the default one.
  void Step();
  // State 0, no context, everything cleared (nothing freed).
  void Reset();
  // Empties the queue (freeing the records' data), stops matching and
  // releases both buffers.
  void Clear();
  UpdateCallback GetUpdateCallback() const { return _updateCallback; }
  // Matching started (context id and mode) or stopped (-1).
  void SetContext(int32_t id, int32_t mode);
  // Unlinks and frees every peer node.
  void FreePeers();

 private:
  bool PushRequest(int32_t code, int32_t value, void* pointer, const uint8_t* address);
  void PopHead();
  bool HandleState(tagMatchingEvent& record);
  bool HandleWaiting(tagMatchingEvent& record);
  void HandleDefault(tagMatchingEvent& record);
  void TakeAnnouncement(tagMatchingEvent& record);
  void TakeChunk(tagMatchingEvent& record);
  void SendNextChunk();
  void AddPeer(const tagAdhocPeer& peer);
  void RemovePeer(const uint8_t* address);
  void ReleaseBuffer(CSocketData*& buffer);
  void LosePeer(const uint8_t* address, bool disconnected);

  int32_t _state = kMatchingIdle;
  int32_t _contextId = -1;
  int32_t _mode = 0;
  tagMatchingOption _option{};
  tagMatchingEvent _queue[kMatchingQueueSize] = {};
  int32_t _head = 0;
  int32_t _count = 0;
  uint8_t _target[6] = {};
  tagAdhocPeer* _first = nullptr;
  tagAdhocPeer* _last = nullptr;
  int32_t _peerCount = 0;
  UpdateCallback _updateCallback = nullptr;
  ReceiveCallback _receiveCallback = nullptr;
  CSocketData* _sendBuffer = nullptr;
  CSocketData* _receiveBuffer = nullptr;
};

// 1 started, 0 failed (the platform service or the mailbox).
int32_t MatchingInit();
void MatchingTerm();
CAdhocMatching* MatchingGetObject();
// The library's lock "LIB_ADHOC_MATCHING" (null before MatchingInit), held
// by every entry that reads or changes the object.
CMutex* MatchingGetLock();
// Takes from the mailbox as many records as the queue has room for (the
// rest wait for the next update), handles every record, then answers the
// update callback's result (0 without one).
int32_t MatchingUpdate(CAdhocMatching* object);
// The platform's handler (platform thread): the event as a mailbox record,
// from the handlers' pool.
void MatchingHandler(int context, int event, unsigned char* address, int length, void* option);

// Platform calls of the state machine, each under the lock; a refusal is
// reported (AdhocPostError) and answers 0.
int32_t MatchingStart(const tagMatchingOption* option);
int32_t MatchingStop();
int32_t MatchingSelectTarget(const uint8_t* address, const tagMatchingOption* option);
int32_t MatchingCancelTarget(const uint8_t* address, int32_t reason);
int32_t MatchingSendData(const uint8_t* address, const void* data, int32_t size);
