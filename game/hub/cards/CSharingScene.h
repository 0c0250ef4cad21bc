// The wireless sharing scene: two consoles nearby exchange an edit (its
// chart area) or their profile cards over the ad-hoc network. The top menu
// offers the four roles (send or receive, an edit or a card) and leaving;
// the send and receive exchanges each find a slot (an ad-hoc group) through
// a scan, join it, and run a peer-to-peer matching context whose hello data
// is the 512-byte peer record; what arrives is stored (a card) or offered
// for saving (an edit), and a stored card is saved and shown.
//
// One program-wide object (GetSharingScene), reset by every Load. The
// matching library calls up into it through the installed link
// (SharingLink.h) and the two callbacks; only one window, UI window 0,
// exists at a time and every dialog runs on the shared dialog step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/hub/cards/SharingPeerRecord.h"

class CAdhocMatching;
class CKruEditSave;
class CKruSaveData;

namespace hub {

class CProfileScene;

// Top states.
enum SharingTop : int32_t {
  kTopError = -1,
  kTopStart = 0,
  kTopLeave = 1,
  kTopStartAgain = 2,
  kTopMenu = 3,
  kTopLeaveQuestion = 4,
  kTopSend = 5,
  kTopReceive = 6,
  kTopClosing = 7,
  kTopClosingShort = 8,
  kTopEnd = 9,
  kTopFinish = 11,
  kTopBackgrounds = 12,
  // The network modules could not be loaded: a message, then the hub.
  kTopNoNetwork = 13,
};

// Callback results of the sender and the receiver.
enum SharingCallbackResult : int32_t {
  kCallbackContinue = 0,
  kCallbackEnd = 1,
  kCallbackOtherSender = 2,
  kReceiveDone = 1,
  kReceiveCancelled = 2,
  kReceiveFailed = 3,
  kReceiveTimedOut = 4,
};

// Outcomes of an exchange for the post-processing.
enum SharingOutcome : int32_t { kOutcomeError = 0, kOutcomeSent = 1, kOutcomeReceived = 2 };

inline constexpr int32_t kSharingWindow = 0;
inline constexpr int32_t kSharingSpriteGroup = 14;
inline constexpr int32_t kSharingSpriteSets[] = {114, 116, 118};
inline constexpr int32_t kSharingBackgrounds = 3;
inline constexpr int32_t kSharingPanel = 2;
inline constexpr int32_t kSharingMenuItems = 5;
inline constexpr int32_t kSharingMessageLines = 7;
inline constexpr int32_t kSharingMessageLineBytes = 51;
inline constexpr int32_t kSharingSlotLabelBytes = 32;
inline constexpr int32_t kSharingTextListSize = 10;
// A partner's name is shown cut to this many bytes.
inline constexpr size_t kSharingNameCut = 31;
// Frames the receiver waits for a sender before it gives up (120 s at 30
// frames a second; frames, not seconds).
inline constexpr int32_t kReceiverWaitFrames = 3600;
inline constexpr float kIndicatorCycleSeconds = 0.7f;
inline constexpr float kCompletionSeconds = 1.0f;
// The code the error dialog shows when a suspend broke a connection wait.
// The dialogs' button hints (AskSharingQuestion) and the standing windows'
// "no notice" (ShowSharingStanding).
inline constexpr int32_t kSharingYesNoHints = 1;
inline constexpr int32_t kSharingRetryHints = 3;
inline constexpr int32_t kSharingNoNotice = -1;
inline constexpr int32_t kSharingSuspendError = static_cast<int32_t>(0x80410B0F);

// Up to ten text pointers; adding beyond ten is ignored.
struct SharingTextList {
  const char* texts[kSharingTextListSize] = {};
  int32_t count = 0;
  void Add(const char* text) {
    if (count < kSharingTextListSize) texts[count++] = text;
  }
};

class CSharingScene {
 public:
  // Polled load, one step a frame: 1 once the scene can run.
  int32_t Load();
  // The top state machine, then the control library's frame.
  void Update();
  void Draw();
  void Release();

  // --- Dialogs (window 0, the shared dialog step; each first closes a
  // window still open) ---
  // A one-line message; decide closes it. 1 once closed.
  int32_t ShowSharingMessage(const char* text);
  // Up to ten lines, as wide as the longest.
  int32_t ShowSharingMessageLines(const SharingTextList& lines);
  // A question with button hints `hints`: 1 once answered, the answer (0
  // yes, 1 no) in dialogAnswer.
  int32_t AskSharingQuestion(const SharingTextList& lines, int32_t hints);
  // The top menu at the remembered selection: 1 decide, -1 cancel, 0 while
  // it runs.
  int32_t ShowSharingMenu();
  // A list of `rows` at row `selected`, with `allowed[row]` decidable and help entries
  // `notices`: 1 decide (the row in dialogAnswer), -1 cancel, 0 while it
  // runs. The save menu cannot be cancelled.
  int32_t ShowSharingList(int32_t type, const char* const* rows, const uint8_t* allowed, int32_t count,
                          int32_t selected, const int32_t* notices, int32_t noticeCount, bool cancellable);
  // A window that stays open without answering (waiting, sending): 1 once
  // open; CancelPressed tells a CROSS on it.
  int32_t ShowSharingStanding(const SharingTextList& lines, int32_t notice);
  bool CancelPressed() const;
  // Window 0 deleted at once, the banner out and the dialog fields clear.
  void CloseSharingDialog();
  void ClearDialog();

  // --- The exchanges ---
  int32_t SendExchange();
  int32_t ReceiveExchange();
  int32_t SenderCallback(CAdhocMatching& matching);
  int32_t ReceiverCallback(CAdhocMatching& matching);
  // The receiver's data callback: the block is kept only when it is an
  // edit's whole chart area.
  int32_t ReceiveData(const void* data, int32_t size);
  // After the sender's block was acknowledged in a card exchange: the
  // partner's card stored.
  void SendCompleted();

  // --- Received items ---
  int32_t LoadEditToSend();
  int32_t SaveReceivedEdit();
  int32_t MakeRoomForEdit();
  // The post-processing: 1 when done, the state to resume set.
  int32_t FinishSharingExchange();
  // The stored card: 1 when it went into the list (card-stored set).
  int32_t StorePeerCard();

  // --- Fields, in the scene's order ---
  int32_t topState = kTopStart;
  int32_t exchangeStep = 0;
  int32_t fadeStep = 0;
  int32_t saveStep = 0;
  int32_t confirmStep = 0;
  int32_t loadStep = 0;
  int32_t dialogStep = 0;
  int32_t dialogStarted = 0;
  int32_t menuSelection = 0;
  int32_t dialogAnswer = 0;
  int32_t dialogScratch = 0;
  int32_t lastMatchingState = 0;
  int32_t waitFrames = 0;
  CKruEditSave* editSave = nullptr;
  uint8_t* editBuffer = nullptr;
  tagSharingPeerRecord ownRecord = {};
  tagSharingPeerRecord peerRecord = {};
  char slotLabels[kSharingSlotLabelBytes * 10] = {};
  // Whether each slot row may be chosen.
  uint8_t slotAllowed[10] = {};
  CKruSaveData* save = nullptr;
  int32_t outcome = kOutcomeError;
  int32_t cardMode = 0;
  int32_t editReceived = 0;
  // The profile-card scene's card view, which shows a card just stored.
  CProfileScene* cardView = nullptr;
  float frameTime = 0.0f;
  int64_t absoluteTime = 0;
  int32_t attachCard = 0;
  int32_t finishStep = 0;
  int32_t resumeState = 0;
  int32_t cardStored = 0;
  float completionTimer = 0.0f;
  int32_t sending = 0;
  float sendingTimer = 0.0f;
  int32_t receiving = 0;
  float receivingTimer = 0.0f;
  // The library's error flag (SharingLink.h).
  int32_t errorPending = 0;
  // The network modules were loaded (0x100 and 0x101).
  int32_t networkUp = 0;
  // The received edit passed the name check (0..40).
  int32_t editValid = 0;
  // The save menu's step: 0 the menu, 1 saving, 2 making room.
  int32_t saveMenuStep = 0;
  char lines[kSharingMessageLines][kSharingMessageLineBytes] = {};
  int32_t chosenSlot = 0;
  // The card view's sprite sets loaded so far (group 17).
  int32_t cardViewSets = 0;

 private:
  int32_t RunDialog(int32_t kind, int32_t type, const char* const* rows, const uint8_t* allowed, int32_t count,
                    int32_t selected, int32_t hints, const int32_t* notices, int32_t noticeCount, bool cancellable);
  void PrepareExchange(int32_t choice);
  void ShowBackground(int32_t background);
  void TakeAdhocError();
  // The transfer confirmation of sender state 12: the callback's result.
  int32_t ConfirmTransfer(CAdhocMatching& matching);
  // The sender's details into the message lines: their count.
  int32_t BuildSenderDetails();
  // The exchange's context ended: 1 while it runs, else the result.
  void EndMatching();
  int32_t SaveMenu();
  void FillSlotLabels(bool sending);
  // The slot list of an exchange (labels filled as it opens): 1 once a
  // qualifying slot is chosen (chosenSlot set, a scan started), -1 when
  // cancelled, 0 while it runs.
  int32_t ChooseSlot(bool sending);
  // The card view's sprite sets, one a call, then its sprites: true once
  // done (at once without a card view).
  bool LoadCardView();
  // The card view, its sprites and sets given back.
  void ReleaseCardView();
};

CSharingScene& GetSharingScene();

// The matching library's callbacks, on the one scene.
int32_t SharingSenderCallback(CAdhocMatching* matching);
int32_t SharingReceiverCallback(CAdhocMatching* matching);
int32_t SharingReceiveData(const void* data, int32_t size);
void SharingOnSendComplete();

// The link the scene installs while it runs (SharingLink.h).
void InstallSharingLink();
void RemoveSharingLink();

}  // namespace hub

// The mode function: phase 0 loads (once a frame until done), phase 1 runs
// update, the ad-hoc message dialogs, the window input and the drawing
// until the top state is 9, phase 2 releases and returns to the hub.
void SharingScene(ModeRecord* record);
