// The resource slot pages' rules: the four pages' differences, the slot
// list's rows, costs and locks, and packing that keeps the events on the
// resources they named.
#include "game/edit/setup/EditSlotPageRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/save/CKruSaveData.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

class EditSlotPageRulesTest : public testing::Test {
 protected:
  // Empties the lists of all four pages, -1 being the empty mark, and resets the events so that
  // none names a slot from before. The slot list test also calls this between its cases.
  void SetUp() override {
    edit->GetEventList()->ResetWithDefaults(false);
    for (int32_t page = 0; page < kSlotPageCount; ++page) {
      for (int32_t slot = 0; slot < SlotPageTraits(page).slots; ++slot) Slots(page)[slot] = -1;
    }
  }
  int32_t* Slots(int32_t page) {
    // Indexed by page, so the order here must match the kSlotPage values. The returned pointer
    // goes straight into the edit's own table: a write through it changes the list but leaves the
    // events as they are, which is how the tests build lists with holes.
    static constexpr int32_t kFirst[] = {kEditMotionSlotFirst, kEditHandItemSlotFirst, kEditStageSlotFirst,
                                         kEditEffectSlotFirst};
    return edit->GetSlotTable() + kFirst[page];
  }
  std::vector<int32_t> Ids(int32_t page, int32_t n) { return std::vector<int32_t>(Slots(page), Slots(page) + n); }
  // The motion slot of singer `singer`'s motion event at `slot`; -2 none.
  int32_t MotionAt(int32_t singer, int32_t slot) {
    // The result of GetMotion is not looked at; a missing event shows as this -2 being left in
    // place. It has to differ from -1, which already stands for an empty slot.
    int32_t motion = -2;
    float speed = 0, start = 0;
    uint8_t blend = 0;
    edit->GetEventList()->GetMotion(singer, &motion, &speed, &blend, &start, slot);
    return motion;
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

// Pins the traits the other rules build on: the fixed first slot keeps motion row 0 from being
// emptied, and needsOne keeps the last stage. The catalogue rows are one more than the built-in
// entries on each page, such as 133 for 132 motions.
TEST(EditSlotPageRules, TheFourPagesDiffer) {
  const struct {
    int32_t page, slots, builtIn, rows;
    bool noneAlways, fixedFirst, needsOne, locked, singerSwitch, doubled;
    int32_t marker;
  } pages[] = {
      {kSlotPageMotions, 30, 132, 133, false, true, false, false, true, true, 34},
      {kSlotPageHandItems, 10, 59, 60, true, false, false, false, true, false, 35},
      {kSlotPageStages, 20, 274, 275, false, false, true, true, false, false, 36},
      {kSlotPageEffects, 10, 26, 27, true, false, false, false, false, false, 37},
  };
  for (const auto& p : pages) {
    const EditSlotPageTraits& t = SlotPageTraits(p.page);
    SCOPED_TRACE(p.page);
    EXPECT_EQ(t.slots, p.slots);
    EXPECT_EQ(t.builtIn, p.builtIn);
    EXPECT_EQ(t.catalogueRows, p.rows);
    EXPECT_EQ(t.noneRowAlways, p.noneAlways);
    EXPECT_EQ(t.fixedFirstSlot, p.fixedFirst);
    EXPECT_EQ(t.needsOne, p.needsOne);
    EXPECT_EQ(t.lockedEntries, p.locked);
    EXPECT_EQ(t.singerSwitch, p.singerSwitch);
    EXPECT_EQ(t.doubledWithTwo, p.doubled);
    EXPECT_EQ(t.progressMarker, p.marker);
  }
}

// With three stages in slots 0 to 2, the first free slot and the add row are both 3, the decide
// row is 4 and there are 5 rows. A full list has no add row, so the decide row moves up to take
// its place: ten effects give decide row 10 and 11 rows. An empty list has the add row alone.
TEST_F(EditSlotPageRulesTest, TheSlotListHasItsSlotsThenAnAddRowThenTheDecideRow) {
  const struct {
    int32_t page, filled;
    SlotListPlan plan;  // filled, first free, add row, decide row, rows
  } cases[] = {
      {kSlotPageHandItems, 0, {0, 0, 0, -1, 1}},  // only the add row
      {kSlotPageMotions, 1, {1, 1, 1, 2, 3}},       {kSlotPageStages, 3, {3, 3, 3, 4, 5}},
      {kSlotPageEffects, 10, {10, -1, -1, 10, 11}},  // full: no add row
      {kSlotPageMotions, 30, {30, -1, -1, 30, 31}},
  };
  for (const auto& c : cases) {
    // The cases share one edit, so the lists are emptied again to keep a case from counting
    // entries left by an earlier one.
    SetUp();
    for (int32_t i = 0; i < c.filled; ++i) Slots(c.page)[i] = i;
    const SlotListPlan p = PlanSlotList(*edit, c.page);
    SCOPED_TRACE(testing::Message() << c.page << " " << c.filled);
    EXPECT_EQ(p.filled, c.plan.filled);
    EXPECT_EQ(p.firstFree, c.plan.firstFree);
    EXPECT_EQ(p.addRow, c.plan.addRow);
    EXPECT_EQ(p.decideRow, c.plan.decideRow);
    EXPECT_EQ(p.rows, c.plan.rows);
  }
}

// The none row is missing just where choosing it would leave the page without a stage: filling the
// first slot, or replacing the only stage. With one stage and slot 1 edited, a second is being
// added, so none is harmless. Motions are asked from slot 1 on, as slot 0 is fixed.
TEST(EditSlotPageRules, NoneRowsEmptyingAndTheStageMinimum) {
  const struct {
    int32_t page, filled, edited;
    bool none;
  } noneRows[] = {
      {kSlotPageMotions, 1, 1, true},   {kSlotPageMotions, 2, 1, true}, {kSlotPageMotions, 2, 2, true},
      {kSlotPageStages, 0, 0, false},   {kSlotPageStages, 1, 0, false}, {kSlotPageStages, 1, 1, true},
      {kSlotPageHandItems, 0, 0, true}, {kSlotPageEffects, 1, 0, true},
  };
  for (const auto& c : noneRows) {
    EXPECT_EQ(CatalogueHasNoneRow(c.page, c.filled, c.edited), c.none) << c.page << " " << c.filled << " " << c.edited;
  }
  // A row can be emptied only if it holds an entry, so it must lie from 0 up to filled - 1; -1,
  // the add row and the decide row are refused. The last column depends on the page and filled
  // count alone and is false only for a stage page with no stage.
  const struct {
    int32_t page, filled, row;
    bool empties;
    bool decideEnds;
  } rows[] = {
      {kSlotPageMotions, 3, 0, false, true},                                          // the default motion stays
      {kSlotPageMotions, 3, 2, true, true},   {kSlotPageMotions, 3, 3, false, true},  // the add row
      {kSlotPageMotions, 3, 4, false, true},                                          // the decide row
      {kSlotPageStages, 1, 0, false, true},                                           // the last stage stays
      {kSlotPageStages, 2, 0, true, true},    {kSlotPageStages, 0, 0, false, false},  // decide opens the catalogue
      {kSlotPageHandItems, 1, 0, true, true}, {kSlotPageHandItems, 0, 0, false, true},
      {kSlotPageEffects, 2, -1, false, true},
  };
  for (const auto& c : rows) {
    // Built by hand in the shape of a partly filled list: with 3 filled, the add row is 3, the
    // decide row 4, and there are 5 rows.
    SlotListPlan plan{c.filled, c.filled, c.filled, c.filled + 1, c.filled + 2};
    SCOPED_TRACE(testing::Message() << c.page << " " << c.filled << " " << c.row);
    EXPECT_EQ(CanEmptySlotRow(c.page, plan, c.row), c.empties);
    EXPECT_EQ(DecideRowEndsPage(c.page, plan), c.decideEnds);
  }
}

TEST(EditSlotPageRules, StagesFrom81NeedTheirCollectionFlag) {
  CKruSaveData save;
  // Starts with the flags cleared, so a stage can only be open through its own flag or by needing
  // none.
  for (int32_t n = 0; n < 207; ++n) save.SetUnlockA(UnlockKind::kCollection, n, 0);
  // The flag number is the stage number less 79: stage 81 needs flag 2 and stage 273 needs flag
  // 194. Flag 1 therefore leaves stage 81 locked. Stages up to 80, the extra ones from 274 and the
  // empty mark -1 are open without a flag.
  const struct {
    int32_t stage;
    int32_t flag;  // set before asking, -1 none
    bool locked;
  } cases[] = {
      {0, -1, false},  {79, -1, false}, {80, -1, false},   {81, -1, true},   {81, 2, false},
      {81, 1, true},   {273, -1, true}, {273, 194, false}, {274, -1, false},  // extra content
      {-1, -1, false},
  };
  for (const auto& c : cases) {
    if (c.flag >= 0) save.SetUnlockA(UnlockKind::kCollection, c.flag, 1);
    EXPECT_EQ(IsStageLocked(save, c.stage), c.locked) << c.stage << " flag " << c.flag;
    // Taken back so that the next case starts with no flag set.
    if (c.flag >= 0) save.SetUnlockA(UnlockKind::kCollection, c.flag, 0);
  }
}

// A motion costs twice with two singers: one that fits a singer's budget
// may not fit two.
TEST_F(EditSlotPageRulesTest, MotionCostsDoubleWithTwoSingers) {
  // The first user row answers to the id right after the built-in motions. Only this row is filled
  // in, so id + 1 finds nothing and costs 0.
  stage::MotionCatalogueRow& motion = edit->GetUserRows().motions[0];
  std::strcpy(motion.name, "M");
  motion.cost = 300;
  const int32_t id = stage::kBuiltInMotionCount;
  stage::HandItemCatalogueRow& item = edit->GetUserRows().handItems[0];
  std::strcpy(item.name, "H");
  item.cost = 300;
  // The second singer's module decides the doubling: -1 means no second singer and the motion
  // costs 300, while module 70 makes it 600, over the budget of 500. The hand item stays at 300
  // even with two singers.
  const struct {
    int32_t second;
    int32_t page, id;
    int64_t cost;
    bool fitsIn500;
  } cases[] = {
      {-1, kSlotPageMotions, id, 300, true},
      {70, kSlotPageMotions, id, 600, false},
      {70, kSlotPageHandItems, stage::kBuiltInHandItemCount, 300, true},
      {70, kSlotPageMotions, -1, 0, true},
      {70, kSlotPageMotions, id + 1, 0, true},  // no row
  };
  for (const auto& c : cases) {
    edit->SetSingerModule(1, c.second);
    const int64_t cost = SlotEntryCost(*edit, c.page, c.id);
    EXPECT_EQ(cost, c.cost) << c.second << " " << c.id;
    EXPECT_EQ(IsSlotEntryAffordable(500, 0, cost), c.fitsIn500) << c.second << " " << c.id;
  }
  // The edited slot's present entry is given back first.
  EXPECT_TRUE(IsSlotEntryAffordable(500, 100, 600));
  // With 500 free and 100 given back, a cost of 600 just fits; with 99 given back there is only
  // 599.
  EXPECT_FALSE(IsSlotEntryAffordable(500, 99, 600));
}

// Emptying slot 3 of five (index 2) leaves four in order: the events of
// slot 3 go, those of slots 4 and 5 name slots 3 and 4.
TEST_F(EditSlotPageRulesTest, EmptyingSlotThreeOfFiveRenumbersTheEvents) {
  int32_t* slots = Slots(kSlotPageMotions);
  for (int32_t i = 0; i < 5; ++i) slots[i] = 10 + i;
  CKruEditEventList& events = *edit->GetEventList();
  // The second argument is an index into the slot list, not a motion id, which is why the events
  // must be renumbered when entries move. The event at slot 32 comes last in the song but names
  // index 1, so it must stay unchanged: what counts is the index an event names, not its time.
  events.PutMotion(0, 2, 0, 16, 1.0f, 0.0f);
  events.PutMotion(0, 3, 0, 24, 1.0f, 0.0f);
  events.PutMotion(1, 4, 0, 24, 1.0f, 0.0f);
  events.PutMotion(0, 1, 0, 32, 1.0f, 0.0f);
  // Asked first, as EmptySlot is meant here for a row that the page allows to be emptied.
  ASSERT_TRUE(CanEmptySlotRow(kSlotPageMotions, PlanSlotList(*edit, kSlotPageMotions), 2));
  EmptySlot(*edit, kSlotPageMotions, 2);
  EXPECT_EQ(Ids(kSlotPageMotions, 6), (std::vector<int32_t>{10, 11, 13, 14, -1, -1}));
  EXPECT_EQ(MotionAt(0, 16), -2) << "the emptied slot's event is gone";
  EXPECT_EQ(MotionAt(0, 24), 2);
  EXPECT_EQ(MotionAt(1, 24), 3);
  EXPECT_EQ(MotionAt(0, 32), 1) << "earlier slots stay";
  EXPECT_EQ(PlanSlotList(*edit, kSlotPageMotions).filled, 4);
  // Events were both removed and rewritten, so the list as a whole is checked again.
  edit_test::ExpectListInvariants(events);
}

// Opening a page packs its list (a list from outside may have holes); the
// events follow their entries, for every kind.
TEST_F(EditSlotPageRulesTest, OpeningAPagePacksTheListAndTheEventsFollow) {
  CKruEditEventList& events = *edit->GetEventList();
  // Each kind gets a hole before an entry and an event naming that entry. Packing moves stage
  // index 3 to 1, effect 2 to 0, hand item 4 to 0 and motion 6 to 1, and the events must change by
  // the same steps.
  Slots(kSlotPageStages)[0] = 5;
  Slots(kSlotPageStages)[3] = 7;
  events.PutStageSet(3, 40);
  Slots(kSlotPageEffects)[2] = 4;
  events.PutStageEffect(2, 48, 1.0f);
  Slots(kSlotPageHandItems)[4] = 9;
  events.PutHandItem(1, 4, 56);
  Slots(kSlotPageMotions)[0] = 0;
  Slots(kSlotPageMotions)[6] = 20;
  events.PutMotion(0, 6, 0, 64, 1.0f, 0.0f);
  // All four lists are packed before anything is read, so packing one kind must not disturb the
  // events of another.
  for (int32_t page = 0; page < kSlotPageCount; ++page) PackSlots(*edit, page);
  EXPECT_EQ(Ids(kSlotPageStages, 3), (std::vector<int32_t>{5, 7, -1}));
  EXPECT_EQ(Ids(kSlotPageEffects, 2), (std::vector<int32_t>{4, -1}));
  EXPECT_EQ(Ids(kSlotPageHandItems, 2), (std::vector<int32_t>{9, -1}));
  EXPECT_EQ(Ids(kSlotPageMotions, 3), (std::vector<int32_t>{0, 20, -1}));
  int32_t value = -2;
  ASSERT_TRUE(events.GetStageSet(&value, 40));
  EXPECT_EQ(value, 1);
  float speed = 0;
  ASSERT_TRUE(events.GetStageEffect(&value, &speed, 48));
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(events.GetHandItem(1, &value, 56));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(MotionAt(0, 64), 1);
  EXPECT_TRUE(IsEntryInSlots(*edit, kSlotPageMotions, 20));
  EXPECT_FALSE(IsEntryInSlots(*edit, kSlotPageMotions, 21));
  // Empty slots hold -1, yet -1 must not count as an entry in the list.
  EXPECT_FALSE(IsEntryInSlots(*edit, kSlotPageMotions, -1));
  edit_test::ExpectListInvariants(events);
}

}  // namespace
