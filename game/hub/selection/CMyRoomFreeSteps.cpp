// The song list's update and draw steps and where it leaves for.
#include <algorithm>
#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/ContentTables.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/selection/CMyRoomFree.h"
#include "game/hub/selection/CWindowFreeCategory.h"
#include "game/hub/selection/FreeSongChoice.h"
#include "game/hub/selection/FreeSongRows.h"
#include "game/hub/selection/HubStateServices.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kSeMove = 2;
constexpr int32_t kSeDecide = 3;
constexpr int32_t kSeCancel = 4;
constexpr int32_t kConfirmationId = 1;

}  // namespace

// Polled until the scan for extra songs is over, then does what Enter put off: opens the window,
// restores the difficulty and starts the transition.
bool CMyRoom::CFree::ExtraCheck(ModeRecord& record) {
  if (!ScanExtraSongs(*owner, record)) return false;
  CGameData& game = GetGameData();
  const bool returning = game.GetReturnToSongList();
  // Read into a local first, then cleared on both paths, so a later entry does not count as a
  // return.
  game.SetReturnToSongList(false);
  if (!ExtraSongsFound(*owner)) {
    decision = kFreeBack;
    // No window was opened, so there is no closing to wait for and the state finishes at once.
    Finish();
    ResetExtraCheck(*owner);
    return true;
  }
  OpenSongWindow(returning);
  thumbnail.Select(false, false);
  // Must follow OpenSongWindow, whose row change sets difficultyCount and overwrites difficulty.
  if (returning) difficulty = RestoreFreeDifficulty(game.difficulty, difficultyCount);
  transition.Start(true, &thumbnail, false);
  onUpdate = &CFree::Transition;
  onDraw = &CFree::DrawPanel;
  return true;
}

// The one step behind every opening and closing. The outcome decides what follows: the question
// before play, the exit, or the list's input.
bool CMyRoom::CFree::Transition(ModeRecord& record) {
  const CHubTransition::Outcome outcome = transition.Finish(record, confirmPending);
  if (outcome == CHubTransition::kAsk) OpenConfirmation();
  if (outcome == CHubTransition::kWindowClosed) Finish();
  if (outcome == CHubTransition::kIdle) onUpdate = &CFree::SongList;
  return outcome != CHubTransition::kRunning;
}

void CMyRoom::CFree::StartClosing() {
  transition.Start(false, &thumbnail, false);
  onUpdate = &CFree::Transition;
}

bool CMyRoom::CFree::SongList(ModeRecord& record) {
  owner->ProcessCamera(record);
  const int32_t result = window->Update();
  ui::CUiListMenu* list = List();
  // The row change comes before the result is handled, so a decide or preview in the same frame
  // acts on the song now selected.
  if (list != nullptr && list->GetSelected() != selectedRow) OnSongChanged(list->GetSelected(), SelectedValue(list));
  switch (result) {
    case ui::kWindowDecide:
      decision = kFreePlay;
      BuildDifficultyPanel();
      if (list != nullptr) {
        list->SetCursorVisible(0);
        list->SetItemFlag(selectedRow, Window::kIconHighlight, 0);
      }
      // The new mark goes as soon as the song is decided on, even if the player backs out of the
      // difficulty choice.
      GetGameData().GetSaveData().SetSongNewMark(song, 0);
      CThumbnail::ShowSelector(difficulty, true, difficultyCount);
      selectorOpen = 1;
      onUpdate = &CFree::Difficulty;
      break;
    case ui::kWindowCancel:
      decision = kFreeBack;
      StartClosing();
      break;
    case ui::kWindowButton5:
      // The flag lets StopPreview know that it has to bring the hub's track back.
      previewPlaying = 1;
      PlaySongPreview(*owner, song);
      break;
    case ui::kWindowButton6:
      // confirmPending is not set on this path, as only the difficulty step asks for the question.
      decision = kFreeModules;
      StartClosing();
      break;
    case ui::kWindowButton9:
      decision = kFreeHelp;
      StartClosing();
      break;
    default:
      break;
  }
  return true;
}

bool CMyRoom::CFree::Difficulty(ModeRecord& /*record*/) {
  const CPadState& pad = *GetPadState();
  if (selectorOpen != 0) {
    // The difficulties run from 0 to difficultyCount - 1, so with a count of 4 the choice lies in
    // 0 to 3.
    const int32_t step = pad.GetPressedChoice(kPadLeft, kPadRight, difficulty, 0, difficultyCount - 1);
    if (step != 0) {
      const int32_t next = StepFreeDifficulty(difficulty, step, difficultyCount);
      // A step that leads to the same difficulty plays no sound and rebuilds nothing.
      if (next != difficulty) {
        difficulty = next;
        GetSoundManager().PlaySe(kSeMove, 0);
        BuildDifficultyPanel();
        CThumbnail::ShowSelector(difficulty, true, difficultyCount);
      }
      // A left or right step uses up the frame; circle and cross are looked at only when there is
      // none.
      return true;
    }
  }
  if (pad.IsPressed(kPadCircle)) {
    GetSoundManager().PlaySe(kSeDecide, 0);
    // Set before closing, so that Transition can open the question when the window is gone instead
    // of finishing.
    confirmPending = 1;
    StartClosing();
  } else if (pad.IsPressed(kPadCross)) {
    GetSoundManager().PlaySe(kSeCancel, 0);
    // The song window was never closed here, so the list takes over without a transition.
    ReturnToList();
    onUpdate = &CFree::SongList;
  }
  return true;
}

// Undoes what a decide in SongList set up. The difficulty itself is kept, so deciding on the same
// song again starts from it; only a row change resets it.
void CMyRoom::CFree::ReturnToList() {
  thumbnail.difficultyChosen = 0;
  thumbnail.Select(thumbnailShown != 0, false);
  BuildSongPanel();
  if (ui::CUiListMenu* list = List()) list->SetCursorVisible(1);
  CThumbnail::ShowSelector(0, false, 0);
  selectorOpen = 0;
  thumbnail.ShowBadge(false);
}

void CMyRoom::CFree::OpenConfirmation() {
  const CGameData& game = GetGameData();
  const char* title =
      owner->freeCategory == kFreeCategoryExtra ? game.GetSelectedExtraSong().name : GetFreeSongTitle(song);
  const char* lines[3] = {title, nullptr, nullptr};
  int32_t count = 1;
  // Only a play choice adds the difficulty and the question; otherwise the title stands alone and
  // the window has one row.
  if (decision == kFreePlay) {
    lines[count++] = DifficultyName(difficulty);
    lines[count++] = hub::GetHubText(hub::kTextPlayQuestion);
  }
  size_t longest = 0;
  for (int32_t n = 0; n < count; ++n) longest = std::max(longest, std::strlen(lines[n]));
  ui::GetCaptionText().Clear();
  // The width is half the longest line's byte count, because a double-byte character takes two
  // bytes for one column: 26 bytes give 13 columns, 25 give 12.5.
  ui::CUiListMenu* list =
      confirmation.Open(kConfirmationId, Window::CWindowCheck::kQuestionWithHints, static_cast<float>(longest) / 2.0f,
                        static_cast<float>(count), -1.0f, -1.0f);
  if (list != nullptr) {
    for (int32_t n = 0; n < count; ++n) list->AddItem(lines[n], n);
  }
  onUpdate = &CFree::Confirmation;
}

bool CMyRoom::CFree::Confirmation(ModeRecord& /*record*/) {
  if (confirmation.Run() != 1) return false;
  if (confirmation.GetResult() == Window::CWindowCheck::kResultDecide) {
    Finish();
    return true;
  }
  // OpenConfirmation cleared the caption, so declining has to set it again before the list
  // reopens.
  ui::GetCaptionText().SetText(GetFreeCategoryText(owner->freeCategory));
  ReturnToList();
  // The question had its own window, so the focus is handed back to the song list before its
  // opening starts.
  ui::CUiContext::FocusWindow(CWindowFree::kWindowId);
  transition.Start(true, &thumbnail, false);
  onUpdate = &CFree::Transition;
  return true;
}

// Carries out the exit that belongs to the decision: the row from GetFreeExit says which parts of
// the choice are written, whether the preview stops and which state is requested.
void CMyRoom::CFree::Finish() {
  CGameData& game = GetGameData();
  const FreeExit& exit = GetFreeExit(decision);
  if (exit.writesChoice != 0) {
    game.difficulty = difficulty;
    // ChosenSong turns an extra row into its song number, so the game data gets that and not the
    // row's own value. With the flag below, Enter finds category and row again.
    game.songId = ChosenSong();
    game.SetReturnToSongList(true);
  }
  if (exit.setsPlayType != 0) game.SetPlayType(kPlaySong);
  if (exit.fadesIn != 0) game.SetSongListFadeIn(true);
  if (exit.stopsPreview != 0) StopPreview();
  if (decision == kFreeModules) {
    owner->moduleSingerCount = CountFreeSongSingers(owner->freeCategory, ChosenSong(), game.GetSelectedExtraSong());
    owner->moduleWindow = ModuleGroup(game.GetSaveData().GetFirstSelectionId());
  }
  if (decision == kFreePlay) {
    // The request waits for the leave reaction.
    owner->shiftTarget = exit.request;
    // Play alone is delayed: the target is stored in the owner, and Leaving requests it once the
    // reaction has ended.
    owner->StartReaction(kReactionDecoration);
    onUpdate = &CFree::Leaving;
    return;
  }
  owner->RequestShift(exit.request);
}

bool CMyRoom::CFree::Leaving(ModeRecord& record) {
  if (!owner->UpdateReaction(record.frameTime)) return false;
  // Shown only after the reaction, just before the shift is requested.
  ui::GetLoadingIndicator().Show(0);
  owner->RequestShift(owner->shiftTarget);
  return true;
}

bool CMyRoom::CFree::DrawPanel(ModeRecord& /*record*/) {
  for (const PanelLine& line : panel.lines) {
    if (line.text == nullptr) continue;
    // The text's alpha follows the thumbnail's fade: a line of alpha 1.0 at fraction 0.5 is drawn
    // at 0.5, so panel and picture appear and vanish together.
    ScreenPrintSetColor(line.color[0], line.color[1], line.color[2], line.color[3] * thumbnail.fadeFraction);
    ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // The print colour is shared state; without this, later prints would keep the last line's colour
  // and faded alpha.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return thumbnail.Draw();
}

}  // namespace MyRoom
