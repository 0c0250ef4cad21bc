/*
 * Steps the system dialogs one after another with the same blank count, and turns two blank
 * counter readings into such a count.
 */
#include "game/app/system/UpdateSystemDialogs.h"

#include "game/app/save/CTovPspSave.h"
#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/CTovPspInstall.h"
#include "game/app/system/CTovPspScreenShot.h"
#include "game/app/system/MessageDialog.h"
#include "platform/utility/osk.h"

void UpdateSystemDialogs(int32_t, int32_t count) {
  // Save data, install, keyboard, screenshot, message dialog, then the
  // ad-hoc error dialog and network configuration.
  CTovPspSave::PlatformStep(count);
  InstallUtilityStep(count);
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
  ScreenShotUtilityStep(count);
  UpdateMessageDialog(count);
  AdhocErrorDialogStep();
  AdhocNetconfStep(count);
}

int32_t SystemDialogBlankCount(int32_t previous, int32_t now) {
  const int32_t count = now - previous;
  // Readings of 100 then 40 differ by -60 and give 1, so the dialogs are never stepped by a
  // negative count.
  return count < 0 ? 1 : count;
}
