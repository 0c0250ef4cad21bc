#include "platform/utility/msg_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/display/display.h"
#include "platform/utility/msg_dialog_box.h"
#include "platform/utility/msg_dialog_keys.h"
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
  // In a window: no key of the dialog has been seen up since the start.
  bool keyHeld = true;
  std::string lastMessage;
};

Dialog& dialog() {
  static auto* instance = new Dialog;
  return *instance;
}

// Writes the answer into the record. Dialog mutex held.
void answer(Dialog& d, int result, int button) {
  d.params->buttonPressed = button;
  d.params->base.result = result;
}

// An update: true once the dialog has its answer. Dialog mutex held.
bool step(Dialog& d) {
  if (display::hasWindow()) {
    const int key = msgDialogKeyDown((d.params->options & PSP_UTILITY_MSGDIALOG_OPTION_YESNO) != 0);
    // A key already down at the start (the one that opened the dialog) must
    // be let go first.
    if (key == 0) d.keyHeld = false;
    if (key == 0 || d.keyHeld) return false;
    answer(d, 0, key);
    return true;
  }
  if (--d.updatesLeft > 0) return false;
  answer(d, d.result, d.button);
  return true;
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
  display::setOverlay(nullptr);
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
  d.keyHeld = true;
  if (params->mode == PSP_UTILITY_MSGDIALOG_MODE_ERROR) {
    char words[32];
    std::snprintf(words, sizeof words, "error %08X", params->errorValue);
    d.lastMessage = words;
  } else {
    // The text is the program's: bounded by its field whether or not it ends.
    d.lastMessage.assign(params->message, strnlen(params->message, sizeof params->message));
  }
  platform::utility::setMsgDialogBoxText(d.lastMessage);
  platform::display::setOverlay(&platform::utility::drawMsgDialogBox);
  return 0;
}

int sceUtilityMsgDialogGetStatus() { return dialog().lifecycle.status(); }

int sceUtilityMsgDialogUpdate(int) {
  auto& d = dialog();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.lifecycle.update([&] { return platform::utility::step(d); });
}

int sceUtilityMsgDialogShutdownStart() {
  const int error = dialog().lifecycle.shutdown();
  if (error == 0) platform::display::setOverlay(nullptr);
  return error;
}
