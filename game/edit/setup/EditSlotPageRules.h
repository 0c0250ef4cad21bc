// The resource slot pages' rules without their windows: the four pages
// (motions, hand items, stages, effects) as rows of one table, what an
// entry costs and whether it fits, locked stages, the slot list's rows, and
// the packing of a slot list, which always goes through the edit's slot
// tidier so that the events keep naming the resources they named.
#pragma once

#include <cstdint>

class CKruEditData;
class CKruSaveData;

enum EditSlotPage : int32_t { kSlotPageMotions = 0, kSlotPageHandItems, kSlotPageStages, kSlotPageEffects };
inline constexpr int32_t kSlotPageCount = 4;

struct EditSlotPageTraits {
  int32_t slots;           // slots of the kind
  int32_t builtIn;         // built-in catalogue entries; ids from here are extra content
  int32_t catalogueRows;   // rows the catalogue list allocates
  bool noneRowAlways;      // the catalogue starts with a none row in any case
  bool fixedFirstSlot;     // slot 0 can be neither changed nor emptied
  bool needsOne;           // the page cannot end without a filled slot
  bool lockedEntries;      // built-in entries may need a collection flag
  bool singerSwitch;       // previews go to a chosen singer; START switches
  bool doubledWithTwo;     // an entry costs twice with two singers
  int32_t progressMarker;  // sprite of the wizard's progress strip
  int32_t extraKind;       // extra-content kind of the scan (1..4)
};
// Traits of page 0..3; page 0's for any other.
const EditSlotPageTraits& SlotPageTraits(int32_t page);

// The id in slot `slot` of the page's kind; -1 outside.
int32_t SlotEntryId(const CKruEditData& edit, int32_t page, int32_t slot);
// Writes through the edit's slot setter (loaded marks and resources follow).
void SetSlotEntry(CKruEditData& edit, int32_t page, int32_t slot, int32_t id);
// Packs the page's slot list: used slots close every gap in order and the
// events follow the slots they named (events of no slot go).
void PackSlots(CKruEditData& edit, int32_t page);
// Empties `slot` and packs the list.
void EmptySlot(CKruEditData& edit, int32_t page, int32_t slot);
// Whether any slot of the page's kind holds `id`.
bool IsEntryInSlots(const CKruEditData& edit, int32_t page, int32_t id);

// The capacity entry `id` takes on the page: its catalogue row's cost (0
// for none or no row), a motion's doubled while the edit has two singers.
int64_t SlotEntryCost(CKruEditData& edit, int32_t page, int32_t id);
// An entry fits when capacity snapshot + the edited slot's current cost -
// its cost >= 0.
bool IsSlotEntryAffordable(int64_t snapshot, int64_t currentCost, int64_t cost);
// Built-in stages 81..273 need collection flag id - 79; every other id is
// free (80 always).
bool IsStageLocked(const CKruSaveData& save, int32_t id);

// The slot list's rows after packing: the filled slots in order, then an
// add row when a slot is free, then the decide row when the first free slot
// is above 0 or none is free. -1 for a row that is not there.
struct SlotListPlan {
  int32_t filled;
  int32_t firstFree;  // -1: every slot filled
  int32_t addRow;
  int32_t decideRow;
  int32_t rows;
};
SlotListPlan PlanSlotList(const CKruEditData& edit, int32_t page);
// Whether the catalogue begins with a none row when it fills slot row
// `editedRow` of a list with `filled` slots.
bool CatalogueHasNoneRow(int32_t page, int32_t filled, int32_t editedRow);
// Whether TRIANGLE may empty list row `row`: a slot row only, never the
// fixed first motion, never the last stage.
bool CanEmptySlotRow(int32_t page, const SlotListPlan& plan, int32_t row);
// Whether the decide row (or R as it) ends the page; else, on a page that
// needs one entry, it opens the catalogue.
bool DecideRowEndsPage(int32_t page, const SlotListPlan& plan);
