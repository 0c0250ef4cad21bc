// The list editing both theaters share: each keeps three named play lists
// (saved in the system save record), a backup taken before a list is
// edited, a count of lists in use and the list being worked on. A list is
// created and renamed on the system keyboard, filled, reordered by picking
// two entries and swapping them, trimmed entry by entry and deleted.
//
// The rules are kept apart from the windows, so that each theater draws its
// own and a test needs no screen.
#pragma once

#include <cstdint>

#include "game/room/activities/CVRPlayList.h"

class CTovPspOsk;

namespace LumisongRoom {

inline constexpr int32_t kPlayListSlots = 3;
// Bytes of a list name with its terminator, as the keyboard gives it in
// game text.
inline constexpr int32_t kListNameBytes = kPlayListNameBytes;

using PlayListSet = CVRPlayList[kPlayListSlots];
// A theater's three default list names, offered in order.
using DefaultListNames = const char* const[kPlayListSlots];

// `to` emptied, then given `from`'s name and its entries up to the first
// one not in use (game songs, songs with their texts, files; at most 70).
void CopyPlayList(CVRPlayList& to, const CVRPlayList& from);

// Deletes list `list` (0-2): the list count drops by one, the list index
// drops by one when it stands at or past the new count, the later lists
// move down one slot (the move stops at the first list without a name),
// each leaving its slot empty, and the last slot is emptied. A list
// outside 0-2 changes nothing.
void DeletePlayList(PlayListSet& lists, int32_t list, int32_t& listCount, int32_t& listIndex);

// The first of `names` that no named list uses; the scan over the lists
// stops at the first list without a name. When every name is taken, the
// first.
const char* GetDefaultListName(const PlayListSet& lists, DefaultListNames& names);

// TRIANGLE on entry `cursor` of the list being edited.
struct EntryRemoval {
  // The list holds only this entry: nothing removed, the player is asked
  // whether to delete the whole list.
  bool askDeleteList;
  // The entry selected afterwards: the removed position, at most the last
  // entry left.
  int32_t cursor;
};
EntryRemoval RemoveEditedEntry(CVRPlayList& list, int32_t cursor);

// SQUARE in the editor: the first press picks an entry (shown checked), the
// second swaps the picked and the selected entries (not a move).
class CVREntrySwap {
 public:
  // True when this press swapped two entries of `list`.
  bool Press(CVRPlayList& list, int32_t selected);
  void Clear() { picked_ = 0; }
  bool IsPicked() const { return picked_ != 0; }
  int32_t GetPicked() const { return entry_; }

 private:
  int32_t picked_ = 0;
  int32_t entry_ = 0;
};

// Naming a list on the system keyboard, from the game's pool. The keyboard
// block comes from the pool and may be refused: a keyboard that could not
// be made counts as one the player cancelled.
class CVRListNaming {
 public:
  using Allocator = void* (*)(uint32_t size);

  // `allocate` null: the game pool.
  explicit CVRListNaming(Allocator allocate = nullptr);
  ~CVRListNaming();
  CVRListNaming(const CVRListNaming&) = delete;
  CVRListNaming& operator=(const CVRListNaming&) = delete;

  // Opens the keyboard on the game text `initial` (at most 64 bytes),
  // converted to UTF-8.
  void Open(const char* initial);
  // Polled once a frame: true once the keyboard has finished (at once when
  // it could not be made). The keyboard is destroyed then.
  bool Update();
  // The keyboard ended with a confirmed text.
  bool IsAccepted() const { return accepted_ != 0; }
  // The confirmed text in game text (empty when not accepted).
  const char* GetName() const { return name_; }
  bool IsOpen() const { return keyboard_ != nullptr; }
  // A keyboard still open is destroyed, not accepted.
  void Close();

 private:
  void Destroy();

  Allocator allocate_;
  CTovPspOsk* keyboard_ = nullptr;
  uint8_t accepted_ = 0;
  uint8_t finished_ = 1;
  char name_[kListNameBytes] = {};
};

// Where a theater goes once the keyboard has finished.
enum class NamingNext : int32_t { kTopMenu, kAddPieces, kEditor };

// The keyboard's answer applied. Accepted: `name` names list [listCount]
// when creating (the list index then moves to it and the count grows: go
// on adding pieces), else list [listIndex] (back to the editor); an empty
// name takes the default name. Not accepted: nothing changes; creating goes
// back to the top menu (the new list is not kept), renaming to the editor.
NamingNext ApplyListName(PlayListSet& lists, bool creating, bool accepted, const char* name, int32_t& listCount,
                         int32_t& listIndex, DefaultListNames& defaults);

// The "( n / 70)" counter over a list window.
void FormatListFill(char* out, uint32_t size, int32_t count);

}  // namespace LumisongRoom
