#include "game/app/system/UpdateSystemDialogs.h"

#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/MessageDialog.h"
#include "platform/utility/osk.h"

void UpdateSystemDialogs(int32_t, int32_t count) {
  // The on-screen keyboard, then the message dialog. The save-data,
  // install, screenshot, ad-hoc error and network-configuration steps
  // arrive with their wrappers.
  switch (sceUtilityOskGetStatus()) {
    case PSP_UTILITY_DIALOG_VISIBLE:
      sceUtilityOskUpdate(count);
      break;
    case PSP_UTILITY_DIALOG_QUIT:
      sceUtilityOskShutdownStart();
      break;
    default:
      break;
  }
  UpdateMessageDialog(count);

  AdhocErrorDialogStep();
  AdhocNetconfStep(count);
}

int32_t SystemDialogBlankCount(int32_t previous, int32_t now) {
  const int32_t count = now - previous;
  return count < 0 ? 1 : count;
}
