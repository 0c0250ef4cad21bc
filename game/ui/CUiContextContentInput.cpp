// Window input handled inside the focused window: its list cursor and the
// decide and cancel answer of panels.
#include <climits>

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextContent.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// Applies pad input to the focused window, but only while that window is in use and open, so
// nothing reacts during opening or closing. List input reads the pad into a CursorKeys, lets
// StepListCursor work out the move and writes the new selection and top row back to the list.
// Panel input passes the window's stored result through DecidePanelInput and stores the answer.
// The public methods at the end only pick one of these two paths.
UiWindow* OpenFocusedWindow() {
  UiWindow* window = CUiContext::GetWindowSlot(CUiContext::GetFocusedSlot());
  return window != nullptr && window->used && window->state == kWindowOpen ? window : nullptr;
}

CUiListMenu* CurrentList(const UiWindow& window) {
  if (window.columns == nullptr || window.column < 0 || window.column >= window.columnCount) return nullptr;
  return window.columns[window.column];
}

void MoveFocusedCursor() {
  UiWindow* window = OpenFocusedWindow();
  if (window == nullptr) return;
  CUiListMenu* list = CurrentList(*window);
  if (list == nullptr || !list->cursorVisible) return;
  const CPadState* pad = GetPadState();
  CursorKeys keys{};
  keys.verticalHeld = pad->IsHeld(kPadUp) || pad->IsHeld(kPadDown);
  keys.vertical = pad->GetPressedChoice(kPadUp, kPadDown, 0, INT_MIN, INT_MAX);
  keys.right = pad->IsPressed(kPadRight) || pad->IsRepeated(kPadRight);
  keys.left = pad->IsPressed(kPadLeft) || pad->IsRepeated(kPadLeft);
  const int32_t n = list->count;
  const CursorStep step = StepListCursor(n, list->selected, list->topRow, CursorRows(*window, n),
                                         CursorPage(*window, n), list->flag2 != 0, keys);
  // One sound per move, so a step of zero moves is silent.
  for (int32_t move = 0; move < step.moves; ++move) GetSoundManager().PlaySe(kCursorSound, 0);
  if (step.moves > 0 && (window->type == kWindowBarList || window->type == kWindowScrollList)) {
    // Restarts the effect from time zero on each move, even if the last one is still running.
    list->effectA = 1;
    list->effectATime = 0.0f;
  }
  list->topRow = step.topRow;
  list->selected = step.selected;
}

void AnswerFocusedPanel(bool hintPanel) {
  UiWindow* window = OpenFocusedWindow();
  if (window == nullptr) return;
  const CPadState* pad = GetPadState();
  const PanelInput input = DecidePanelInput(window->result, pad->IsPressed(kPadCircle), pad->IsPressed(kPadCross),
                                            window->displayParam, hintPanel);
  window->result = input.result;
  for (int32_t sound : input.sounds) {
    // A negative entry stands for no sound.
    if (sound >= 0) GetSoundManager().PlaySe(sound, 0);
  }
}

}  // namespace

// The three list methods share one path; differences between window kinds come from the window's
// own type and fields.
void CUiContext::UpdateListCursor() { MoveFocusedCursor(); }
void CUiContext::UpdateRowListCursor() { MoveFocusedCursor(); }
void CUiContext::UpdateScrollListCursor() { MoveFocusedCursor(); }
void CUiContext::HandlePanelInput() { AnswerFocusedPanel(false); }
void CUiContext::HandleHintPanelInput() { AnswerFocusedPanel(true); }

}  // namespace ui
