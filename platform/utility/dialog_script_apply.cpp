/*
 * Routes one scripted answer to the preset of the utility it names. The same value field is handed
 * on as button or result, depending on which utility receives it, and a utility outside the listed
 * cases changes nothing.
 */
#include "platform/utility/dialog_script.h"
#include "platform/utility/install.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/netconf.h"
#include "platform/utility/osk.h"
#include "platform/utility/savedata.h"
#include "platform/utility/screenshot.h"

namespace platform::utility {

void applyDialogAnswer(const DialogAnswer& answer) {
  switch (answer.utility) {
    case DialogUtility::kMessage:
      setMsgDialogAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kSavedata:
      setSavedataAnswer(answer.value, answer.cancel, answer.updates);
      break;
    case DialogUtility::kScreenshot:
      setScreenshotAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kInstall:
      setInstallAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kNetconf:
      setNetconfAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kKeyboard:
      // The flag is passed inverted: the keyboard's preset gets true for an answer that was not
      // cancelled.
      setOskAnswer(answer.text, !answer.cancel, answer.updates);
      break;
  }
}

}  // namespace platform::utility
