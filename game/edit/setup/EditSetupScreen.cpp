// The edit setup screen as it stands until its top menu and new-edit
// wizard are built: it opens "EDIT00" when the stick holds it, else keeps
// the new edit, and hands over to the resource loader, which loads the
// edit's resources and opens the main edit screen.
#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

enum SetupStep : int32_t {
  kSetupFirstVisit = -1,  // the loader's fade from white runs
  kSetupStart = 0,        // back from the resource loader: open anew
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
  return edit->LoadChart(*session.setupChart) >= 0;
}

// Where the edit's music comes from, as the song page leaves it.
int32_t SongSourceOf(const CKruEditData& edit) {
  switch (edit.GetSong()) {
    case CKruEditData::kUserSong:
      return CKruEditSession::kSongUserMp3;
    case CKruEditData::kExtraSong:
      return CKruEditSession::kSongExtra;
    default:
      return CKruEditSession::kSongGame;
  }
}

}  // namespace

void CKruEditSession::EditSetupScreen() {
  switch (screenStep) {
    case kSetupFirstVisit:
      if (ui::GetSpriteManager().IsFading() == 0) screenStep = kSetupLoad;
      return;
    case kSetupStart:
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
    default:
      // The resource loader is installed alone.
      if (edit != nullptr) songSource = SongSourceOf(*edit);
      screenStep = 0;
      screenTarget = -5;
      pageStep = 0;
      ClearHandlers();
      AddHandler(&CKruEditSession::EditResourceLoader);
      StopHandlers();
      return;
  }
}
