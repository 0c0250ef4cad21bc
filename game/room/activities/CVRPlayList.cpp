/*
 * Keeps a fixed-size playlist of songs and files, packed from slot 0, with count_ as the next free
 * slot. The add methods fill that slot and return 0 when the list is full, and Remove closes the
 * gap. Both shuffles reorder entries in place through Swap, with positions drawn from a shuffle
 * bag.
 */
#include "game/room/activities/CVRPlayList.h"

#include <cstring>
#include <utility>

#include "game/app/system/CopyField.h"
#include "game/ui/CShuffleBag.h"

namespace LumisongRoom {

static_assert(kPlayListCapacity == ui::CShuffleBag::kCapacity, "a list's positions fit the shared shuffle");

void CVRPlayList::ClearEntry(tagPlayListEntry& entry) {
  entry.id = -1;
  std::memset(entry.text, 0, sizeof entry.text);
  entry.file = 0;
}

void CVRPlayList::Clear() {
  for (tagPlayListEntry& entry : entries_) ClearEntry(entry);
  std::memset(name_, 0, sizeof name_);
  count_ = 0;
}

tagPlayListEntry* CVRPlayList::NextSlot() { return count_ < kPlayListCapacity ? &entries_[count_] : nullptr; }

int32_t CVRPlayList::AddSong(int32_t id) {
  tagPlayListEntry* entry = NextSlot();
  if (!entry) return 0;
  entry->id = id;
  CopyField(entry->text, sizeof entry->text, nullptr);
  entry->file = 0;
  ++count_;
  return 1;
}

int32_t CVRPlayList::AddSongText(int32_t id, const char* text) {
  tagPlayListEntry* entry = NextSlot();
  if (!entry || !text) return 0;
  entry->id = id;
  CopyField(entry->text, sizeof entry->text, text);
  entry->file = 0;
  ++count_;
  return 1;
}

int32_t CVRPlayList::AddFile(const char* path) {
  tagPlayListEntry* entry = NextSlot();
  if (!entry || !path) return 0;
  // The id is not written, so it stays what the slot held, which is -1 after ClearEntry.
  CopyField(entry->text, sizeof entry->text, path);
  entry->file = 1;
  ++count_;
  return 1;
}

int32_t CVRPlayList::Remove(int32_t index) {
  if (index < 0 || index >= count_) return 0;
  // The whole array moves up, not just the used part, and the last slot is cleared. Removing index
  // 1 from A, B, C leaves A, C.
  for (int32_t i = index; i + 1 < kPlayListCapacity; ++i) entries_[i] = entries_[i + 1];
  ClearEntry(entries_[kPlayListCapacity - 1]);
  --count_;
  return 1;
}

void CVRPlayList::Swap(int32_t a, int32_t b) {
  // The limit is the capacity, not count_, so unused slots can be swapped too.
  if (a < 0 || a >= kPlayListCapacity || b < 0 || b >= kPlayListCapacity) return;
  std::swap(entries_[a], entries_[b]);
}

void CVRPlayList::Shuffle(ui::IRandomSource& rng) {
  int32_t values[kPlayListCapacity];
  for (int32_t i = 0; i < count_; ++i) values[i] = i;
  ui::CShuffleBag order;
  order.Init(values, count_, rng);
  // The swaps follow one another, so later ones act on entries already moved. A, B, C with
  // positions 2, 0, 1 becomes C, B, A, then B, C, A, then B, A, C.
  for (int32_t i = 0; i < count_; ++i) Swap(i, order.entries[i]);
}

void CVRPlayList::ShuffleKeepingFirst(int32_t first, ui::IRandomSource& rng) {
  if (first < 0 || first >= count_) return;
  Swap(0, first);
  int32_t values[kPlayListCapacity];
  // The bag gets positions 1 to count_ - 1 only, so no later swap touches slot 0. With four
  // entries it holds 1, 2, 3.
  for (int32_t i = 1; i < count_; ++i) values[i - 1] = i;
  ui::CShuffleBag order;
  order.Init(values, count_ - 1, rng);
  for (int32_t i = 0; i + 1 < count_; ++i) Swap(i + 1, order.entries[i]);
}

void CVRPlayList::SetName(const char* text) { CopyField(name_, sizeof name_, text); }

int32_t CVRPlayList::GetEntryId(int32_t index) const {
  return index >= 0 && index < kPlayListCapacity ? entries_[index].id : -1;
}

const char* CVRPlayList::GetEntryText(int32_t index) const {
  return index >= 0 && index < kPlayListCapacity ? entries_[index].text : "";
}

// A file added to a cleared slot has id -1 and is recognised by its path; a song added without
// text is recognised by its id.
bool CVRPlayList::IsEntryUsed(int32_t index) const { return GetEntryId(index) != -1 || GetEntryText(index)[0] != 0; }

bool CVRPlayList::IsEntryFile(int32_t index) const {
  return index >= 0 && index < kPlayListCapacity && entries_[index].file != 0;
}

}  // namespace LumisongRoom
