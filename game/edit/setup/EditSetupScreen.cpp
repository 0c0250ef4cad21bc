// The edit setup screen as it stands until its top menu and new-edit
// wizard are built: it opens "EDIT00" when the stick holds it, else keeps
// the new edit, and hands over to the resource loader's place.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

enum SetupStep : int32_t {
  kSetupFirstVisit = -1,  // the loader's fade from white runs
  kSetupLoad = 1,
  kSetupLoading = 2,
  kSetupHandOver = 3,
};

constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kSoundCancel = 4;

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
  if (screenTarget == -5) {
    ClearHandlers();
    AddHandler(&CKruEditSession::EditSetupHold);
    AddHandler(&CKruEditSession::HandleWindowInput);
    screenTarget = 0;
  }
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(16, 16, "%s", loadPurpose == 1 ? "EDIT00" : "New edit");
  if (edit != nullptr) ScreenPrintf(16, 32, "%.*s", CKruEditData::kTextBytes, edit->GetTitle());
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    GetSoundManager().PlaySe(kSoundCancel, 0);
    exitCode = kExitToHub;
  }
}
