// The top menu's "edit a saved edit" while the whole-program runs of edit
// mode enter their sample edit by it (their golden frames were made on this
// way; the edit load page, which goes on to the song page, serves the play
// entries): it opens "EDIT00" through the save utility and hands a sound one
// to the resource loader for editing; a missing or broken one is refused
// (sound 5) and the top menu comes back with the new edit as it was.
#include "game/app/CKruEditData.h"
#include "game/app/ClearColor.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/ui/CSpriteManager.h"

namespace {

enum LoadStep : int32_t { kLoadStart = 0, kLoadRunning = 1 };

constexpr int32_t kBackdropSprite = 0;
constexpr int32_t kSoundRefused = 5;

void ReleaseLoad(CKruEditSession& session) {
  delete session.setupSave;
  session.setupSave = nullptr;
  FreeToGamePool(session.setupChart);
  session.setupChart = nullptr;
}

// The loaded chart becomes the edit when it passes the check.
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

// The system dialog shows over black, without the backdrop.
void ShowBackdrop(bool on) {
  ui::GetSpriteManager().SetVisible(CKruEditSession::kSpriteGroup, kBackdropSprite, on ? 1 : 0);
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace

void CKruEditSession::LoadFirstSavedEdit() {
  switch (pageResult) {
    case kLoadStart:
      setupSave = new CKruEditSave();
      if (void* block = AllocateFromGamePool(sizeof(EditChart))) setupChart = static_cast<EditChart*>(block);
      if (setupChart == nullptr) {
        ReleaseLoad(*this);
        GetSoundManager().PlaySe(kSoundRefused, 0);
        screenStep = edit::kSetupTopMenu;
        screenTarget = 0;
        return;
      }
      ShowBackdrop(false);
      setupSave->SetData(setupChart, static_cast<int32_t>(sizeof(EditChart)));
      setupSave->SetSlot(0);
      setupSave->Start(CTovPspSave::kAutoLoad);
      pageResult = kLoadRunning;
      return;
    case kLoadRunning:
    default: {
      if (setupSave == nullptr || setupSave->Update() == 0) return;
      ShowBackdrop(true);
      const bool loaded = TakeLoadedChart(*this);
      ReleaseLoad(*this);
      pageResult = 0;
      if (!loaded || edit == nullptr) {
        GetSoundManager().PlaySe(kSoundRefused, 0);
        screenStep = edit::kSetupTopMenu;
        screenTarget = 0;
        return;
      }
      songSource = SongSourceOf(*edit);
      loadPurpose = 1;
      screenStep = 0;
      screenTarget = -5;
      ClearHandlers();
      AddHandler(&CKruEditSession::EditResourceLoader);
      StopHandlers();
      return;
    }
  }
}
