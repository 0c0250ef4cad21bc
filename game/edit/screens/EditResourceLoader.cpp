// The edit resource loader: brings the stage up to date with the edit (the
// two singers, the play scene, stage sets, effects, hand items, motions,
// the extra models, an extra song's tempo map, a note pattern), warms the
// stage sets up and installs the screen that follows. Missing extra content
// is taken out of the edit (and the load starts again) before the player is
// told. A handler of the session, installed alone with screenTarget -5.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

enum LoaderStep : int32_t {
  kMp3NoFileMessage = -7,
  kMp3BadFileMessage = -6,
  kMp3Check = -5,
  kMp3WindowOpening = -4,
  kMp3Prepare = -3,
  kMp3WindowClosing = -2,
  kMp3Question = -1,
  kLoadStart = 0,
  kLoadSinger0 = 1,
  kLoadSinger1 = 2,
  kLoadScene = 3,
  kLoadStages = 4,
  kLoadEffects = 5,
  kLoadHandItems = 6,
  kLoadMotions = 7,
  kLoadPause = 8,
  kLoadAttachments = 9,
  kLoadExtraSong = 10,
  kLoadGameSong = 11,
  kLoadFinishEdit = 12,
  kLoadNotePattern = 13,
  kLoadWarmUp = 14,
  kLoadFade = 15,
  kLoadFadeWait = 16,
  kLoadHandOver = 17,
  kLoadRepair = 18,
  kPlayRepairedFade = 19,
  kPlayRepairedMessage = 20,
  kPlayRepairedHandOver = 21,
  kEditRepairedFade = 22,
  kEditRepairedQuestion = 23,
  kEditRepairedBack = 24,
  kEditRepairedMessage = 25,
  kEditRepairedHandOver = 26,
};

constexpr float kFadeSeconds = 0.5f;
// Where the two singers of an edit stand while it loads.
constexpr float kSingerX = 5.0f;
constexpr int32_t kWarmSlots = kEditStageSlotCount;
constexpr int32_t kMp3Window = 0;
constexpr int32_t kMp3WindowType = 7;
constexpr float kMp3WindowColumns = 16.0f;
constexpr float kMp3WindowRows = 2.0f;
// The MP3 player's answers to a file it cannot read: gone with the memory
// stick, or unreadable.
constexpr int32_t kMp3Unreadable = -8;
constexpr int32_t kMp3StickGone = -9;
// The setup screen's new-edit wizard and its hit-sound page (the wizard's
// page number is its screenTarget).
constexpr int32_t kSetupWizardStep = 6;
constexpr int32_t kSetupHitSoundPage = 8;

const char* Text(int32_t id) { return File::GetProgramText(id); }

// The step after the MP3 check by the player's status: a file that cannot be
// read is reported, anything else asks whether to go on.
int32_t MusicCheckStep(int32_t status) {
  if (status == kMp3Unreadable) return kMp3BadFileMessage;
  if (status == kMp3StickGone) return kMp3NoFileMessage;
  return kMp3Question;
}

void FadeFromWhite() { ui::GetSpriteManager().StartFade(255, 255, 255, 0, kFadeSeconds); }

bool IsFading() { return ui::GetSpriteManager().IsFading() != 0; }

void ShowBackdrop(bool on) { ui::GetSpriteManager().SetVisible(CKruEditSession::kSpriteGroup, 0, on ? 1 : 0); }

}  // namespace

int32_t CKruEditSession::PrepareEditMusic() {
  if (edit == nullptr) return 1;
  return musicPreparation.Step(GetSoundManager(), *edit);
}

int32_t CKruEditSession::WarmUpStageSlots() {
  if (stageWarmSlot < 0 || stageWarmSlot >= kWarmSlots) stageWarmSlot = 0;
  if (edit != nullptr && edit->GetChart().slots[kEditStageSlotFirst + stageWarmSlot] >= 0) {
    edit->SetStage(stageWarmSlot);
    ShowStageCamera();
  }
  if (++stageWarmSlot < kWarmSlots) return 0;
  stageWarmSlot = 0;
  if (playScene != nullptr) playScene->GetStageManager().HideAll();
  return 1;
}

void CKruEditSession::InstallScreen(Handler screen) {
  ClearHandlers();
  AddHandler(screen);
  AddHandler(&CKruEditSession::HandleWindowInput);
  StopHandlers();
}

// Back to where the loader came from, nothing loaded: a new edit to its
// wizard's last page, anything else to the setup screen's start.
void CKruEditSession::LeaveResourceLoader(bool toWizard) {
  screenStep = 0;
  screenTarget = 0;
  if (fromToolMenu != 0) {
    InstallScreen(&CKruEditSession::EditMainScreen);
    return;
  }
  SetScreen(0, 0);
  if (toWizard && loadPurpose == 0) {
    InstallScreen(&CKruEditSession::EditSetupScreen);
    screenStep = kSetupWizardStep;
    screenTarget = kSetupHitSoundPage;
    pageStep = 0;
    return;
  }
  GetKruFile().SetLoaderExtraArchive(false);
  std::memset(helpLines, 0, sizeof helpLines);
  HideNoticeBanner();
  ui::GetSpriteManager().SetFadeColor(255, 255, 255, 255);
  ui::GetLoadingIndicator().Show(0);
  InstallScreen(&CKruEditSession::EditSetupScreen);
  songSource = kSongGame;
}

void CKruEditSession::EditResourceLoader() {
  if (edit == nullptr) return;
  CKruEditData& data = *edit;
  // A step whose loader reports missing content repairs the edit first.
  const auto checked = [&](int32_t next) {
    repairResume = next;
    screenTarget = data.GetLoadFlag() != 0 ? kLoadRepair : next;
  };
  switch (screenTarget) {
    case kMp3Check:
      // Only the player's own music needs checking: it is made ready for
      // the edit's tempo map under a one-line message.
      if (songSource != kSongUserMp3) {
        screenTarget = kLoadStart;
        return;
      }
      std::memset(helpLines, 0, sizeof helpLines);
      HideHelpPanel();
      ui::CUiContext::CreateSizedWindow(kMp3Window, 1, kMp3WindowType, 0, -1.0f, -1.0f, kMp3WindowColumns,
                                        kMp3WindowRows);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kMp3Window, 0)) {
        list->SetStyleFlag(1);
        list->AddItem(Text(edit::kEditTextMp3Checking), 0);
      }
      ui::CUiContext::SetWindowButtonHints(kMp3Window, 0);
      ui::CUiContext::ShowWindow(kMp3Window);
      screenTarget = kMp3WindowOpening;
      return;
    case kMp3WindowOpening:
      if (!ui::CUiContext::IsWindowAnimating(kMp3Window)) screenTarget = kMp3Prepare;
      return;
    case kMp3Prepare:
      if (PrepareEditMusic() == 0) return;
      ui::CUiContext::HideWindow(kMp3Window);
      screenTarget = kMp3WindowClosing;
      return;
    case kMp3WindowClosing: {
      if (ui::CUiContext::IsWindowAnimating(kMp3Window)) return;
      const int32_t status = GetSoundManager().GetMp3Status(kBgmKindMp3);
      ui::CUiContext::DeleteWindow(kMp3Window);
      screenTarget = MusicCheckStep(status);
      return;
    }
    case kMp3Question: {
      const int32_t answer =
          AskYesNoWith(3, 3, 13, {Text(edit::kEditTextMp3Question0), Text(edit::kEditTextMp3Question1)});
      if (answer == 0) return;
      if (answer > 0)
        screenTarget = kLoadStart;
      else
        LeaveResourceLoader(true);
      return;
    }
    case kMp3BadFileMessage:
    case kMp3NoFileMessage: {
      const int32_t first =
          screenTarget == kMp3BadFileMessage ? edit::kEditTextMp3Unplayable : edit::kEditTextMp3Missing;
      if (ShowMessage({Text(first), Text(edit::kEditTextMp3CheckStick)}) != 0) LeaveResourceLoader(true);
      return;
    }
    case kLoadStart:
      RestoreProjection();
      GetKruFile().SetLoaderExtraArchive(false);
      ResetExtraScan(*data.GetExtraScan());
      HideNoticeBanner();
      data.SetNotesEnabled(true);
      std::memset(helpLines, 0, sizeof helpLines);
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 255);
      ui::GetLoadingIndicator().Show(0);
      ShowBackdrop(false);
      if (playScene != nullptr) playScene->ResetLoadStep();
      data.UnloadResources();
      screenTarget = kLoadSinger0;
      return;
    case kLoadSinger0:
    case kLoadSinger1:
      if (data.LoadSingers(screenTarget - kLoadSinger0) == 0) return;
      checked(screenTarget + 1);
      return;
    case kLoadScene:
      if (playScene != nullptr && !playScene->IsReady() && playScene->Load(absoluteTime) == 0) return;
      data.SetSingerEnabled(0, false);
      data.SetSingerEnabled(1, false);
      if (stage::CKruPvChara* second = data.GetSinger(1)) {
        if (stage::CKruPvChara* first = data.GetSinger(0)) first->SetPosition(-kSingerX, 0.0f, 0.0f);
        second->SetPosition(kSingerX, 0.0f, 0.0f);
      }
      screenTarget = kLoadStages;
      return;
    case kLoadStages:
      if (data.LoadStageSlots() == 0) return;
      checked(kLoadEffects);
      return;
    case kLoadEffects:
      if (data.LoadEffectSlots() == 0) return;
      checked(kLoadHandItems);
      return;
    case kLoadHandItems:
      if (data.LoadHandItemSlots() == 0) return;
      checked(kLoadMotions);
      return;
    case kLoadMotions:
      if (data.LoadMotionSlots() == 0) return;
      musicPreparation.Reset();
      checked(kLoadPause);
      return;
    case kLoadPause:
      screenTarget = kLoadAttachments;
      return;
    case kLoadAttachments:
      if (data.LoadAttachmentModels() == 0) return;
      screenTarget = songSource == kSongExtra ? kLoadExtraSong : kLoadGameSong;
      return;
    case kLoadExtraSong: {
      ExtraContentScan& scan = *data.GetExtraScan();
      if (LoadExtraSongRecord(scan, data.GetChart().extraSong.itemNumber, data, musicRecord) == 0) return;
      data.ClearTempos();
      data.ClearTimeSignatures();
      if (scan.missing == 0) {
        for (const auto& pair : musicRecord.tempos)
          if (pair[0] != -1) data.SetTempo(pair[0], pair[1]);
        for (const auto& pair : musicRecord.signatures)
          if (pair[0] != -1) data.SetTimeSignature(pair[0], pair[1]);
      } else {
        InitExtraScan(scan);
        data.SetTempo(0, 120);
        data.SetTimeSignature(0, 3);
      }
      screenTarget = kLoadFinishEdit;
      return;
    }
    case kLoadGameSong:
      screenTarget = kLoadFinishEdit;
      return;
    case kLoadFinishEdit:
      data.ClearRefresh();
      data.SetCameraVectors(savedCamera);
      if (loadPurpose == 0) {
        data.GetEventList()->ResetWithDefaults(data.GetSinger(1) != nullptr);
        ApplySingerRoots(data.GetModuleProportions() != 0, false);
      }
      stageWarmSlot = 0;
      GetKruFile().SetLoaderExtraArchive(false);
      screenTarget = reloadPending != 0 ? kLoadNotePattern : kLoadWarmUp;
      return;
    case kLoadNotePattern:
      ApplyNotePattern();
      screenTarget = kLoadWarmUp;
      return;
    case kLoadWarmUp:
      if (WarmUpStageSlots() != 0) screenTarget = kLoadFade;
      return;
    case kLoadFade:
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 255);
      if (resourcesRepaired != 0 || loadPurpose == 0 || loadPurpose == 1) FadeFromWhite();
      screenTarget = kLoadFadeWait;
      return;
    case kLoadFadeWait:
      if (!IsFading()) screenTarget = kLoadHandOver;
      return;
    case kLoadHandOver:
      data.SetCursorMeasure(0);
      data.SetCameraVectors(savedCamera);
      screenTarget = 0;
      screenStep = 0;
      if (loadPurpose == 0 || loadPurpose == 1) {
        if (resourcesRepaired == 0) {
          InstallScreen(&CKruEditSession::EditMainScreen);
          ui::GetLoadingIndicator().Hide();
          loadPurpose = 1;
          return;
        }
        ShowBackdrop(true);
        ui::GetLoadingIndicator().Hide();
        FadeFromWhite();
        resourcesRepaired = 0;
        screenTarget = kEditRepairedFade;
        return;
      }
      if (resourcesRepaired == 0) {
        InstallScreen(&CKruEditSession::EditSetupScreen);
        exitCode = loadPurpose == 2 ? kExitPlaySetup : kExitPreviewSetup;
        return;
      }
      ui::GetLoadingIndicator().Hide();
      FadeFromWhite();
      resourcesRepaired = 0;
      screenTarget = kPlayRepairedFade;
      return;
    case kLoadRepair:
      if (data.CheckExtraContent() == 0) return;
      data.ClearLoadFlag();
      // Each repair takes extra content out of the edit, so the loads
      // repeat only while there is some to take. A failure the check cannot
      // mend (a file of the disc) leaves that resource unloaded.
      if (!data.WasRepaired()) {
        screenTarget = repairResume;
        return;
      }
      resourcesRepaired = 1;
      screenTarget = kLoadStart;
      return;
    case kPlayRepairedFade:
      if (!IsFading()) screenTarget = kPlayRepairedMessage;
      return;
    case kPlayRepairedMessage:
      if (ShowMessage({Text(edit::kEditTextRepaired0), Text(edit::kEditTextRepaired1), Text(edit::kEditTextRepaired2),
                       Text(edit::kEditTextRepairedPlay0), Text(edit::kEditTextRepairedPlay1)}) != 0)
        screenTarget = kPlayRepairedHandOver;
      return;
    case kPlayRepairedHandOver:
      if (loadPurpose == 2 || loadPurpose == 3) {
        InstallScreen(&CKruEditSession::EditSetupScreen);
        screenStep = 0;
        exitCode = loadPurpose == 2 ? kExitPlaySetup : kExitPreviewSetup;
      }
      data.ClearLoadFlag();
      screenTarget = 0;
      HideNoticeBanner();
      data.SetCursorMeasure(0);
      data.SetCameraVectors(savedCamera);
      return;
    case kEditRepairedFade:
      if (!IsFading()) screenTarget = gridShownOnce != 0 ? kEditRepairedMessage : kEditRepairedQuestion;
      return;
    case kEditRepairedQuestion: {
      const int32_t answer =
          AskYesNo(4, {Text(edit::kEditTextMissingQuestion0), Text(edit::kEditTextMissingQuestion1),
                       Text(edit::kEditTextMissingQuestion2), Text(edit::kEditTextMissingQuestion3),
                       Text(edit::kEditTextMissingQuestion4), Text(edit::kEditTextMissingQuestion5)});
      if (answer != 0) screenTarget = answer < 1 ? kEditRepairedBack : kEditRepairedMessage;
      return;
    }
    case kEditRepairedBack:
      LeaveResourceLoader(false);
      return;
    case kEditRepairedMessage:
      if (ShowMessage({Text(edit::kEditTextRepaired0), Text(edit::kEditTextRepaired1), Text(edit::kEditTextRepaired2),
                       Text(edit::kEditTextRepairedEdit0), Text(edit::kEditTextRepairedEdit1)}) == 0)
        return;
      FadeFromWhite();
      screenTarget = kEditRepairedHandOver;
      return;
    case kEditRepairedHandOver:
      if (IsFading()) return;
      screenTarget = 0;
      screenStep = 0;
      loadPurpose = 1;
      InstallScreen(&CKruEditSession::EditMainScreen);
      ShowBackdrop(false);
      return;
    default:
      screenTarget = kMp3Check;
      return;
  }
}
