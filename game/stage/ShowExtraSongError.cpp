// The failure dialog of an extra song: a small panel with three lines, closed
// by CIRCLE or CROSS; afterwards the catalogue and the loader start afresh.
#include <iterator>

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/stage/CExtraContentLoader.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace stage {
namespace {

using ui::CUiContext;

constexpr int32_t kErrorWindow = 0;
constexpr float kTextColumns = 12.0f;
constexpr float kTextRows = 3.0f;
constexpr int32_t kAcceptSound = 3;
constexpr int32_t kCancelSound = 4;

// The error texts: lines 0 to 2 for a played song, 11 to 13 otherwise.
constexpr const char* kErrorTexts[] = {
    "The extra song",    "cannot be played.", "Check the memory stick.", "", "", "", "", "", "", "", "",
    "The extra content", "cannot be loaded.", "Check the memory stick.",
};
static_assert(std::size(kErrorTexts) == 14, "the error-text table");
constexpr int32_t kPlayedLines = 0;
constexpr int32_t kOtherLines = 11;

enum ErrorStep : int32_t { kErrorOpen = 0, kErrorWait = 1, kErrorHide = 2 };
// Kept between calls, so the program has one such dialog at a time; the closing step puts it back
// to kErrorOpen for the next error.
int32_t gErrorStep = kErrorOpen;

void HideFocusedWindow() {
  if (const ui::UiWindow* window = CUiContext::GetWindowSlot(CUiContext::GetFocusedSlot())) {
    CUiContext::HideWindow(window->id);
  }
}

}  // namespace

// Does one step per call and returns true only on the call that deletes the window, so it has to
// be called again until then. The loader is left alone up to that last step.
bool ShowExtraSongError(CExtraContentLoader& loader, bool playKind) {
  switch (gErrorStep) {
    case kErrorOpen: {
      CUiContext::CreateSizedWindow(kErrorWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, kTextColumns, kTextRows);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kErrorWindow, 0)) {
        list->SetStyleFlag(1);
        list->SetTitle(nullptr);
        list->Select(0);
      }
      CUiContext::SetWindowButtonHints(kErrorWindow, 0);
      CUiContext::ShowWindow(kErrorWindow);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kErrorWindow, 0)) {
        const int32_t first = playKind ? kPlayedLines : kOtherLines;
        for (int32_t line = first; line < first + 3; ++line) list->AddItem(kErrorTexts[line], 0);
      }
      ui::GetLoadingIndicator().Hide();
      // The window must be seen, and presses only count below a full fade.
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      gErrorStep = kErrorWait;
      return false;
    }
    case kErrorWait: {
      // Presses during the opening animation are ignored.
      if (CUiContext::IsWindowAnimating(kErrorWindow)) return false;
      const CPadState* pad = GetPadState();
      if (pad == nullptr) return false;
      // Both buttons close the dialog and differ only in the sound; CIRCLE is tested first, so it
      // wins when both are pressed.
      if (pad->IsPressed(kPadCircle)) {
        GetSoundManager().PlaySe(kAcceptSound, 0);
      } else if (pad->IsPressed(kPadCross)) {
        GetSoundManager().PlaySe(kCancelSound, 0);
      } else {
        return false;
      }
      gErrorStep = kErrorHide;
      HideFocusedWindow();
      return false;
    }
    // The kErrorHide step: the window is deleted only after its hiding animation has ended, and
    // the loader is reset after that.
    default:
      if (CUiContext::IsWindowAnimating(kErrorWindow)) return false;
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      CUiContext::DeleteWindow(kErrorWindow);
      loader.ResetAfterError();
      gErrorStep = kErrorOpen;
      return true;
  }
}

}  // namespace stage
