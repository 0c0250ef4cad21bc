/*
 * Replaces the working chart with one read by the save utility and undoes that if the result
 * cannot be used. StartStoredLoad copies the chart to the game pool and lets the utility write
 * straight into the chart. PollStoredLoad is called until it stops returning kStoredLoadRunning;
 * it then judges the chart and frees the copy. ReleaseStoredLoad comes last, as polling leaves the
 * save object alive.
 */
#include "game/edit/setup/EditStoredLoad.h"

#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/screens/EditDialogBackdrop.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

void FreeBackup(CKruEditSession& session) {
  FreeToGamePool(session.chartBackup);
  session.chartBackup = nullptr;
}

}  // namespace

bool StartStoredLoad(CKruEditSession& session) {
  CKruEditData* edit = session.edit;
  if (edit == nullptr) return false;
  session.chartBackup = static_cast<EditChart*>(AllocateFromGamePool(sizeof(EditChart)));
  if (session.chartBackup == nullptr) return false;
  session.setupSave = new CKruEditSave();
  if (session.setupSave == nullptr) {
    FreeBackup(session);
    return false;
  }
  // Must precede Start, because the load writes over this same memory.
  std::memcpy(static_cast<void*>(session.chartBackup), &edit->GetChart(), sizeof(EditChart));
  edit->UnloadResources();
  session.setupSave->SetData(&edit->GetChart(), kEditChartBytes);
  session.setupSave->Start(CTovPspSave::kListLoad);
  SetDialogBackdrop(true);
  return true;
}

int32_t PollStoredLoad(CKruEditSession& session) {
  CKruEditSave* save = session.setupSave;
  CKruEditData* edit = session.edit;
  if (save == nullptr || edit == nullptr) return kStoredLoadFailed;
  if (save->Update() == 0) return kStoredLoadRunning;
  SetDialogBackdrop(false);
  int32_t result = kStoredLoaded;
  if (!save->IsSucceeded())
    result = save->GetResultClass() == CTovPspSave::kClassCancelled ? kStoredLoadCancelled : kStoredLoadFailed;
  else if (edit->ValidateChart() < 0)
    result = kStoredLoadDamaged;
  else if (!edit->EnsureChartSingers())
    // A second singer without room in the game pool would leave its
    // events without a singer.
    result = kStoredLoadFailed;
  // Has to run before FreeBackup. Only chart bytes come back; resources unloaded at the start are
  // not reloaded here.
  if (result != kStoredLoaded && session.chartBackup != nullptr)
    std::memcpy(static_cast<void*>(&edit->GetChart()), session.chartBackup, sizeof(EditChart));
  FreeBackup(session);
  return result;
}

void ReleaseStoredLoad(CKruEditSession& session) {
  delete session.setupSave;
  session.setupSave = nullptr;
}
