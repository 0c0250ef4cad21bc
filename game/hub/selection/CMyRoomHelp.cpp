/*
 * Runs the help-item list as a chain of update steps. Enter opens the window and starts the
 * opening transition, Transition then hands over to Input, and a cancel there starts the closing
 * transition, whose end makes Transition ask the owner for the shift to kShiftFree. A row change
 * lays the description lines out again, and DrawLines prints them with the thumbnail's fade so
 * that text and picture appear together.
 */
#include "game/hub/selection/CMyRoomHelp.h"

#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {

ITaskState* CreateHelpState(CMyRoom* owner) { return MakeHubState<CMyRoom::CHelp>(owner); }

CMyRoom::CHelp::CHelp(CMyRoom* owner) : CHandlerState(owner) { Reset(); }

void CMyRoom::CHelp::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  selectedRow = 0;
  selectedValue = 0;
  for (HelpLine& line : lines) line = HelpLine{};
}

bool CMyRoom::CHelp::Hide() {
  CThumbnail::HideAll();
  return true;
}

void CMyRoom::CHelp::Leave() {
  thumbnail.Unload();
  window.Close();
  ClearStateTexts();
}

void CMyRoom::CHelp::Enter(ModeRecord& record) {
  BeginListState(*owner, kStateHelp);
  window.OpenWithCounts(Window::kStyleBar);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(CWindowFreeHelp::kWindowId, 0);
  if (list != nullptr) list->SetSelected(selectedRow);
  // Called by hand because Input reacts only to a row that differs from selectedRow, and on entry
  // the two are equal; without this call the first description would stay empty.
  OnRowChanged(selectedRow, SelectedValue(list));
  transition.Start(true, &thumbnail, false);
  transition.Update(record);
  onUpdate = &CHelp::Transition;
  onDraw = &CHelp::DrawLines;
}

void CMyRoom::CHelp::OnRowChanged(int32_t row, int32_t value) {
  selectedRow = row;
  selectedValue = value;
  LayoutHelpLines(lines, row, ui::GetFontRenderer().GetGlyphHeight());
}

bool CMyRoom::CHelp::Transition(ModeRecord& record) {
  if (!transition.Update(record)) return false;
  if (transition.IsClosing()) {
    owner->RequestShift(kShiftFree);
  } else {
    onUpdate = &CHelp::Input;
  }
  return true;
}

bool CMyRoom::CHelp::Input(ModeRecord& record) {
  owner->ProcessCamera(record);
  const int32_t result = window.Update();
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(CWindowFreeHelp::kWindowId, 0);
  if (list != nullptr && list->GetSelected() != selectedRow) OnRowChanged(list->GetSelected(), SelectedValue(list));
  // Cancel alone ends this step; after any other result it keeps polling the window.
  if (result == ui::kWindowCancel) {
    transition.Start(false, &thumbnail, false);
    onUpdate = &CHelp::Transition;
  }
  return true;
}

bool CMyRoom::CHelp::DrawLines(ModeRecord& /*record*/) {
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, thumbnail.fadeFraction);
  for (const HelpLine& line : lines) {
    // Printing through "%s" keeps a percent sign in a description from being read as a format.
    if (line.text != nullptr) ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // Back to opaque white, so that text printed later does not take over the fade.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

}  // namespace MyRoom
