// The sharing scene's object: its polled load and its release, the top
// state machine, the drawing of the indicators, the ad-hoc error path and
// the mode function around them.
#include "game/hub/cards/CSharingScene.h"

#include <cstring>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/ClearColor.h"
#include "game/app/GamePool.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CAdhocMatching.h"
#include "game/app/system/SharingLink.h"
#include "game/hub/cards/ProfileCardView.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/hub/scenes/HubSceneMode.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/SharingNoticeWindow.h"
#include "platform/utility/module.h"

namespace hub {
namespace {

// The clock while the scene runs; the mode function sets kReleasedClock when it leaves.
constexpr int32_t kSceneClock = 222;
constexpr int32_t kReleasedClock = 333;
constexpr float kBackgroundX = 240.0f;
constexpr float kBackgroundY = 136.0f;
constexpr float kBackgroundDepth = 5.0f;
constexpr float kLeaveFadeSeconds = 0.5f;
constexpr int32_t kIndicatorX = 384;
constexpr int32_t kIndicatorY = 240;
constexpr int32_t kLeaveHints = 1;
// The index into this array is also the set slot, the sprite id and the number ShowBackground
// takes, so the two counts must agree.
static_assert(std::size(kSharingSpriteSets) == kSharingBackgrounds, "set slots 0 to 2");
constexpr int32_t kCardViewSets = static_cast<int32_t>(std::size(kProfileSpriteSets));
// The card view's arrows, placed by the view itself while shown.
constexpr struct {
  int32_t id, frame;
} kCardViewArrows[] = {{kSpriteArrowLeft, kFrameArrowLeft}, {kSpriteArrowRight, kFrameArrowRight}};
constexpr float kArrowDepth = 4.0f;

// Load steps.
enum : int32_t { kLoadStart = 0, kLoadSets = 1, kLoadPanel = 4, kLoadCardView = 5, kLoadDone = 7 };

// The installed link holds pointers to fields of this object. Load resets it in place, so its
// address stays the same.
CSharingScene gScene;

// Module 0x100, then 0x101; when the second fails the first goes again.
bool LoadNetworkModules() {
  if (sceUtilityLoadModule(PSP_MODULE_NET_COMMON) < 0) return false;
  if (sceUtilityLoadModule(PSP_MODULE_NET_ADHOC) >= 0) return true;
  // Leaves neither module loaded after a failure. networkUp then stays 0 and Release skips the
  // unloading.
  sceUtilityUnloadModule(PSP_MODULE_NET_COMMON);
  return false;
}

// The reverse of the loading order: the ad-hoc module goes before the common one it builds on.
void UnloadNetworkModules() {
  sceUtilityUnloadModule(PSP_MODULE_NET_ADHOC);
  sceUtilityUnloadModule(PSP_MODULE_NET_COMMON);
}

bool CloseNotice() {
  // The result is kept before the dialog fields are cleared, so the caller learns whether a window
  // was closed.
  const bool closed = CloseSharingNoticeWindow();
  gScene.ClearDialog();
  return closed;
}

}  // namespace

CSharingScene& GetSharingScene() { return gScene; }

// Hands out the addresses of two flags, so code below the scene can read or set them without
// knowing the scene's class.
void InstallSharingLink() {
  tagSharingLink link;
  link.errorPending = &gScene.errorPending;
  link.attachCard = &gScene.attachCard;
  link.onSendComplete = &SharingOnSendComplete;
  link.closeNotice = &CloseNotice;
  SetSharingLink(link);
}

// An empty link takes the flags' addresses and the callbacks back out of use.
void RemoveSharingLink() { SetSharingLink({}); }

// Called once a frame until it returns 1. Each call does one step, and a step that is not ready
// returns 0 with loadStep unchanged, so it is tried again in the next frame.
int32_t CSharingScene::Load() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (loadStep) {
    case kLoadStart: {
      // The reset that follows drops the object's pointers without freeing them, so an earlier run
      // must have gone through Release before this step.
      SetClockFrequency(kSceneClock);
      *this = CSharingScene{};
      std::memset(lines, 0, sizeof lines);
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      // Must come after the reset, which would clear it. Release reads the same flag to decide
      // whether to end the ad-hoc library and unload the modules.
      networkUp = LoadNetworkModules() ? 1 : 0;
      if (editBuffer == nullptr) editBuffer = static_cast<uint8_t*>(AllocateFromGamePool(kEditChartBytes));
      save = &GetGameData().GetSaveData();
      InstallSharingLink();
      if (networkUp) AdhocInit();
      loadStep = kLoadSets;
      return 0;
    }
    case kLoadSets:
    case kLoadSets + 1:
    case kLoadSets + 2: {
      // Step 1 gives n = 0 and set 114, step 3 gives n = 2 and set 118; the step after that is
      // kLoadPanel.
      const int32_t n = loadStep - kLoadSets;
      if (sprites.LoadSpriteSet(kSharingSpriteGroup, n, kSharingSpriteSets[n]) == 0) return 0;
      sprites.CreateSprite(kSharingSpriteGroup, n, n, 0, 0, kBackgroundX, kBackgroundY, kBackgroundDepth);
      sprites.SetBackground(kSharingSpriteGroup, n, ui::kBackgroundPass);
      // Backgrounds stay hidden while loading; the last step shows number 0, the menu's.
      sprites.SetVisible(kSharingSpriteGroup, n, 0);
      ++loadStep;
      return 0;
    }
    case kLoadPanel:
      if (ui::GetWidgetPanels().Load(kSharingPanel) != 1) return 0;
      ui::GetWidgetPanels().Show(kSharingPanel);
      loadStep = kLoadCardView;
      return 0;
    case kLoadCardView:
      // Without a card view a stored card is saved but not shown.
      if (cardView == nullptr) cardView = NewSceneObject<CProfileScene>();
      // The view works on the same save data as the scene, so it can show a card just stored
      // there.
      if (cardView != nullptr) cardView->save = save;
      cardViewSets = 0;
      loadStep = kLoadCardView + 1;
      return 0;
    case kLoadCardView + 1:
      if (LoadCardView()) loadStep = kLoadDone;
      return 0;
    case kLoadDone:
      sprites.SetVisible(kSharingSpriteGroup, 0, 1);
      ui::GetLoadingIndicator().Hide();
      // Back to the first step, so that the next entry into the scene loads from the start.
      loadStep = 0;
      // Without the network modules, or without the edit buffer, nothing
      // can be exchanged: a message, then the hub.
      topState = networkUp && editBuffer != nullptr ? kTopStart : kTopNoNetwork;
      return 1;
    default:
      loadStep = kLoadStart;
      return 0;
  }
}

bool CSharingScene::LoadCardView() {
  if (cardView == nullptr) return true;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // Loads at most one set a call and returns false even after the last one; the sprites follow in
  // the next call, when all their sets are present.
  if (cardViewSets < kCardViewSets) {
    if (sprites.LoadSpriteSet(kProfileSpriteGroup, cardViewSets, kProfileSpriteSets[cardViewSets]) != 0) {
      ++cardViewSets;
    }
    return false;
  }
  CreateProfileCardSprites();
  for (const auto& arrow : kCardViewArrows) {
    sprites.CreateSprite(kProfileSpriteGroup, kProfilePartsSlot, arrow.id, arrow.frame, ui::kAnchorTopLeft, 0.0f, 0.0f,
                         kArrowDepth);
    sprites.SetVisible(kProfileSpriteGroup, arrow.id, 0);
  }
  return true;
}

// Without a view no sets were loaded, so there is nothing to give back.
void CSharingScene::ReleaseCardView() {
  if (cardView == nullptr) return;
  DeleteSceneObject(cardView);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t sprite = 0; sprite < kProfileSpriteCount; ++sprite) {
    // Ids that have no sprite are skipped. The sprites go before the sets they are drawn from,
    // which the last loop frees.
    if (sprites.GetSpriteIndex(kProfileSpriteGroup, sprite) >= 0) sprites.DeleteSprite(kProfileSpriteGroup, sprite);
  }
  for (int32_t slot = 0; slot < kCardViewSets; ++slot) sprites.FreeSpriteSet(kProfileSpriteGroup, slot);
}

// Takes things down from the top: matching first, then the ad-hoc library, and the network modules
// only after both. The step fields are cleared so that no half-run exchange or fade is left
// behind.
void CSharingScene::Release() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The lock exists only while matching is up, for instance when the scene ends in the middle of
  // an exchange.
  if (MatchingGetLock() != nullptr) MatchingTerm();
  ReleaseCardView();
  for (int32_t n = 0; n < kSharingBackgrounds; ++n) {
    sprites.DeleteSprite(kSharingSpriteGroup, n);
    sprites.FreeSpriteSet(kSharingSpriteGroup, n);
  }
  if (networkUp) AdhocTerm();
  ui::GetWidgetPanels().Unload(kSharingPanel);
  if (ui::CUiContext::WindowExists(kSharingWindow)) ui::CUiContext::DeleteWindow(kSharingWindow);
  topState = kTopStart;
  fadeStep = 0;
  exchangeStep = 0;
  saveStep = 0;
  ui::GetNoticeBanner().SlideOut();
  ui::GetNoticeBanner().Reset();
  delete editSave;
  editSave = nullptr;
  FreeToGamePool(editBuffer);
  editBuffer = nullptr;
  // Needs the value Load set, so networkUp is cleared only afterwards.
  if (networkUp) UnloadNetworkModules();
  networkUp = 0;
  RemoveSharingLink();
}

// Shows one background and hides the others; a number outside 0 to 2 would hide them all.
void CSharingScene::ShowBackground(int32_t background) {
  for (int32_t n = 0; n < kSharingBackgrounds; ++n) {
    ui::GetSpriteManager().SetVisible(kSharingSpriteGroup, n, n == background ? 1 : 0);
  }
}

// Sets up the role chosen in the menu and clears what the last exchange left. `choice` indexes
// kRoles unchecked, so it must be 0 to 3; Update takes the menu's last row, 4, as leaving. Choice
// 2, for example, sends a card: it enters SendExchange at step 5, where sending an edit starts at
// step 0.
void CSharingScene::PrepareExchange(int32_t choice) {
  struct Role {
    int32_t role, card, top, step, background;
  };
  static constexpr Role kRoles[] = {{kSharingSender, 0, kTopSend, 0, 1},
                                    {kSharingReceiver, 0, kTopReceive, 0, 2},
                                    {kSharingSender, 1, kTopSend, 5, 1},
                                    {kSharingReceiver, 1, kTopReceive, 0, 2}};
  static_assert(std::size(kRoles) == kSharingMenuItems - 1, "the four roles");
  const Role& r = kRoles[choice];
  editReceived = 0;
  editValid = 0;
  // A record left from an earlier partner must not be taken for the new one; the own record
  // carries the role just chosen.
  ClearPeerRecord(peerRecord);
  MakeOwnPeerRecord(ownRecord, save->GetOwnCard(), r.role);
  cardStored = 0;
  attachCard = 0;
  cardMode = r.card;
  topState = r.top;
  exchangeStep = r.step;
  ShowBackground(r.background);
  if (choice == 0) ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
}

// Can strike in any top state, so it ends matching, closes whatever window is open and turns both
// indicators off before kTopError takes over.
void CSharingScene::TakeAdhocError() {
  if (MatchingGetLock() != nullptr) MatchingTerm();
  CloseSharingDialog();
  confirmStep = 0;
  sending = 0;
  receiving = 0;
  topState = kTopError;
}

void CSharingScene::Update() {
  switch (topState) {
    case kTopStart:
    case kTopStartAgain:
      topState = kTopMenu;
      break;
    case kTopMenu: {
      const int32_t answer = ShowSharingMenu();
      // Rows 0 to 3 start an exchange. The last row and a cancel (-1) both lead to the leave
      // question, and 0 keeps the menu running.
      if (answer == 1 && menuSelection < kSharingMenuItems - 1) {
        PrepareExchange(menuSelection);
      } else if (answer != 0) {
        topState = kTopLeaveQuestion;
      }
      break;
    }
    case kTopLeaveQuestion: {
      SharingTextList question;
      question.Add(GetHubText(kTextSharingLeave));
      if (AskSharingQuestion(question, kLeaveHints)) topState = dialogAnswer == 0 ? kTopLeave : kTopMenu;
      break;
    }
    case kTopSend: {
      // The exchange returns the next top state, its own while it still runs. The result is
      // written over topState, so a value set there during the call does not last.
      const int32_t next = SendExchange();
      if (next == kTopMenu) ShowBackground(0);
      topState = next;
      break;
    }
    case kTopReceive: {
      const int32_t next = ReceiveExchange();
      if (next == kTopMenu) ShowBackground(0);
      topState = next;
      break;
    }
    case kTopClosing: {
      SharingTextList closing;
      closing.Add(GetHubText(kTextSharingClosing0));
      closing.Add(GetHubText(kTextSharingClosing1));
      if (ShowSharingMessageLines(closing)) {
        ShowBackground(0);
        topState = kTopMenu;
      }
      break;
    }
    case kTopClosingShort:
      if (ShowSharingMessage(GetHubText(kTextSharingClosing1))) {
        ShowBackground(0);
        topState = kTopMenu;
      }
      break;
    case kTopFinish:
      // FinishSharingExchange sets resumeState itself before it reports that it is done.
      if (FinishSharingExchange()) topState = resumeState;
      break;
    case kTopBackgrounds:
      ShowBackground(0);
      topState = kTopClosingShort;
      break;
    case kTopLeave: {
      ui::CSpriteManager& sprites = ui::GetSpriteManager();
      // The first frame starts a half-second fade to white and fadeStep keeps it from starting
      // again; later frames wait for its end. kTopEnd then tells the mode function to leave.
      if (fadeStep == 0) {
        sprites.SetFadeColor(255, 255, 255, 0);
        sprites.StartFade(255, 255, 255, 255, kLeaveFadeSeconds);
        fadeStep = 1;
      } else if (!sprites.IsFading()) {
        topState = kTopEnd;
      }
      break;
    }
    case kTopNoNetwork:
      // Also reached with the network up when the edit buffer could not be allocated. Returning
      // here skips the ad-hoc update below while the message stands.
      if (ShowSharingMessage(GetHubText(kTextSharingNoNetwork))) topState = kTopLeave;
      return;
    case kTopError:
      // Waits until the library no longer reports the error as pending, then sends it through the
      // same post-processing as a finished exchange, from its first step.
      if (!AdhocIsErrorPending()) {
        errorPending = 0;
        outcome = kOutcomeError;
        finishStep = 0;
        topState = kTopFinish;
      }
      break;
    default:
      break;
  }
  // Runs after the state machine, so an error found in this frame replaces the top state the
  // switch has just chosen.
  if (networkUp && AdhocUpdate() == -1) TakeAdhocError();
}

void CSharingScene::Draw() {
  // Only one indicator is drawn, and sending goes before receiving. Each timer starts again from 0
  // once it reaches 0.7 seconds.
  if (sending) {
    sendingTimer += frameTime;
    if (sendingTimer >= kIndicatorCycleSeconds) sendingTimer = 0.0f;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(kIndicatorX, kIndicatorY, "%s", GetHubText(kTextSharingSending));
  } else if (receiving) {
    receivingTimer += frameTime;
    if (receivingTimer >= kIndicatorCycleSeconds) receivingTimer = 0.0f;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintf(kIndicatorX, kIndicatorY, "%s", GetHubText(kTextSharingReceiving));
  }
}

}  // namespace hub

void SharingScene(ModeRecord* record) {
  hub::CSharingScene& scene = hub::GetSharingScene();
  switch (record->phase) {
    case kModeEnter:
      if (scene.Load() == 1) record->phase = kModeRun;
      return;
    case kModeRun:
      // The times are copied before Update and Draw, which work from the scene's fields and do not
      // see the record.
      scene.frameTime = record->frameTime;
      scene.absoluteTime = static_cast<int64_t>(record->absoluteTime);
      scene.Update();
      ui::CUiContext::HandleWindowInput();
      scene.Draw();
      // Checked after drawing, so the last frame is still shown and the release waits for the next
      // call.
      if (scene.topState == hub::kTopEnd) record->phase = kModeLeave;
      return;
    case kModeLeave:
      scene.Release();
      // The clear colour and the clock are set only after Release, so the network is taken down at
      // the scene's own clock.
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      SetClockFrequency(hub::kReleasedClock);
      hub::ReturnToHub(*record);
      return;
    default:
      return;
  }
}
