// The save page's actions on the whole edit: save it, load another over it
// (kept in a backup until the stored chart has passed its check), and the
// save utility's delete list.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/screens/EditDialogBackdrop.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

enum ActionStep : int32_t { kActionStart = 0, kActionRun = 1, kActionFailed = 2, kActionDone = 3 };

// A save object for the chart (or none), started in `operation`; null when
// the game pool cannot hold it.
CKruEditSave* StartSave(CKruEditData* edit, int32_t operation) {
  auto* save = new CKruEditSave();
  if (save == nullptr) return nullptr;
  if (edit != nullptr) save->SetData(&edit->GetChart(), kEditChartBytes);
  save->Start(operation);
  SetDialogBackdrop(true);
  return save;
}

bool IsCancelled(const CTovPspSave& save) { return save.GetResultClass() == CTovPspSave::kClassCancelled; }

}  // namespace

int32_t CKruEditSession::SaveEdit() {
  switch (pageStep) {
    case kActionStart:
      saveObject = edit != nullptr ? StartSave(edit, CTovPspSave::kListSave) : nullptr;
      if (saveObject == nullptr) {
        actionFailure = kSaveFailed;
        return 1;
      }
      pageStep = kActionRun;
      return 0;
    case kActionRun:
      if (saveObject->Update() == 0) return 0;
      SetDialogBackdrop(false);
      if (!saveObject->IsSucceeded() && !IsCancelled(*saveObject)) actionFailure = kSaveFailed;
      pageStep = saveObject->IsSucceeded() ? kActionDone : kActionFailed;
      return 0;
    default:
      delete saveObject;
      saveObject = nullptr;
      return 1;
  }
}

int32_t CKruEditSession::LoadEdit() {
  switch (pageStep) {
    case kActionStart: {
      if (edit == nullptr) return 1;
      // Without room to keep the edit, nothing is touched.
      chartBackup = static_cast<EditChart*>(AllocateFromGamePool(sizeof(EditChart)));
      if (chartBackup == nullptr) {
        actionFailure = kLoadNoBackup;
        return 1;
      }
      std::memcpy(static_cast<void*>(chartBackup), &edit->GetChart(), sizeof(EditChart));
      // The stage is loaded again from whichever edit the page ends with.
      edit->UnloadResources();
      saveObject = StartSave(edit, CTovPspSave::kListLoad);
      if (saveObject == nullptr) {
        FreeToGamePool(chartBackup);
        chartBackup = nullptr;
        actionFailure = kLoadNoBackup;
        return 1;
      }
      pageStep = kActionRun;
      return 0;
    }
    case kActionRun: {
      if (saveObject->Update() == 0) return 0;
      SetDialogBackdrop(false);
      bool loaded = saveObject->IsSucceeded();
      if (loaded) {
        // What the stick held is checked before the edit trusts it.
        loadRepairs = edit->ValidateChart();
        if (loadRepairs < 0) {
          loaded = false;
          loadRepairs = 0;
          actionFailure = kLoadBrokenChart;
        } else if (!edit->EnsureChartSingers()) {
          // A second singer the game pool has no room for would leave its
          // events without a singer: the edit stays as it was.
          loaded = false;
          loadRepairs = 0;
          actionFailure = kLoadFailed;
        }
      } else if (!IsCancelled(*saveObject)) {
        actionFailure = kLoadFailed;
      }
      if (loaded)
        reloadPending = 0;
      else
        std::memcpy(static_cast<void*>(&edit->GetChart()), chartBackup, sizeof(EditChart));
      FreeToGamePool(chartBackup);
      chartBackup = nullptr;
      pageStep = loaded ? kActionDone : kActionFailed;
      return 0;
    }
    case kActionDone:
      // The loaded edit's singers: a second one only when it has one (made
      // before the edit was taken).
      if (edit->GetSettingWord(1) == -1) edit->ReleaseSecondSinger();
      reloadPending = 0;
      [[fallthrough]];
    default:
      delete saveObject;
      saveObject = nullptr;
      return 1;
  }
}

int32_t CKruEditSession::RunDeleteList() {
  if (pageStep == kActionStart) {
    saveObject = StartSave(nullptr, CTovPspSave::kListAllDelete);
    if (saveObject == nullptr) return 1;
    pageStep = kActionRun;
    return 0;
  }
  if (saveObject->Update() == 0) return 0;
  SetDialogBackdrop(false);
  delete saveObject;
  saveObject = nullptr;
  return 1;
}
