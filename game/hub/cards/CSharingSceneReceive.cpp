// The receive exchange and the receiver's matching callbacks: a slot with a
// sender found by a scan and chosen, the group joined, the sender selected
// from its hello data, and the block taken; then the card stored or the
// edit offered for saving.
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

// Drives the receiving side: ReceiveExchange runs one exchangeStep per call, from the scan and the
// slot list through joining the group to telling the result and offering the save, and returns the
// top state to go to. Once the matching is started it is updated at the end of the call, and
// ReceiverCallback answers its states with windows and requests. The value the update returns
// picks the next step. peerRecord links the parts: it is filled from the sender's hello data while
// waiting and used later for the details and the card.
constexpr int32_t kWaitNotice = 13;

// Receive steps.
enum : int32_t {
  kReceiveScan = 0,
  kReceiveScanWait = 1,
  kReceiveNoSender = 2,
  kReceiveSlots = 3,
  kReceiveConnect = 4,
  kReceiveConnectWait = 5,
  kReceiveRunning = 6,
  kReceiveSuccess = 7,
  kReceiveFailure = 8,
  kReceiveTimeOut = 9,
  kReceiveAfter = 10,
  kReceiveCard = 11,
  kReceiveFinish = 12,
  // Has to stay equal to kResumeReceive of the post-processing, 13, because kReceiveFinish assigns
  // resumeState straight to exchangeStep.
  kReceiveEditCheck = 13,
  kReceiveSaveMenu = 14,
  kReceiveSave = 15,
  kReceiveBadEdit = 16,
  kReceiveSuspended = -1,
};

// Save-menu items.
enum : int32_t { kItemSave = 0, kItemMakeRoom = 1, kItemLeave = 2, kSaveMenuItems = 3 };
enum : int32_t { kSaveMenuShown = 0, kSaveMenuMakingRoom = 2 };

}  // namespace

// Clears all lines first, because ReceiverCallback shows whichever lines are not empty and an old
// one would appear too. An edit fills 5 lines, or 7 when a card comes with it; a card alone fills
// 3. kSharingMessageLines has to cover the 7.
int32_t CSharingScene::BuildSenderDetails() {
  std::memset(lines, 0, sizeof lines);
  int32_t count = 0;
  // The hub text is itself the format and has to take exactly one int. chosenSlot counts from 0,
  // so row 0 is shown as slot 1.
  std::snprintf(lines[count++], kSharingMessageLineBytes, GetHubText(kTextSharingSlot), chosenSlot + 1);
  FormatFieldLine(lines[count++], kSharingMessageLineBytes, GetHubText(kTextSharingFrom), peerRecord.name,
                  sizeof peerRecord.name, kSharingNameCut);
  if (cardMode == 0) {
    FormatFieldLine(lines[count++], kSharingMessageLineBytes, GetHubText(kTextSharingEditTitle),
                    peerRecord.editSecondName, sizeof peerRecord.editSecondName, kEditNameBytes);
    FormatFieldLine(lines[count++], kSharingMessageLineBytes, GetHubText(kTextSharingEditSong),
                    peerRecord.editFirstName, sizeof peerRecord.editFirstName, kEditNameBytes);
    std::snprintf(lines[count++], kSharingMessageLineBytes, "%s", GetHubText(kTextSharingWaitData));
    if (peerRecord.attach == 1) {
      std::snprintf(lines[count++], kSharingMessageLineBytes, "%s", GetHubText(kTextSharingCardComes0));
      std::snprintf(lines[count++], kSharingMessageLineBytes, "%s", GetHubText(kTextSharingCardComes1));
    }
  } else {
    std::snprintf(lines[count++], kSharingMessageLineBytes, "%s", GetHubText(kTextSharingCardOnly));
  }
  return count;
}

// Returns kTopReceive to stay in the exchange and another top state to leave it. The switch runs
// first and the matching update second, so the end of the matching replaces the step that the
// switch has set.
int32_t CSharingScene::ReceiveExchange() {
  int32_t result = kTopReceive;
  switch (exchangeStep) {
    case kReceiveScan:
      AdhocScan();
      exchangeStep = kReceiveScanWait;
      break;
    case kReceiveScanWait: {
      SharingTextList scanning;
      scanning.Add(GetHubText(kTextSharingScanning));
      // The scan's end is looked at only once the window is fully open, so even a very short scan
      // shows its window before the result.
      if (!ShowSharingStanding(scanning, kSharingNoNotice) || AdhocIsScanning()) break;
      CloseSharingDialog();
      if (AnySlotHasSender(cardMode, CurrentScanList())) {
        chosenSlot = 0;
        exchangeStep = kReceiveSlots;
      } else {
        exchangeStep = kReceiveNoSender;
      }
      break;
    }
    case kReceiveNoSender: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingNoSender0));
      question.Add(GetHubText(kTextSharingNoSender1));
      // Decide leaves 0 and scans again; cancel leaves 1 and returns to the menu.
      if (AskSharingQuestion(question, kSharingYesNoHints)) {
        if (dialogAnswer == 0)
          exchangeStep = kReceiveScan;
        else
          result = kTopMenu;
      }
      break;
    }
    case kReceiveSlots: {
      const int32_t chosen = ChooseSlot(false);
      if (chosen == 1) {
        exchangeStep = kReceiveConnect;
      } else if (chosen == -1) {
        result = kTopMenu;
      }
      break;
    }
    case kReceiveConnect: {
      if (IsSuspending()) {
        exchangeStep = kReceiveSuspended;
        break;
      }
      // ChooseSlot started a new scan when the slot was picked; joining waits until that scan is
      // over.
      if (AdhocIsScanning()) break;
      char group[8];
      SharingGroupName(group, chosenSlot + 1, cardMode);
      // The name may fill all 8 bytes of group with no terminator, so it is copied into 9 zeroed
      // bytes and the last one ends the string.
      char name[9] = {};
      std::memcpy(name, group, sizeof group);
      AdhocConnect(kAdhocJoinGroup, name);
      exchangeStep = kReceiveConnectWait;
      break;
    }
    case kReceiveConnectWait:
      if (IsSuspending()) {
        exchangeStep = kReceiveSuspended;
        break;
      }
      if (!AdhocIsConnected()) break;
      MatchingInit();
      MatchingGetObject()->RequestStart(kMatchingPeerToPeer, 2, &ownRecord, sizeof ownRecord, &SharingReceiverCallback,
                                        &SharingReceiveData);
      // With 0 here, the first state other than 0 that the callback sees counts as newly entered.
      lastMatchingState = 0;
      exchangeStep = kReceiveRunning;
      break;
    case kReceiveSuccess: {
      SharingTextList message;
      message.Add(GetHubText(kTextSharingReceived0));
      message.Add(GetHubText(kTextSharingReceived1));
      message.Add(GetHubText(kTextSharingReceived2));
      if (ShowSharingMessageLines(message)) exchangeStep = kReceiveAfter;
      break;
    }
    case kReceiveFailure:
      if (ShowSharingMessage(GetHubText(kTextSharingReceiveFailed))) exchangeStep = kReceiveAfter;
      break;
    case kReceiveTimeOut:
      if (ShowSharingMessage(GetHubText(kTextSharingTimedOut))) exchangeStep = kReceiveAfter;
      break;
    case kReceiveAfter:
      // The card goes first. FinishSharingExchange clears cardStored and resumes at
      // kReceiveEditCheck, which then handles an edit that came along with the card.
      if (cardStored)
        exchangeStep = kReceiveCard;
      else if (cardMode == 0 && editReceived)
        exchangeStep = editValid ? kReceiveSaveMenu : kReceiveBadEdit;
      else
        result = kTopClosingShort;
      break;
    case kReceiveCard:
      // Needed before FinishSharingExchange reaches its end, because outcome selects resumeState:
      // kOutcomeReceived gives 13, which is kReceiveEditCheck.
      outcome = kOutcomeReceived;
      finishStep = 0;
      exchangeStep = kReceiveFinish;
      break;
    case kReceiveFinish:
      if (FinishSharingExchange()) exchangeStep = resumeState;
      break;
    case kReceiveEditCheck:
      if (cardMode == 0 && editReceived)
        exchangeStep = editValid ? kReceiveSaveMenu : kReceiveBadEdit;
      else
        result = kTopClosingShort;
      break;
    case kReceiveSaveMenu:
      result = SaveMenu();
      break;
    case kReceiveSave: {
      const int32_t saved = SaveReceivedEdit();
      // 10 means still running. Both success (9) and refusal (-1) go back to the menu, so the
      // player can try again or make room, and leaves through the menu's last item.
      if (saved != 10) exchangeStep = kReceiveSaveMenu;
      break;
    }
    case kReceiveBadEdit:
      // An edit whose names do not fit their fields is not offered.
      if (ShowSharingMessage(GetHubText(kTextSharingBadEdit))) result = kTopClosingShort;
      break;
    case kReceiveSuspended:
      // The error is held back for as long as the system is still suspending.
      if (!IsSuspending()) AdhocPostError(kSharingSuspendError);
      break;
    default:
      break;
  }
  if (result == kTopReceive && MatchingGetLock() != nullptr) {
    const int32_t ended = MatchingUpdate(MatchingGetObject());
    if (ended != kCallbackContinue) {
      EndMatching();
      // Indexed by the result that ended the matching. Entry 0 is not used, since the index starts
      // at 1, and kReceiveTimedOut must not exceed 4, the last index. A result outside that range
      // counts as a failure.
      static constexpr int32_t kNextStep[] = {kReceiveRunning, kReceiveSuccess, kReceiveAfter, kReceiveFailure,
                                              kReceiveTimeOut};
      exchangeStep = ended >= 1 && ended <= kReceiveTimedOut ? kNextStep[ended] : kReceiveFailure;
    }
  }
  return result;
}

// Returns kTopReceive until the player leaves. Room is made before the list is touched, so no list
// runs while MakeRoomForEdit works; 10 is its running value, and success and refusal both bring
// the list back.
int32_t CSharingScene::SaveMenu() {
  if (saveMenuStep == kSaveMenuMakingRoom) {
    if (MakeRoomForEdit() != 10) saveMenuStep = kSaveMenuShown;
    return kTopReceive;
  }
  const char* rows[kSaveMenuItems] = {GetHubText(kTextSharingSaveEdit), GetHubText(kTextSharingMakeRoom),
                                      GetHubText(kTextSharingLeaveSave)};
  static constexpr int32_t kNotices[] = {51, 2};
  // The list is not cancellable, so it returns 0 or 1 here, and the cursor starts on the first
  // item whenever it opens.
  if (ShowSharingList(ui::kWindowPanelCursor, rows, nullptr, kSaveMenuItems, 0, kNotices,
                      static_cast<int32_t>(std::size(kNotices)), false) != 1)
    return kTopReceive;
  switch (dialogAnswer) {
    case kItemSave:
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      // Makes SaveReceivedEdit begin at its first step.
      saveStep = 0;
      exchangeStep = kReceiveSave;
      return kTopReceive;
    case kItemMakeRoom:
      saveMenuStep = kSaveMenuMakingRoom;
      return kTopReceive;
    default:
      ShowBackground(2);
      return kTopClosingShort;
  }
}

// Compares the matching's state with lastMatchingState, so that one-time work is done on the first
// call in a state while the windows are polled on every call. The paths that return something
// other than kCallbackContinue also request the matching to stop.
int32_t CSharingScene::ReceiverCallback(CAdhocMatching& matching) {
  const int32_t state = matching.GetState();
  const bool entered = state != lastMatchingState;
  int32_t result = kCallbackContinue;
  switch (state) {
    case kMatchingWaiting:
    case kMatchingWaitingAgain: {
      if (entered) waitFrames = 0;
      SharingTextList waiting;
      waiting.Add(GetHubText(kTextSharingWaitSender));
      const bool shown = ShowSharingStanding(waiting, kWaitNotice) != 0;
      if (shown && CancelPressed()) {
        CloseSharingDialog();
        matching.RequestStop();
        result = kReceiveCancelled;
        break;
      }
      tagAdhocPeer peers[kMatchingMaxPeers];
      const int32_t count = matching.GetPeers(peers, kMatchingMaxPeers);
      for (int32_t i = 0; i < count; ++i) {
        // The record lies behind the option's own header, at the offset of user. peerRecord is
        // overwritten by each peer looked at, so it describes the partner only once the role test
        // below has passed.
        std::memcpy(&peerRecord, peers[i].option + offsetof(tagMatchingOption, user), sizeof peerRecord);
        if (peerRecord.role != kSharingSender) continue;
        // The sender found is asked to pair.
        CloseSharingDialog();
        matching.RequestSelect(peers[i].address);
        // The return skips the assignment at the end of the method, so the state is recorded here.
        lastMatchingState = state;
        return kCallbackContinue;
      }
      // Counts calls, not seconds. Entry sets waitFrames to 0 and the same call raises it to 1, so
      // without a sender the time-out comes on call kReceiverWaitFrames + 1.
      if (++waitFrames > kReceiverWaitFrames) {
        CloseSharingDialog();
        matching.RequestStop();
        result = kReceiveTimedOut;
      }
      break;
    }
    case kMatchingRequesting: {
      std::snprintf(lines[0], kSharingMessageLineBytes, GetHubText(kTextSharingSlot), chosenSlot + 1);
      SharingTextList slot;
      slot.Add(lines[0]);
      if (ShowSharingStanding(slot, kSharingNoNotice) && CancelPressed()) {
        CloseSharingDialog();
        matching.RequestStop();
        result = kReceiveCancelled;
      }
      break;
    }
    case kMatchingAccepted:
      // The callback runs again while the state lasts; without this test the reset would be
      // requested on every call.
      if (entered) {
        CloseSharingDialog();
        matching.RequestReset();
      }
      break;
    case kMatchingRejected: {
      SharingTextList message;
      message.Add(GetHubText(kTextSharingDeclined0));
      message.Add(GetHubText(kTextSharingDeclined1));
      if (ShowSharingMessageLines(message)) {
        matching.RequestStop();
        result = kReceiveCancelled;
      }
      break;
    }
    case kMatchingWithdrawn:
    case kMatchingRequesterCancelled:
    case kMatchingEstablished:
    case kMatchingRefused:
    case kMatchingSent:
    case kMatchingSendTimedOut:
      if (entered) matching.RequestReset();
      break;
    case kMatchingConnected: {
      // Built once from peerRecord; later calls gather the list again from the same lines, which
      // keep their text between calls.
      if (entered) BuildSenderDetails();
      SharingTextList details;
      for (int32_t line = 0; line < kSharingMessageLines; ++line) {
        if (lines[line][0] != '\0') details.Add(lines[line]);
      }
      if (ShowSharingStanding(details, kSharingNoNotice) && CancelPressed()) {
        CloseSharingDialog();
        matching.RequestStop();
        result = kReceiveCancelled;
      }
      break;
    }
    case kMatchingPartnerLost:
      matching.RequestStop();
      result = kReceiveFailed;
      break;
    case kMatchingReceiving: {
      if (entered) {
        receiving = 1;
        receivingTimer = 0.0f;
      }
      SharingTextList receivingNow;
      receivingNow.Add(GetHubText(kTextSharingReceivingNow));
      if (ShowSharingStanding(receivingNow, kWaitNotice) && CancelPressed()) {
        receiving = 0;
        CloseSharingDialog();
        matching.RequestStop();
        result = kReceiveCancelled;
      }
      break;
    }
    case kMatchingReceived:
      receiving = 0;
      matching.RequestStop();
      // Set for a card exchange too, which is why ReceiveExchange tests cardMode along with it.
      // Whether the edit can be offered depends on editValid, set by ReceiveData when it took the
      // block.
      editReceived = 1;
      // StorePeerCard sets cardStored only when a card was really stored; an empty one leaves it
      // alone, and kReceiveAfter goes on to the edit.
      if (peerRecord.attach == 1) StorePeerCard();
      result = kReceiveDone;
      break;
    default:
      break;
  }
  lastMatchingState = state;
  return result;
}

// A plain function, as the matching takes a function pointer; it passes the call on to the one
// scene. A null matching just continues.
int32_t SharingReceiverCallback(CAdhocMatching* matching) {
  return matching != nullptr ? GetSharingScene().ReceiverCallback(*matching) : kCallbackContinue;
}

}  // namespace hub
