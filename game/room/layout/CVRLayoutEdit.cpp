/*
 * Edits a room's item records in place while one selection, held in selected, is moved about.
 * Begin must come first, since it sets the table, records and save pointers the editing works
 * through. A carry starts in StartNewItem or StartMove, goes on through MoveSelected and ends in
 * PutDown or CancelCarry; currentSurface holds the surface meanwhile, and PutDown copies it into
 * the record. Owned counts change in the save at put-down and removal, while the layout and theme
 * reach it only through WriteLayout.
 */
#include "game/room/layout/CVRLayoutEdit.h"

#include <iterator>

#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/layout/RoomGridMoves.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/layout/RoomThemes.h"
#include "game/room/support/VRSingerQueries.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kCursorSurface = 4;
// The cursor's groups in the order the shoulder buttons walk them.
constexpr SurfaceGroup kCursorGroups[] = {kGroupFloors, kGroupShelf, kGroupWalls};

bool Has(uint32_t mask, int32_t bit) { return (mask & (1u << bit)) != 0; }

bool IsPlacedSlot(int32_t slot) { return slot >= 0 && slot < kPlacedItemSlots; }

}  // namespace

// Opposite directions held together cancel out. On a surface with xDirection 0 the sign of dx
// flips, so Right alone gives dx -1; an unknown surface keeps the plain directions.
GridStep DecideGridStep(uint32_t repeatedMask, int32_t surface) {
  GridStep step{0, 0};
  if (Has(repeatedMask, kPadUp)) step.dy -= 1;
  if (Has(repeatedMask, kPadDown)) step.dy += 1;
  if (Has(repeatedMask, kPadRight)) step.dx += 1;
  if (Has(repeatedMask, kPadLeft)) step.dx -= 1;
  const PlacementSurface* on = GetPlacementSurface(surface);
  if (on != nullptr && on->xDirection == 0) step.dx = -step.dx;
  return step;
}

int32_t GetThemeOfRow(int32_t row, int32_t singer) { return ThemeOfRow(row + kThemeRowValueBase, singer); }

// An obtained item whose stock is used up also gives 0, so callers can't tell it from one not yet
// obtained.
int32_t GetLayoutEntryCount(const CKruSaveData& save, int32_t category, int32_t row, int32_t singer) {
  if (category == kChoiceTheme) {
    if (row < 0 || row >= kThemeWindowRows) return 0;
    return save.TestUnlockA(UnlockKind::kLayoutCategories, GetThemeOfRow(row, singer)) != 0 ? 1 : 0;
  }
  UnlockKind kind{};
  if (!GetItemUnlockKind(category, kind) || row < 0 || row >= GetBuiltInItemCount(category)) return 0;
  return save.TestUnlockA(kind, row) != 0 ? save.GetOwnedCount(kind, row) : 0;
}

void CVRLayoutEdit::Begin(Records& recordsIn, CKruSaveData& saveIn, int32_t singerIn) {
  // table keeps the whole array for calls that take all records, records its first element for
  // indexing by slot; both alias the caller's records, so edits show there at once.
  table = &recordsIn;
  records = recordsIn;
  save = &saveIn;
  singer = singerIn;
  theme = ThemeOfRow(saveIn.GetRoomWord(singerIn), singerIn);
  editMode = kEditCarry;
  selected = kSelectNone;
  movingPlaced = 0;
  currentSurface = kCursorSurface;
  cursor.rows = 1;
  cursor.columns = 1;
  cursor.SetCell(0, 0);
  cursor.kindWord = GetPlacementSurface(kCursorSurface)->kind;
  cursor.itemId = 0;
  cursor.placement = kCursorSurface;
  ResetBackup();
}

// A backupId of -1 is what marks the carried item as new: CancelCarry then empties its slot
// instead of restoring it, and IsCarryingNew relies on it too.
void CVRLayoutEdit::ResetBackup() {
  backupRows = 0;
  backupColumns = 0;
  backupX = 0;
  backupY = 0;
  backupKindWord = 0;
  backupId = -1;
  backupPlacement = -1;
}

bool CVRLayoutEdit::IsFull() const {
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    if (records[slot].IsEmpty()) return false;
  }
  return true;
}

bool CVRLayoutEdit::AnyPlaced() const {
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    if (!records[slot].IsEmpty()) return true;
  }
  return false;
}

tagItemInfo* CVRLayoutEdit::GetSelected() {
  if (selected == kSelectCursor) return &cursor;
  return IsPlacedSlot(selected) ? &records[selected] : nullptr;
}

// Both reasons to refuse are checked before the record is touched. The owned count isn't lowered
// until PutDown, so a cancel has nothing to give back.
int32_t CVRLayoutEdit::StartNewItem(int32_t kind, int32_t id, int32_t sizeKind) {
  int32_t slot = 0;
  while (slot < kPlacedItemSlots && !records[slot].IsEmpty()) ++slot;
  if (slot == kPlacedItemSlots || !IsItemKind(kind)) return -1;
  currentSurface = GetGroupSurface(GetSurfaceGroup(GetSurfaceKindOfItemKind(kind)), 0);
  tagDerivedItemInfo& record = records[slot];
  record.ResetLayout();
  const ItemFootprint footprint = GetSizeKindFootprint(sizeKind);
  record.columns = static_cast<uint8_t>(footprint.columns);
  record.rows = static_cast<uint8_t>(footprint.rows);
  record.kindWord = GetPlacementSurface(currentSurface)->kind;
  record.itemId = id;
  record.fireVariant = GetItemFireVariant(kind, id);
  selected = slot;
  editMode = kEditCarry;
  movingPlaced = 0;
  ResetBackup();
  return slot;
}

bool CVRLayoutEdit::StartPick(int32_t mode) {
  if (!AnyPlaced()) return false;
  selected = kSelectCursor;
  editMode = mode;
  currentSurface = cursor.placement;
  return true;
}

void CVRLayoutEdit::SwitchCursorGroup(bool forward) {
  const int32_t count = static_cast<int32_t>(std::size(kCursorGroups));
  const PlacementSurface* on = GetPlacementSurface(cursor.placement);
  const SurfaceGroup group = on != nullptr ? GetSurfaceGroup(on->kind) : kGroupFloors;
  int32_t index = 0;
  while (index < count && kCursorGroups[index] != group) ++index;
  // Going back adds count - 1 to stay non-negative: from the floors at 0, (0 + 2) % 3 is 2, the
  // walls.
  index = (index + (forward ? 1 : count - 1)) % count;
  currentSurface = GetGroupSurface(kCursorGroups[index], 0);
  cursor.SetCell(0, 0);
  cursor.placement = currentSurface;
  cursor.kindWord = GetPlacementSurface(currentSurface)->kind;
}

// The cursor is one cell, so the overlap test asks whether an item covers it. Should two items do
// so, the lower slot wins.
int32_t CVRLayoutEdit::FindItemUnderCursor() const {
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
    const tagDerivedItemInfo& record = records[slot];
    if (!record.IsEmpty() && FootprintsOverlap(record, record.placement, cursor, cursor.placement)) return slot;
  }
  return -1;
}

// Only copies the place; the record stays in its slot. No owned count changes, and movingPlaced
// stops PutDown from taking one.
void CVRLayoutEdit::StartMove(int32_t slot) {
  if (!IsPlacedSlot(slot) || records[slot].IsEmpty()) return;
  const tagDerivedItemInfo& record = records[slot];
  backupRows = record.rows;
  backupColumns = record.columns;
  backupX = record.x;
  backupY = record.y;
  backupKindWord = record.kindWord;
  backupId = record.itemId;
  backupPlacement = record.placement;
  selected = slot;
  editMode = kEditCarry;
  movingPlaced = 1;
  currentSurface = record.placement;
}

bool CVRLayoutEdit::MoveSelected(GridStep step) {
  tagItemInfo* record = GetSelected();
  if (record == nullptr) return false;
  const bool changed = StepOnGrid(*record, currentSurface, step.dx, step.dy);
  if (selected == kSelectCursor) cursor.placement = currentSurface;
  return changed;
}

// Compares on currentSurface because the carried record's placement may still name the surface it
// came from.
bool CVRLayoutEdit::OverlapsCarried(int32_t other) const {
  if (!IsPlacedSlot(selected) || !IsPlacedSlot(other)) return false;
  return OverlapsPlacedItem(records[selected], currentSurface, records[other]);
}

bool CVRLayoutEdit::CanPutDown() const {
  // The qualified name is needed: inside the class, plain CanPutDown finds this member, which
  // hides the free function.
  return !IsPlacedSlot(selected) || LumisongRoom::CanPutDown(*table, records[selected], currentSurface);
}

int32_t CVRLayoutEdit::CancelCarry() {
  const int32_t slot = IsPlacedSlot(selected) ? selected : -1;
  if (slot >= 0) {
    tagDerivedItemInfo& record = records[slot];
    if (backupId == -1) {
      record.ResetLayout();
    } else {
      record.rows = backupRows;
      record.columns = backupColumns;
      record.SetCell(backupX, backupY);
      record.kindWord = backupKindWord;
      record.itemId = backupId;
      record.placement = backupPlacement;
    }
  }
  selected = kSelectNone;
  movingPlaced = 0;
  ResetBackup();
  return slot;
}

// The order matters: OverlapsCarried looks at selected, so the selection is cleared only after the
// loop. Removing slots 1 and 4 answers 2 | 16 = 18.
uint32_t CVRLayoutEdit::PutDown(bool putAwayOthers) {
  if (!IsPlacedSlot(selected)) return 0;
  tagDerivedItemInfo& record = records[selected];
  record.placement = currentSurface;
  if (movingPlaced == 0) AddOwned(record, -1);
  uint32_t removed = 0;
  if (putAwayOthers) {
    for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
      if (!OverlapsCarried(slot)) continue;
      RemoveSlot(slot);
      removed |= 1u << slot;
    }
  }
  selected = kSelectNone;
  movingPlaced = 0;
  ResetBackup();
  return removed;
}

void CVRLayoutEdit::AddOwned(const tagItemInfo& record, int32_t delta) {
  const int32_t kind = GetKindPlacementGroup(record.kindWord);
  UnlockKind unlock{};
  // An id outside the built-in table of its kind has no owned count here, so the record is passed
  // over.
  if (record.itemId < 0 || record.itemId >= GetBuiltInItemCount(kind) || !GetItemUnlockKind(kind, unlock)) return;
  save->AddOwnedCount(unlock, record.itemId, delta);
}

void CVRLayoutEdit::RemoveSlot(int32_t slot) {
  if (!IsPlacedSlot(slot) || records[slot].IsEmpty()) return;
  // Credited before the reset, as AddOwned reads the kind and id from the record.
  AddOwned(records[slot], 1);
  records[slot].ResetLayout();
}

void CVRLayoutEdit::RemoveSelected() {
  RemoveSlot(selected);
  selected = kSelectNone;
}

void CVRLayoutEdit::RemoveAll() {
  for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) RemoveSlot(slot);
}

// The counts in save have already moved with the put-downs and removals, so the saved layout
// matches them only after this has run.
void CVRLayoutEdit::WriteLayout() const {
  StoreItemRecords(*save, singer, *table);
  save->SetRoomWord(singer, theme);
}

}  // namespace LumisongRoom
