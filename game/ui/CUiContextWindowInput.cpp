// Window input of the UI context: the focused, open window's content
// handling, then one result code with its sound.
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowInput.h"

namespace ui {

namespace {

constexpr int32_t kInputButtons[] = {kPadCircle, kPadStart,    kPadSelect, kPadCross,
                                     kPadSquare, kPadTriangle, kPadL,      kPadR};

}  // namespace

void CUiContext::HandleWindowInput() {
  UiWindow* window = GetWindowSlot(GetFocusedSlot());
  if (window == nullptr || window->state != kWindowOpen) return;
  window->result = kWindowNoResult;
  switch (window->type) {
    case kWindowList:
    case kWindowPanelCursor:
      UpdateListCursor();
      break;
    case kWindowBarList:
      UpdateRowListCursor();
      break;
    case kWindowScrollList:
      UpdateScrollListCursor();
      break;
    case kWindowPanel:
      // Panels answer CIRCLE and CROSS themselves, whatever their items allow.
      HandlePanelInput();
      return;
    case kWindowPanelHints:
      HandleHintPanelInput();
      return;
    default:
      break;
  }
  CPadState* pad = GetPadState();
  uint16_t pressed = 0;
  for (int32_t bit : kInputButtons) {
    if (pad->IsPressed(bit)) pressed = static_cast<uint16_t>(pressed | (1u << bit));
  }
  const WindowInput input = DecideWindowInput(*window, pressed);
  if (input.sound != kSoundNone) GetSoundManager().PlaySe(input.sound, 0);
  window->column = input.column;
  window->result = input.result;
  if (input.restartRepeat) pad->RestartDirectionRepeat();
}

}  // namespace ui
