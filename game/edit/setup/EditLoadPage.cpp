// The setup screen's edit load page (step 8): a stored edit chosen in the
// save utility's list becomes the working edit, to be edited or played; the
// song page follows, because an edit's music is chosen again after a load.
// A load that fails or is cancelled leaves the working edit as it was; a
// failure (not a cancel) is told before the top menu comes back.
#include "game/app/CKruEditData.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/edit/setup/EditStoredLoad.h"

namespace {

enum LoadStep : int32_t { kLoadStart = 0, kLoadRunning = 1, kLoadNotDone = 2, kLoadDone = 3 };

// Where the edit's music comes from, as the song page starts from it.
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

int32_t CKruEditSession::UpdateEditLoadPage() {
  switch (screenTarget) {
    case kLoadStart:
      if (!StartStoredLoad(*this)) {
        pageNotice = edit::kEditTextLoadFailed;
        screenTarget = kLoadNotDone;
        return 0;
      }
      screenTarget = kLoadRunning;
      return 0;
    case kLoadRunning:
      switch (PollStoredLoad(*this)) {
        case kStoredLoadRunning:
          return 0;
        case kStoredLoaded:
          screenTarget = kLoadDone;
          break;
        case kStoredLoadCancelled:
          screenTarget = kLoadNotDone;
          break;
        case kStoredLoadDamaged:
          pageNotice = edit::kEditTextLoadDamaged;
          screenTarget = kLoadNotDone;
          break;
        default:
          pageNotice = edit::kEditTextLoadFailed;
          screenTarget = kLoadNotDone;
          break;
      }
      return setupSave != nullptr ? setupSave->GetResultClass() : 0;
    case kLoadNotDone: {
      const int32_t result = setupSave != nullptr ? setupSave->GetResultClass() : 0;
      ReleaseStoredLoad(*this);
      if (pageNotice >= 0 &&
          ShowMessage({edit::GetEditText(pageNotice), edit::GetEditText(edit::kEditTextEditUnchanged)}) == 0)
        return result;
      pageNotice = -1;
      screenTarget = 0;
      screenStep = edit::kSetupTopMenu;
      return result;
    }
    case kLoadDone:
    default: {
      const int32_t result = setupSave != nullptr ? setupSave->GetResultClass() : 0;
      // The loaded edit's singers: a second one only when it has one (made
      // before the edit was taken).
      if (edit != nullptr) {
        if (edit->GetSettingWord(1) == -1) edit->ReleaseSecondSinger();
        edit->SetCursorMeasure(0);
        edit->SetRefresh();
        songSource = SongSourceOf(*edit);
      }
      ReleaseStoredLoad(*this);
      pageResult = 0;
      pageStep = 0;
      screenTarget = 0;
      screenStep = edit::kSetupSongAfterLoad;
      return result;
    }
  }
}
