/*
 * Drives the staff roll scene through its life, one phase of the mode record per call, with the
 * scene kept in a shared pointer between calls. The run phase uses that pointer unchecked, and may
 * do so because the enter phase moves on only after Load returns 1. Any unknown phase value is
 * handled as leaving.
 */
#include "game/staffroll/StaffRollMode.h"

#include <new>

#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/ModeId.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CLoadingIndicator.h"

using staffroll::CStaffRollScene;
using staffroll::RunningStaffRollScene;

void StaffRollMode(ModeRecord* record) {
  CStaffRollScene*& scene = RunningStaffRollScene();
  switch (record->phase) {
    case kModeEnter:
      if (scene == nullptr) {
        void* storage = AllocateFromGamePool(sizeof(CStaffRollScene));
        // The phase is unchanged, so the next call tries the allocation again.
        if (storage == nullptr) return;
        scene = new (storage) CStaffRollScene();
      }
      if (scene->Load(*record) == 1) {
        ui::GetLoadingIndicator().Hide();
        record->phase = kModeRun;
      }
      break;
    case kModeRun:
      scene->Update(*record);
      scene->Draw();
      if (scene->finished) record->phase = kModeLeave;
      break;
    case kModeLeave:
    default:
      record->active = 0;
      if (scene != nullptr) {
        scene->Release();
        scene->~CStaffRollScene();
        FreeToGamePool(scene);
        scene = nullptr;
      }
      ui::GetLoadingIndicator().Show(0);
      record->function =
          GetGameData().IsReturnToHub() ? GetModeFunction(ModeId::kHub) : GetModeFunction(ModeId::kCollectionBrowser);
      record->active = 1;
      record->phase = kModeEnter;
      record->step = 0;
      break;
  }
}
