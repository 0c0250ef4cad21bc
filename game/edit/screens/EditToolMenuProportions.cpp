// The tool menu's singer proportions option: ON gives each singer its
// module's own size, OFF the same size for all.
#include "game/app/CKruEditData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Values of screenTarget. The tool menu sets it to -2 when an item is decided, which is why the
// page opens there.
enum ProportionsStep : int32_t { kOptionOpen = -2, kOptionOpening = -1, kOptionChoose = 0, kOptionClosing = 1 };
enum Row : int32_t { kRowOn = 0, kRowOff = 1 };

constexpr int32_t kWindow = 0;

const char* Text(int32_t id) { return edit::GetEditText(id); }
// Without a list this reads as OFF. The comparison works because the rows are added in the order
// of their values, ON at index 0 and OFF at index 1.
int32_t Highlighted() {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  return list != nullptr && list->GetSelected() == kRowOn ? kRowOn : kRowOff;
}
const char* RowHelp(int32_t row) {
  return Text(row == kRowOn ? edit::kEditTextHelpProportionsOn : edit::kEditTextHelpProportionsOff);
}

}  // namespace

// Returns 0 while the page runs and 1 once its window is gone, for a choice and a cancel alike. It
// does not reset screenTarget at the end; the next decision in the tool menu does.
int32_t CKruEditSession::RunProportionsPage() {
  switch (screenTarget) {
    case kOptionOpen: {
      helpCounterMode = kCounterNone;
      SetHelpText(Text(edit::kEditTextToolLabel), Text(edit::kEditTextProportionsLabel), nullptr);
      OpenSideList(kWindow, nullptr);
      const int32_t row = edit != nullptr && edit->GetModuleProportions() != 0 ? kRowOn : kRowOff;
      ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
      if (list == nullptr) {
        // No room in the game pool for the list: back to the tool menu.
        ui::CUiContext::DeleteWindow(kWindow);
        GetSoundManager().PlaySe(5, 0);
        return 1;
      }
      list->AddItem(Text(edit::kEditTextOn), kRowOn);
      list->AddItem(Text(edit::kEditTextOff), kRowOff);
      for (int32_t item = kRowOn; item <= kRowOff; ++item) {
        if (ui::UiListItem* entry = list->GetItem(item)) entry->b5Reacts = 0;
      }
      list->Select(row);
      list->SetCursorRow(0);
      ShowHelpPanel(RowHelp(row));
      ui::CUiContext::ShowWindow(kWindow);
      screenTarget = kOptionOpening;
      return 0;
    }
    case kOptionOpening:
      if (!ui::CUiContext::IsWindowAnimating(kWindow)) screenTarget = kOptionChoose;
      return 0;
    case kOptionChoose: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      // The setting changes on a decision alone; moving between the rows just swaps the help text,
      // and a cancel keeps the old value.
      if (result == ui::kWindowDecide && edit != nullptr) edit->SetModuleProportions(Highlighted() == kRowOn ? 1 : 0);
      if (result == ui::kWindowDecide || result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kOptionClosing;
      } else {
        ShowHelpPanel(RowHelp(Highlighted()));
      }
      return 0;
    }
    default:
      // Deleting waits for the closing animation, and the tool menu then reuses the same window
      // for its list.
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      return 1;
  }
}
