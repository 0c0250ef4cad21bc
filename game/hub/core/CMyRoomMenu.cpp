/*
 * Runs the menu as a chain of handlers, each of which passes control on by writing onUpdate. Enter
 * installs Transition, which gives way to Idle once the menu is open. A choice in Idle starts the
 * closing transition, and Transition then leads to Confirm and ConfirmWait or straight to
 * AfterClose, which requests the shift, starts a fade or plays the reaction first. The choice
 * travels in entry, leaving and the owner's shiftTarget, so Choose has to fill them before the
 * closing transition starts.
 */
#include "game/hub/core/CMyRoomMenu.h"

#include "game/app/CGameData.h"
#include "game/app/ModuleWindow.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kMenuPanel = 0;
constexpr int32_t kMenuStageSlot = 0;
constexpr int32_t kConfirmWindowId = 1;
constexpr float kFadeSeconds = 0.5f;
constexpr float kDimmed = 0.3f;
// Notice messages of every entry, and the save entry's own.
constexpr int32_t kNoticeFirst = 41;
constexpr int32_t kNoticeSave = 14;
// Added behind the entry's own notices, so the save entry shows 41, 14, 2, 67, 70 and the others
// 41, 2, 67, 70.
constexpr int32_t kNoticesAfter[] = {2, 67, 70};
// The save record's first-start flag.
constexpr int32_t kFirstStartByte = 0;

// Only the rows this code treats specially; the rest are handled through the shared menu table.
enum MenuEntryIndex : int32_t {
  kEntryFreePlay = 0,
  kEntryModules = 1,
  kEntryTitle = 9,
};

}  // namespace

CMyRoom::CMenu::CMenu(CMyRoom* room) : CHandlerState(room) { Reset(); }

CMyRoom::CMenu::~CMenu() = default;

void CMyRoom::CMenu::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  entry = 0;
  entryValue = 0;
  for (ThumbnailText& line : lines) line = ThumbnailText{};
  leaving = 0;
}

bool CMyRoom::CMenu::Hide() {
  thumbnail.HideAll();
  return true;
}

void CMyRoom::CMenu::Leave() {
  thumbnail.Unload();
  window.Close();
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
}

bool CMyRoom::CMenu::Prepare(ModeRecord& /*record*/) { return true; }

// Sets up the room in every case, but installs the handlers only when the menu itself is to be
// used. On a return to the song list or the options it stops after the room is shown.
void CMyRoom::CMenu::Enter(ModeRecord& record) {
  CGameData& game = GetGameData();
  CMyRoom& room = *owner;
  const bool toSongList = game.GetReturnToSongList();
  const bool toOptions = game.IsReturnToOptions();
  // Choose stored this row, and the fade-in test further down relies on it as well.
  entry = game.GetLastMenuEntry();
  if (!toSongList) {
    ui::GetWidgetPanels().Show(kMenuPanel);
    ui::GetCaptionText().Clear();
    ui::GetHelpLine().Clear();
    window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  }
  // The singer back at its place in the room, still facing where it did.
  if (room.singer != nullptr) {
    // Read before PlaceSinger and written back after it, so placing the singer cannot change the
    // angle.
    const float facing = room.singer->GetRotation().y;
    room.PlaceSinger(room.view.base, true);
    room.singer->SetAngleY(facing);
  }
  // The menu shows the singer without its extra node.
  room.AttachSingerNode(false);
  room.SetSingerMotionByRank(true, 0.0f);
  room.SetDecoration(-1);
  room.stage.Select(kMenuStageSlot, static_cast<int64_t>(record.absoluteTime));
  room.ShowRoom(true, true, true, true, false, true);
  if (toSongList || toOptions) {
    room.firstEntry = 0;
    return;
  }
  FocusedRow focused;
  // The window has to be open by now, since the row is selected in the focused list. Without such
  // a list the remembered entry stays, but no notices or description are set.
  if (SelectFocusedRow(entry, focused)) SelectEntry(focused.row, focused.value);
  transition.Start(true, &thumbnail, false);
  // The transition gets its first update here, before the Transition handler has run at all.
  transition.Update(record);
  onUpdate = &CMenu::Transition;
  onDraw = &CMenu::DrawLines;
  // A remembered entry that leaves the hub calls for a fade-in just as the first entry does.
  // firstEntry is cleared only after this test has read it.
  if (room.firstEntry != 0 || IsMenuEntryLeaving(entry)) room.StartFadeIn(0, room.fadeInTime);
  room.firstEntry = 0;
  CKruSaveData& save = game.GetSaveData();
  // Runs once per set flag: the fade colour starts at 0, 0, 0, 255 and goes to alpha 0 over the
  // room's fade-in time, then the flag is cleared so the next Enter skips it.
  if (save.GetFlagByte(kFirstStartByte) != 0) {
    ui::CSpriteManager& sprites = ui::GetSpriteManager();
    sprites.SetFadeColor(0, 0, 0, 255);
    sprites.StartFade(0, 0, 0, 0, room.fadeInTime);
    save.SetFlagByte(kFirstStartByte, 0);
  }
}

// Rebuilds the notices and the description together. The banner is emptied first, otherwise the
// notices of the row before would stay in front of the new ones.
void CMyRoom::CMenu::SelectEntry(int32_t row, int32_t value) {
  entry = row;
  entryValue = value;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Add(kNoticeFirst);
  if (row == kMenuSaveEntry) banner.Add(kNoticeSave);
  for (int32_t id : kNoticesAfter) banner.Add(id);
  banner.SlideIn();
  const MenuEntryRow* described = GetMenuEntry(entry);
  const MenuTexts* texts = GetMenuTexts(entry);
  const bool known = described != nullptr && texts != nullptr;
  // A row missing from either table passes count 0, which leaves all four lines empty.
  SetDescriptionLines(lines, known ? texts->lines : nullptr, known ? described->lineCount : 0);
}

// Serves the opening and the closing alike; the outcome tells which step follows. Confirm installs
// its own handler, and AfterClose runs only on kWindowClosed.
bool CMyRoom::CMenu::Transition(ModeRecord& record) {
  const CHubTransition::Outcome outcome = transition.Finish(record, leaving);
  if (outcome == CHubTransition::kAsk) Confirm();
  if (outcome == CHubTransition::kIdle) onUpdate = &CMenu::Idle;
  return outcome == CHubTransition::kWindowClosed && AfterClose(record);
}

bool CMyRoom::CMenu::Idle(ModeRecord& record) {
  CMyRoom& room = *owner;
  room.ProcessCamera(record);
  const int32_t result = window.Update();
  FocusedRow focused;
  // The selection is brought up to date before the result is used, so a move and a decide in the
  // same frame act on the new row.
  if (GetFocusedRow(focused) && focused.row != entry) SelectEntry(focused.row, focused.value);
  bool chosen = false;
  if (result == ui::kWindowButton6) {
    chosen = Choose(entry, true);
  } else if (result == ui::kWindowDecide) {
    chosen = Choose(entry, false);
  }
  // A refused choice leaves Idle in place and the window open.
  if (chosen) {
    transition.Start(false, &thumbnail, false);
    onUpdate = &CMenu::Transition;
  }
  return false;
}

// Turns a row into the owner's shift target. Target 0 means the button does nothing on this row,
// and the return comes before any state is written.
bool CMyRoom::CMenu::Choose(int32_t row, bool triangle) {
  CMyRoom& room = *owner;
  const int32_t target = GetMenuTarget(row, triangle);
  if (target == 0) return false;
  room.shiftTarget = target;
  if (IsMenuEntryLeaving(row)) leaving = 1;
  if (row == kEntryFreePlay) room.freeCategory = 1;
  if (row == kEntryModules) {
    room.moduleSingerCount = 0;
    room.moduleWindow = GetModuleWindow(GetGameData().GetSaveData().GetFirstSelectionId());
  }
  GetGameData().SetLastMenuEntry(row);
  return true;
}

void CMyRoom::CMenu::Confirm() {
  const MenuEntryRow* row = GetMenuEntry(entry);
  const MenuTexts* texts = GetMenuTexts(entry);
  if (row != nullptr && texts != nullptr) {
    if (ui::CUiListMenu* list = confirm.Open(kConfirmWindowId, Window::CWindowCheck::kQuestionWithHints,
                                             row->confirmWidth, row->confirmRows, -1.0f, -1.0f)) {
      // Stops at the smaller of the row's count and the three texts an entry can hold, so a larger
      // table value cannot read past confirmTexts.
      for (int32_t i = 0; i < row->confirmRows && i < kMenuConfirmTexts; ++i) list->AddItem(texts->confirmTexts[i], i);
    }
  }
  ui::GetCaptionText().Clear();
  SetLineBrightness(kDimmed);
  onUpdate = &CMenu::ConfirmWait;
}

bool CMyRoom::CMenu::ConfirmWait(ModeRecord& record) {
  if (confirm.Run() == 0) return false;
  SetLineBrightness(1.0f);
  // Any result but decide reopens the menu through the same opening transition as Enter; decide
  // goes on to AfterClose in the same frame.
  if (confirm.GetResult() != Window::CWindowCheck::kResultDecide) {
    ui::GetCaptionText().Clear();
    transition.Start(true, &thumbnail, false);
    onUpdate = &CMenu::Transition;
    return false;
  }
  return AfterClose(record);
}

// Free play and the title are settled in the switch, ahead of the leaving test, so neither goes
// through the reaction. The title requests no shift here: its fade carries the shift action.
bool CMyRoom::CMenu::AfterClose(ModeRecord& /*record*/) {
  CMyRoom& room = *owner;
  switch (entry) {
    case kEntryFreePlay:
      room.music.PlayTrack(kHubTrackSongs, -1.0f);
      return room.RequestShift(room.shiftTarget);
    case kEntryTitle:
      room.StartFadeOut(0, kFadeActionShift, false, kFadeSeconds, kFadeSeconds);
      return false;
    default:
      break;
  }
  if (IsMenuEntryLeaving(entry)) {
    room.StartReaction(kReactionDecoration);
    onUpdate = &CMenu::ReactionWait;
    return false;
  }
  return room.RequestShift(room.shiftTarget);
}

// Holds the shift back until the reaction started in AfterClose reports that it is done.
bool CMyRoom::CMenu::ReactionWait(ModeRecord& record) {
  CMyRoom& room = *owner;
  if (!room.UpdateReaction(record.frameTime)) return false;
  if (IsMenuEntryLeaving(entry)) {
    ui::GetLoadingIndicator().Show(0);
    room.RequestShift(room.shiftTarget);
    return false;
  }
  room.RequestShift(room.shiftTarget);
  return true;
}

void CMyRoom::CMenu::SetLineBrightness(float brightness) {
  for (ThumbnailText& line : lines) line.brightness = brightness;
}

bool CMyRoom::CMenu::DrawLines(ModeRecord& /*record*/) {
  // Taken from the thumbnail, so the text fades in and out together with it.
  const float alpha = thumbnail.fadeFraction;
  for (const ThumbnailText& line : lines) {
    if (line.text == nullptr) continue;
    ScreenPrintSetColor(line.brightness, line.brightness, line.brightness, alpha);
    // The text goes through "%s", so a percent sign in it is printed and not read as a format.
    ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // The print colour outlasts this call, so white is restored for whatever prints next.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

}  // namespace MyRoom

namespace MyRoom {

ITaskState* CreateMenuState(CMyRoom* owner) { return MakeHubState<CMyRoom::CMenu>(owner); }

}  // namespace MyRoom
