// The MP3 theater's menu states: the top menu, picking a piece, playing,
// editing and deleting a list, the messages and naming a list. Each state
// waits while its window opens (sub-step 0), reads the window (sub-step 1)
// and, once it decides on a next state, closes toward it (sub-step 2).
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/GameSongTable.h"
#include "game/app/Random.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRMp3Theater.h"
#include "game/room/activities/Mp3TheaterMessages.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowBase.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

// Runs one menu state per call: the state's update method reads the window or the selector,
// changes the lists if needed and picks what comes next. GoTo and GoToMessage carry that choice,
// while the naming state sets nextState and subStep itself. The states hand over through shared
// members: listIndex says which list is worked on, entryCursor where the editor reopens, and
// creating whether that list is new. A list is copied to the backup before its edits can be
// discarded, so the order of backup and state change matters.
constexpr int32_t kSoundAccept = 3;
constexpr int32_t kSoundBack = 4;
// One byte less than the path buffer it is used with, which leaves room for a terminator.
constexpr int32_t kPathLimit = kPlayListTextBytes - 1;

bool Pressed(int32_t bit) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(bit);
}

// A missing list reads as row 0, so callers can't tell it from the first row being selected.
int32_t SelectedRow(int32_t column) {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(CKruVRMp3Theater::kWindowId, column);
  return list != nullptr ? list->GetSelected() : 0;
}

void HidePanel() { ui::GetWidgetPanels().Hide(CKruVRMp3Theater::kPanel); }

}  // namespace

// Input is handled before the result is fetched, so the result belongs to this frame's buttons.
int32_t CKruVRMp3Theater::GetWindowResult() {
  ui::CUiContext::HandleWindowInput();
  return ui::CUiContext::GetFocusedWindowResult();
}

// The frame that switches to kRunning still returns true, so a state reads its first input one
// frame later. It returns false for kRunning and kClosing alike, which is why callers also test
// subStep before they act.
bool CKruVRMp3Theater::WaitOpening() {
  if (subStep != kOpening) return false;
  if (IsStateWindowBusy()) return true;
  fast = 0;
  subStep = kRunning;
  return true;
}

void CKruVRMp3Theater::UpdateTopMenu() {
  if (subStep == kOpening) {
    listIndex = 0;
    roomBusyNotice = 0;
    // Returning here leaves subStep at kOpening, so the resets above repeat each frame until the
    // fade ends and only then does WaitOpening get its turn.
    if (ui::GetSpriteManager().IsFading()) return;
  }
  if (WaitOpening() || subStep != kRunning) return;
  const int32_t result = GetWindowResult();
  topMenuItem = SelectedRow(0);
  if (result != ui::kWindowDecide && result != ui::kWindowCancel) return;
  // Cancel is passed as -1, a value no menu row can have.
  const Mp3TopMenuChoice choice = DecideMp3TopMenu(result == ui::kWindowCancel ? -1 : topMenuItem, listCount);
  if (choice.create) {
    HidePanel();
    // Makes UpdateNameList offer the default name instead of the name of the list at listIndex.
    creating = 1;
  }
  if (choice.message >= 0) {
    GoToMessage(choice.message);
  } else {
    GoTo(choice.next);
  }
}

// Appends the selected piece according to the selector's screen and, on the list screen, the
// window's column. False means nothing was selected that can be added. The slot matters only for
// MP3 files, whose shortened names are kept apart from the list.
bool CKruVRMp3Theater::TakeSelectedPiece(CVRPlayList& list, int32_t slot) {
  const int32_t code = selector.GetScreen();
  if (code == CMusicSelector::kScreenExtraSongs) {
    CMusicSelector::ExtraSongInfo info{};
    if (selector.GetExtraSongInfo(info, SelectedRow(0)) == 0) return false;
    list.AddSongText(CMusicSelector::kExtraSongBase + info.itemNumber, info.name);
    return true;
  }
  if (code != CMusicSelector::kScreenList) return false;
  const int32_t column = ui::CUiContext::GetWindowColumn(kWindowId);
  const int32_t row = SelectedRow(column);
  if (column == Window::CWindowMusic::kMp3Column) {
    Window::CWindowMusic* window = selector.GetActiveWindow();
    MusicBrowser* files = window != nullptr ? window->GetBrowser() : nullptr;
    if (files == nullptr) return false;
    // A folder is entered; a file stays as it is.
    files->EnterFolder(row);
    char path[kPlayListTextBytes] = {};
    if (files->GetEntryPath(row, path, sizeof path, kPathLimit, 1, 0) <= 0) return false;
    // The new entry is the last one, so only its name is built. With slot 1 and five entries after
    // adding, that is entry 4 in display slot 1 x 70 + 4 = 74.
    if (list.AddFile(path) != 0) MakeDisplayName(list, slot, list.GetCount() - 1);
    return true;
  }
  if (column != Window::CWindowMusic::kSongColumn) return false;
  // The song the row shows, in the window's own order.
  Window::CWindowMusic* window = selector.GetActiveWindow();
  // Without an active window the row is looked up in the game's song table instead; a negative
  // number from either source adds nothing.
  const int32_t song = window != nullptr ? window->GetItemSource(column, row) : GetSongList56(row);
  if (song < 0) return false;
  list.AddSong(song);
  return true;
}

// Serves both kStatePickPiece and kStateAddPieces, which differ only in where cancel leads and
// which list receives the piece. The selector is updated first, because the screen and next screen
// read afterwards drive the banner and the title.
void CKruVRMp3Theater::UpdateSelector() {
  if (WaitOpening() || subStep != kRunning) return;
  const int32_t result = selector.Update();
  const int32_t code = selector.GetScreen();
  // The banner is touched only when the screen changes; refilling it each frame would restart its
  // slide without end.
  if (code != lastResultCode) {
    ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
    auto refill = [&banner](std::initializer_list<int32_t> ids) {
      banner.Reset();
      banner.Start(0);
      for (int32_t id : ids) banner.Add(id);
      banner.SlideIn();
    };
    if (code == CMusicSelector::kScreenList || code == CMusicSelector::kScreenExtraSongs) {
      showTitle = 1;
    } else if (code == CMusicSelector::kScreenSearch) {
      refill({13});
    } else if (lastResultCode == CMusicSelector::kScreenSearch) {
      refill({41, 88, 2, 11});
    } else if (code == CMusicSelector::kScreenMessage) {
      refill({3});
    } else if (lastResultCode == CMusicSelector::kScreenMessage) {
      refill({41, 88, 2, 11});
    }
    lastResultCode = code;
  }
  const int32_t next = selector.GetNextScreen();
  // The banner slides out as soon as a change of screen is announced, and the block above reacts
  // once the new screen is there. The title likewise goes off when the search is next and comes
  // back on a list screen.
  if (next != lastNextAction) {
    if (next == CMusicSelector::kScreenSearch) {
      showTitle = 0;
      ui::GetNoticeBanner().SlideOut();
    } else if (lastNextAction == CMusicSelector::kScreenSearch || next == CMusicSelector::kScreenMessage ||
               lastNextAction == CMusicSelector::kScreenMessage) {
      ui::GetNoticeBanner().SlideOut();
    }
    lastNextAction = next;
  }
  if (result == ui::kWindowCancel) {
    // Inside a folder of the MP3 files the window goes up itself.
    Window::CWindowMusic* window = selector.GetActiveWindow();
    const MusicBrowser* files = window != nullptr ? window->GetBrowser() : nullptr;
    // At folder depth 1 or more, cancel is left to the window; at depth 0 it leaves the selector.
    if (code == CMusicSelector::kScreenList &&
        ui::CUiContext::GetWindowColumn(kWindowId) == Window::CWindowMusic::kMp3Column && files != nullptr &&
        files->GetDepth() > 0) {
      return;
    }
    // A new list may still be without entries here, so leaving has to be confirmed first.
    if (state == kStateAddPieces && creating != 0) {
      GoToMessage(kMessageDropNewList);
    } else {
      creating = 0;
      GoTo(state == kStateAddPieces ? kStateEditList : kStateTopMenu);
    }
    return;
  }
  if (result != ui::kWindowDecide) return;
  if (state == kStatePickPiece) {
    listStarted = 0;
    transport.index = 0;
    // Playback of a single piece uses a list of one entry, so it starts from an empty list at
    // index 0. If no piece is taken, the selector simply stays open.
    playing.Clear();
    if (!TakeSelectedPiece(playing, 0)) return;
    HidePanel();
    GoTo(kStatePlayback);
    return;
  }
  CVRPlayList& list = WorkedList();
  TakeSelectedPiece(list, listIndex);
  // A new list gets its backup now, with its first piece in it, so that is what discarding edits
  // returns to. An existing list was backed up when the editor was entered from the play lists;
  // copying it again here would make the added piece impossible to discard. For such a list the
  // cursor goes to the new last entry, for instance 11 of 12 entries.
  if (creating != 0) {
    BackUpList(listIndex);
    entryCursor = 0;
  } else {
    entryCursor = list.GetCount() > 0 ? list.GetCount() - 1 : 0;
  }
  creating = 0;
  GoTo(kStateEditList);
}

void CKruVRMp3Theater::UpdatePlayList() {
  if (WaitOpening()) return;
  if (subStep == kRunning) {
    const int32_t result = GetWindowResult();
    switch (result) {
      case ui::kWindowNoResult:
        if (Pressed(kPadStart)) {
          GetSoundManager().PlaySe(kSoundAccept, 0);
          transport.shuffle = transport.shuffle != 0 ? 0 : 1;
        } else if (Pressed(kPadSelect)) {
          GetSoundManager().PlaySe(kSoundAccept, 0);
          transport.repeat = transport.repeat != 0 ? 0 : 1;
        }
        break;
      case ui::kWindowDecide: {
        // Each column is one list, and WorkedList follows listIndex, so this must be set before
        // the copy below.
        listIndex = ui::CUiContext::GetWindowColumn(kWindowId);
        listStarted = 1;
        HidePanel();
        transport.index = SelectedRow(listIndex);
        // Playback works on a copy, so shuffling leaves the saved list in its own order. The
        // copy's names go into display slot 0, which list 0 uses as well.
        CopyPlayList(playing, WorkedList());
        MakeDisplayNames(playing, 0);
        // The chosen entry becomes the first and the rest are mixed behind it: choosing entry 7
        // still starts with that piece, now at index 0. The names are built again because they are
        // stored by position.
        if (transport.shuffle != 0) {
          playing.ShuffleKeepingFirst(transport.index, GetRandom());
          transport.index = 0;
          MakeDisplayNames(playing, 0);
        }
        GoTo(kStatePlayback);
        break;
      }
      case ui::kWindowCancel:
        GoTo(kStateTopMenu);
        break;
      case ui::kWindowPreviousColumn:
      case ui::kWindowNextColumn:
        listIndex = ui::CUiContext::GetWindowColumn(kWindowId);
        break;
      case ui::kWindowButton6:
        listIndex = ui::CUiContext::GetWindowColumn(kWindowId);
        // Taken before the editor can change anything, so that discarding the edits has a state to
        // return to.
        BackUpList(listIndex);
        GoTo(kStateEditList);
        break;
      default:
        break;
    }
  }
  // Also reached while closing, so the count stays visible until the window is gone, except on the
  // way to the editor.
  if (showTitle != 0 && nextState != kStateEditList) PrintListFill(WorkedList().GetCount());
}

void CKruVRMp3Theater::UpdateEditList() {
  // Drops a half-finished swap, so a row marked earlier can't pair with a row of the reopened
  // window.
  if (subStep == kOpening) swap.Clear();
  if (WaitOpening()) return;
  CVRPlayList& list = WorkedList();
  if (subStep == kRunning) {
    const int32_t result = GetWindowResult();
    const int32_t selected = SelectedRow(0);
    switch (result) {
      case ui::kWindowButton6: {
        // The removal works directly on the list. When it asks about deleting the whole list, the
        // message takes over; otherwise the editor reopens on itself to show the new rows, with
        // fast set until WaitOpening clears it.
        const EntryRemoval removal = RemoveEditedEntry(list, selected);
        if (removal.askDeleteList) {
          GoToMessage(kMessageLastEntry);
        } else {
          entryCursor = removal.cursor;
          fast = 1;
          GoTo(kStateEditList);
        }
        break;
      }
      case ui::kWindowButton5: {
        ui::CUiListMenu* window = ui::CUiContext::GetWindowList(kWindowId, 0);
        // A swap takes two presses: while Press returns false the row is only marked, and once it
        // returns true the marks go and the window is rebuilt with the cursor on the row pressed
        // last.
        if (!swap.Press(list, selected)) {
          if (window != nullptr) window->SetItemFlag(selected, Window::kIconMark, 1);
        } else {
          if (window != nullptr) window->ClearFlagAll(Window::kIconMark);
          entryCursor = selected;
          fast = 1;
          GoTo(kStateEditList);
        }
        break;
      }
      case ui::kWindowCancel:
        GoToMessage(kMessageLeaveEditor);
        break;
      case ui::kWindowNoResult:
        if (Pressed(kPadR)) {
          GetSoundManager().PlaySe(kSoundAccept, 0);
          // With 69 entries the selector still opens for one more; with 70 the notice appears
          // instead.
          if (list.GetCount() >= kPlayListCapacity) {
            GoToMessage(kMessageListFull);
          } else {
            GoTo(kStateAddPieces);
          }
        } else if (Pressed(kPadL)) {
          GetSoundManager().PlaySe(kSoundAccept, 0);
          HidePanel();
          // Renaming must start from the list's present name, not from a default one.
          creating = 0;
          GoTo(kStateNameList);
        }
        break;
      default:
        break;
    }
  }
  if (showTitle != 0 && nextState != kStateAddPieces) PrintListFill(list.GetCount());
}

void CKruVRMp3Theater::UpdateDeleteList() {
  if (WaitOpening() || subStep != kRunning) return;
  switch (GetWindowResult()) {
    case ui::kWindowDecide:
      listIndex = ui::CUiContext::GetWindowColumn(kWindowId);
      // Copies the full size of messageName whatever the name's length, so GetName must point to
      // at least that many bytes.
      std::memcpy(messageName, WorkedList().GetName(), sizeof messageName);
      GoToMessage(kMessageDeleteList);
      break;
    case ui::kWindowCancel:
      GoTo(kStateTopMenu);
      break;
    case ui::kWindowPreviousColumn:
    case ui::kWindowNextColumn:
      listIndex = ui::CUiContext::GetWindowColumn(kWindowId);
      break;
    default:
      break;
  }
}

void CKruVRMp3Theater::UpdateMessage() {
  if (WaitOpening() || subStep != kRunning) return;
  const bool plain = GetMp3TheaterMessage(messageNumber).plain;
  bool circle = false;
  if (Pressed(kPadCircle)) {
    GetSoundManager().PlaySe(kSoundAccept, 0);
    circle = true;
  } else if (Pressed(kPadCross)) {
    // A plain message has no second answer, so cross leaves it open and silent.
    if (plain) return;
    GetSoundManager().PlaySe(kSoundBack, 0);
  } else {
    return;
  }
  // The answer is worked out before the action below runs, so it uses the number of lists from
  // before a deletion.
  const Mp3MessageAnswer answer = AnswerMp3TheaterMessage(messageNumber, circle, listCount);
  if (answer.ignored) return;
  switch (answer.action) {
    case Mp3MessageAction::kRestoreList:
      RestoreList(listIndex);
      break;
    case Mp3MessageAction::kDeleteList:
      DeleteList(listIndex);
      break;
    case Mp3MessageAction::kCreateList:
      HidePanel();
      creating = 1;
      break;
    case Mp3MessageAction::kLeave:
      HidePanel();
      break;
    default:
      break;
  }
  // Comes after the switch, so a clear requested by the answer wins over the value set there. A
  // follow-up message likewise takes precedence over the next state.
  if (answer.clearCreating) creating = 0;
  if (answer.message >= 0) {
    GoToMessage(answer.message);
  } else {
    GoTo(answer.next);
  }
}

// Naming uses the system keyboard rather than window 0, so it skips WaitOpening. The room is
// hidden while the keyboard is open and shown again, without its characters, once naming ends.
void CKruVRMp3Theater::UpdateNameList() {
  CKruVRBase* base = GetRoomBase();
  if (subStep == kOpening) {
    selector.StopPreview();
    if (base != nullptr) {
      base->ShowRoom(false);
      base->statusIcons.ShowAll(0);
    }
    naming.Open(creating != 0 ? GetDefaultListName() : WorkedList().GetName());
    subStep = kRunning;
    return;
  }
  if (subStep != kRunning || !naming.Update()) return;
  const NamingNext next = ApplyListName(lists, creating != 0, naming.IsAccepted(), naming.GetName(), listCount,
                                        listIndex, GetMp3DefaultListNames());
  if (base != nullptr) {
    base->ShowRoom(true);
    base->ShowCharacters(false);
    base->statusIcons.ShowAll(1);
  }
  RestartRoomMusic();
  // Set directly instead of through GoTo, since this state has no window of its own to close.
  nextState = next == NamingNext::kAddPieces ? kStateAddPieces
              : next == NamingNext::kEditor  ? kStateEditList
                                             : kStateTopMenu;
  // On the way to kStateAddPieces creating stays set, so that cancelling there asks about dropping
  // the list and the first piece triggers its backup.
  if (next == NamingNext::kTopMenu) creating = 0;
  subStep = kClosing;
}

}  // namespace LumisongRoom
