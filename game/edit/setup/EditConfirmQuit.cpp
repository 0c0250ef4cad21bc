// The setup screen's quit question: leaving fades to white before edit mode
// ends; keeping returns to the top menu with its row as it was.
#include "game/app/CPadState.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Kept in screenTarget. Deciding goes from kQuitClosing on to kQuitFading; cancelling ends at
// kQuitClosing.
enum QuitStep : int32_t { kQuitOpen = 0, kQuitOpening = 1, kQuitAsk = 2, kQuitClosing = 3, kQuitFading = 4 };

constexpr int32_t kWindow = 0;
constexpr int32_t kWindowWidth = 300;
constexpr int32_t kWindowHeight = 150;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

// Runs one step per call, and must be entered with screenTarget at 0 for the window to be created.
void CKruEditSession::ConfirmQuit() {
  switch (screenTarget) {
    case kQuitOpen:
      ui::CUiContext::CreateWindow(kWindow, kWindowWidth, kWindowHeight, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        list->SetStyleFlag(1);
        for (int32_t id : {edit::kEditTextConfirmQuit0, edit::kEditTextConfirmQuit1, edit::kEditTextConfirmQuit2}) {
          list->AddItem(edit::GetEditText(id), 0);
        }
      }
      ui::CUiContext::SetWindowButtonHints(kWindow, 0);
      ui::CUiContext::SetDimmed(1);
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kQuitOpening;
      return;
    case kQuitOpening:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      ShowNoticeBanner({3, 11});
      screenTarget = kQuitAsk;
      return;
    case kQuitAsk: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      // Any other result means the question is still open.
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) return;
      // The answer is stored because the window that holds it is deleted before kQuitClosing acts
      // on it.
      toolChoice = result == ui::kWindowDecide ? 1 : 0;
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = kQuitClosing;
      return;
    }
    case kQuitClosing:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      // The dimming and the window go away on both answers, before the fade or the top menu
      // starts.
      ui::CUiContext::SetDimmed(0);
      ui::CUiContext::DeleteWindow(kWindow);
      if (toolChoice == 1) {
        // Starts from clear, so the white builds up from alpha 0 to 255 over half a second.
        ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
        ui::GetSpriteManager().StartFade(255, 255, 255, 255, kFadeSeconds);
        screenTarget = kQuitFading;
      } else {
        screenStep = edit::kSetupTopMenu;
        screenTarget = 0;
      }
      return;
    case kQuitFading:
      if (ui::GetSpriteManager().IsFading() != 0) return;
      // Reached only when the screen is fully white. The handlers are stopped and the exit code
      // set in the same call.
      StopHandlers();
      exitCode = kExitToHub;
      return;
    default:
      // An unknown step value starts the question again from the beginning on the next call.
      screenTarget = kQuitOpen;
      return;
  }
}
