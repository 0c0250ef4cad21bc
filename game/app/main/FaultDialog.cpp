/*
 * Runs a small frame loop of its own around the system's message dialog: clear the screen, wait
 * for the drawing, serve the dialog by its status, then run the system's callbacks.
 */
#include "game/app/main/FaultDialog.h"

#include <cstring>

#include "engine/gfx/context/igVisualContext.h"
#include "game/app/MainWindow.h"
#include "game/app/SystemCallbacks.h"
#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "platform/utility/msg_dialog.h"

namespace {

// The context's clear flag of the colour buffer.
constexpr int kFaultClearColour = 1;

}  // namespace

void ShowFaultDialog(const std::string& message) {
  Gap::Gfx::igVisualContext* context = GetVisualContext();
  if (!context) return;
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  // The struct starts zeroed and its last byte is not written, so a message too long for it is cut
  // but still ends in a zero.
  std::strncpy(params.message, message.c_str(), sizeof params.message - 1);
  if (sceUtilityMsgDialogInitStart(&params) != 0) return;
  unsigned int lastBlank = sceDisplayGetVcount();
  for (;;) {
    context->setClearColorPacked(0xFF000000u);
    context->beginScene();
    context->clear(kFaultClearColour);
    context->endScene();
    sceGeDrawSync(0);
    const unsigned int now = sceDisplayGetVcount();
    const int status = sceUtilityMsgDialogGetStatus();
    if (status == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityMsgDialogUpdate(static_cast<int>(now - lastBlank));
    if (status == PSP_UTILITY_DIALOG_QUIT) sceUtilityMsgDialogShutdownStart();
    // Quitting only begins the shutdown; frames go on until the status says that no dialog is
    // left.
    if (status == PSP_UTILITY_DIALOG_NONE) return;
    lastBlank = now;
    SystemTick();
  }
}
