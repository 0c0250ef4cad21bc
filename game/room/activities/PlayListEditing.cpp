/*
 * Applies play-list edits to a fixed set of slots, without drawing anything. Lists in use are
 * packed from slot 0 and an empty name marks a free slot, so scans stop at the first nameless one.
 * To name a list, a caller opens the keyboard, polls Update until it answers true, then passes
 * IsAccepted and GetName to ApplyListName, which picks the slot and the next screen. The list
 * count and index belong to the caller and are changed by reference.
 */
#include "game/room/activities/PlayListEditing.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "game/app/GamePool.h"
#include "game/app/GameTextConversion.h"
#include "game/app/system/CTovPspOsk.h"

namespace LumisongRoom {
namespace {

// UTF-8 bytes the keyboard starts from and gives back.
constexpr int32_t kUtf8Bytes = kListNameBytes;

bool IsNamed(const CVRPlayList& list) { return list.GetName()[0] != 0; }

}  // namespace

// `to` is cleared before `from` is read, so the two must be different lists.
void CopyPlayList(CVRPlayList& to, const CVRPlayList& from) {
  to.Clear();
  to.SetName(from.GetName());
  for (int32_t i = 0; i < kPlayListCapacity && from.IsEntryUsed(i); ++i) {
    const int32_t id = from.GetEntryId(i);
    const char* text = from.GetEntryText(i);
    // Files are told apart first: they carry a text too and would otherwise be added as songs with
    // texts.
    if (from.IsEntryFile(i)) {
      to.AddFile(text);
    } else if (text[0] != 0) {
      to.AddSongText(id, text);
    } else {
      to.AddSong(id);
    }
  }
}

void DeletePlayList(PlayListSet& lists, int32_t list, int32_t& listCount, int32_t& listIndex) {
  if (list < 0 || list >= kPlayListSlots) return;
  --listCount;
  // With three lists and index 2, deleting slot 0 gives count 2 and index 1. Deleting the only
  // list leaves index -1.
  if (listIndex >= listCount) --listIndex;
  lists[list].Clear();
  // A moved list leaves its slot empty, so that no list is left twice
  // behind the count (and saved twice).
  for (int32_t i = list + 1; i < kPlayListSlots && IsNamed(lists[i]); ++i) {
    CopyPlayList(lists[i - 1], lists[i]);
    lists[i].Clear();
  }
  lists[kPlayListSlots - 1].Clear();
}

const char* GetDefaultListName(const PlayListSet& lists, DefaultListNames& names) {
  for (const char* name : names) {
    bool used = false;
    for (const CVRPlayList& list : lists) {
      if (!IsNamed(list)) break;
      if (std::strcmp(list.GetName(), name) == 0) used = true;
    }
    if (!used) return name;
  }
  return names[0];
}

EntryRemoval RemoveEditedEntry(CVRPlayList& list, int32_t cursor) {
  if (list.GetCount() == 1) return {true, cursor};
  list.Remove(cursor);
  // Removing entry 2 of three leaves last = 1, which becomes the cursor; removing entry 0 keeps
  // the cursor at 0.
  const int32_t last = list.GetCount() - 1;
  return {false, cursor < last ? cursor : (last > 0 ? last : 0)};
}

bool CVREntrySwap::Press(CVRPlayList& list, int32_t selected) {
  if (picked_ == 0) {
    picked_ = 1;
    entry_ = selected;
    return false;
  }
  list.Swap(entry_, selected);
  picked_ = 0;
  return true;
}

// Destroy frees through FreeToGamePool whichever allocator is set, so a replacement must return
// blocks that function accepts, or null.
CVRListNaming::CVRListNaming(Allocator allocate) : allocate_(allocate ? allocate : &AllocateFromGamePool) {}

CVRListNaming::~CVRListNaming() { Destroy(); }

void CVRListNaming::Destroy() {
  if (keyboard_ == nullptr) return;
  // The keyboard was built in place in a raw block, so its destructor is called by hand before the
  // block is freed.
  keyboard_->~CTovPspOsk();
  FreeToGamePool(keyboard_);
  keyboard_ = nullptr;
}

void CVRListNaming::Close() {
  Destroy();
  finished_ = 1;
}

// name_ is wiped before `initial` is read, so passing GetName() here would open an empty text.
void CVRListNaming::Open(const char* initial) {
  Destroy();
  accepted_ = 0;
  std::memset(name_, 0, sizeof name_);
  void* block = allocate_(sizeof(CTovPspOsk));
  if (block == nullptr) {
    // Being finished makes Update answer true before it reaches the null keyboard.
    finished_ = 1;
    return;
  }
  keyboard_ = new (block) CTovPspOsk();
  finished_ = 0;
  char text[kListNameBytes] = {};
  if (initial != nullptr) std::memcpy(text, initial, strnlen(initial, kListNameBytes - 1));
  char utf8[kUtf8Bytes] = {};
  ui::GameTextToUtf8(utf8, sizeof utf8, text);
  keyboard_->Open(utf8);
}

bool CVRListNaming::Update() {
  if (finished_ != 0) return true;
  if (keyboard_->Update() == 0) return false;
  const auto* entered = static_cast<const char*>(keyboard_->GetText(1));
  if (keyboard_->IsAccepted() != 0 && entered != nullptr) {
    accepted_ = 1;
    // The text comes from the keyboard, so it is converted into name_ before Destroy runs.
    ui::Utf8ToGameText(name_, kListNameBytes - 1, entered);
  }
  finished_ = 1;
  Destroy();
  return true;
}

NamingNext ApplyListName(PlayListSet& lists, bool creating, bool accepted, const char* name, int32_t& listCount,
                         int32_t& listIndex, DefaultListNames& defaults) {
  if (!accepted) return creating ? NamingNext::kTopMenu : NamingNext::kEditor;
  const int32_t target = creating ? listCount : listIndex;
  // A full set (listCount 3 when creating) has no slot to name and ends like a cancelled keyboard.
  if (target < 0 || target >= kPlayListSlots) return creating ? NamingNext::kTopMenu : NamingNext::kEditor;
  CVRPlayList& list = lists[target];
  list.SetName(name);
  if (!IsNamed(list)) list.SetName(GetDefaultListName(lists, defaults));
  if (!creating) return NamingNext::kEditor;
  listIndex = listCount;
  ++listCount;
  return NamingNext::kAddPieces;
}

void FormatListFill(char* out, uint32_t size, int32_t count) {
  std::snprintf(out, size, "(%2d / %2d)", static_cast<int>(count), static_cast<int>(kPlayListCapacity));
}

}  // namespace LumisongRoom
