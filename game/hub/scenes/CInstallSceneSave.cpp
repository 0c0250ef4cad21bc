// Loading the system save from the title: the save utility's list load
// into the game data's record; a failure or cancel returns to the menu, a
// loaded save leads to the hub (on the disc's data when the installed copy
// it asks for cannot be used).
#include "game/app/CGameData.h"
#include "game/app/ClearColor.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/ui/CSpriteManager.h"

namespace {

// The save record's flag byte of the installed-data option.
constexpr int32_t kInstalledDataFlag = 4;
constexpr float kMusicFadeIn = 0.5f;

void ClearToBlack() { SetClearColor(0.0f, 0.0f, 0.0f, 1.0f); }

}  // namespace

int32_t CInstallScene::LoadSystemSave(ModeRecord& record) {
  const int64_t now = static_cast<int64_t>(record.absoluteTime);
  CGameData& game = GetGameData();
  switch (subStep) {
    case kSaveStart:
      ShowMenuItems(false, true);
      ShowBackground(false, now);
      DestroySystemSave();
      systemSave = new CKruSystemSave;
      if (systemSave != nullptr) systemSave->SetData(&game.GetSaveData(), sizeof(CKruSaveData));
      // Without the wrapper, or when it cannot start, the load has failed.
      if (systemSave == nullptr || !systemSave->Start(CTovPspSave::kListLoad)) {
        subStep = kSaveFailed;
        return 1;
      }
      game.MarkPlayTime();
      ClearToBlack();
      subStep = kSavePoll;
      return 1;
    case kSavePoll:
      if (!systemSave->Update()) return 1;
      if (systemSave->IsSucceeded()) {
        game.MarkPlayTime();
        subStep = kSaveLoaded;
      } else {
        subStep = kSaveFailed;
      }
      ClearToBlack();
      return 1;
    case kSaveFailed:
      DestroySystemSave();
      subStep = kSaveStart;
      update = &CInstallScene::TitleMenu;
      GetSoundManager().PlayBgm(1, kTitleMusic, 1, 0, 0.0f, 0.0f, kMusicFadeIn, 0.0f);
      RestoreTitle(now);
      return 1;
    case kSaveLoaded: {
      DestroySystemSave();
      CKruSaveData& save = game.GetSaveData();
      File::CKruFile& loader = GetKruFile();
      subStep = kSaveDone;
      if (save.GetFlagByte(kInstalledDataFlag) == 0) return 1;
      loader.UseInstalledData(1);
      if (!loader.IsInstalledDataReadable()) {
        save.SetFlagByte(kInstalledDataFlag, 0);
        loader.StartInstalledDataRecovery();
        subStep = kSaveRecovery;
      }
      return 1;
    }
    case kSaveRecovery:
      if (GetKruFile().IsRecoveryRunning()) return 1;
      subStep = kSaveDone;
      return 1;
    default:
      subStep = kSaveStart;
      goToHub = 1;
      update = &CInstallScene::LeaveScene;
      return 1;
  }
}
