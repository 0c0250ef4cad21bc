// The message-dialog utility: a message with buttons in the system's style.
//
// From its start to its shutdown the dialog draws its box over every frame
// shown (msg_dialog_box.h). While frames go to a window the player closes
// it with a key (msg_dialog_keys.h), pressed after the dialog has started.
// Headless, nobody presses: the dialog answers from a preset
// (setMsgDialogAnswer), after the preset number of updates while visible.
// Without a preset it closes with result 0 and "yes" pressed.
#pragma once

#include <string>

#include "platform/utility/utility_params.h"

// Which button closed the dialog.
enum : int {
  PSP_UTILITY_MSGDIALOG_RESULT_UNKNOWN = 0,
  PSP_UTILITY_MSGDIALOG_RESULT_YES = 1,
  PSP_UTILITY_MSGDIALOG_RESULT_NO = 2,
  PSP_UTILITY_MSGDIALOG_RESULT_BACK = 3,
};

// Modes: a console error code shown in words, or a text of the program's.
enum : int {
  PSP_UTILITY_MSGDIALOG_MODE_ERROR = 0,
  PSP_UTILITY_MSGDIALOG_MODE_TEXT = 1,
};

// The option bit for yes and no buttons.
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_YESNO = 0x10;

// The 708-byte record.
struct SceUtilityMsgDialogParams {
  SceUtilityParamBase base;
  int unknown;
  int mode;
  unsigned int errorValue;
  // The text (mode 1), zero-terminated UTF-8.
  char message[512];
  int options;
  int buttonPressed;
  char reserved[128];
};
static_assert(sizeof(SceUtilityMsgDialogParams) == 708, "console layout");

// 0, or an error: the dialog is running, the record is null or not 708
// bytes. The record must stay until the dialog has shut down.
int sceUtilityMsgDialogInitStart(SceUtilityMsgDialogParams* params);
int sceUtilityMsgDialogGetStatus();
// At status 2: steps the dialog; once the player has pressed a key (in a
// window: result 0) or the preset answer is due (headless: the preset
// result), writes the result into base.result and the button into the
// record, and moves to 3.
int sceUtilityMsgDialogUpdate(int vblanks);
int sceUtilityMsgDialogShutdownStart();

namespace platform::utility {
// Every later dialog closes after `updates` (at least 1) updates while
// visible with `button` pressed and `result` in the record's result word
// (0 closed normally; the program reads any other value as a failed run).
void setMsgDialogAnswer(int button, int updates = 1, int result = 0);
// The text (mode 1) or error code in words (mode 0, "error 80020001") of the
// last dialog started, for tests and the headless log.
std::string lastMsgDialogMessage();
// Back to no preset and status 0. For tests.
void resetMsgDialog();
}  // namespace platform::utility
