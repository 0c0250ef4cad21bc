// The tool menu's note pattern item: a warning that the pattern replaces
// every note, then the note pattern page of the setup pages until it is
// decided or cancelled. A decided pattern is written by the resource
// loader on the way back to the main screen.
#include "game/app/CKruEditData.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditToolMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"

namespace {

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

void CKruEditSession::RunNotePatternStep() {
  if (patternPageActive == 0) {
    // CIRCLE answers yes, CROSS no, over the dimmed screen.
    if (messageStep == 0) ui::CUiContext::SetDimmed(1);
    const int32_t answer = AskYesNoWith(ui::kWindowPanelHints, 3, 11,
                                        {Text(edit::kEditTextPatternWarning0), Text(edit::kEditTextPatternWarning1),
                                         Text(edit::kEditTextPatternWarning2), Text(edit::kEditTextPatternWarning3),
                                         Text(edit::kEditTextPatternWarning4), Text(edit::kEditTextPatternWarning5),
                                         Text(edit::kEditTextPatternWarning6)});
    if (answer == 0) return;
    ui::CUiContext::SetDimmed(0);
    if (answer == 1) {
      ShowNoticeBanner({45, 30, 18, 2, 13});
      HideHelpPanel();
      patternPageActive = 1;
    } else {
      screenStep = edit::kToolOpen;
    }
    return;
  }
  const int32_t result = UpdateNotePatternPage();
  if (result == 0) return;
  screenStep = edit::kToolOpen;
  patternPageActive = 0;
  if (result == 1) {
    reloadPending = 1;
    if (edit != nullptr) edit->SetRefresh();
  }
}
