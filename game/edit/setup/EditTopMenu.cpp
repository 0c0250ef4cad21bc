// The edit top menu: a side list of seven entries (new edit, the stored
// edits' entries, import, check, quit) with a help line each. Its window
// closes before the choice is carried out.
#include <cstring>
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

enum TopMenuStep : int32_t { kTopOpen = 0, kTopOpening = 1, kTopRun = 2, kTopClosing = 3 };

constexpr int32_t kWindow = 0;

// Indexed by row. The chosen row is compared directly with the edit::kTop... values, so the order
// here has to match that enum, and kHelpTexts has to keep the same order.
constexpr int16_t kEntryTexts[] = {
    edit::kEditTextTopNewEdit, edit::kEditTextTopEditSaved, edit::kEditTextTopPlaySaved, edit::kEditTextTopWatchSaved,
    edit::kEditTextTopImport,  edit::kEditTextTopCheck,     edit::kEditTextTopQuit,
};
constexpr int16_t kHelpTexts[] = {
    edit::kEditTextHelpTopNewEdit,    edit::kEditTextHelpTopEditSaved, edit::kEditTextHelpTopPlaySaved,
    edit::kEditTextHelpTopWatchSaved, edit::kEditTextHelpTopImport,    edit::kEditTextHelpTopCheck,
    edit::kEditTextHelpTopQuit,
};
static_assert(std::size(kEntryTexts) == edit::kTopMenuEntries && std::size(kHelpTexts) == edit::kTopMenuEntries,
              "one text and one help line an entry");

// A row outside the table gives an empty help line instead of a read past kHelpTexts.
const char* HelpOf(int32_t row) {
  return row >= 0 && row < edit::kTopMenuEntries ? edit::GetEditText(kHelpTexts[row]) : "";
}

}  // namespace

// Runs once a frame with screenTarget as its step: build the window, wait for its opening
// animation, poll it, wait for its closing animation, then act on topMenuChoice. Each step but the
// closing one returns inside the first switch, so the code below that switch belongs to closing
// alone.
void CKruEditSession::EditTopMenu() {
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  switch (screenTarget) {
    case kTopOpen: {
      gridShownOnce = 0;
      helpCounterMode = kCounterNone;
      SetScreen(0, -1);
      SetHelpText(edit::GetEditText(edit::kEditTextSetupModeLabel), edit::GetEditText(edit::kEditTextTopMenuLabel),
                  nullptr);
      OpenSideList(kWindow, nullptr);
      // Looked up again because `list` was fetched before OpenSideList made this window.
      if (ui::CUiListMenu* menu = ui::CUiContext::GetWindowList(kWindow, 0)) {
        for (int32_t row = 0; row < edit::kTopMenuEntries; ++row)
          menu->AddItem(edit::GetEditText(kEntryTexts[row]), row);
        menu->SetAllButton5React(0);
        menu->Select(topMenuMemory);
        menu->SetCursorRow(0);
      }
      topMenuRow = 0;
      ui::CUiContext::ShowWindow(kWindow);
      ShowHelpPanel(HelpOf(topMenuMemory));
      screenTarget = kTopOpening;
      return;
    }
    case kTopOpening:
      // The window's result is not read until the opening animation is over.
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      ShowNoticeBanner({41, 2, 11});
      screenTarget = kTopRun;
      return;
    case kTopRun: {
      const int32_t row = list != nullptr ? list->GetSelected() : 0;
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      // Cancel counts as choosing quit, but topMenuMemory keeps the row the cursor stood on, so
      // the next opening selects that row and not the quit entry.
      if (result == ui::kWindowCancel) {
        HideHelpPanel();
        topMenuChoice = edit::kTopQuit;
        topMenuMemory = row;
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kTopClosing;
      } else if (result == ui::kWindowDecide) {
        topMenuChoice = row;
        topMenuMemory = row;
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kTopClosing;
      } else {
        topMenuRow = row;
        ShowHelpPanel(HelpOf(row));
      }
      return;
    }
    case kTopClosing:
    default:
      break;
  }
  if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
  // Cleared before the choice is carried out, because the next screen step uses the same variable:
  // for the wizard 0 is its song page, and for this menu it is the opening step.
  screenTarget = 0;
  ui::CUiContext::DeleteWindow(kWindow);
  switch (topMenuChoice) {
    case edit::kTopNewEdit:
      helpCounterMode = kCounterBudget;
      pageResult = 0;
      // A new edit starts without the previous edit's resources and chart; the session may hold no
      // edit at all here.
      if (edit != nullptr) {
        edit->UnloadResources();
        edit->ClearChart();
      }
      previewLoaded[0] = previewLoaded[1] = 0;
      loadPurpose = 0;
      pageStep = 0;
      screenStep = edit::kSetupWizard;
      return;
    case edit::kTopEditSaved:
    case edit::kTopPlaySaved:
    case edit::kTopWatchSaved:
      HideHelpPanel();
      std::memset(helpLines, 0, sizeof helpLines);
      HideNoticeBanner();
      pageResult = 0;
      // Edit it (1), play it (2) or play it the second way (3).
      loadPurpose = topMenuChoice;
      screenStep = edit::kSetupLoadPage;
      return;
    case edit::kTopImport:
      HideNoticeBanner();
      loadPurpose = 1;
      screenStep = edit::kSetupImport;
      return;
    case edit::kTopCheck:
      std::memset(helpLines, 0, sizeof helpLines);
      HideNoticeBanner();
      screenStep = edit::kSetupCheckPage;
      return;
    case edit::kTopQuit:
    default:
      screenStep = edit::kSetupQuit;
      // An unknown choice quits too, and the choice goes back to 0 so that none is left over.
      topMenuChoice = 0;
      return;
  }
}
