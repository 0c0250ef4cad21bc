/*
 * Offers to load the predecessor's system data and carries it over into the current save.
 * UpdateWindow is a state machine over _windowStep: the offer leads to the bonus window, where the
 * player imports or declines. A load is polled through _wrapper into _image, and only a successful
 * one reaches the save data. A failure can be retried from the bonus window or passed over.
 * IsReturnToOptions decides the fade, the last bonus line, the way of leaving and the successor,
 * so these places must agree.
 */
#include "game/hub/scenes/SystemDataScene.h"

#include <cstdio>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/ClearColor.h"
#include "game/app/save/CKr1SystemSave.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/ImportPredecessorSystemData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/play/UnlockNames.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

CSystemDataScene* gScene = nullptr;

constexpr int32_t kPictureSlot = 0;
constexpr int32_t kPictureSet = 110;
// The item of room-item kind 1 that the import gives.
constexpr int32_t kBonusItem = 13;
constexpr int32_t kItemNameBytes = 33;

constexpr float kOfferColumns = 32.0f;
constexpr float kFailureColumns = 16.0f;
constexpr int32_t kFailureHints = 1;
constexpr int32_t kOfferNotices[] = {6};
constexpr int32_t kBonusNotices[] = {4, 13};

// The window texts (the hub's text table; kHubNoText: an empty line).
constexpr int16_t kOfferTexts[] = {kTextImport0, kTextImport1, kHubNoText,      kTextImport2,
                                   kTextImport3, kTextImport4, kTextPressCircle};
// The bonus window; its fourth and fifth lines are the bonus, formatted.
constexpr int16_t kBonusTexts[kSceneLineCount] = {kTextCarryOver, kTextBonusIs,     kHubNoText,
                                                  kHubNoText,     kHubNoText,       kHubNoText,
                                                  kTextLoadOld,   kTextGoOnWithout, kTextSystemSaveNext};
constexpr int32_t kBonusPointsLine = 3;
constexpr int32_t kBonusItemLine = 4;

}  // namespace

CSystemDataScene::CSystemDataScene() = default;

CSystemDataScene::~CSystemDataScene() { DestroyWrapper(); }

bool CSystemDataScene::Load() {
  // Entered from the options, the scene fades in from white.
  const int32_t fadeLevel = GetGameData().IsReturnToOptions() ? 255 : 0;
  // False while the picture is still loading; the state machine starts only after that.
  if (!LoadPicture(kPictureSlot, kPictureSet, fadeLevel)) return false;
  _update = &CSystemDataScene::UpdateWindow;
  _windowStep = kOfferOpen;
  return true;
}

void CSystemDataScene::Destroy() {
  DestroyWrapper();
  CloseScene(kPictureSlot);
}

void CSystemDataScene::DestroyWrapper() {
  delete _wrapper;
  // Cleared so that a later call, from a retry, from Destroy or from the destructor, deletes
  // nothing twice.
  _wrapper = nullptr;
}

void CSystemDataScene::OpenOffer() {
  const char* texts[std::size(kOfferTexts)] = {};
  GetHubTexts(kOfferTexts, static_cast<int32_t>(std::size(kOfferTexts)), texts);
  const int32_t count = FillSceneLines(_lines, texts, static_cast<int32_t>(std::size(texts)));
  CreateSceneWindow(ui::kWindowPanel, kOfferColumns, _lines, count, -1);
  CUiContext::ShowWindow(kSceneWindow);
  SetSceneNotices(kOfferNotices, static_cast<int32_t>(std::size(kOfferNotices)));
}

void CSystemDataScene::OpenBonus() {
  // A name as wide as the window at most.
  char itemName[kItemNameBytes] = {};
  play::FormatRewardName(play::GrantKind::kItemA, kBonusItem, itemName, sizeof itemName);
  std::snprintf(_formats[0], kSceneLineBytes, "  %s %d", GetHubText(kTextBonusPoints),
                static_cast<int>(kPredecessorBonusPoints));
  std::snprintf(_formats[1], kSceneLineBytes, "  %s %s", GetHubText(kTextBonusItem), itemName);
  const char* texts[kSceneLineCount] = {};
  GetHubTexts(kBonusTexts, kSceneLineCount, texts);
  // The two formatted lines replace entries the table leaves as kHubNoText, so this has to follow
  // GetHubTexts.
  texts[kBonusPointsLine] = _formats[0];
  texts[kBonusItemLine] = _formats[1];
  // The last line announces the system save that comes next. From the options the hub follows
  // instead, so the count is one less and the line is dropped.
  const int32_t count =
      FillSceneLines(_lines, texts, GetGameData().IsReturnToOptions() ? kSceneLineCount - 1 : kSceneLineCount);
  CreateSceneWindow(ui::kWindowPanel, kOfferColumns, _lines, count, -1);
  CUiContext::ShowWindow(kSceneWindow);
  // Ends the opening animation at once, so the bonus window stands complete in its first frame.
  CUiContext::FinishWindowAnimation(kSceneWindow);
  SetSceneNotices(kBonusNotices, static_cast<int32_t>(std::size(kBonusNotices)));
}

void CSystemDataScene::OpenFailure() {
  const char* failure = GetHubText(kTextImportFailed);
  // A single text is passed as an array of one.
  const int32_t count = FillSceneLines(_lines, &failure, 1);
  CreateSceneWindow(ui::kWindowPanelHints, kFailureColumns, _lines, count, kFailureHints);
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kSceneWindow, 0)) list->SetStyleFlag(1);
  CUiContext::ShowWindow(kSceneWindow);
}

void CSystemDataScene::StartImport() {
  // A retry after a failed load starts with a fresh wrapper.
  DestroyWrapper();
  // The image is reset before each try, so nothing from an earlier load is left in it.
  _image = CKr1SystemRecord();
  _wrapper = new CKr1SystemSave();
  // Without a wrapper nothing starts, and the poll step turns the null pointer into the failure
  // window.
  if (_wrapper != nullptr) {
    _wrapper->SetData(&_image, kKr1SystemRecordBytes);
    _wrapper->Start(CTovPspSave::kListLoad);
  }
}

void CSystemDataScene::StartLeaving() {
  // On the way back to the options the loading indicator is shown; on the new-game path the screen
  // fades to black.
  if (GetGameData().IsReturnToOptions()) {
    ui::GetLoadingIndicator().Show(0);
  } else {
    ui::GetSpriteManager().StartFade(0, 0, 0, 255, kSceneFadeSeconds);
  }
}

void CSystemDataScene::Leave() {
  _windowStep = kOfferOpen;
  // The new-game path goes on to Kr1DataScene, which makes the system save.
  _successor = GetGameData().IsReturnToOptions() ? &MyRoomScene : &Kr1DataScene;
  _finished = 1;
}

void CSystemDataScene::UpdateWindow() {
  // No step runs during a fade, so after StartLeaving begins one, the leave step waits until the
  // screen is black.
  if (IsSceneFading()) return;
  const CPadState* pad = GetPadState();
  const bool circle = pad != nullptr && pad->IsPressed(kPadCircle);
  const bool cross = pad != nullptr && pad->IsPressed(kPadCross);
  CSoundManager& sound = GetSoundManager();
  switch (_windowStep) {
    case kOfferOpen:
      OpenOffer();
      _windowStep = kOfferWait;
      return;
    case kOfferWait:
      // Only CIRCLE passes the offer; declining is possible from the bonus window on.
      if (!circle) return;
      sound.PlaySe(kDecideSound, 0);
      CUiContext::HideWindow(kSceneWindow);
      // The closing animation is cut short because OpenBonus uses the same window slot in this
      // very frame.
      CUiContext::FinishWindowAnimation(kSceneWindow);
      CUiContext::DeleteWindow(kSceneWindow);
      OpenBonus();
      _windowStep = kBonusWait;
      return;
    case kBonusWait:
      if (!circle && !cross) return;
      SetSceneNotices(nullptr, 0);
      sound.PlaySe(circle ? kDecideSound : kCancelSound, 0);
      CUiContext::HideWindow(kSceneWindow);
      // Both answers only begin to close the window; the next step waits for the animation and
      // then deletes it.
      _windowStep = circle ? kImportStart : kDeclineClose;
      return;
    case kImportStart:
      if (IsSceneWindowAnimating()) return;
      StartImport();
      // The picture is hidden while the load list is up; of the later steps only the failure
      // window shows it again.
      ShowScenePicture(false);
      CUiContext::DeleteWindow(kSceneWindow);
      _windowStep = kImportPoll;
      return;
    case kDeclineClose:
      if (IsSceneWindowAnimating()) return;
      StartLeaving();
      CUiContext::DeleteWindow(kSceneWindow);
      _windowStep = kLeaveAfterDecline;
      return;
    case kImportPoll:
      // A wrapper the full pool could not give counts as a failed load.
      if (_wrapper != nullptr && !_wrapper->Update()) return;
      SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      if (_wrapper == nullptr || !_wrapper->IsSucceeded()) {
        // The failed wrapper is still held here. StartImport drops it on a retry, kGoOnClose when
        // the player goes on.
        _windowStep = kFailureOpen;
        return;
      }
      // The record is copied over only after a successful load, so a failed one leaves the save
      // data as it was.
      ImportPredecessorSystemData(GetGameData().GetSaveData(), _image);
      _windowStep = kImportDone;
      return;
    case kLeaveAfterDecline:
    // Both ways end alike; the separate values only tell which path led here.
    case kLeaveAfterImport:
      Leave();
      return;
    case kImportDone:
      // The wrapper can go now, as the import in the previous step has already used the image.
      DestroyWrapper();
      StartLeaving();
      _windowStep = kLeaveAfterImport;
      return;
    case kGoOnClose:
      if (IsSceneWindowAnimating()) return;
      StartLeaving();
      CUiContext::DeleteWindow(kSceneWindow);
      DestroyWrapper();
      // Going on after a failure shares this step with a finished import, though nothing was
      // carried over.
      _windowStep = kLeaveAfterImport;
      return;
    case kFailureOpen:
      ShowScenePicture(true);
      OpenFailure();
      _windowStep = kFailureWait;
      return;
    case kFailureWait:
      if (!circle && !cross) return;
      sound.PlaySe(circle ? kDecideSound : kCancelSound, 0);
      CUiContext::HideWindow(kSceneWindow);
      // CIRCLE goes on without the old data, CROSS leads back for another try.
      _windowStep = circle ? kGoOnClose : kRetryClose;
      return;
    case kRetryClose:
      if (IsSceneWindowAnimating()) return;
      CUiContext::DeleteWindow(kSceneWindow);
      // A retry returns to the bonus window, not to the offer, so the player can still decline
      // there.
      OpenBonus();
      _windowStep = kBonusWait;
      return;
    default:
      return;
  }
}

const CSystemDataScene* GetSystemDataScene() { return gScene; }

}  // namespace hub

void SystemDataScene(ModeRecord* record) { hub::RunWindowScene(*record, hub::gScene); }
