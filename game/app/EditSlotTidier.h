// Keeps an edit's resource slot lists packed: after a slot was emptied, the
// used slots after it move down one by one and the events that name them
// follow; events left naming an empty slot go (at slot 0 they take the
// kind's default instead, so the edit keeps its start). Each pack runs to
// its end in one call. Main thread only.
#pragma once

#include <cstdint>

class CKruEditData;

class EditSlotTidier {
 public:
  // Stage slots with the stage-set events (kind 0).
  void CompactStageSlots(CKruEditData& data);
  // Motion slots with the motion events (kinds 2 and 9).
  void CompactMotionSlots(CKruEditData& data);
  // Hand-item slots with the hand-item events (kinds 20 and 21); both
  // singers' hand items are taken off and their models released first.
  void CompactHandItemSlots(CKruEditData& data);
  // Effect slots with the stage-effect events (kind 22); the playing effect
  // is forgotten and every effect group stopped first.
  void CompactEffectSlots(CKruEditData& data);
};

// In every event of `kind`, the reference word becomes `newValue` where it
// is `oldValue`: the motion or hand-item slot of kinds 2, 9, 20 and 21, the
// stage value (stage slot + 1) of kind 0, the effect slot of kind 22. Other
// kinds are left alone. The number of events changed.
int32_t RewriteResourceRefs(CKruEditData& data, int32_t kind, int32_t oldValue, int32_t newValue);
