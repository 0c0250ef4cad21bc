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

// The window texts (opaque game text; "%d" and "%s" are the bonus places).
constexpr const char* kOfferTexts[] = {
    "System data of the previous title",
    "can be carried over from the stick.",
    nullptr,
    "Carrying it over gives a bonus",
    "to start the new game with.",
    "The old data itself stays as it is.",
    "Press CIRCLE to go on.",
};
constexpr const char* kBonusPointsText = "  Bonus points: %d";
constexpr const char* kBonusItemText = "  Bonus item: %s";
constexpr const char* kBonusHead[] = {"Carry over the previous title's data?", "The bonus is:"};
constexpr const char* kBonusTail[] = {"CIRCLE: load the old data", "CROSS: go on without it"};
constexpr const char* kBonusNewGameLine = "A new system save is made next.";
constexpr const char* kFailureText = "The old data could not be loaded.";

}  // namespace

CSystemDataScene::CSystemDataScene() = default;

CSystemDataScene::~CSystemDataScene() { DestroyWrapper(); }

bool CSystemDataScene::Load() {
  // Entered from the options, the scene fades in from white.
  const int32_t fadeLevel = GetGameData().IsReturnToOptions() ? 255 : 0;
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
  _wrapper = nullptr;
}

void CSystemDataScene::OpenOffer() {
  const int32_t count = FillSceneLines(_lines, kOfferTexts, static_cast<int32_t>(std::size(kOfferTexts)));
  CreateSceneWindow(ui::kWindowPanel, kOfferColumns, _lines, count, -1);
  CUiContext::ShowWindow(kSceneWindow);
  SetSceneNotices(kOfferNotices, static_cast<int32_t>(std::size(kOfferNotices)));
}

void CSystemDataScene::OpenBonus() {
  // A name as wide as the window at most.
  char itemName[kItemNameBytes] = {};
  play::FormatRewardName(play::GrantKind::kItemA, kBonusItem, itemName, sizeof itemName);
  std::snprintf(_formats[0], kSceneLineBytes, kBonusPointsText, static_cast<int>(kPredecessorBonusPoints));
  std::snprintf(_formats[1], kSceneLineBytes, kBonusItemText, itemName);
  const char* texts[kSceneLineCount] = {kBonusHead[0], kBonusHead[1], nullptr,       _formats[0],      _formats[1],
                                        nullptr,       kBonusTail[0], kBonusTail[1], kBonusNewGameLine};
  const int32_t count =
      FillSceneLines(_lines, texts, GetGameData().IsReturnToOptions() ? kSceneLineCount - 1 : kSceneLineCount);
  CreateSceneWindow(ui::kWindowPanel, kOfferColumns, _lines, count, -1);
  CUiContext::ShowWindow(kSceneWindow);
  CUiContext::FinishWindowAnimation(kSceneWindow);
  SetSceneNotices(kBonusNotices, static_cast<int32_t>(std::size(kBonusNotices)));
}

void CSystemDataScene::OpenFailure() {
  const int32_t count = FillSceneLines(_lines, &kFailureText, 1);
  CreateSceneWindow(ui::kWindowPanelHints, kFailureColumns, _lines, count, kFailureHints);
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kSceneWindow, 0)) list->SetStyleFlag(1);
  CUiContext::ShowWindow(kSceneWindow);
}

void CSystemDataScene::StartImport() {
  // A retry after a failed load starts with a fresh wrapper.
  DestroyWrapper();
  _image = CKr1SystemRecord();
  _wrapper = new CKr1SystemSave();
  if (_wrapper != nullptr) {
    _wrapper->SetData(&_image, kKr1SystemRecordBytes);
    _wrapper->Start(CTovPspSave::kListLoad);
  }
}

void CSystemDataScene::StartLeaving() {
  if (GetGameData().IsReturnToOptions()) {
    ui::GetLoadingIndicator().Show(0);
  } else {
    ui::GetSpriteManager().StartFade(0, 0, 0, 255, kSceneFadeSeconds);
  }
}

void CSystemDataScene::Leave() {
  _windowStep = kOfferOpen;
  _successor = GetGameData().IsReturnToOptions() ? &MyRoomScene : &Kr1DataScene;
  _finished = 1;
}

void CSystemDataScene::UpdateWindow() {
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
      if (!circle) return;
      sound.PlaySe(kDecideSound, 0);
      CUiContext::HideWindow(kSceneWindow);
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
      _windowStep = circle ? kImportStart : kDeclineClose;
      return;
    case kImportStart:
      if (IsSceneWindowAnimating()) return;
      StartImport();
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
        _windowStep = kFailureOpen;
        return;
      }
      ImportPredecessorSystemData(GetGameData().GetSaveData(), _image);
      _windowStep = kImportDone;
      return;
    case kLeaveAfterDecline:
    case kLeaveAfterImport:
      Leave();
      return;
    case kImportDone:
      DestroyWrapper();
      StartLeaving();
      _windowStep = kLeaveAfterImport;
      return;
    case kGoOnClose:
      if (IsSceneWindowAnimating()) return;
      StartLeaving();
      CUiContext::DeleteWindow(kSceneWindow);
      DestroyWrapper();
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
      _windowStep = circle ? kGoOnClose : kRetryClose;
      return;
    case kRetryClose:
      if (IsSceneWindowAnimating()) return;
      CUiContext::DeleteWindow(kSceneWindow);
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
