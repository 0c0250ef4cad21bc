/*
 * Works out once a frame which system dialog is up, from the running flags of four utilities and
 * the kind held so far. Update gathers the flags, and NextKind decides without touching the shared
 * kind.
 */
#include "game/app/system/CSysDialogState.h"

#include "game/app/save/CTovPspSave.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CTovPspDialog.h"
#include "game/app/system/CTovPspInstall.h"
#include "game/app/system/CTovPspScreenShot.h"

int32_t CSysDialogState::_kind = kSysDialogNone;

void CSysDialogState::Set(int32_t kind) { _kind = kind; }

int32_t CSysDialogState::Get() { return _kind; }

bool CSysDialogState::IsActive() { return _kind != kSysDialogNone; }

int32_t CSysDialogState::NextKind(int32_t kind, const tagSysDialogRunning& running) {
  const bool ended =
      (kind == kSysDialogInstall && !running.install) || (kind == kSysDialogMessage && !running.message) ||
      (kind == kSysDialogScreenshot && !running.screenshot) || (kind == kSysDialogSaveData && !running.saveData);
  // Clearing comes before the flags are applied, so one dialog can follow another within a frame:
  // kind 4 with only the save flag set becomes 0, then 1. Kind 2 stays while no flag is set, but a
  // message turns it into 4, and the message's end gives 0, not 2.
  if (ended) kind = kSysDialogNone;
  if (running.saveData) kind = kSysDialogSaveData;
  if (running.screenshot) kind = kSysDialogScreenshot;
  if (running.message) kind = kSysDialogMessage;
  if (running.install) kind = kSysDialogInstall;
  return kind;
}

void CSysDialogState::Update() {
  tagSysDialogRunning running;
  running.saveData = CTovPspSave::IsRunning();
  // The ad-hoc library's error dialog is a message dialog of its own.
  running.message = CTovPspDialog::IsActive() || AdhocGetLibrary().errorDialogRunning;
  running.screenshot = CTovPspScreenShot::IsRunning();
  running.install = CTovPspInstall::IsRunning();
  _kind = NextKind(_kind, running);
}
