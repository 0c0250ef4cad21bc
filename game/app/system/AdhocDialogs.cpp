// The control library's two dialogs: network configuration and errors.
#include <cstring>
#include <iterator>

#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CScopeLock.h"
#include "game/app/system/CSysDialogState.h"
#include "platform/wlan/wlan.h"

namespace {

// The configuration action of each connection type.
constexpr int32_t kConnectActions[] = {PSP_NETCONF_ACTION_CONNECT_ADHOC, PSP_NETCONF_ACTION_CONNECT_ADHOC,
                                       PSP_NETCONF_ACTION_CREATE_ADHOC, PSP_NETCONF_ACTION_JOIN_ADHOC};
static_assert(std::size(kConnectActions) == 4, "connection types 0 to 3");
// The result of a configuration dialog the user backed out of.
constexpr int32_t kNetconfResultCancelled = 2;

// The size has to be that of the caller's whole parameter block, not of the common base, so each
// dialog passes sizeof its own structure after zeroing it.
void FillThreads(SceUtilityParamBase& base, SceSize size) {
  base.size = size;
  base.language = 0;
  base.buttonSwap = 0;
  base.graphicsThread = 52;
  base.accessThread = 54;
  base.fontThread = 53;
  base.soundThread = 16;
}

// True for each action in kConnectActions. A dialog started through AdhocNetconfStart with another
// action still ends with netconfOk false on failure, but posts no error.
bool IsAdhocAction(int32_t action) {
  return action == PSP_NETCONF_ACTION_CONNECT_ADHOC || action == PSP_NETCONF_ACTION_CREATE_ADHOC ||
         action == PSP_NETCONF_ACTION_JOIN_ADHOC;
}

}  // namespace

int32_t AdhocStartNetconf(int32_t type, const char* name) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  // A type no action belongs to starts nothing: reported, the state stays.
  if (type < 0 || type >= static_cast<int32_t>(std::size(kConnectActions))) {
    AdhocReportError(kAdhocErrorBadConnectType);
    return 0;
  }
  // A queued connect passes lib.groupName itself; clearing the field first would wipe the very
  // name to be copied, hence the comparison of pointers. A name that fills the field is stored
  // without a terminator.
  if (name && name != lib.groupName) {
    std::memset(lib.groupName, 0, sizeof lib.groupName);
    std::memcpy(lib.groupName, name, strnlen(name, sizeof lib.groupName));
  }
  // Type 2 with the name ROOM starts the create action for ROOM. Type 0 passes null, so the
  // dialog's name stays zeroed whatever groupName holds.
  const char* group = type == kAdhocConnectAny ? nullptr : lib.groupName;
  const int32_t result = AdhocNetconfStart(kConnectActions[type], group);
  if (result != 0) {
    AdhocReportError(result);
    return 0;
  }
  return 1;
}

int32_t AdhocNetconfStart(int32_t action, const char* name) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  std::memset(&lib.netconf, 0, sizeof lib.netconf);
  FillThreads(lib.netconf.base, sizeof lib.netconf);
  lib.netconf.action = action;
  lib.netconf.adhocparam = &lib.netconfAdhoc;
  std::memset(&lib.netconfAdhoc, 0, sizeof lib.netconfAdhoc);
  // Copies the full width of the field and does not stop at a terminator, so a non-null name must
  // point to at least that many bytes.
  if (name) std::memcpy(lib.netconfAdhoc.name, name, sizeof lib.netconfAdhoc.name);
  lib.netconfAdhoc.timeout = 60;
  const int result = sceUtilityNetconfInitStart(&lib.netconf);
  if (result != 0) return result;
  lib.netconfRunning = true;
  // AdhocPollNetconf reads status 0 as ended, so AdhocNetconfStep has to run between this start
  // and the next poll; otherwise the poll finds netconfOk false and answers -1.
  lib.netconfStatus = 0;
  lib.netconfOk = false;
  CSysDialogState::Set(kSysDialogNetconf);
  return 0;
}

int32_t AdhocPollNetconf() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  CScopeLock scope(lib.lock);
  if (lib.netconfStatus != 0) return 0;
  lib.netconfRunning = false;
  if (!lib.netconfOk) return -1;
  sceWlanGetEtherAddr(lib.ownAddress);
  return 1;
}

void AdhocNetconfStep(int32_t count) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  if (!lib.netconfRunning) return;
  const int status = sceUtilityNetconfGetStatus();
  int32_t error = 0;
  switch (status) {
    case PSP_UTILITY_DIALOG_NONE:
      error = lib.netconf.base.result;
      break;
    case PSP_UTILITY_DIALOG_VISIBLE:
      error = sceUtilityNetconfUpdate(count);
      break;
    case PSP_UTILITY_DIALOG_QUIT:
      error = sceUtilityNetconfShutdownStart();
      break;
    default:
      break;
  }
  lib.netconfStatus = status;
  if (error != 0 && IsAdhocAction(lib.netconf.action)) {
    // Posted while netconfRunning is still set, because AdhocReportError drops kAdhocErrorWlanOff
    // by that flag. Result 2 is replaced by a negative code, since AdhocUpdate shows a dialog only
    // for negative ones.
    AdhocPostError(lib.netconf.base.result == kNetconfResultCancelled ? kAdhocErrorNetconfCancel : error);
  }
  // Rewritten at each step; the poll waits for status 0, so the value it reads is the one from the
  // final step, taken from the dialog's result.
  lib.netconfOk = error == 0;
  if (status == PSP_UTILITY_DIALOG_NONE) {
    lib.netconfRunning = false;
    lib.netconfStatus = 0;
    CSysDialogState::Set(kSysDialogNone);
  }
}

int32_t AdhocShowErrorDialog(int32_t code) {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  if (lib.errorDialogRunning) return 0;
  std::memset(&lib.errorDialog, 0, sizeof lib.errorDialog);
  FillThreads(lib.errorDialog.base, sizeof lib.errorDialog);
  lib.errorDialog.mode = PSP_UTILITY_MSGDIALOG_MODE_ERROR;
  lib.errorDialog.errorValue = static_cast<unsigned int>(code);
  lib.errorDialog.options = 0;
  if (sceUtilityMsgDialogInitStart(&lib.errorDialog) != 0) return 0;
  lib.errorDialogRunning = true;
  lib.errorDialogStatus = 0;
  return 1;
}

void AdhocErrorDialogStep() {
  tagAdhocLibrary& lib = AdhocGetLibrary();
  if (!lib.errorDialogRunning) return;
  const int status = sceUtilityMsgDialogGetStatus();
  if (status == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityMsgDialogUpdate(1);
  if (status == PSP_UTILITY_DIALOG_QUIT) sceUtilityMsgDialogShutdownStart();
  lib.errorDialogStatus = status;
  // The running flag holds back the next queued error in AdhocUpdate, so it drops only once the
  // platform reports the dialog gone, not when its shutdown is requested.
  if (status == PSP_UTILITY_DIALOG_NONE) {
    lib.errorDialogRunning = false;
    lib.errorDialogStatus = 0;
  }
}
