/*
 * Polls SDL's current key state instead of handling events. The confirming keys are tested first,
 * so with Enter and Escape both down the answer is yes.
 */
#include "platform/utility/msg_dialog_keys.h"

#include <SDL.h>

#include "platform/utility/msg_dialog.h"

namespace platform::utility {

int msgDialogKeyDown(bool yesNo) {
  // The window's event pump keeps this array current.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (!keys) return 0;
  if (keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_KP_ENTER] || keys[SDL_SCANCODE_SPACE])
    return PSP_UTILITY_MSGDIALOG_RESULT_YES;
  if (keys[SDL_SCANCODE_ESCAPE] || keys[SDL_SCANCODE_BACKSPACE])
    return yesNo ? PSP_UTILITY_MSGDIALOG_RESULT_NO : PSP_UTILITY_MSGDIALOG_RESULT_BACK;
  return 0;
}

}  // namespace platform::utility
