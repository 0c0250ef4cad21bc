// What the sharing scene does with what travels: the edit loaded for
// sending and the received one saved through the save utility, the
// received block taken, the partner's card stored, and the post-processing
// that saves the system data after a card was stored and shows it.
#include <cstring>

#include "game/app/save/AutoSave.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/CMyRoomOptionItems.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"

namespace hub {
namespace {

// Results of the polled save-utility operations.
constexpr int32_t kRunning = 10;
constexpr int32_t kFinished = 9;
constexpr int32_t kRefused = -1;

// Post-processing steps.
enum : int32_t {
  kFinishStart = 0,
  kFinishAskToSave = 1,
  kFinishSave = 2,
  kFinishSaved = 3,
  kFinishCardView = 4,
  kFinishCardViewRun = 5,
  kFinishResume = 6,
};

// The states the post-processing resumes: the receive and send steps and
// the top state after an error.
constexpr int32_t kResumeReceive = 13;
constexpr int32_t kResumeSend = 19;

// Starts `operation` of a new edit save on `data`: the object, or null when
// one exists already or none can be made.
CKruEditSave* StartEditSave(CKruEditSave*& slot, int32_t operation, uint8_t* data) {
  if (slot != nullptr) return nullptr;
  slot = new CKruEditSave;
  if (slot == nullptr) return nullptr;
  if (data != nullptr) slot->SetData(data, kEditChartBytes);
  slot->Start(operation);
  return slot;
}

}  // namespace

int32_t CSharingScene::LoadEditToSend() {
  switch (saveStep) {
    case 0:
      if (editSave != nullptr || StartEditSave(editSave, CTovPspSave::kListLoad, editBuffer) == nullptr)
        return kRefused;
      saveStep = 1;
      return kRunning;
    default: {
      if (editSave->Update() != 1) return kRunning;
      const bool ok = editSave->IsSucceeded();
      delete editSave;
      editSave = nullptr;
      saveStep = 0;
      return ok ? kFinished : kRefused;
    }
  }
}

int32_t CSharingScene::SaveReceivedEdit() {
  switch (saveStep) {
    case 0:
      saveStep = 1;
      return kRunning;
    case 1:
      if (editSave != nullptr || StartEditSave(editSave, CTovPspSave::kListSave, editBuffer) == nullptr) {
        saveStep = 0;
        return kRefused;
      }
      saveStep = 2;
      return kRunning;
    default:
      if (editSave->Update() != 1) return kRunning;
      delete editSave;
      editSave = nullptr;
      saveStep = 0;
      return kFinished;
  }
}

int32_t CSharingScene::MakeRoomForEdit() {
  if (editSave == nullptr) {
    if (StartEditSave(editSave, CTovPspSave::kListAllDelete, nullptr) == nullptr) return kRefused;
    return kRunning;
  }
  if (editSave->Update() != 1) return kRunning;
  delete editSave;
  editSave = nullptr;
  return kFinished;
}

int32_t CSharingScene::ReceiveData(const void* data, int32_t size) {
  // A card exchange takes the card from the hello data: the block is not used.
  if (cardMode != 0) return 0;
  // Only an edit's whole chart area is taken; any other size fails the
  // exchange with nothing written.
  if (data == nullptr || size != kEditChartBytes || editBuffer == nullptr) return 1;
  std::memcpy(editBuffer, data, kEditChartBytes);
  editValid = HasValidEditNames(editBuffer) ? 1 : 0;
  return 0;
}

int32_t CSharingScene::StorePeerCard() {
  // An empty card would only take a free slot.
  if (save == nullptr || peerRecord.card.IsEmpty()) return 0;
  if (StoreReceivedCard(*save, peerRecord.card) != 1) return 0;
  cardStored = 1;
  return 1;
}

void CSharingScene::SendCompleted() { StorePeerCard(); }

int32_t CSharingScene::FinishSharingExchange() {
  switch (finishStep) {
    case kFinishStart:
      if (!cardStored) {
        finishStep = kFinishResume;
        return 0;
      }
      cardStored = 0;
      finishStep = MyRoom::GetOptionValue(*save, MyRoom::kOptionAutoSave) == 0 ? kFinishAskToSave : kFinishSave;
      return 0;
    case kFinishAskToSave: {
      SharingTextList message;
      message.Add(GetHubText(kTextSharingCardKept0));
      message.Add(GetHubText(kTextSharingCardKept1));
      message.Add(GetHubText(kTextSharingCardKept2));
      if (ShowSharingMessageLines(message)) finishStep = kFinishCardView;
      return 0;
    }
    case kFinishSave:
      if (AutoSave() == 1) finishStep = kFinishSaved;
      return 0;
    case kFinishSaved:
      if (ShowSharingMessage(GetHubText(kTextSharingSaved))) finishStep = kFinishCardView;
      return 0;
    case kFinishCardView: {
      if (cardView == nullptr) {
        finishStep = kFinishResume;
        return 0;
      }
      // The last card of the list; the first slot when the list is full.
      const int32_t slot = FindFreeReceivedCardSlot(*save) - 1;
      cardView->ResetEmbedded();
      cardView->SetEmbeddedSlot(slot < 0 ? 0 : slot);
      finishStep = kFinishCardViewRun;
      return 0;
    }
    case kFinishCardViewRun:
      if (cardView->RunEmbedded(frameTime, absoluteTime) == 1) finishStep = kFinishResume;
      return 0;
    default:
      switch (outcome) {
        case kOutcomeReceived:
          resumeState = kResumeReceive;
          break;
        case kOutcomeSent:
          resumeState = kResumeSend;
          break;
        case kOutcomeError:
          resumeState = kTopBackgrounds;
          break;
        default:
          resumeState = kTopClosingShort;
          break;
      }
      finishStep = 0;
      return 1;
  }
}

int32_t SharingReceiveData(const void* data, int32_t size) { return GetSharingScene().ReceiveData(data, size); }

void SharingOnSendComplete() { GetSharingScene().SendCompleted(); }

}  // namespace hub
