/*
 * Lets the player pick the free-play song category. Enter opens the window on the hub's current
 * category and starts the opening; Transition then hands over to Input, which follows the cursor
 * until decide or cancel starts the closing, and the same Transition ends that in Finish. The
 * owner's freeCategory is read on entry and written only after a decide, so a cancel leaves it as
 * it was.
 */
#include "game/hub/selection/CMyRoomFreeCategory.h"

#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {

ITaskState* CreateFreeCategoryState(CMyRoom* owner) { return MakeHubState<CMyRoom::CFreeCategory>(owner); }

CMyRoom::CFreeCategory::CFreeCategory(CMyRoom* owner) : CHandlerState(owner) { Reset(); }

const char* CMyRoom::CFreeCategory::GetCategoryText(int32_t category) { return GetFreeCategoryText(category); }

void CMyRoom::CFreeCategory::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  selectedRow = 0;
  selectedValue = 0;
  decision = 0;
}

bool CMyRoom::CFreeCategory::Hide() {
  CThumbnail::HideAll();
  return true;
}

void CMyRoom::CFreeCategory::Leave() {
  thumbnail.Unload();
  window.Close();
  ClearStateTexts();
}

void CMyRoom::CFreeCategory::Enter(ModeRecord& record) {
  BeginListState(*owner, kStateFreeCategory);
  window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(CWindowFreeCategory::kWindowId, 0);
  if (list != nullptr) {
    // The category serves as a row index here, while Finish stores the row's value as the
    // category, so the window's values must match their row positions.
    list->SetSelected(owner->freeCategory);
    selectedRow = list->GetSelected();
    selectedValue = SelectedValue(list);
  }
  transition.Start(true, &thumbnail, false);
  transition.Update(record);
  onUpdate = &CFreeCategory::Transition;
  onDraw = nullptr;
}

// Serves both directions: after the opening it passes control to Input, after the closing to
// Finish. False means the movement is still running.
bool CMyRoom::CFreeCategory::Transition(ModeRecord& record) {
  if (!transition.Update(record)) return false;
  if (transition.IsClosing()) {
    Finish();
  } else {
    onUpdate = &CFreeCategory::Input;
  }
  return true;
}

bool CMyRoom::CFreeCategory::Input(ModeRecord& record) {
  owner->ProcessCamera(record);
  const int32_t result = window.Update();
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(CWindowFreeCategory::kWindowId, 0);
  // The row is taken over before the result is looked at, so a decide in the same frame uses the
  // new row's value.
  if (list != nullptr && list->GetSelected() != selectedRow) {
    selectedRow = list->GetSelected();
    selectedValue = SelectedValue(list);
  }
  if (result == ui::kWindowDecide || result == ui::kWindowCancel) {
    decision = result == ui::kWindowDecide ? 1 : 0;
    StartClosing();
  }
  return true;
}

void CMyRoom::CFreeCategory::StartClosing() {
  transition.Start(false, &thumbnail, false);
  onUpdate = &CFreeCategory::Transition;
}

void CMyRoom::CFreeCategory::Finish() {
  if (decision == 1) {
    owner->freeCategory = selectedValue;
    owner->RequestShift(kShiftFree);
    return;
  }
  owner->RequestShift(kShiftMenu);
  // Only the way back to the menu changes the track here.
  owner->music.PlayTrack(kHubTrackMenu, -1.0f);
}

}  // namespace MyRoom
