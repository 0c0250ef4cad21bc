/*
 * Holds one matching session: a bounded ring of event records, a linked list of peers and the
 * buffers for sending and receiving. Requests from the game and events from the platform enter the
 * same ring through Push, so they are handled in one order, under the matching lock. A record owns
 * its data payload, which goes back to the handlers' pool, while its pointer is only borrowed.
 * Peers come from the game pool instead, so the two kinds of block must never be freed through
 * each other's function.
 */
#include "game/app/system/CAdhocMatching.h"

#include <algorithm>
#include <cstring>

#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/CScopeLock.h"
#include "game/app/system/CSocketData.h"
#include "game/app/system/SharingLink.h"

CAdhocMatching::~CAdhocMatching() { Clear(); }

// Owns the payload from the moment of the call: a full queue frees it, so the caller must not free
// it after a false result.
bool CAdhocMatching::Push(const tagMatchingEvent& record) {
  if (_count >= kMatchingQueueSize) {
    AdhocHandlerFree(record.data);
    return false;
  }
  _queue[(_head + _count) % kMatchingQueueSize] = record;
  ++_count;
  return true;
}

// Needs a queue that is not empty. Resetting the slot drops its data pointer along with the freed
// payload, so a stale slot cannot free it twice.
void CAdhocMatching::PopHead() {
  tagMatchingEvent& record = _queue[_head];
  AdhocHandlerFree(record.data);
  record = {};
  _head = (_head + 1) % kMatchingQueueSize;
  --_count;
}

bool CAdhocMatching::PushRequest(int32_t code, int32_t value, void* pointer, const uint8_t* address) {
  CScopeLock scope(MatchingGetLock());
  tagMatchingEvent record{};
  record.code = code;
  record.value = value;
  record.pointer = pointer;
  // The address is copied now, so a later change of _target does not redirect a queued request.
  // Without one the record's address stays zero.
  if (address) std::memcpy(record.peer.address, address, sizeof record.peer.address);
  return Push(record);
}

bool CAdhocMatching::RequestStart(int32_t mode, int32_t peerLimit, const void* userData, int32_t userLength,
                                  UpdateCallback updateCallback, ReceiveCallback receiveCallback) {
  CScopeLock scope(MatchingGetLock());
  _option.mode = mode;
  _option.peerLimit = peerLimit;
  std::memset(_option.user, 0, sizeof _option.user);
  // A length of -5 becomes 0 and one past the limit is cut to it; the rest of the field keeps the
  // zeros set above.
  const int32_t length = std::clamp(userLength, 0, kMatchingUserDataSize);
  if (userData && length > 0) std::memcpy(_option.user, userData, static_cast<size_t>(length));
  _updateCallback = updateCallback;
  _receiveCallback = receiveCallback;
  // The record points at the member _option, not at a copy, so the option has to stay unchanged
  // until the start is carried out.
  return PushRequest(kMatchingStart, 0, &_option, nullptr);
}

bool CAdhocMatching::RequestSelect(const uint8_t* address) { return PushRequest(kMatchingSelect, 0, nullptr, address); }

bool CAdhocMatching::RequestAccept() { return PushRequest(kMatchingAccept, 0, nullptr, _target); }

bool CAdhocMatching::RequestCancel() { return PushRequest(kMatchingCancel, 0, nullptr, _target); }

bool CAdhocMatching::RequestReject() { return PushRequest(kMatchingReject, 0, nullptr, _target); }

bool CAdhocMatching::RequestStop() { return PushRequest(kMatchingStop, 0, nullptr, nullptr); }

bool CAdhocMatching::RequestReset() { return PushRequest(kMatchingReset, 0, nullptr, nullptr); }

bool CAdhocMatching::RequestSend(const void* data, int32_t size) {
  CScopeLock scope(MatchingGetLock());
  ReleaseBuffer(_sendBuffer);
  _sendBuffer = CSocketData::Create(data, size);
  if (!_sendBuffer) return false;
  return PushRequest(kMatchingSend, size, _sendBuffer, _target);
}

int32_t CAdhocMatching::GetPeers(tagAdhocPeer* array, int32_t n) const {
  CScopeLock scope(MatchingGetLock());
  int32_t copied = 0;
  // Oldest peer first, stopping at n. Each copy carries the node's links, which point into the
  // live list, so go through the array by index.
  for (const tagAdhocPeer* node = _first; node && copied < n; node = node->next) array[copied++] = *node;
  return copied;
}

void CAdhocMatching::SetState(int32_t state) {
  CScopeLock scope(MatchingGetLock());
  SharingCloseNotice();
  _state = state;
}

void CAdhocMatching::SetContext(int32_t id, int32_t mode) {
  _contextId = id;
  // Dropping the context with id -1 keeps the last mode.
  if (id >= 0) _mode = mode;
}

// Forgets pointers without freeing what they lead to, so an object that has held peers or buffers
// must go through Clear first, which also empties the queue.
void CAdhocMatching::Reset() {
  _state = kMatchingIdle;
  _contextId = -1;
  _option = {};
  std::memset(_target, 0, sizeof _target);
  _first = _last = nullptr;
  _peerCount = 0;
  _updateCallback = nullptr;
  _receiveCallback = nullptr;
  _sendBuffer = nullptr;
  _receiveBuffer = nullptr;
}

void CAdhocMatching::Clear() {
  while (_count > 0) PopHead();
  _head = 0;
  MatchingStop();
  // Needed besides MatchingStop, which returns early when there is no context and otherwise frees
  // the peers of the library's one object. On an empty list this does nothing.
  FreePeers();
  ReleaseBuffer(_sendBuffer);
  ReleaseBuffer(_receiveBuffer);
}

void CAdhocMatching::ReleaseBuffer(CSocketData*& buffer) {
  if (buffer) buffer->Release();
  buffer = nullptr;
}

void CAdhocMatching::AddPeer(const tagAdhocPeer& peer) {
  for (tagAdhocPeer* node = _first; node; node = node->next) {
    // AdhocMemEqual gives 1 for equal bytes, the reverse of memcmp. A known peer keeps its place
    // and only has its option refreshed, even when the list is full.
    if (AdhocMemEqual(node->address, peer.address, sizeof node->address)) {
      std::memcpy(node->option, peer.option, sizeof node->option);
      return;
    }
  }
  // The list is bounded: a peer beyond the limit is not listed.
  if (_peerCount >= kMatchingMaxPeers) return;
  auto* node = static_cast<tagAdhocPeer*>(AdhocAlloc(sizeof(tagAdhocPeer), true));
  if (!node) return;
  std::memcpy(node->address, peer.address, sizeof node->address);
  std::memcpy(node->option, peer.option, sizeof node->option);
  node->prev = _last;
  node->next = nullptr;
  if (_last)
    _last->next = node;
  else
    _first = node;
  _last = node;
  ++_peerCount;
}

void CAdhocMatching::RemovePeer(const uint8_t* address) {
  for (tagAdhocPeer* node = _first; node; node = node->next) {
    if (!AdhocMemEqual(node->address, address, sizeof node->address)) continue;
    if (node->prev)
      node->prev->next = node->next;
    else
      _first = node->next;
    if (node->next)
      node->next->prev = node->prev;
    else
      _last = node->prev;
    --_peerCount;
    AdhocFree(node);
    // The node is freed, so the loop must not go on to read its next link. An address not in the
    // list changes nothing.
    return;
  }
}

void CAdhocMatching::FreePeers() {
  while (_first) {
    tagAdhocPeer* next = _first->next;
    AdhocFree(_first);
    _first = next;
  }
  _last = nullptr;
  _peerCount = 0;
}
