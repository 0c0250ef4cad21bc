/*
 * Answers what the slot pages need to know about an edit: what a slot holds, what an entry costs,
 * whether it fits or is locked, and which rows a list has. The page number picks a row of traits
 * and the start of that page's slots, while writes and packing go through the edit and its slot
 * tidier. Slots count as filled up to the first -1, so a plan covers all entries only when the
 * slots are packed; EmptySlot therefore packs at once.
 */
#include "game/edit/setup/EditSlotPageRules.h"

#include <iterator>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/save/CKruSaveData.h"

namespace {

// Rows follow the order of the page constants that index them. The assert below catches a missing
// row but not a swapped pair.
constexpr EditSlotPageTraits kTraits[] = {
    {kEditMotionSlotCount, stage::kBuiltInMotionCount, stage::kBuiltInMotionCount + 1, false, true, false, false, true,
     true, 34, 1},
    {kEditHandItemSlotCount, stage::kBuiltInHandItemCount, stage::kBuiltInHandItemCount + 1, true, false, false, false,
     true, false, 35, 2},
    {kEditStageSlotCount, stage::kBuiltInStageCount, stage::kBuiltInStageCount + 1, false, false, true, true, false,
     false, 36, 3},
    {kEditEffectSlotCount, stage::kBuiltInEffectCount, stage::kBuiltInEffectCount + 1, true, false, false, false, false,
     false, 37, 4},
};
static_assert(std::size(kTraits) == kSlotPageCount, "one row a page");

// The pages' slots share one array in the chart: slot 2 of a page is the word at its first index
// plus 2.
constexpr int32_t kFirstSlotWord[kSlotPageCount] = {kEditMotionSlotFirst, kEditHandItemSlotFirst, kEditStageSlotFirst,
                                                    kEditEffectSlotFirst};

// The first stage that needs a collection flag, and the flag's offset.
constexpr int32_t kFirstLockedStage = 81;
// Stage 81 reads flag 2, stage 82 flag 3.
constexpr int32_t kStageFlagOffset = 79;

// A page outside the table is treated as motions, which keeps the lookups in range.
int32_t PageOf(int32_t page) { return page >= 0 && page < kSlotPageCount ? page : kSlotPageMotions; }

template <class Row>
int64_t CostOf(const Row* row) {
  // An id without a catalogue row costs 0.
  return row != nullptr ? row->cost : 0;
}

}  // namespace

const EditSlotPageTraits& SlotPageTraits(int32_t page) { return kTraits[PageOf(page)]; }

int32_t SlotEntryId(const CKruEditData& edit, int32_t page, int32_t slot) {
  page = PageOf(page);
  // Slots past the end read as empty.
  if (slot < 0 || slot >= kTraits[page].slots) return -1;
  return edit.GetChart().slots[kFirstSlotWord[page] + slot];
}

void SetSlotEntry(CKruEditData& edit, int32_t page, int32_t slot, int32_t id) {
  switch (PageOf(page)) {
    case kSlotPageMotions:
      edit.SetMotionSlot(slot, id);
      return;
    case kSlotPageHandItems:
      edit.SetHandItemSlot(slot, id);
      return;
    case kSlotPageStages:
      edit.SetStageSlot(slot, id);
      return;
    default:
      edit.SetEffectSlot(slot, id);
      return;
  }
}

void PackSlots(CKruEditData& edit, int32_t page) {
  EditSlotTidier& tidier = *edit.GetSlotTidier();
  switch (PageOf(page)) {
    case kSlotPageMotions:
      tidier.CompactMotionSlots(edit);
      return;
    case kSlotPageHandItems:
      tidier.CompactHandItemSlots(edit);
      return;
    case kSlotPageStages:
      tidier.CompactStageSlots(edit);
      return;
    default:
      tidier.CompactEffectSlots(edit);
      return;
  }
}

void EmptySlot(CKruEditData& edit, int32_t page, int32_t slot) {
  if (SlotEntryId(edit, page, slot) == -1) return;
  SetSlotEntry(edit, page, slot, -1);
  PackSlots(edit, page);
}

bool IsEntryInSlots(const CKruEditData& edit, int32_t page, int32_t id) {
  // -1 marks an empty slot, so without this test it would be found in any free one.
  if (id < 0) return false;
  for (int32_t slot = 0; slot < SlotPageTraits(page).slots; ++slot) {
    if (SlotEntryId(edit, page, slot) == id) return true;
  }
  return false;
}

int64_t SlotEntryCost(CKruEditData& edit, int32_t page, int32_t id) {
  switch (PageOf(page)) {
    case kSlotPageMotions:
      // A motion counts twice when singer 1 has a module.
      return CostOf(edit.FindMotionEntry(id)) * (edit.GetSingerModule(1) != -1 ? 2 : 1);
    case kSlotPageHandItems:
      return CostOf(edit.FindHandItemEntry(id));
    case kSlotPageStages:
      return CostOf(edit.FindStageEntry(id));
    default:
      return CostOf(edit.FindEffectEntry(id));
  }
}

bool IsSlotEntryAffordable(int64_t snapshot, int64_t currentCost, int64_t cost) {
  // The replaced entry's cost is given back first: with 100 left and 30 in the slot, 130 fits and
  // 131 does not.
  return snapshot + currentCost - cost >= 0;
}

bool IsStageLocked(const CKruSaveData& save, int32_t id) {
  // Ids from the built-in count upwards are extra content and are not locked here.
  if (id < kFirstLockedStage || id >= stage::kBuiltInStageCount) return false;
  return !save.IsCollectionOwned(id - kStageFlagOffset);
}

SlotListPlan PlanSlotList(const CKruEditData& edit, int32_t page) {
  SlotListPlan plan{0, -1, -1, -1, 0};
  const int32_t slots = SlotPageTraits(page).slots;
  while (plan.filled < slots && SlotEntryId(edit, page, plan.filled) != -1) ++plan.filled;
  plan.rows = plan.filled;
  if (plan.filled < slots) {
    plan.firstFree = plan.filled;
    plan.addRow = plan.rows++;
  }
  // With 3 slots filled and room left, add is row 3 and decide row 4. A full page has no add row,
  // and an empty one has only that.
  if (plan.firstFree != 0) plan.decideRow = plan.rows++;
  return plan;
}

bool CatalogueHasNoneRow(int32_t page, int32_t filled, int32_t editedRow) {
  if (SlotPageTraits(page).noneRowAlways) return true;
  // With a single entry, the none row is offered when adding a second (row 1) but not when
  // replacing the first, which would leave the page empty.
  return filled > 1 || (filled == 1 && editedRow == 1);
}

bool CanEmptySlotRow(int32_t page, const SlotListPlan& plan, int32_t row) {
  const EditSlotPageTraits& traits = SlotPageTraits(page);
  if (row < 0 || row >= plan.filled) return false;
  if (traits.fixedFirstSlot && row == 0) return false;
  // The last remaining entry stays on a page that needs one.
  return !(traits.needsOne && plan.filled == 1);
}

bool DecideRowEndsPage(int32_t page, const SlotListPlan& plan) {
  return !SlotPageTraits(page).needsOne || plan.filled > 0;
}
