// The button preset page's rules: the locked slots a preset skips, its
// refusals, its writes into measures one after another, and the pending
// cost and refund of its preview.
#include "game/edit/menus/EditNotePresetRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"

namespace {

constexpr int32_t kCost = 8;

struct Edit {
  Edit() {
    edit->GetEventList()->Reset();
    edit->SetTimeSignature(0, 3);
  }
  bool NoteAt(int32_t slot, NoteRecord* n = nullptr) const {
    NoteRecord dummy{};
    NoteRecord& out = n != nullptr ? *n : dummy;
    return edit->GetEventList()->HasEvent(slot, kEventNote) != 0 &&
           edit->GetEventList()->GetNote(&out.type, &out.x, &out.y, &out.angle, &out.holdLength, slot) != 0;
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST(EditNotePresetRules, APresetFillsOnlyTheUnlockedSlotsAndCountsThemInItsCost) {
  // Measure 0 in 2/4: measure 1 starts at absolute slot 4.
  Edit e;
  e.edit->SetTimeSignature(0, 1);
  e.edit->SetTimeSignature(1, 3);
  e.edit->SetCursorMeasure(4);
  e.edit->SetCursorSlot(3);
  NoteRecord records[8] = {};
  ApplyPreset(*e.edit, 1, 9, records);  // 1, 2, 3, 0, 1, 2, 3, 0
  for (int32_t slot = 0; slot < 12; ++slot) EXPECT_EQ(e.NoteAt(slot), slot >= 8) << slot;
  NoteRecord n{};
  ASSERT_TRUE(e.NoteAt(8, &n));  // measure 1, slot 4
  EXPECT_EQ(n.type, 1);
  EXPECT_FLOAT_EQ(n.x, 156.0f + 24.0f * 4);
  EXPECT_FLOAT_EQ(n.y, 48.0f);
  EXPECT_FLOAT_EQ(n.angle, -170.0f);
  ASSERT_TRUE(e.NoteAt(11, &n));
  EXPECT_EQ(n.type, 0);
  EXPECT_EQ(records[7].type, 0);
  EXPECT_FLOAT_EQ(records[4].x, 252.0f);
  EXPECT_EQ(e.edit->GetCursorMeasure(), 4);
  EXPECT_EQ(e.edit->GetCursorSlot(), 3);
  EXPECT_EQ(PresetCostUsed(*e.edit, 1, kCost), 4 * kCost);
  EXPECT_EQ(PresetCostFreed(*e.edit, 1, kCost), 4 * kCost);
  EXPECT_EQ(PresetCostUsed(*e.edit, 2, kCost), 8 * kCost);
  EXPECT_EQ(PresetCostFreed(*e.edit, 2, kCost), 0);
  // Outside 1..10 nothing is written.
  ApplyPreset(*e.edit, 2, 0, records);
  ApplyPreset(*e.edit, 2, 11, records);
  EXPECT_EQ(PresetCostFreed(*e.edit, 2, kCost), 0);
}

TEST(EditNotePresetRules, APresetOnMeasureOneStartsAtAbsoluteSlotEight) {
  const struct {
    int32_t signature0;
    int32_t firstHit;  // absolute hit slot of measure 1's first written note
    int32_t notes;
  } cases[] = {{3, 8, 8}, {2, 8, 6}, {1, 8, 4}, {0, 8, 2}};
  for (const auto& c : cases) {
    Edit e;
    e.edit->SetTimeSignature(0, c.signature0);
    e.edit->SetTimeSignature(1, 3);
    NoteRecord records[8] = {};
    ApplyPreset(*e.edit, 1, 1, records);
    int32_t notes = 0;
    int32_t first = -1;
    for (int32_t slot = 0; slot < 24; ++slot) {
      if (!e.NoteAt(slot)) continue;
      if (first < 0) first = slot;
      ++notes;
    }
    EXPECT_EQ(first, c.firstHit) << c.signature0;
    EXPECT_EQ(notes, c.notes) << c.signature0;
    EXPECT_EQ(PresetCostUsed(*e.edit, 1, kCost), c.notes * kCost) << c.signature0;
  }
}

TEST(EditNotePresetRules, PaintingReplacesEveryNoteOfEachMeasureItPasses) {
  Edit e;
  ASSERT_NE(e.edit->PutNote(2, 0, 8 * 3 + 2, 10, 20, 30), 0);
  NoteRecord records[8] = {};
  for (int32_t m = 2; m <= 4; ++m) {
    ASSERT_TRUE(CanApplyPreset(*e.edit, m, kCost));
    ApplyPreset(*e.edit, m, 6, records);  // all CROSS with DOWN
  }
  for (int32_t slot = 16; slot < 40; ++slot) {
    NoteRecord n{};
    ASSERT_TRUE(e.NoteAt(slot, &n)) << slot;
    EXPECT_EQ(n.type, 6);
    EXPECT_FLOAT_EQ(n.x, 156.0f + 24.0f * static_cast<float>(slot % 8));
  }
  EXPECT_FALSE(e.NoteAt(15));
  EXPECT_FALSE(e.NoteAt(40));
}

TEST(EditNotePresetRules, HoldNotesAndTooLittleRoomRefuseAPreset) {
  Edit e;
  // A hold from measure 2's slot 6 over 3 slots reaches measure 3's slot 0.
  ASSERT_NE(e.edit->PutNote(9, 2, 8 * 2 + 6, 0, 0, 0), 0);
  const struct {
    int32_t measure;
    bool can;
  } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}};
  for (const auto& c : cases) EXPECT_EQ(CanApplyPreset(*e.edit, c.measure, kCost), c.can) << c.measure;
  EXPECT_TRUE(MeasureHasHold(*e.edit, 3));
  EXPECT_FALSE(MeasureHasHold(*e.edit, 4));

  // Room for seven notes, not eight: a 4/4 measure is refused even where
  // fewer slots are unlocked; a 3/4 measure passes.
  for (int32_t slot = 800; e.edit->GetFreeEventWords() >= 8 * kCost; ++slot) {
    ASSERT_NE(e.edit->PutNote(1, 0, slot, 0, 0, 0), 0);
  }
  ASSERT_GE(e.edit->GetFreeEventWords(), 7 * kCost);
  e.edit->SetTimeSignature(0, 1);
  e.edit->SetTimeSignature(1, 3);
  e.edit->SetTimeSignature(5, 2);
  EXPECT_FALSE(CanApplyPreset(*e.edit, 1, kCost));
  EXPECT_TRUE(CanApplyPreset(*e.edit, 5, kCost));
}

}  // namespace
