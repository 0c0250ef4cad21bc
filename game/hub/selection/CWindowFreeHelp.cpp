/*
 * Gives the help window's rows their hub icons and withdraws the decide from items out of stock.
 */
#include "game/hub/selection/CWindowFreeHelp.h"

#include "game/app/CGameData.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {

void CWindowFreeHelp::OnItemAvailable(ui::CUiListMenu* list, int32_t /*column*/, int32_t row, int32_t source) {
  // Item 3 gets icon 42 + 3 = 45.
  ui::GetScrollList().SetRowIcon(row, kHelpRowIconBase + source);
  // An available item can still have a count of zero; it keeps its icon but cannot be decided.
  if (list != nullptr && Window::GetHelpItemCount(GetGameData().GetSaveData(), source) <= 0) {
    list->SetDecideAllowed(row, 0);
  }
}

void CWindowFreeHelp::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row,
                                        int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableRowIcon);
}

}  // namespace MyRoom
