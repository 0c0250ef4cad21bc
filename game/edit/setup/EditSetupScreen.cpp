// The edit setup screen as it stands until its top menu and new-edit
// wizard are built: it opens "EDIT00" when the stick holds it, else keeps
// the new edit, and hands over to the resource loader's place, which loads
// the edit's resources and opens the main edit screen.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace {

// The resource loader's place: its steps in screenTarget, from -5 as the
// loader is installed.
enum HoldStep : int32_t {
  kHoldStart = -5,
  kHoldFirstSinger = 0,
  kHoldSecondSinger = 1,
  kHoldStages = 2,
  kHoldMotions = 3,
  kHoldHandItems = 4,
  kHoldEffects = 5,
  kHoldAttachments = 6,
  kHoldOpen = 7,
};

enum SetupStep : int32_t {
  kSetupFirstVisit = -1,  // the loader's fade from white runs
  kSetupLoad = 1,
  kSetupLoading = 2,
  kSetupHandOver = 3,
};

constexpr float kFadeSeconds = 0.5f;

void ReleaseLoad(CKruEditSession& session) {
  delete session.setupSave;
  session.setupSave = nullptr;
  FreeToGamePool(session.setupChart);
  session.setupChart = nullptr;
}

// The loaded chart becomes the edit when it passes the check; a broken one
// leaves the new edit as it was.
bool TakeLoadedChart(CKruEditSession& session) {
  CKruEditData* edit = session.edit;
  if (edit == nullptr || session.setupSave == nullptr || session.setupChart == nullptr) return false;
  if (!session.setupSave->IsSucceeded()) return false;
  EditChart& chart = edit->GetChart();
  std::memcpy(static_cast<void*>(&chart), session.setupChart, sizeof chart);
  if (edit->ValidateChart() >= 0) return true;
  edit->ClearChart();
  return false;
}

}  // namespace

void CKruEditSession::EditSetupScreen() {
  switch (screenStep) {
    case kSetupFirstVisit:
      if (ui::GetSpriteManager().IsFading() == 0) screenStep = kSetupLoad;
      return;
    case kSetupLoad:
      ui::GetSpriteManager().StartFade(255, 255, 255, 0, kFadeSeconds);
      loadPurpose = 0;
      setupSave = new CKruEditSave();
      if (void* block = AllocateFromGamePool(sizeof(EditChart))) setupChart = static_cast<EditChart*>(block);
      if (setupSave == nullptr || setupChart == nullptr) {
        ReleaseLoad(*this);
        screenStep = kSetupHandOver;
        return;
      }
      setupSave->SetData(setupChart, static_cast<int32_t>(sizeof(EditChart)));
      setupSave->SetSlot(0);
      setupSave->Start(CTovPspSave::kAutoLoad);
      screenStep = kSetupLoading;
      return;
    case kSetupLoading:
      if (setupSave->Update() == 0) return;
      loadPurpose = TakeLoadedChart(*this) ? 1 : 0;
      ReleaseLoad(*this);
      screenStep = kSetupHandOver;
      return;
    case kSetupHandOver:
      // The resource loader is installed alone.
      screenStep = 0;
      screenTarget = -5;
      ClearHandlers();
      AddHandler(&CKruEditSession::EditSetupHold);
      StopHandlers();
      return;
    default:
      return;
  }
}

void CKruEditSession::EditSetupHold() {
  // The loaders share one load step: one runs at a time, each answering 1
  // once finished (also after a failure, which the edit notes).
  switch (screenTarget) {
    case kHoldStart:
      ui::GetLoadingIndicator().Show(0);
      if (edit->GetSingerModule(1) != -1) edit->EnsureSecondSinger();
      screenTarget = kHoldFirstSinger;
      return;
    case kHoldFirstSinger:
      if (edit->LoadSingers(0) == 1) screenTarget = kHoldSecondSinger;
      return;
    case kHoldSecondSinger:
      if (edit->LoadSingers(1) == 1) screenTarget = kHoldStages;
      return;
    case kHoldStages:
      if (edit->LoadStageSlots() == 1) screenTarget = kHoldMotions;
      return;
    case kHoldMotions:
      if (edit->LoadMotionSlots() == 1) screenTarget = kHoldHandItems;
      return;
    case kHoldHandItems:
      if (edit->LoadHandItemSlots() == 1) screenTarget = kHoldEffects;
      return;
    case kHoldEffects:
      if (edit->LoadEffectSlots() == 1) screenTarget = kHoldAttachments;
      return;
    case kHoldAttachments:
      if (edit->LoadAttachmentModels() == 1) screenTarget = kHoldOpen;
      return;
    case kHoldOpen:
    default:
      // As the resource loader leaves: the main edit screen from its start.
      ui::GetSpriteManager().SetVisible(kSpriteGroup, 0, 0);
      screenStep = 0;
      screenTarget = 0;
      loadPurpose = 1;
      ClearHandlers();
      AddHandler(&CKruEditSession::EditMainScreen);
      AddHandler(&CKruEditSession::HandleWindowInput);
      StopHandlers();
      return;
  }
}
