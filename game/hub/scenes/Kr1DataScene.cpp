/*
 * Asks whether to save automatically, then writes, skips or makes room for the system save. Load
 * brings in the picture and points the scene at UpdateWindow, a state machine that _windowStep
 * moves on, at most one step a frame. Steps that open a window are followed by steps that wait for
 * a button, and save or delete runs are polled through _wrapper. Every way out passes kFadeOut and
 * kLeave, which name DemoScene as successor.
 */
#include "game/hub/scenes/Kr1DataScene.h"

#include <algorithm>
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"

namespace hub {
namespace {

using ui::CUiContext;

CKr1DataScene* gScene = nullptr;

constexpr int32_t kPictureSlot = 1;
constexpr int32_t kPictureSet = 112;
// The save record's automatic-saving byte.
constexpr int32_t kAutoSaveByte = 3;
constexpr int32_t kHints = 1;
constexpr int32_t kQuestionNotices[] = {14, 5, 11};

// The window texts (the hub's text table; kHubNoText: an empty line).
constexpr int16_t kNoticeTexts[] = {kTextSystemSave0, kTextSystemSave1, kHubNoText, kTextSystemSaveNow,
                                    kTextPressCircle};
constexpr float kNoticeColumns = 29.0f;
constexpr int16_t kQuestionTexts[] = {kTextMakeSave, kTextThenSaves, kTextFromTimeToTime,
                                      kHubNoText,    kTextSaveNeeds, kTextSaveSize};
constexpr float kQuestionColumns = 26.0f;
constexpr int16_t kNoSaveTexts[] = {kTextNoSave0, kTextNoSave1};
constexpr float kNoSaveColumns = 32.0f;

}  // namespace

CKr1DataScene::~CKr1DataScene() { DestroyWrapper(); }

bool CKr1DataScene::Load() {
  // False while the picture is not ready; the window steps are set up only once it is.
  if (!LoadPicture(kPictureSlot, kPictureSet, 0)) return false;
  _update = &CKr1DataScene::UpdateWindow;
  _windowStep = kNoticeOpen;
  return true;
}

void CKr1DataScene::Destroy() {
  DestroyWrapper();
  CloseScene(kPictureSlot);
}

void CKr1DataScene::DestroyWrapper() {
  delete _wrapper;
  // Destroy and the destructor both come through here, so the null pointer makes a second call
  // harmless.
  _wrapper = nullptr;
}

void CKr1DataScene::OpenWindow(int32_t type, float columns, const int16_t* texts, int32_t count, int32_t hints) {
  // All of this scene's windows share one slot, so the previous one goes before the next is
  // created.
  CUiContext::DeleteWindow(kSceneWindow);
  const char* found[kSceneLineCount] = {};
  GetHubTexts(texts, std::min(count, kSceneLineCount), found);
  const int32_t lines = FillSceneLines(_lines, found, count);
  CreateSceneWindow(type, columns, _lines, lines, hints);
  CUiContext::ShowWindow(kSceneWindow);
}

bool CKr1DataScene::StartSave(int32_t operation) {
  DestroyWrapper();
  _wrapper = new CKruSystemSave();
  if (_wrapper == nullptr) return false;
  // The record handed over is the game's own save data, which already holds the automatic-saving
  // byte set by the question step.
  _wrapper->SetData(&GetGameData().GetSaveData(), static_cast<int32_t>(sizeof(CKruSaveData)));
  return _wrapper->Start(operation);
}

void CKr1DataScene::UpdateWindow() {
  // Nothing moves during a fade. This also holds kLeave back until the fade to black begun by
  // kFadeOut is over.
  if (IsSceneFading()) return;
  const CPadState* pad = GetPadState();
  const bool circle = pad != nullptr && pad->IsPressed(kPadCircle);
  const bool cross = pad != nullptr && pad->IsPressed(kPadCross);
  const bool triangle = pad != nullptr && pad->IsPressed(kPadTriangle);
  CSoundManager& sound = GetSoundManager();
  CKruSaveData& save = GetGameData().GetSaveData();
  switch (_windowStep) {
    case kNoticeOpen:
      ShowScenePicture(true);
      OpenWindow(ui::kWindowPanelHints, kNoticeColumns, kNoticeTexts, static_cast<int32_t>(std::size(kNoticeTexts)),
                 kHints);
      // The notice has no button notices of its own; the question step sets them.
      SetSceneNotices(nullptr, 0);
      _windowStep = kNoticeWait;
      return;
    case kNoticeWait:
      if (!circle && !cross) return;
      CUiContext::HideWindow(kSceneWindow);
      sound.PlaySe(circle ? kDecideSound : kCancelSound, 0);
      // CROSS on the notice goes straight to the fade, without asking the question or touching the
      // automatic-saving byte.
      _windowStep = circle ? kQuestionOpen : kFadeOut;
      return;
    case kQuestionOpen:
      // The window hidden by the step before must finish closing, since opening the next one
      // deletes it.
      if (IsSceneWindowAnimating()) return;
      OpenWindow(ui::kWindowPanel, kQuestionColumns, kQuestionTexts, static_cast<int32_t>(std::size(kQuestionTexts)),
                 -1);
      SetSceneNotices(kQuestionNotices, static_cast<int32_t>(std::size(kQuestionNotices)));
      _windowStep = kQuestionWait;
      return;
    case kQuestionWait:
      if (!circle && !triangle && !cross) return;
      SetSceneNotices(nullptr, 0);
      // TRIANGLE leaves the byte alone, because the question is asked again after the delete run.
      if (circle) save.SetFlagByte(kAutoSaveByte, 1);
      if (cross) save.SetFlagByte(kAutoSaveByte, 0);
      CUiContext::HideWindow(kSceneWindow);
      sound.PlaySe(cross ? kCancelSound : kDecideSound, 0);
      // CIRCLE saves, TRIANGLE opens the delete list, and CROSS goes to the no-save window.
      _windowStep = circle ? kSaveStart : (triangle ? kDeleteStart : kNoSaveOpen);
      return;
    case kSaveStart:
      if (IsSceneWindowAnimating()) return;
      ShowScenePicture(false);
      GetGameData().RestartPlayTime();
      // The result is not needed here: the poll step judges the run by the wrapper.
      StartSave(CTovPspSave::kListSave);
      CUiContext::DeleteWindow(kSceneWindow);
      _windowStep = kSavePoll;
      return;
    case kNoSaveOpen:
      if (IsSceneWindowAnimating()) return;
      ShowScenePicture(true);
      OpenWindow(ui::kWindowPanelHints, kNoSaveColumns, kNoSaveTexts, static_cast<int32_t>(std::size(kNoSaveTexts)),
                 kHints);
      _windowStep = kNoSaveWait;
      return;
    case kSavePoll: {
      // A wrapper the full pool could not give counts as a failed save.
      if (_wrapper != nullptr && !_wrapper->Update()) return;
      // Success is read before the wrapper is destroyed, as the answer goes with it.
      const bool saved = _wrapper != nullptr && _wrapper->IsSucceeded();
      DestroyWrapper();
      // A refused or failed save does not end the scene; it leads to the no-save window.
      _windowStep = saved ? kFadeOut : kNoSaveOpen;
      return;
    }
    case kFadeOut:
      if (IsSceneWindowAnimating()) return;
      CUiContext::DeleteWindow(kSceneWindow);
      ui::GetSpriteManager().StartFade(0, 0, 0, 255, kSceneFadeSeconds);
      _windowStep = kLeave;
      return;
    case kLeave:
      _successor = &DemoScene;
      _finished = 1;
      return;
    case kNoSaveWait:
      if (!circle && !cross) return;
      // Both answers clear the byte that CIRCLE may have set before a save that failed. CROSS
      // returns to the question, where it can be set again.
      save.SetFlagByte(kAutoSaveByte, 0);
      sound.PlaySe(circle ? kDecideSound : kCancelSound, 0);
      CUiContext::HideWindow(kSceneWindow);
      _windowStep = circle ? kFadeOut : kQuestionOpen;
      return;
    case kDeleteStart:
      if (IsSceneWindowAnimating()) return;
      CUiContext::DeleteWindow(kSceneWindow);
      StartSave(CTovPspSave::kListAllDelete);
      // The picture is hidden while the delete list runs, and shown again by kDeletePoll.
      ShowScenePicture(false);
      _windowStep = kDeletePoll;
      return;
    case kDeletePoll:
      // Whatever the delete run answers, the save question comes back: a
      // successful run has made room for the new save.
      if (_wrapper != nullptr && !_wrapper->Update()) return;
      DestroyWrapper();
      ShowScenePicture(true);
      _windowStep = kQuestionOpen;
      return;
    default:
      return;
  }
}

const CKr1DataScene* GetKr1DataScene() { return gScene; }

}  // namespace hub

void Kr1DataScene(ModeRecord* record) { hub::RunWindowScene(*record, hub::gScene); }
