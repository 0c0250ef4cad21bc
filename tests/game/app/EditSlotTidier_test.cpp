// Packing a slot list moves the used slots down over the gaps and keeps
// every event naming the slot it named before; events of an emptied slot
// go, except at slot 0, which keeps the edit's start.
#include "game/app/EditSlotTidier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

// Gives each test its own edit with the list's default events in place. The pointers and
// references the tests take from it hold only while the returned owner lives.
std::unique_ptr<CKruEditData> NewEdit() {
  auto edit = std::make_unique<CKruEditData>();
  edit->GetEventList()->ResetWithDefaults(false);
  return edit;
}

// The slot lists are ranges of one array in the chart, and `first` is where a list begins. The
// pointer goes into the edit itself, so writing through it changes the chart at once; -1 marks an
// empty slot.
int32_t* Slots(CKruEditData& edit, int32_t first) { return edit.GetChart().slots + first; }

// The motion slot of singer 0's motion at `slot`, -2 when there is none.
int32_t MotionAt(const CKruEditData& edit, int32_t slot, uint8_t* blend = nullptr) {
  // The result of GetMotion is ignored: -2 comes back when the call finds no event and leaves the
  // variable alone. -1 would not do as the mark, because the lists use it for an empty slot.
  int32_t motion = -2;
  float speed = 0, start = 0;
  uint8_t b = 0;
  edit.GetEventList()->GetMotion(0, &motion, &speed, &b, &start, slot);
  if (blend) *blend = b;
  return motion;
}

TEST(EditSlotTidierTest, MotionSlotsCloseTheGapAndTheirEventsFollow) {
  auto edit = NewEdit();
  CKruEditEventList& events = *edit->GetEventList();
  int32_t* slots = Slots(*edit, kEditMotionSlotFirst);
  // Motion slots 0 to 5 hold 10 to 15, so each value tells which slot it came from after the move.
  for (int32_t i = 0; i < 6; ++i) slots[i] = 10 + i;
  // Slot 0 starts with motion slot 3, blended; later events name 3, 4 and 5.
  events.PutMotion(0, 3, 1, 0, 1.5f, 0.25f);
  events.PutMotion(0, 3, 1, 16, 1.0f, 0.0f);
  events.PutMotion(0, 4, 1, 24, 2.0f, 0.5f);
  events.PutMotion(1, 5, 0, 24, 1.0f, 0.0f);
  events.PutMotion(0, 2, 0, 32, 1.0f, 0.0f);
  // Written straight into the chart, which leaves the events at 0 and 16 still naming slot 3.
  // Settling them is left to the compaction.
  slots[3] = -1;
  EditSlotTidier tidier;
  tidier.CompactMotionSlots(*edit);

  // 14 moves from slot 4 to 3 and 15 from 5 to 4, so references to 4 must become 3 and references
  // to 5 must become 4.
  EXPECT_EQ(std::vector<int32_t>(slots, slots + 7), (std::vector<int32_t>{10, 11, 12, 14, 15, -1, -1}));
  uint8_t blend = 9;
  EXPECT_EQ(MotionAt(*edit, 0, &blend), 0) << "slot 0 keeps a motion: motion 0";
  EXPECT_EQ(blend, 0);
  // Reference 3 now means 14. If this event were kept unchanged it would play the motion that
  // moved into the gap.
  EXPECT_EQ(MotionAt(*edit, 16), -2) << "a later event of the emptied slot goes";
  EXPECT_EQ(MotionAt(*edit, 24, &blend), 3);
  EXPECT_EQ(blend, 1) << "only slot 0 loses its blend";
  int32_t motion = -2;
  float speed = 0, start = 0;
  ASSERT_EQ(events.GetMotion(0, &motion, &speed, &blend, &start, 24), 1);
  EXPECT_FLOAT_EQ(speed, 2.0f) << "the other values stay";
  EXPECT_FLOAT_EQ(start, 0.5f);
  ASSERT_EQ(events.GetMotion(1, &motion, &speed, &blend, &start, 24), 1);
  EXPECT_EQ(motion, 4) << "the second singer's events follow too";
  EXPECT_EQ(MotionAt(*edit, 32), 2) << "slots before the gap stay";
  edit_test::ExpectListInvariants(events);
}

// Each list's reference and its empty value at slot 0.
TEST(EditSlotTidierTest, AnEventOfAnEmptiedSlotStaysOnlyAtSlotZero) {
  // One row for each list. The plain function pointers take lambdas without captures, and
  // `compact` is a member pointer, called on the tidier below.
  struct Case {
    const char* name;
    int32_t first;
    void (*put)(CKruEditEventList&, int32_t ref, int32_t slot);
    int32_t (*get)(const CKruEditEventList&, int32_t slot);  // -2: no event
    void (EditSlotTidier::*compact)(CKruEditData&);
    // What the event at slot 0 names once its own slot is emptied: -1 for hand items and effects,
    // but 0, the first stage, for stages.
    int32_t emptyRef;
  };
  const Case cases[] = {
      {"hand item", kEditHandItemSlotFirst, [](CKruEditEventList& e, int32_t r, int32_t s) { e.PutHandItem(0, r, s); },
       [](const CKruEditEventList& e, int32_t s) {
         int32_t v = -2;
         e.GetHandItem(0, &v, s);
         return v;
       },
       &EditSlotTidier::CompactHandItemSlots, -1},
      {"stage", kEditStageSlotFirst, [](CKruEditEventList& e, int32_t r, int32_t s) { e.PutStageSet(r, s); },
       [](const CKruEditEventList& e, int32_t s) {
         int32_t v = -2;
         e.GetStageSet(&v, s);
         return v;
       },
       &EditSlotTidier::CompactStageSlots, 0},
      {"effect", kEditEffectSlotFirst, [](CKruEditEventList& e, int32_t r, int32_t s) { e.PutStageEffect(r, s, 0.5f); },
       [](const CKruEditEventList& e, int32_t s) {
         int32_t v = -2;
         float speed = 0;
         e.GetStageEffect(&v, &speed, s);
         return v;
       },
       &EditSlotTidier::CompactEffectSlots, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto edit = NewEdit();
    CKruEditEventList& events = *edit->GetEventList();
    int32_t* slots = Slots(*edit, c.first);
    // Slots 0 and 1 are filled and slot 1 is then emptied. The events at 0 and 40 name the emptied
    // slot; the one at 48 names slot 0, which does not move, so its reference must stay 0.
    slots[0] = 7;
    slots[1] = 8;
    c.put(events, 1, 0);
    c.put(events, 1, 40);
    c.put(events, 0, 48);
    slots[1] = -1;
    EditSlotTidier tidier;
    (tidier.*c.compact)(*edit);
    EXPECT_EQ(c.get(events, 0), c.emptyRef);
    EXPECT_EQ(c.get(events, 40), -2);
    EXPECT_EQ(c.get(events, 48), 0);
    EXPECT_EQ(slots[0], 7);
    edit_test::ExpectListInvariants(events);
  }
}

TEST(EditSlotTidierTest, AnEffectAtSlotZeroGoesBackToNormalSpeedAndNoneStaysNone) {
  auto edit = NewEdit();
  CKruEditEventList& events = *edit->GetEventList();
  int32_t* slots = Slots(*edit, kEditEffectSlotFirst);
  // Only effect slot 2 is filled. Slots 0 and 1 are empty in a new edit, so compaction brings the
  // 5 down to slot 0 and reference 2 becomes 0.
  slots[2] = 5;
  events.PutStageEffect(0, 0, 0.5f);
  events.PutStageEffect(-1, 8, 2.0f);
  events.PutStageEffect(2, 16, 3.0f);
  EditSlotTidier tidier;
  tidier.CompactEffectSlots(*edit);
  EXPECT_EQ(slots[0], 5);
  int32_t effect = -2;
  float speed = 0;
  ASSERT_EQ(events.GetStageEffect(&effect, &speed, 0), 1);
  // The event named slot 0 while it was empty. It must become -1 and not pick up the 5 that has
  // since moved into slot 0.
  EXPECT_EQ(effect, -1);
  EXPECT_FLOAT_EQ(speed, 1.0f);
  ASSERT_EQ(events.GetStageEffect(&effect, &speed, 8), 1) << "no effect is no slot: kept";
  EXPECT_FLOAT_EQ(speed, 2.0f);
  ASSERT_EQ(events.GetStageEffect(&effect, &speed, 16), 1);
  EXPECT_EQ(effect, 0);
  EXPECT_FLOAT_EQ(speed, 3.0f) << "a moved effect keeps its speed";
}

TEST(EditSlotTidierTest, RewritingReferencesTouchesOnlyTheKindAsked) {
  auto edit = NewEdit();
  CKruEditEventList& events = *edit->GetEventList();
  events.PutMotion(0, 3, 0, 8, 1.0f, 0.0f);
  events.PutMotion(1, 3, 0, 8, 1.0f, 0.0f);
  events.PutExpression(0, 3, 8);
  events.PutStageSet(2, 16);  // stage value 3
  events.PutStageEffect(3, 24, 1.0f);
  // Arguments are the edit, the kind, the old reference and the new one. Kind 2 is singer 0's
  // motion alone, so singer 1's motion at the same slot still reads 3 below.
  EXPECT_EQ(RewriteResourceRefs(*edit, 2, 3, 1), 1);
  // References here are the stored values: PutStageSet(2) stores 3, the rewrite makes it 1, and
  // GetStageSet reads that back as 0.
  EXPECT_EQ(RewriteResourceRefs(*edit, 0, 3, 1), 1) << "stage values count from 1";
  // A new reference of -1 leaves the event in place, naming no effect.
  EXPECT_EQ(RewriteResourceRefs(*edit, 22, 3, -1), 1);
  EXPECT_EQ(RewriteResourceRefs(*edit, 4, 3, 0), 0) << "an expression names no resource";
  EXPECT_EQ(MotionAt(*edit, 8), 1);
  int32_t value = -2;
  float speed = 0, start = 0;
  uint8_t blend = 0;
  events.GetMotion(1, &value, &speed, &blend, &start, 8);
  EXPECT_EQ(value, 3);
  events.GetExpression(0, &value, 8);
  EXPECT_EQ(value, 3);
  events.GetStageSet(&value, 16);
  EXPECT_EQ(value, 0);
  events.GetStageEffect(&value, &speed, 24);
  EXPECT_EQ(value, -1);
}

}  // namespace
