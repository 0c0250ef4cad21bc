#include "platform/utility/msg_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

struct Dialog {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  int button = PSP_UTILITY_MSGDIALOG_RESULT_YES;
  int updates = 1;
  int result = 0;
  SceUtilityMsgDialogParams* params = nullptr;
  int updatesLeft = 0;
  std::string lastMessage;
};

Dialog& dialog() {
  static auto* instance = new Dialog;
  return *instance;
}

}  // namespace

void setMsgDialogAnswer(int button, int updates, int result) {
  Dialog& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.button = button;
  d.updates = std::max(updates, 1);
  d.result = result;
}

std::string lastMsgDialogMessage() {
  Dialog& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.lastMessage;
}

void resetMsgDialog() {
  Dialog& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.button = PSP_UTILITY_MSGDIALOG_RESULT_YES;
  d.updates = 1;
  d.result = 0;
  d.params = nullptr;
  d.lastMessage.clear();
  d.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::dialog;

int sceUtilityMsgDialogInitStart(SceUtilityMsgDialogParams* params) {
  if (!params || params->base.size != sizeof(SceUtilityMsgDialogParams)) return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  if (const int error = d.lifecycle.start()) return error;
  d.params = params;
  d.updatesLeft = d.updates;
  if (params->mode == PSP_UTILITY_MSGDIALOG_MODE_ERROR) {
    char words[32];
    std::snprintf(words, sizeof words, "error %08X", params->errorValue);
    d.lastMessage = words;
  } else {
    // The text is the program's: bounded by its field whether or not it ends.
    d.lastMessage.assign(params->message, strnlen(params->message, sizeof params->message));
  }
  return 0;
}

int sceUtilityMsgDialogGetStatus() { return dialog().lifecycle.status(); }

int sceUtilityMsgDialogUpdate(int) {
  auto& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.lifecycle.update([&] {
    if (--d.updatesLeft > 0) return false;
    d.params->buttonPressed = d.button;
    d.params->base.result = d.result;
    return true;
  });
}

int sceUtilityMsgDialogShutdownStart() { return dialog().lifecycle.shutdown(); }
