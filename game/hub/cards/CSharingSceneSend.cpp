// The send exchange and the sender's matching callback: the edit loaded
// (or the card attached), a free slot found by a scan and chosen, the group
// created, and the matching context followed until the player ends it.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/app/SystemCallbacks.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/hub/cards/SharingSlots.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/UiWindow.h"

namespace hub {
namespace {

// Drives the sending side: SendExchange runs one exchangeStep per call, loading the edit or
// preparing the card, scanning, letting the player choose a slot, creating the group and starting
// the matching. From then on SenderCallback answers the matching's states; it waits for a
// receiver, accepts it and leaves the questions before the transfer to ConfirmTransfer. When the
// matching update reports an end, EndMatching takes matching and connection down and the closing
// steps follow. The slot list and EndMatching serve the receiving side as well.
constexpr int32_t kSlotNotices[] = {51, 2, 11};
constexpr int32_t kWaitNotice = 11;
constexpr int32_t kSendingNotice = 13;
constexpr int32_t kShowWaitAfterFrames = 2;
// Exchange results the top machine takes.
constexpr int32_t kReturnMenu = kTopMenu;

// Send steps.
enum : int32_t {
  kSendLoad = 0,
  kSendLoadFailed = 1,
  kSendLoaded = 2,
  kSendCardReady = 4,
  kSendCard = 5,
  kSendScan = 6,
  kSendScanWait = 7,
  kSendNoSlot = 8,
  kSendSlots = 9,
  kSendConnect = 10,
  kSendConnectWait = 11,
  kSendSlotTaken = 12,
  kSendOtherSender = 13,
  kSendRunning = 14,
  kSendRunning2 = 15,
  kSendEnded = 16,
  kSendCardMessage = 17,
  kSendFinish = 18,
  // Has to stay equal to kResumeSend of the post-processing, 19, because kSendFinish assigns
  // resumeState straight to exchangeStep.
  kSendDone = 19,
  kSendSuspended = -1,
};

// The role word of a peer's hello data (the peer record's first field).
int32_t PeerRole(const tagAdhocPeer& peer) {
  // Copied out instead of read through a cast, since the option's bytes need not be aligned for an
  // int32_t.
  int32_t role = 0;
  std::memcpy(&role, peer.option + offsetof(tagMatchingOption, user), sizeof role);
  return role;
}

}  // namespace

// Row 0 stands for slot 1. To send, a slot has to be free, which also depends on the channel
// setting; to receive, it has to hold a sender. Both label texts serve as formats and have to take
// the slot number as one int. Rows that do not qualify stay in the list but cannot be decided on.
void CSharingScene::FillSlotLabels(bool forSending) {
  const SharingScanList list = CurrentScanList();
  const int32_t channel = SharingChannelSetting();
  for (int32_t row = 0; row < kSharingSlots; ++row) {
    const int32_t slot = row + 1;
    const bool qualifies = forSending ? SlotIsFreeForSending(slot, cardMode, list, channel) == 1
                                      : SlotHasSender(slot, cardMode, list) == 1;
    std::snprintf(&slotLabels[row * kSharingSlotLabelBytes], kSharingSlotLabelBytes,
                  GetHubText(qualifies ? kTextSharingSlot : kTextSharingSlotUnavailable), slot);
    slotAllowed[row] = qualifies ? 1 : 0;
  }
}

// Returns 0 while the list runs, 1 for a pick and -1 for a cancel, which leaves chosenSlot as it
// was.
int32_t CSharingScene::ChooseSlot(bool forSending) {
  // Filled only before the list starts, so the labels and slotAllowed do not change under an open
  // window, even if the scan list does.
  if (dialogStep == 0) FillSlotLabels(forSending);
  const char* rows[kSharingSlots];
  for (int32_t row = 0; row < kSharingSlots; ++row) rows[row] = &slotLabels[row * kSharingSlotLabelBytes];
  const int32_t chosen = ShowSharingList(ui::kWindowList, rows, slotAllowed, kSharingSlots, chosenSlot, kSlotNotices,
                                         static_cast<int32_t>(std::size(kSlotNotices)), true);
  if (chosen == 1) {
    chosenSlot = dialogAnswer;
    // Starts a fresh scan at the moment of the pick. Both exchanges wait for it to end before they
    // connect, and the sender tests the slot against it.
    AdhocScan();
  }
  return chosen;
}

// The matching is ended first, while the connection it works over still exists.
void CSharingScene::EndMatching() {
  MatchingTerm();
  AdhocDisconnect();
  // Whichever way the exchange ended (a partner lost mid-transfer among
  // them), nothing is being sent or received any more.
  sending = 0;
  receiving = 0;
}

// Returns kTopSend to stay in the exchange and another top state to leave it. Steps without a
// case, such as kSendRunning, do nothing in the switch and leave the work to the matching update
// at the end.
int32_t CSharingScene::SendExchange() {
  int32_t result = kTopSend;
  switch (exchangeStep) {
    case kSendLoad: {
      const int32_t loaded = LoadEditToSend();
      // 10 means still running and 9 finished. A refused load and an edit whose names
      // TakeEditNames does not accept both lead to the same retry question.
      if (loaded == 10) break;
      if (loaded == 9 && TakeEditNames(editBuffer, ownRecord)) {
        exchangeStep = kSendLoaded;
      } else {
        ShowBackground(1);
        ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
        exchangeStep = kSendLoadFailed;
      }
      break;
    }
    case kSendLoadFailed: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingLoadFailed));
      if (AskSharingQuestion(question, kSharingRetryHints)) {
        // Decide leaves 0 and loads again; cancel leaves 1 and returns to the menu.
        if (dialogAnswer == 0)
          exchangeStep = kSendLoad;
        else
          result = kReturnMenu;
      }
      break;
    }
    case kSendLoaded:
    case kSendCardReady:
      exchangeStep = kSendScan;
      break;
    case kSendCard:
      // A card exchange offers no edit, so both names are cleared from the record sent as hello
      // data. The receiver tests attach for 1 before it stores the card.
      std::memset(ownRecord.editFirstName, 0, sizeof ownRecord.editFirstName);
      std::memset(ownRecord.editSecondName, 0, sizeof ownRecord.editSecondName);
      ownRecord.attach = 1;
      attachCard = 1;
      exchangeStep = kSendCardReady;
      break;
    case kSendScan:
      AdhocScan();
      exchangeStep = kSendScanWait;
      break;
    case kSendScanWait: {
      SharingTextList scanning;
      scanning.Add(GetHubText(kTextSharingScanning));
      if (!ShowSharingStanding(scanning, kSharingNoNotice) || AdhocIsScanning()) break;
      CloseSharingDialog();
      if (AnySlotFreeForSending(cardMode, CurrentScanList(), SharingChannelSetting())) {
        chosenSlot = 0;
        exchangeStep = kSendSlots;
      } else {
        exchangeStep = kSendNoSlot;
      }
      break;
    }
    case kSendNoSlot: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingNoFreeSlot));
      if (AskSharingQuestion(question, kSharingRetryHints)) {
        if (dialogAnswer == 0)
          exchangeStep = kSendScan;
        else
          result = kReturnMenu;
      }
      break;
    }
    case kSendSlots: {
      const int32_t chosen = ChooseSlot(true);
      if (chosen == 1) {
        exchangeStep = kSendConnect;
      } else if (chosen == -1) {
        result = kReturnMenu;
      }
      break;
    }
    case kSendConnect: {
      if (IsSuspending()) {
        exchangeStep = kSendSuspended;
        break;
      }
      if (AdhocIsScanning()) break;
      const int32_t slot = chosenSlot + 1;
      // Tested again on the scan that ChooseSlot started, because another sender may have taken
      // the slot while the list was open. In that case the player is told and the search begins
      // anew with kSendScan.
      if (SlotIsFreeForSending(slot, cardMode, CurrentScanList(), SharingChannelSetting()) != 1) {
        exchangeStep = kSendSlotTaken;
        break;
      }
      char group[8];
      SharingGroupName(group, slot, cardMode);
      // The ninth, zeroed byte ends the string even when the name fills all 8 bytes of group.
      char name[9] = {};
      std::memcpy(name, group, sizeof group);
      AdhocConnect(kAdhocConnectNamed, name);
      exchangeStep = kSendConnectWait;
      break;
    }
    case kSendConnectWait:
      if (IsSuspending()) {
        exchangeStep = kSendSuspended;
        break;
      }
      // The matching is started only on a standing connection. ownRecord goes out as hello data,
      // from which the other side reads the role and the names; the data callback is null because
      // a sender takes no block.
      if (!AdhocIsConnected()) break;
      MatchingInit();
      MatchingGetObject()->RequestStart(kMatchingPeerToPeer, 2, &ownRecord, sizeof ownRecord, &SharingSenderCallback,
                                        nullptr);
      lastMatchingState = 0;
      exchangeStep = kSendRunning;
      break;
    case kSendSlotTaken:
      if (ShowSharingMessage(GetHubText(kTextSharingSlotTaken))) exchangeStep = kSendScan;
      break;
    case kSendOtherSender: {
      SharingTextList message;
      message.Add(GetHubText(kTextSharingOtherSender0));
      message.Add(GetHubText(kTextSharingOtherSender1));
      if (ShowSharingMessageLines(message)) result = kTopClosingShort;
      break;
    }
    case kSendEnded:
      // Set when SendCompleted has stored the receiver's card. Then the message and the
      // post-processing come before the scene closes; without a card it closes from here.
      if (cardStored)
        exchangeStep = kSendCardMessage;
      else
        result = kTopClosing;
      break;
    case kSendCardMessage:
      if (ShowSharingMessage(GetHubText(kTextSharingCardStored))) {
        // Selects where the post-processing resumes: kOutcomeSent gives 19, which is kSendDone.
        outcome = kOutcomeSent;
        finishStep = 0;
        exchangeStep = kSendFinish;
      }
      break;
    case kSendFinish:
      if (FinishSharingExchange()) exchangeStep = resumeState;
      break;
    case kSendDone:
      result = kTopClosingShort;
      break;
    case kSendSuspended:
      // The broken wait is told once the system is back.
      if (!IsSuspending()) AdhocPostError(kSharingSuspendError);
      break;
    default:
      break;
  }
  // Skipped when the switch has already chosen to leave. An end caused by a second sender gets its
  // own message; other ends go to kSendEnded.
  if (result == kTopSend && MatchingGetLock() != nullptr) {
    const int32_t ended = MatchingUpdate(MatchingGetObject());
    if (ended != kCallbackContinue) {
      EndMatching();
      exchangeStep = ended == kCallbackOtherSender ? kSendOtherSender : kSendEnded;
    }
  }
  return result;
}

// confirmStep 0 looks for the receiver, 1 asks whether to send, 2 asks whether to cancel, and 3
// has nothing left to do once the transfer is requested. SenderCallback sets it back to 0 for a
// new pairing; left at 3, the next receiver would bring up no question.
int32_t CSharingScene::ConfirmTransfer(CAdhocMatching& matching) {
  switch (confirmStep) {
    case 0: {
      tagAdhocPeer peers[kMatchingMaxPeers];
      const int32_t count = matching.GetPeers(peers, kMatchingMaxPeers);
      for (int32_t i = 0; i < count; ++i) {
        // With no receiver among the peers, confirmStep stays 0 and the search is repeated on the
        // next call. The record copied here also holds the card that StorePeerCard takes later.
        if (PeerRole(peers[i]) != kSharingReceiver) continue;
        std::memcpy(&peerRecord, peers[i].option + offsetof(tagMatchingOption, user), sizeof peerRecord);
        confirmStep = 1;
        break;
      }
      return kCallbackContinue;
    }
    case 1: {
      FormatFieldLine(lines[0], kSharingMessageLineBytes, GetHubText(kTextSharingReceiverIs), peerRecord.name,
                      sizeof peerRecord.name, kSharingNameCut);
      SharingTextList question;
      question.Add(lines[0]);
      question.Add(GetHubText(kTextSharingStartSending));
      if (!AskSharingQuestion(question, kSharingYesNoHints)) return kCallbackContinue;
      // A refusal does not end the exchange at once: step 2 asks whether to cancel, and a refusal
      // there returns to this question.
      if (dialogAnswer != 0) {
        confirmStep = 2;
        return kCallbackContinue;
      }
      // In card mode the receiver's ReceiveData ignores the block, since the card came with the
      // hello data. An edit has to go out with exactly kEditChartBytes, the one size that
      // ReceiveData accepts.
      if (cardMode)
        matching.RequestSend(&ownRecord, sizeof ownRecord);
      else
        matching.RequestSend(editBuffer, kEditChartBytes);
      sending = 1;
      sendingTimer = 0.0f;
      confirmStep = 3;
      return kCallbackContinue;
    }
    case 2: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingCancelExchange));
      if (!AskSharingQuestion(question, kSharingYesNoHints)) return kCallbackContinue;
      if (dialogAnswer != 0) {
        confirmStep = 1;
        return kCallbackContinue;
      }
      confirmStep = 0;
      sending = 0;
      matching.RequestStop();
      return kCallbackEnd;
    }
    default:
      return kCallbackContinue;
  }
}

// Answers the matching's present state on each call. Requests guarded by entered are made once per
// state, while dialogs are polled until they report. Only kCallbackEnd and kCallbackOtherSender
// end the exchange; losing a partner or timing out does not.
int32_t CSharingScene::SenderCallback(CAdhocMatching& matching) {
  const int32_t state = matching.GetState();
  const bool entered = state != lastMatchingState;
  int32_t result = kCallbackContinue;
  switch (state) {
    case kMatchingWaiting: {
      if (entered) waitFrames = 0;
      tagAdhocPeer peers[kMatchingMaxPeers];
      const int32_t count = matching.GetPeers(peers, kMatchingMaxPeers);
      bool otherSender = false;
      // Two senders in one group cannot serve each other, so this side stops as soon as it sees
      // another one, even before its window is shown.
      for (int32_t i = 0; i < count; ++i) otherSender = otherSender || PeerRole(peers[i]) == kSharingSender;
      if (otherSender) {
        sending = 0;
        matching.RequestStop();
        CloseSharingDialog();
        result = kCallbackOtherSender;
        break;
      }
      // Entry sets waitFrames to 0, so the first two calls raise it to 1 and 2 and leave; the
      // third opens the window. A wait that ends sooner shows none.
      if (waitFrames < kShowWaitAfterFrames) {
        ++waitFrames;
        break;
      }
      std::snprintf(lines[0], kSharingMessageLineBytes, GetHubText(kTextSharingSlot), chosenSlot + 1);
      SharingTextList waiting;
      waiting.Add(lines[0]);
      waiting.Add(GetHubText(kTextSharingWaitReceiver));
      if (ShowSharingStanding(waiting, kWaitNotice) && CancelPressed()) {
        CloseSharingDialog();
        // Cancel does not stop the matching yet: the state is set by hand to the one that asks the
        // player to confirm.
        matching.SetState(kMatchingWaitingAgain);
      }
      break;
    }
    case kMatchingRequested:
      // Rewinds the dialog steps but leaves the waiting window on screen; the next dialog hides it
      // before opening its own.
      ClearDialog();
      // The one partner that asked is accepted.
      if (entered) matching.RequestAccept();
      break;
    case kMatchingAccepted:
    case kMatchingRejected:
    case kMatchingWithdrawn:
    case kMatchingRequesterCancelled:
    case kMatchingRefused:
    case kMatchingReceiving:
      if (entered) matching.RequestReset();
      break;
    case kMatchingWaitingAgain: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingStopSending));
      if (!AskSharingQuestion(question, kSharingYesNoHints)) break;
      if (dialogAnswer != 0) {
        // Back to waiting. As lastMatchingState becomes kMatchingWaitingAgain below, the next call
        // counts as entered and waitFrames starts from 0.
        matching.SetState(kMatchingWaiting);
        break;
      }
      sending = 0;
      matching.RequestStop();
      result = kCallbackEnd;
      break;
    }
    case kMatchingAccepting: {
      SharingTextList connecting;
      connecting.Add(GetHubText(kTextSharingConnecting));
      ShowSharingStanding(connecting, kSharingNoNotice);
      break;
    }
    case kMatchingEstablished:
      if (entered) matching.RequestReset();
      // A new pairing begins with the search for its receiver, whatever step the previous one had
      // reached.
      confirmStep = 0;
      break;
    case kMatchingConnected:
      result = ConfirmTransfer(matching);
      break;
    case kMatchingPartnerLost:
      confirmStep = 0;
      sending = 0;
      // The result stays kCallbackContinue: once the message is confirmed the matching is reset,
      // not stopped, and the sender remains in the exchange.
      if (ShowSharingMessage(GetHubText(kTextSharingConnectionLost))) matching.RequestReset();
      break;
    case kMatchingSending:
    case kMatchingSent: {
      SharingTextList sendingNow;
      sendingNow.Add(GetHubText(kTextSharingSendingNow));
      if (ShowSharingStanding(sendingNow, state == kMatchingSending ? kSendingNotice : kSharingNoNotice) &&
          CancelPressed()) {
        sending = 0;
        matching.RequestStop();
        CloseSharingDialog();
        result = kCallbackEnd;
      }
      break;
    }
    case kMatchingSendTimedOut:
      sending = 0;
      if (ShowSharingMessage(GetHubText(kTextSharingSendTimedOut))) matching.RequestReset();
      break;
    case kMatchingPartnerDisconnected: {
      if (entered) {
        sending = 0;
        completionTimer = 0.0f;
      }
      SharingTextList done;
      done.Add(GetHubText(kTextSharingSent0));
      done.Add(GetHubText(kTextSharingSent1));
      ShowSharingStanding(done, kSharingNoNotice);
      // Adds up frame times from the 0 set on entry, so the length of the wait does not depend on
      // the frame rate.
      completionTimer += frameTime;
      if (completionTimer >= kCompletionSeconds) matching.SetState(kMatchingPartnerLost);
      break;
    }
    default:
      break;
  }
  // state is the value read at the start, so a state set by SetState in the switch still counts as
  // newly entered on the next call.
  lastMatchingState = state;
  return result;
}

int32_t SharingSenderCallback(CAdhocMatching* matching) {
  return matching != nullptr ? GetSharingScene().SenderCallback(*matching) : kCallbackContinue;
}

}  // namespace hub
