// The tool menu's two questions that end an edit: leaving edit mode and
// going back to the setup screen. Both run on screenTarget from -2 and
// answer once the window has gone.
#include <initializer_list>

#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

enum ConfirmStep : int32_t {
  kConfirmOpen = -2,
  kConfirmOpening = -3,
  kConfirmAsk = 0,
  kConfirmYes = 1,
  kConfirmNo = -1,
  kConfirmDone = 2,  // the window gone; a call now answers no
};

constexpr int32_t kWindow = 0;

// One frame of a question of three lines under the title path `label`
// (none: the tool menu's label alone): 0 while open, 1 yes, -1 no.
int32_t RunConfirm(CKruEditSession& session, int32_t label, std::initializer_list<int32_t> lines) {
  switch (session.screenTarget) {
    case kConfirmOpen:
      session.SetHelpText(edit::GetEditText(edit::kEditTextToolLabel), label != 0 ? edit::GetEditText(label) : nullptr,
                          nullptr);
      ui::CUiContext::CreateWindow(kWindow, 300, 150, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        list->SetStyleFlag(1);
        for (int32_t line : lines) list->AddItem(edit::GetEditText(line), 0);
      }
      ui::CUiContext::SetWindowButtonHints(kWindow, 1);
      ui::CUiContext::SetDimmed(1);
      ui::CUiContext::ShowWindow(kWindow);
      session.screenTarget = kConfirmOpening;
      return 0;
    case kConfirmOpening:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      session.ShowNoticeBanner({3, 11});
      session.screenTarget = kConfirmAsk;
      return 0;
    case kConfirmAsk: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result == ui::kWindowCancel) {
        session.screenTarget = kConfirmNo;
      } else if (result == ui::kWindowDecide) {
        const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
        session.screenTarget = list == nullptr || list->GetSelected() == 0 ? kConfirmYes : kConfirmNo;
      } else {
        return 0;
      }
      ui::CUiContext::HideWindow(kWindow);
      return 0;
    }
    case kConfirmYes:
    case kConfirmNo: {
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      ui::CUiContext::SetDimmed(0);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) list->Reset();
      ui::CUiContext::DeleteWindow(kWindow);
      const bool yes = session.screenTarget == kConfirmYes;
      session.screenTarget = kConfirmDone;
      return yes ? 1 : 0;
    }
    default:
      return -1;
  }
}

}  // namespace

int32_t CKruEditSession::ConfirmLeave() {
  return RunConfirm(*this, edit::kEditTextLeaveLabel,
                    {edit::kEditTextConfirmUnsaved, edit::kEditTextConfirmLeave0, edit::kEditTextConfirmLeave1});
}

int32_t CKruEditSession::ConfirmBackToSetup() {
  return RunConfirm(
      *this, 0,
      {edit::kEditTextConfirmUnsaved, edit::kEditTextConfirmBackToSetup0, edit::kEditTextConfirmBackToSetup1});
}
