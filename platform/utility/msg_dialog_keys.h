// The keys that close the message dialog while frames go to a window.
#pragma once

namespace platform::utility {

// Which of the dialog's keys is down now: Enter or Space answers
// PSP_UTILITY_MSGDIALOG_RESULT_YES; Escape or Backspace answers
// PSP_UTILITY_MSGDIALOG_RESULT_NO for a yes/no dialog (`yesNo`), else
// PSP_UTILITY_MSGDIALOG_RESULT_BACK; none answers 0. Only while a window is
// open.
int msgDialogKeyDown(bool yesNo);

}  // namespace platform::utility
