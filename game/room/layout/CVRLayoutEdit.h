// What the layout change does to a room's layout, apart from its models and
// windows: the item carried over the grid or the cursor picking one, putting
// down (with the items it lands on put away), removing one or all, the
// owned counts every change moves, the theme chosen, and the layout written
// into the save record on leaving. The layout change task owns one and
// shows what it says.
#pragma once

#include <cstdint>

#include "game/room/layout/tagDerivedItemInfo.h"

class CKruSaveData;

namespace LumisongRoom {

// The editor's modes: carrying an item, picking one to move or to remove.
enum LayoutEditMode : int32_t { kEditCarry = 0, kEditPickMove = 2, kEditPickRemove = 3 };
// What is selected: nothing, the cursor, or a record's slot (0-7).
inline constexpr int32_t kSelectNone = -1;
inline constexpr int32_t kSelectCursor = kItemRecordCount;
// Categories of a choice: 0 a theme, 1-3 an item of that kind.
inline constexpr int32_t kChoiceTheme = 0;
// Owned counts stay within 0..9.
inline constexpr int32_t kMaxOwnedCount = 9;

// A cell move of the pad: the directions pressed (with auto-repeat).
struct GridStep {
  int32_t dx;
  int32_t dy;
};
// UP and DOWN move a row up and down, RIGHT and LEFT a column on and back;
// on a surface whose x runs along v+ (x direction 0) the columns turn round.
GridStep DecideGridStep(uint32_t repeatedMask, int32_t surface);

// How many of a built-in entry the player may place: a theme 1 when it is
// obtained, an item its owned count when obtained; 0 otherwise (also
// outside the tables). `row` is the window row: themes map through the
// room singer's own theme (row 0) and the shared themes 9-15.
int32_t GetLayoutEntryCount(const CKruSaveData& save, int32_t category, int32_t row, int32_t singer);
// The theme id a theme window row stands for, for `singer`.
int32_t GetThemeOfRow(int32_t row, int32_t singer);

class CVRLayoutEdit {
 public:
  using Records = tagDerivedItemInfo[kItemRecordCount];

  // Takes the room base's records and the singer's layout: the theme as
  // stored (mapped to the singer's own), nothing selected, the cursor one
  // cell on floor 4.
  void Begin(Records& records, CKruSaveData& save, int32_t singer);

  bool IsFull() const;
  bool AnyPlaced() const;
  // The selected record (the cursor or a slot's); null for none.
  tagItemInfo* GetSelected();
  bool IsCarryingNew() const { return selected != kSelectNone && selected != kSelectCursor && backupId == -1; }

  // A new item of `kind` (1-3) and `id` with footprint `sizeKind`, carried
  // from the first surface of its group: the slot it takes, or -1 when all
  // eight are used (nothing changes).
  int32_t StartNewItem(int32_t kind, int32_t id, int32_t sizeKind);
  // Picking in `mode` (move or remove) with the cursor: false when no item
  // is placed.
  bool StartPick(int32_t mode);
  // The cursor to cell (0, 0) of the next (or previous) group: floors,
  // shelf, walls and round.
  void SwitchCursorGroup(bool forward);
  // The first placed item whose cells hold the cursor's cell; -1 none.
  int32_t FindItemUnderCursor() const;
  // The placed item of `slot` carried again, its place kept for a cancel.
  void StartMove(int32_t slot);
  // The slot picked for removal.
  void SelectForRemoval(int32_t slot) { selected = slot; }

  // Moves the selected record; true when it entered another surface.
  bool MoveSelected(GridStep step);
  // No other placed item of the carried one's group shares a cell with it.
  bool CanPutDown() const;
  // Whether slot `other` shares a cell with the carried item.
  bool OverlapsCarried(int32_t other) const;

  // Cancels carrying: a new item is dropped (its record reset), a moved one
  // goes back to its place. The slot it concerned; -1 for none.
  int32_t CancelCarry();
  // Puts the carried item down on the current surface: a new built-in item
  // takes one from its owned count; with `putAwayOthers` every placed item
  // it overlaps is removed. The slots removed, one bit each.
  uint32_t PutDown(bool putAwayOthers);
  // A placed item back to the owned stock (built-in items: count + 1), its
  // record reset.
  void RemoveSlot(int32_t slot);
  // The picked item removed; nothing selected.
  void RemoveSelected();
  // Every placed item removed.
  void RemoveAll();

  void SetTheme(int32_t value) { theme = value; }
  // Writes the eleven records into the singer's slots and the theme into
  // the singer's theme word.
  void WriteLayout() const;

  Records* table = nullptr;
  tagDerivedItemInfo* records = nullptr;
  CKruSaveData* save = nullptr;
  int32_t singer = 0;
  int32_t theme = 0;
  int32_t currentSurface = 4;
  int32_t editMode = kEditCarry;
  int32_t selected = kSelectNone;
  // The carried item was placed before (no owned-count change on put-down).
  uint8_t movingPlaced = 0;
  // The cursor of the pick modes: one cell.
  tagItemInfo cursor;
  // The place of a moved item while it is carried; id -1: the item is new.
  uint8_t backupRows = 0;
  uint8_t backupColumns = 0;
  int8_t backupX = 0;
  int8_t backupY = 0;
  int32_t backupKindWord = 0;
  int32_t backupId = -1;
  int32_t backupPlacement = -1;

 private:
  void ResetBackup();
  void AddOwned(const tagItemInfo& record, int32_t delta);
};

}  // namespace LumisongRoom
