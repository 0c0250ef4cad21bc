// The note pattern page's write: two notes a measure from measure 1 to the
// last, none before slot 8, every earlier note gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/EditMeasurePatterns.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

struct Edit {
  Edit() { session->edit = edit.get(); }
  // The hit slots of the edit's notes.
  std::vector<int32_t> NoteSlots() const {
    std::vector<int32_t> slots;
    for (int32_t s = 0; s < 4800; ++s) {
      if (edit->GetEventList()->HasEvent(s, kEventNote) != 0) slots.push_back(s);
    }
    return slots;
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST(EditNotePattern, PutsTwoNotesInEveryMeasureFromOneToTheLast) {
  Edit e;
  e.edit->SetSongLength(10);
  ASSERT_EQ(e.edit->PutNote(1, 0, 300, 0, 0, 0), 1);  // an older note, past the end
  e.edit->SetCursorMeasure(6);
  e.session->notePattern = 3;
  e.session->reloadPending = 1;
  e.session->ApplyNotePattern();
  std::vector<int32_t> expected;
  for (int32_t m = 1; m <= 10; ++m) {
    expected.push_back(8 * m);
    expected.push_back(8 * m + 4);
  }
  EXPECT_EQ(e.NoteSlots(), expected);
  EXPECT_EQ(e.session->reloadPending, 0);
  EXPECT_EQ(e.edit->GetCursorMeasure(), 6);
  int32_t type = 0;
  float x = 0, y = 0, angle = 0;
  int32_t hold = -1;
  ASSERT_NE(e.edit->GetEventList()->GetNote(&type, &x, &y, &angle, &hold, 12), 0);
  EXPECT_EQ(type, 2);
  EXPECT_NEAR(x, 228.0f, 1e-3f);
  EXPECT_NEAR(y, 192.0f, 1e-3f);
  EXPECT_NEAR(angle, -10.0f, 1e-3f);
  EXPECT_EQ(hold, 0);
}

TEST(EditNotePattern, PutsNoNoteBeforeSlotEightAfterShortFirstMeasures) {
  const struct {
    int32_t signature0, signature1;
    std::vector<int32_t> measure1Slots;  // hit slots in measure 1
  } cases[] = {
      {1, 3, {8}},      // 2/4 then 4/4: measure 1 starts at slot 4, only its slot 4 note
      {1, 1, {}},       // 2/4 twice: slots 4 and 6, both too early
      {2, 3, {10}},     // 3/4: measure 1 starts at 6; slot 0 too early
      {3, 3, {8, 12}},  // 4/4: both
  };
  for (const auto& c : cases) {
    Edit e;
    e.edit->SetSongLength(1);
    e.edit->SetTimeSignature(0, c.signature0);
    e.edit->SetTimeSignature(1, c.signature1);
    e.session->ApplyNotePattern();
    EXPECT_EQ(e.NoteSlots(), c.measure1Slots) << c.signature0 << " " << c.signature1;
  }
}

}  // namespace
