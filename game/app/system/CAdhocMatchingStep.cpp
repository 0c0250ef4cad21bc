// The matching state machine: each state's handler takes the records it
// can use; every other record goes to the default handler.
#include <algorithm>
#include <cstring>

#include "game/app/system/AdhocAlloc.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/app/system/CSocketData.h"
#include "game/app/system/SharingLink.h"

namespace {

bool IsOneOf(int32_t state, std::initializer_list<int32_t> states) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace

// Handles the head record where it lies in the queue and removes it only afterwards, so the
// handlers can use its peer and data until they return. A record gets one turn, whether or not it
// had an effect.
void CAdhocMatching::Step() {
  if (_count == 0) return;
  tagMatchingEvent& record = _queue[_head];
  if (!HandleState(record)) HandleDefault(record);
  PopHead();
}

// True means the record is used up, even when the platform refused the call it led to: the state
// then stays as it was and the request is not tried again. False passes the record on to
// HandleDefault, which is how a stop works from every state.
bool CAdhocMatching::HandleState(tagMatchingEvent& record) {
  switch (_state) {
    case kMatchingIdle:
      if (record.code != kMatchingStart) return false;
      if (MatchingStart(static_cast<const tagMatchingOption*>(record.pointer))) SetState(kMatchingWaiting);
      return true;
    case kMatchingWaiting:
    case kMatchingWaitingAgain:
      return HandleWaiting(record);
    case kMatchingRequesting:
      if (record.code == kMatchingAcceptedEvent)
        SetState(kMatchingAccepted);
      else if (record.code == kMatchingRejectedEvent)
        SetState(kMatchingRejected);
      else if (record.code == kMatchingCancel) {
        if (MatchingCancelTarget(_target, kMatchingReasonWithdrawn)) SetState(kMatchingWithdrawn);
      } else {
        return false;
      }
      return true;
    case kMatchingAccepted:
      // The platform's completion event changes nothing on the requesting side; the game's reset
      // is what leads to connected.
      if (record.code != kMatchingReset) return false;
      SetState(kMatchingConnected);
      return true;
    case kMatchingRejected:
    case kMatchingWithdrawn:
    case kMatchingRequesterCancelled:
    case kMatchingRefused:
      if (record.code != kMatchingReset) return false;
      SetState(kMatchingWaiting);
      return true;
    case kMatchingRequested:
      if (record.code == kMatchingCancelledEvent)
        SetState(kMatchingRequesterCancelled);
      else if (record.code == kMatchingAccept) {
        // Accepting a requester uses the same platform call as asking for a partner; the
        // completion event then establishes the pair.
        if (MatchingSelectTarget(_target, &_option)) SetState(kMatchingAccepting);
      } else if (record.code == kMatchingReject) {
        if (MatchingCancelTarget(_target, kMatchingReasonWithdrawn)) SetState(kMatchingRefused);
      } else {
        return false;
      }
      return true;
    case kMatchingAccepting:
      if (record.code == kMatchingCancelledEvent)
        SetState(kMatchingRequesterCancelled);
      else if (record.code == kMatchingComplete)
        SetState(kMatchingEstablished);
      else
        return false;
      return true;
    case kMatchingEstablished:
    case kMatchingReceived:
    case kMatchingSent:
    case kMatchingSendTimedOut:
      if (record.code != kMatchingReset) return false;
      // A host goes back to waiting, where it can take another join request. HandleWaiting still
      // takes an announcement there but drops a send. The other modes stay connected and can send
      // again.
      SetState(_mode == kMatchingHost ? kMatchingWaiting : kMatchingConnected);
      return true;
    case kMatchingConnected:
      if (record.code == kMatchingData)
        TakeAnnouncement(record);
      else if (record.code == kMatchingCancel) {
        if (MatchingCancelTarget(_target, kMatchingReasonLeave)) SetState(kMatchingWaiting);
      } else if (record.code == kMatchingSend) {
        // The announcement: the total size in 4 bytes.
        const int32_t total = record.value;
        // The send buffer's cursor does not move here: the confirmation of these 4 bytes is what
        // makes SendNextChunk send the first chunk.
        if (_sendBuffer && MatchingSendData(_target, &total, sizeof total)) SetState(kMatchingSending);
      } else {
        return false;
      }
      return true;
    case kMatchingPartnerLost:
      if (record.code != kMatchingReset) return HandleWaiting(record);
      SetState(kMatchingWaiting);
      // The next record is taken as in the waiting state within this step.
      if (_count > 1) {
        // Two records leave the queue in this step: the reset here, and the one after it through
        // Step's own PopHead. `record` must not be used past this line. When the reset is alone in
        // the queue, Step removes it as usual.
        PopHead();
        tagMatchingEvent& next = _queue[_head];
        if (!HandleWaiting(next)) HandleDefault(next);
      }
      return true;
    case kMatchingReceiving:
      if (record.code != kMatchingData) return false;
      TakeChunk(record);
      return true;
    case kMatchingSending:
      if (record.code == kMatchingConfirmed)
        SendNextChunk();
      else if (record.code == kMatchingDataTimeout) {
        ReleaseBuffer(_sendBuffer);
        SetState(kMatchingSendTimedOut);
      } else {
        return false;
      }
      return true;
    // Only the partner-disconnected state comes here. Its records go to the default handler, where
    // a stop or an error at this console's own address leads back to idle.
    default:
      return false;
  }
}

bool CAdhocMatching::HandleWaiting(tagMatchingEvent& record) {
  switch (record.code) {
    case kMatchingJoinRequest:
      AddPeer(record.peer);
      std::memcpy(_target, record.peer.address, sizeof _target);
      SetState(kMatchingRequested);
      return true;
    case kMatchingData:
      TakeAnnouncement(record);
      return true;
    case kMatchingSelect:
      // The target changes only once the platform has taken the request, so a refused one leaves
      // the earlier target in place.
      if (MatchingSelectTarget(record.peer.address, &_option)) {
        std::memcpy(_target, record.peer.address, sizeof _target);
        SetState(kMatchingRequesting);
      }
      return true;
    case kMatchingSend:
      // Sends go through the connected state, which announces their size;
      // taken while waiting, the request is dropped.
      return true;
    default:
      return false;
  }
}

void CAdhocMatching::TakeAnnouncement(tagMatchingEvent& record) {
  // The previous receive buffer goes first, even when the new announcement turns out to be
  // unusable.
  ReleaseBuffer(_receiveBuffer);
  // -1 stands for "no size", so a record without data or with fewer than 4 bytes fails the range
  // test below.
  int32_t size = -1;
  if (record.data && record.value >= static_cast<int32_t>(sizeof size)) std::memcpy(&size, record.data, sizeof size);
  // An announcement without a size, or one below 0 or above the cap, or
  // one the pool cannot hold, starts nothing.
  if (size < 0 || size > kMatchingReceiveCap) return;
  _receiveBuffer = CSocketData::Create(nullptr, size);
  if (!_receiveBuffer) return;
  SetState(kMatchingReceiving);
  // Nothing follows an empty block: it has arrived whole.
  if (size == 0) TakeChunk(record);
}

void CAdhocMatching::TakeChunk(tagMatchingEvent& record) {
  // Data without a buffer to take it is dropped.
  if (!_receiveBuffer) return;
  // An empty block is completed by the announcement's own record. Its 4 bytes are the size and not
  // contents, so a block of size 0 takes a length of 0.
  const int32_t length = record.code == kMatchingData && _receiveBuffer->GetSize() > 0 ? record.value : 0;
  // A chunk that does not fit ends the exchange unwritten.
  if (length < 0 || length > _receiveBuffer->GetRemaining() || (length > 0 && !record.data)) {
    ReleaseBuffer(_receiveBuffer);
    SetState(kMatchingPartnerLost);
    return;
  }
  if (length > 0) {
    std::memcpy(_receiveBuffer->GetCursor(), record.data, static_cast<size_t>(length));
    // The end of the block is a valid cursor, and reaching it is what makes IsComplete true.
    _receiveBuffer->SetCursor(_receiveBuffer->GetData() + _receiveBuffer->GetPosition() + length);
  }
  if (!_receiveBuffer->IsComplete()) return;
  // A result of 0 accepts the block, and so does having no callback. The buffer is released right
  // afterwards, so the callback must copy whatever it wants to keep.
  const int32_t accepted =
      _receiveCallback ? _receiveCallback(_receiveBuffer->GetData(), _receiveBuffer->GetSize()) : 0;
  ReleaseBuffer(_receiveBuffer);
  SetState(accepted == 0 ? kMatchingReceived : kMatchingPartnerLost);
}

// Runs once for each confirmation, the announcement's included. A block of 10000 bytes goes out as
// 4096, 4096 and 1808; the fourth confirmation finds nothing left and ends the send.
void CAdhocMatching::SendNextChunk() {
  const int32_t remaining = _sendBuffer ? _sendBuffer->GetRemaining() : 0;
  if (remaining > 0) {
    const int32_t chunk = std::min(remaining, kMatchingChunkSize);
    uint8_t* cursor = _sendBuffer->GetCursor();
    // The cursor moves only when the platform took the chunk, so bytes it refused still count as
    // remaining.
    if (MatchingSendData(_target, cursor, chunk)) _sendBuffer->SetCursor(cursor + chunk);
    return;
  }
  SetState(kMatchingSent);
  ReleaseBuffer(_sendBuffer);
  SharingSendCompleted();
}

// `address` must not point into the peer list, because the peer it names is removed before the
// comparison; the callers pass the record's own copy. Losing a console other than the target
// leaves the state alone.
void CAdhocMatching::LosePeer(const uint8_t* address, bool disconnected) {
  RemovePeer(address);
  if (!AdhocMemEqual(address, _target, sizeof _target)) return;
  if (disconnected) {
    // Connected is kept out of this list because a disconnect there counts as a lost partner, a
    // state that a reset brings back to waiting.
    if (IsOneOf(_state, {2, 3, 7, 9, 10, 14, 16, 17, 18}))
      SetState(kMatchingPartnerDisconnected);
    else if (_state == kMatchingConnected)
      SetState(kMatchingPartnerLost);
  } else if (IsOneOf(_state, {2, 3, 7, 9, 10, 12, 14, 16, 17, 18})) {
    SetState(kMatchingPartnerLost);
  }
}

void CAdhocMatching::HandleDefault(tagMatchingEvent& record) {
  switch (record.code) {
    case kMatchingStop:
      if (MatchingStop()) SetState(kMatchingIdle);
      break;
    case kMatchingJoinRequest:
      // Reached when the current state cannot take a join request; the requester is turned down
      // without becoming a peer or the target.
      MatchingCancelTarget(record.peer.address, kMatchingReasonBusy);
      break;
    case kMatchingHello:
      AddPeer(record.peer);
      break;
    case kMatchingLeft:
    case kMatchingTimeout:
      LosePeer(record.peer.address, false);
      break;
    case kMatchingDisconnect:
      LosePeer(record.peer.address, true);
      break;
    case kMatchingError:
      if (AdhocMemEqual(record.peer.address, AdhocGetOwnAddress(), 6)) {
        // An error at this console's own address leads to idle whatever MatchingStop answers,
        // unlike a stop request, which needs it to succeed.
        MatchingStop();
        SetState(kMatchingIdle);
      } else {
        LosePeer(record.peer.address, false);
      }
      break;
    default:
      // Requests the state does not take and events it does not use are
      // dropped; received data goes with its record.
      break;
  }
}
