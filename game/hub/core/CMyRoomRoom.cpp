/*
 * Runs the room entry as a chain of update handlers, each choosing its successor through onUpdate.
 * Enter opens the list and starts the opening transition, which hands over to Idle. A decide or
 * cancel there starts the closing transition; it ends either in the confirmation or directly in
 * AfterClose, which returns to the menu or starts the reaction that leads to the room mode. The
 * fields choice and leaving carry the player's answer across these frames, while DrawLines draws
 * the description independently of the update chain.
 */
#include "game/hub/core/CMyRoomRoom.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kRoomPanel = 8;
constexpr int32_t kConfirmWindowId = 1;
constexpr float kDimmed = 0.3f;
// The singer's reaction to the choice.
constexpr int32_t kRoomReaction = 5;

}  // namespace

void CThumbnailRoom::Show(bool on) {
  ui::GetSpriteManager().SetVisible(kHubSpriteGroup, kSpritePlainPanel, on ? 1 : 0);
}

CMyRoom::CRoom::CRoom(CMyRoom* room) : CHandlerState(room) { Reset(); }

CMyRoom::CRoom::~CRoom() = default;

// Also called by the constructor. It clears only this state's own fields; closing the window and
// unloading the panel are left to Leave.
void CMyRoom::CRoom::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  entry = 0;
  entryValue = 0;
  for (ThumbnailText& line : lines) line = ThumbnailText{};
  leaving = 0;
  choice = 0;
}

bool CMyRoom::CRoom::Hide() {
  thumbnail.HideAll();
  return true;
}

void CMyRoom::CRoom::Leave() {
  thumbnail.Unload();
  window.Close();
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
}

bool CMyRoom::CRoom::Prepare(ModeRecord& /*record*/) { return true; }

void CMyRoom::CRoom::Enter(ModeRecord& record) {
  CMyRoom& room = *owner;
  ui::GetWidgetPanels().Show(kRoomPanel);
  ui::GetCaptionText().Clear();
  ui::GetHelpLine().Clear();
  room.ShowNotices(kStateRoom);
  window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  // The list opens on the first singer's own character.
  const CKruSaveData& save = GetGameData().GetSaveData();
  const int32_t character = GetModuleCharacter(save.GetFirstSelectionId(), save.GetFirstSelectionEntry());
  // A module whose character is outside 0 to 8 opens the list on character 0.
  entry = character >= 0 && character < kRoomCharacterCount ? character : 0;
  FocusedRow focused;
  // The description must be filled here, because Idle refreshes it only when the focus moves to
  // another row.
  if (SelectFocusedRow(entry, focused)) SelectEntry(focused.row, focused.value);
  transition.Start(true, &thumbnail, false);
  transition.Update(record);
  onUpdate = &CRoom::Transition;
  onDraw = &CRoom::DrawLines;
}

void CMyRoom::CRoom::SelectEntry(int32_t row, int32_t value) {
  entry = row;
  entryValue = value;
  const ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(0);
  // A locked room has no description.
  const bool allowed = list != nullptr && list->GetDecideAllowed(row) != 0;
  // The third text is empty but still passed, so that all three lines are set.
  const char* texts[kRoomEntryLineCount] = {GetRoomEntryLine(value, 0), GetRoomEntryLine(value, 1), ""};
  SetDescriptionLines(lines, allowed ? texts : nullptr, allowed ? kRoomEntryLineCount : 0);
}

bool CMyRoom::CRoom::Transition(ModeRecord& record) {
  // The outcome decides the next handler: ask opens the confirmation, idle starts the list input,
  // and a closed window goes to AfterClose. Any other outcome leaves this handler in place for the
  // next frame.
  const CHubTransition::Outcome outcome = transition.Finish(record, leaving);
  if (outcome == CHubTransition::kAsk) Confirm();
  if (outcome == CHubTransition::kIdle) onUpdate = &CRoom::Idle;
  return outcome == CHubTransition::kWindowClosed && AfterClose(record);
}

bool CMyRoom::CRoom::Idle(ModeRecord& record) {
  owner->ProcessCamera(record);
  // The window is updated before the focus is read, so the description follows a cursor move in
  // the same frame.
  const int32_t result = window.Update();
  FocusedRow focused;
  if (GetFocusedRow(focused) && focused.row != entry) SelectEntry(focused.row, focused.value);
  // Cancel and decide both start the closing transition. The value of leaving is passed to its
  // Finish call, and choice is read later by AfterClose.
  if (result == ui::kWindowCancel) {
    choice = 0;
    leaving = 0;
  } else if (result == ui::kWindowDecide) {
    choice = 1;
    leaving = 1;
  } else {
    return false;
  }
  transition.Start(false, &thumbnail, false);
  onUpdate = &CRoom::Transition;
  return false;
}

void CMyRoom::CRoom::Confirm() {
  // The window width comes from the character's table row: character 8 gets 16, character 0 gets
  // 13. A value outside the table uses row 0's width, so the table is not read out of bounds.
  if (ui::CUiListMenu* list = confirm.Open(
          kConfirmWindowId, Window::CWindowCheck::kQuestionWithHints,
          static_cast<float>(entryValue >= 0 && entryValue < kRoomCharacterCount ? kRoomEntries[entryValue].confirmWidth
                                                                                 : kRoomEntries[0].confirmWidth),
          1.0f, -1.0f, -1.0f)) {
    list->AddItem(GetRoomEntryConfirm(entryValue), 0);
  }
  ui::GetCaptionText().Clear();
  SetLineBrightness(kDimmed);
  onUpdate = &CRoom::ConfirmWait;
}

bool CMyRoom::CRoom::ConfirmWait(ModeRecord& record) {
  if (confirm.Run() == 0) return false;
  SetLineBrightness(1.0f);
  // Any result but decide goes back to the list by playing the opening transition again; the
  // focused entry is kept.
  if (confirm.GetResult() != Window::CWindowCheck::kResultDecide) {
    ui::GetCaptionText().Clear();
    transition.Start(true, &thumbnail, false);
    onUpdate = &CRoom::Transition;
    return false;
  }
  return AfterClose(record);
}

// A cancel asks for the menu and returns that request's result. A decision starts the reaction,
// stores the character for the room mode and returns false, since the shift is requested only
// after the reaction ends.
bool CMyRoom::CRoom::AfterClose(ModeRecord& /*record*/) {
  CMyRoom& room = *owner;
  if (choice == 0) return room.RequestShift(kShiftMenu);
  room.StartReaction(kRoomReaction);
  onUpdate = &CRoom::ReactionWait;
  GetGameData().SetRoomCharacter(entryValue);
  return false;
}

bool CMyRoom::CRoom::ReactionWait(ModeRecord& record) {
  CMyRoom& room = *owner;
  if (!room.UpdateReaction(record.frameTime)) return false;
  ui::GetLoadingIndicator().Show(0);
  room.RequestShift(kShiftRoomMode);
  return false;
}

void CMyRoom::CRoom::SetLineBrightness(float brightness) {
  for (ThumbnailText& line : lines) line.brightness = brightness;
}

bool CMyRoom::CRoom::DrawLines(ModeRecord& /*record*/) {
  // The text takes its alpha from the panel's fade, so both appear and vanish together. Brightness
  // is separate and drops to 0.3 while the confirmation is open.
  const float alpha = thumbnail.fadeFraction;
  for (const ThumbnailText& line : lines) {
    if (line.text == nullptr || line.text[0] == '\0') continue;
    ScreenPrintSetColor(line.brightness, line.brightness, line.brightness, alpha);
    ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // The print colour is put back to opaque white so that later text does not inherit the fade or
  // the dimming.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

ITaskState* CreateRoomState(CMyRoom* owner) { return MakeHubState<CMyRoom::CRoom>(owner); }

}  // namespace MyRoom
