// The theater's menu states reacting to their window: the top menu, the
// pick lists, playing, editing and deleting a play list, the singer
// selection, the messages and the naming of a list.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/FillFromCatalogue.h"
#include "game/app/Random.h"
#include "game/app/save/ContentTables.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRPvTheater.h"
#include "game/room/activities/PvSequence.h"
#include "game/room/core/RoomTexts.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kDecideSound = 3;
constexpr int32_t kCancelSound = 4;
constexpr int32_t kListSound = 7;

// The three default list names.
struct DefaultNames {
  // Wrapped in a struct because a function cannot return a bare array by value.
  const char* const names[CKruVRPvTheater::kMaxLists];
};
DefaultNames GetDefaultNames() {
  return {
      {GetRoomText(kTextPvDefaultName0), GetRoomText(kTextPvDefaultName0 + 1), GetRoomText(kTextPvDefaultName0 + 2)}};
}

// The "( n / 70)" counter over a list window.
void PrintListFill(int32_t count) {
  char fill[16];
  FormatListFill(fill, sizeof fill, count);
  ScreenPrintf(388, 89, "%s", fill);
}

// False when there is no pad, so callers need no check of their own.
bool Pressed(int32_t bit) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(bit);
}

void PlaySe(int32_t sound) { GetSoundManager().PlaySe(sound, 0); }

}  // namespace

// Results other than decide and cancel are ignored. Cancel asks message 7, whose decide answer
// leads to the room; a row past the listed cases asks the same.
void CKruVRPvTheater::RunTop(int32_t result) {
  if (result == ui::kWindowCancel) {
    ShowMessage(7);
    return;
  }
  if (result != ui::kWindowDecide) return;
  topMenuItem = GetSelectedRow();
  switch (topMenuItem) {
    case 0:
      Close(kStatePickGame);
      return;
    case 1:
      // Nothing to play yet: message 5 goes straight to naming a new list when answered with
      // decide.
      if (listCount == 0) {
        ShowMessage(5);
      } else {
        Close(kStatePlayList);
      }
      return;
    case 2:
      if (listCount >= kMaxLists) {
        ShowMessage(9);
        return;
      }
      ui::GetWidgetPanels().Hide(kPanel);
      // Tells RunNameList and the states after it that the list is new; it stays set until the
      // first entry is in or the list is given up.
      creating = 1;
      Close(kStateNameList);
      return;
    case 3:
      if (listCount == 0) {
        ShowMessage(6);
      } else {
        Close(kStateDeleteList);
      }
      return;
    case 4:
      // The selection works on copies, taken afresh each time, so cancelling leaves the save as it
      // was. RunSinger writes them back.
      CopySingersFromSave();
      singerSlot = 0;
      Close(kStateSinger);
      return;
    default:
      ShowMessage(7);
      return;
  }
}

void CKruVRPvTheater::RunPickGame(int32_t result) {
  if (result == ui::kWindowCancel) {
    Close(kStateTop);
  } else if (result == ui::kWindowButton10) {
    PlaySe(kListSound);
    returnState = kStatePickGame;
    Close(kStateLoadExtra);
  } else if (result == ui::kWindowDecide) {
    PvSequence& sequence = GetPvSequence();
    // A single music video plays as a queue of one. The old queue is cleared first so that index 0
    // is the song just picked.
    GetGameData().SetTheaterPlayIndex(0);
    sequence.listStarted = 0;
    sequence.queue.Clear();
    sequence.queue.AddSong(SongList(GetSelectedRow()));
    Close(kStateStartPv);
  }
}

void CKruVRPvTheater::RunPlayList(int32_t result) {
  PvSequence& sequence = GetPvSequence();
  switch (result) {
    // The switches are read only on a frame without a window result. XOR with 1 flips them between
    // 0 and 1.
    case ui::kWindowNoResult:
      if (Pressed(kPadStart)) {
        PlaySe(kDecideSound);
        sequence.shuffle ^= 1;
      } else if (Pressed(kPadSelect)) {
        PlaySe(kDecideSound);
        sequence.repeat ^= 1;
      }
      break;
    case ui::kWindowDecide: {
      const CVRPlayList& list = GetList(listIndex);
      int32_t index = GetSelectedRow();
      sequence.listStarted = 1;
      sequence.queue.Clear();
      // The list ends at the first id of -1 or at full capacity. It is copied, so shuffling the
      // queue leaves the list's own order alone.
      for (int32_t i = 0; i < kPlayListCapacity && list.GetEntryId(i) != -1; ++i) {
        sequence.queue.AddSongText(list.GetEntryId(i), list.GetEntryText(i));
      }
      if (sequence.shuffle != 0) {
        // The chosen row is handed to the shuffle, and play then begins at index 0. Unshuffled,
        // choosing row 4 begins at index 4.
        sequence.queue.ShuffleKeepingFirst(index, GetRandom());
        index = 0;
      }
      GetGameData().SetTheaterPlayIndex(index);
      Close(kStateStartPv);
      break;
    }
    case ui::kWindowCancel:
      Close(kStateTop);
      break;
    case ui::kWindowPreviousColumn:
    case ui::kWindowNextColumn:
      listIndex = GetColumn();
      break;
    case ui::kWindowButton6:
      listIndex = GetColumn();
      // The target comes first: this keeps the list as it was before editing, for message 1 to put
      // back if the changes are dropped.
      CopyPlayList(backupList, playLists[listIndex]);
      Close(kStateEditList);
      break;
    default:
      break;
  }
  if (showTitle != 0 && nextState != kStateEditList) PrintListFill(GetList(listIndex).GetCount());
}

// Changes go straight into playLists. After a removal or a swap the same state is closed and
// opened again, with entryCursor as the row to stand on and fast set.
void CKruVRPvTheater::RunEditList(int32_t result) {
  CVRPlayList& list = playLists[listIndex];
  const int32_t row = GetSelectedRow();
  switch (result) {
    case ui::kWindowButton6: {  // TRIANGLE: remove the entry
      const EntryRemoval removal = RemoveEditedEntry(list, row);
      // The whole list is at stake here, so message 4 asks first: decide deletes the list, cancel
      // returns to the editor.
      if (removal.askDeleteList) {
        ShowMessage(4);
        break;
      }
      entryCursor = removal.cursor;
      fast = 1;
      Close(kStateEditList);
      break;
    }
    case ui::kWindowButton5:  // SQUARE: pick, then swap
      // While Press returns false there is nothing new to show, and the window stays open as it
      // is.
      if (!entrySwap.Press(list, row)) break;
      entryCursor = row;
      fast = 1;
      Close(kStateEditList);
      break;
    case ui::kWindowCancel:
      ShowMessage(0);
      break;
    case ui::kWindowButton10:
      PlaySe(kDecideSound);
      // Room is checked here, before a song can be picked; with one place left, adding still goes
      // ahead.
      if (list.GetCount() > kPlayListCapacity - 1) {
        ShowMessage(8);
      } else {
        Close(kStateAddGame);
      }
      break;
    case ui::kWindowButton9:
      PlaySe(kDecideSound);
      ui::GetWidgetPanels().Hide(kPanel);
      // An existing list is renamed, so naming starts from its own name instead of a default one.
      creating = 0;
      Close(kStateNameList);
      break;
    default:
      break;
  }
  if (showTitle != 0 && nextState != kStateAddGame) PrintListFill(list.GetCount());
}

void CKruVRPvTheater::RunDeleteList(int32_t result) {
  if (result == ui::kWindowDecide) {
    listIndex = GetColumn();
    std::strncpy(messageName, GetList(listIndex).GetName(), sizeof messageName - 1);
    ShowMessage(2);
  } else if (result == ui::kWindowCancel) {
    Close(kStateTop);
  } else if (result == ui::kWindowPreviousColumn || result == ui::kWindowNextColumn) {
    listIndex = GetColumn();
  }
}

void CKruVRPvTheater::RunAddGame(int32_t result) {
  if (result == ui::kWindowDecide) {
    const int32_t id = SongList(GetSelectedRow());
    // Picking a song that is not owned does nothing and leaves the list open.
    if (!GetGameData().GetSaveData().IsSongOwned(id)) return;
    AddEntry(id, Window::GetSongTitle(id));
  } else if (result == ui::kWindowButton10) {
    PlaySe(kListSound);
    returnState = kStateAddGame;
    Close(kStateLoadExtra);
  } else if (result == ui::kWindowCancel) {
    // A list still being created has no entry yet, so cancel asks message 3 whether to give it up.
    // An existing list simply goes back to the editor.
    if (creating != 0) {
      ShowMessage(3);
    } else {
      creating = 0;
      Close(kStateEditList);
    }
  }
}

// The first entry of a new list also renews the backup, so dropping later edits goes back to the
// list with that one entry, not to an empty one. Otherwise the cursor goes to the added entry:
// with five entries, row 4.
void CKruVRPvTheater::AddEntry(int32_t id, const char* text) {
  CVRPlayList& list = playLists[listIndex];
  list.AddSongText(id, text);
  if (creating != 0) {
    CopyPlayList(backupList, list);
    entryCursor = 0;
  } else {
    entryCursor = list.GetCount() - 1;
  }
  creating = 0;
  Close(kStateEditList);
}

void CKruVRPvTheater::CopySingersFromSave() {
  const CKruSaveData& save = GetGameData().GetSaveData();
  singerModules[0] = save.GetTheaterFirstId();
  singerModules[1] = save.GetTheaterSecondId();
  singerEntries[0] = save.GetTheaterFirstEntry();
  singerEntries[1] = save.GetTheaterSecondEntry();
}

// The singers are chosen one after the other: slot 0, then slot 1 if twoSingers is set. Only the
// last confirmation writes to the save; cancel steps back from slot 1 to slot 0, and from there to
// the top menu.
void CKruVRPvTheater::RunSinger(int32_t result) {
  if (result == ui::kWindowButton5) {
    StartPreview(singerModules[singerSlot == 0 ? 0 : 1], 0);
  } else if (result == ui::kWindowCancel) {
    if (singerSlot == 1) {
      singerSlot = 0;
      Close(kStateSinger);
    } else {
      Close(kStateTop);
    }
  } else if (result == ui::kWindowDecide) {
    if (GetSelectedRow() == 0) {
      Close(kStateModule);
    } else if (singerSlot == 0 && twoSingers != 0) {
      // The first module may have changed since the rule last ran, so the second is adjusted
      // before its slot is shown.
      singerModules[1] = ApplyTwoSingerRule(singerModules[0], singerModules[1]);
      singerSlot = 1;
      Close(kStateSinger);
    } else {
      CKruSaveData& save = GetGameData().GetSaveData();
      save.SetTheaterFirst(singerModules[0], singerEntries[0]);
      save.SetTheaterSecond(singerModules[1], singerEntries[1]);
      singerSlot = 0;
      Close(kStateTop);
    }
  }
}

// Rows follow ModuleDisplayOrder, so a row must be turned into a module id before use. Choosing a
// module not owned, or for the second singer the first one's, does nothing.
void CKruVRPvTheater::RunModule(int32_t result) {
  if (result == ui::kWindowButton5) {
    StartPreview(ModuleDisplayOrder(GetSelectedRow()), 1);
  } else if (result == ui::kWindowDecide) {
    const int32_t module = ModuleDisplayOrder(GetSelectedRow());
    const bool takenByFirst = singerSlot == 1 && module == singerModules[0];
    if (!GetGameData().GetSaveData().IsModuleOwned(module) || takenByFirst) return;
    singerModules[singerSlot == 0 ? 0 : 1] = module;
    Close(kStateSinger);
  } else if (result == ui::kWindowCancel) {
    Close(kStateSinger);
  } else if (result == ui::kWindowButton10) {
    PlaySe(kListSound);
    returnState = kStateModule;
    Close(kStateLoadExtra);
  }
}

void CKruVRPvTheater::RunPickExtra(int32_t result) {
  if (result == ui::kWindowCancel) {
    Close(kStateTop);
  } else if (result == ui::kWindowButton9) {
    PlaySe(kListSound);
    Close(kStatePickGame);
  } else if (result == ui::kWindowDecide) {
    const DlcEntry1* entry = itemList.GetEntry1(GetSelectedRow());
    if (entry == nullptr) return;
    PvSequence& sequence = GetPvSequence();
    GetGameData().SetTheaterPlayIndex(0);
    sequence.listStarted = 0;
    sequence.queue.Clear();
    // StartPv takes kFirstExtraPv off again to find the entry, so both must use the same base. An
    // entry without a name gets an empty text.
    sequence.queue.AddSongText(kFirstExtraPv + entry->number, entry->name != nullptr ? entry->name : "");
    Close(kStateStartPv);
  }
}

void CKruVRPvTheater::RunAddExtra(int32_t result) {
  if (result == ui::kWindowDecide) {
    const DlcEntry1* entry = itemList.GetEntry1(GetSelectedRow());
    if (entry != nullptr) AddEntry(kFirstExtraPv + entry->number, entry->name != nullptr ? entry->name : "");
  } else if (result == ui::kWindowButton9) {
    PlaySe(kListSound);
    Close(kStateAddGame);
  } else if (result == ui::kWindowCancel) {
    // Shares the cancel of the built-in list, so a list still being created asks the same
    // question.
    RunAddGame(result);
  }
}

void CKruVRPvTheater::RunExtraModule(int32_t result) {
  if (result == ui::kWindowButton5) {
    if (const DlcEntry2* entry = itemList.GetEntry2(GetSelectedRow())) StartPreview(kBuiltInModules + entry->number, 1);
  } else if (result == ui::kWindowDecide) {
    const int32_t row = GetSelectedRow();
    const DlcEntry2* entry = itemList.GetEntry2(row);
    if (entry == nullptr) return;
    const int32_t module = kBuiltInModules + entry->number;
    const int32_t slot = singerSlot == 0 ? 0 : 1;
    if (slot == 1 && module == singerModules[0]) return;
    singerModules[slot] = module;
    // Keeps the entry's details with the slot: a later preview from the singer selection reads the
    // face variant from singerEntries, not from the list.
    FillEntryFromCatalogue(singerEntries[slot], row);
    Close(kStateSinger);
  } else if (result == ui::kWindowCancel) {
    Close(kStateSinger);
  } else if (result == ui::kWindowButton9) {
    PlaySe(kListSound);
    Close(kStateModule);
  }
}

// Every frame until the list has loaded: the modules for the module list,
// else the music videos; then the list (or, for a music video about to
// start, the start again). Nothing found: message 10, which goes back to
// the state that asked.
void CKruVRPvTheater::RunLoadExtra() {
  switch (itemList.Load(returnState == kStateModule ? 2 : 1)) {
    case CDlcList::kLoaded:
      if (returnState == kStateStartPv) {
        Close(kStateStartPv);
      } else if (returnState == kStateModule) {
        Close(kStateExtraModule);
      } else {
        Close(returnState == kStateAddGame ? kStateAddExtra : kStatePickExtra);
      }
      return;
    case CDlcList::kFailed:
    case CDlcList::kNoItem:
      message = 10;
      Close(kStateMessage);
      return;
    default:
      return;
  }
}

// Decide or circle confirms, cancel or cross declines. Messages 0 and 1 end the editing together:
// confirming 0 keeps the edits, declining it asks 1, and confirming 1 restores the backup.
void CKruVRPvTheater::RunMessage(int32_t answer) {
  // These only inform, so declining does nothing and the message stays until confirmed.
  const bool plain = message == 6 || message == 8 || message == 9 || message == 10;
  if (answer == ui::kWindowDecide || Pressed(kPadCircle)) {
    PlaySe(kDecideSound);
    switch (message) {
      case 0:
        Close(kStatePlayList);
        break;
      case 1:
        CopyPlayList(playLists[listIndex], backupList);
        Close(kStatePlayList);
        break;
      case 2:
        DeletePlayList(playLists, listIndex, listCount, listIndex);
        // listCount is read after the delete: once no list is left, the top menu opens instead of
        // an empty list window.
        Close(listCount > 0 ? kStateDeleteList : kStateTop);
        break;
      case 3:
        DeletePlayList(playLists, listIndex, listCount, listIndex);
        creating = 0;
        Close(kStateTop);
        break;
      case 4:
        DeletePlayList(playLists, listIndex, listCount, listIndex);
        Close(listCount > 0 ? kStatePlayList : kStateTop);
        break;
      case 5:
        ui::GetWidgetPanels().Hide(kPanel);
        creating = 1;
        Close(kStateNameList);
        break;
      case 7:
        ui::GetWidgetPanels().Hide(kPanel);
        Close(kStateToRoom);
        break;
      case 8:
        Close(kStateEditList);
        break;
      case 10:
        if (returnState == kStateStartPv) {
          // The music video cannot start: the sequence ends at the menus.
          GetPvSequence().running = 0;
          Close(kStateTop);
        } else if (returnState == kStateModule || returnState == kStateExtraModule) {
          Close(kStateModule);
        } else if (returnState == kStateSinger) {
          const int32_t slot = singerSlot == 0 ? 0 : 1;
          // The module whose preview failed is replaced by module 0. The rule then runs again, as
          // a change in the first slot can affect the second.
          singerModules[slot] = 0;
          singerModules[1] = ApplyTwoSingerRule(singerModules[0], singerModules[1]);
          Close(kStateSinger);
        } else {
          Close(returnState == kStateAddGame ? kStateAddGame : kStatePickGame);
        }
        break;
      default:
        Close(kStateTop);
        break;
    }
    return;
  }
  if (plain || !(answer == ui::kWindowCancel || Pressed(kPadCross))) return;
  PlaySe(kCancelSound);
  switch (message) {
    case 0:
      ShowMessage(1);
      returnState = kStateEditList;
      break;
    case 1:
    case 4:
    case 8:
      Close(kStateEditList);
      break;
    case 2:
      Close(kStateDeleteList);
      break;
    case 3:
      Close(kStateAddGame);
      break;
    default:
      Close(kStateTop);
      break;
  }
}

const char* CKruVRPvTheater::GetDefaultListName() const {
  const DefaultNames defaults = GetDefaultNames();
  // The namespace is spelled out because the member of the same name would otherwise hide the
  // function.
  return LumisongRoom::GetDefaultListName(playLists, defaults.names);
}

// Called again until the keyboard finishes; namingOpen makes sure it is opened once per naming.
void CKruVRPvTheater::RunNameList() {
  if (namingOpen == 0) {
    stageManager.SetVisible(false);
    naming.Open(creating != 0 ? GetDefaultListName() : GetList(listIndex).GetName());
    namingOpen = 1;
  }
  // A keyboard the pool could not hold has finished at once, cancelled.
  if (!naming.Update()) return;
  namingOpen = 0;
  const char* const names[kMaxLists] = {GetRoomText(kTextPvDefaultName0), GetRoomText(kTextPvDefaultName0 + 1),
                                        GetRoomText(kTextPvDefaultName0 + 2)};
  switch (ApplyListName(playLists, creating != 0, naming.IsAccepted(), naming.GetName(), listCount, listIndex, names)) {
    case NamingNext::kAddPieces:
      // creating stays set here, since the new list still needs its first entry; the other
      // outcomes clear it.
      nextState = kStateAddGame;
      break;
    case NamingNext::kEditor:
      creating = 0;
      nextState = kStateEditList;
      break;
    default:
      creating = 0;
      nextState = kStateTop;
      break;
  }
  subStep = kClosing;
}

}  // namespace LumisongRoom
