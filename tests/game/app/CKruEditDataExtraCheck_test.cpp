// The check before an edit loads: every slot naming extra content that is
// no longer on the stick leaves the edit, and its events follow.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/DlcPackageFixture.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

using dlc_test::DlcPackageTest;

// Each test fills the slot tables with ids, puts into the package only the items that should still
// exist, runs the check to its end and then reads slots and events back. Events hold a slot's
// index rather than a content id, so removing a slot means their numbers must be rewritten too.
class ExtraCheckTest : public DlcPackageTest {
 protected:
  // The list starts with the defaults of both singers, so the check also walks records the tests
  // did not put.
  ExtraCheckTest() { edit->GetEventList()->ResetWithDefaults(true); }
  void putItem(int32_t category, int32_t number) {
    std::vector<std::string> values;
    // Values start at entry 2 because the check text and the name are passed to item() separately.
    for (int32_t entry = 2; entry < CDlcCatalogue::GetEntryCount(category); ++entry) values.push_back("1");
    put(category, number, item(checkText(category, number), "item", values));
  }
  // The check works over several frames, so it is called until it ends. The result is the frame
  // count, and the tests need it above 0 before they read the edit.
  int32_t check() {
    return framesToEnd([&] { return edit->CheckExtraContent(); });
  }
  // This points into the chart itself: writes change the edit directly, and a pointer taken before
  // the check shows the packed table after it.
  int32_t* slots(int32_t first) { return edit->GetChart().slots + first; }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(ExtraCheckTest, WithNoExtraIdsNothingIsReadOrChanged) {
  // 273 and 131 are the last built-in stage and motion ids; extra ones start at 274 and 132.
  slots(kEditStageSlotFirst)[0] = 273;
  slots(kEditMotionSlotFirst)[1] = 131;
  const auto before = std::make_unique<EditChart>(edit->GetChart());
  EXPECT_EQ(check(), 11) << "one frame a step";
  EXPECT_FALSE(edit->WasRepaired());
  for (int32_t t = 0; t < kExtraTableCount; ++t) EXPECT_FALSE(edit->HadExtraIds(t)) << t;
  EXPECT_EQ(std::memcmp(before.get(), &edit->GetChart(), sizeof(EditChart)), 0);
}

TEST_F(ExtraCheckTest, AMissingMotionLeavesItsSlotAndItsEventsTakeMotionZero) {
  putItem(8, 5);
  int32_t* motions = slots(kEditMotionSlotFirst);
  // Only item 5 is in the package, so 141 goes and 137 stays. The later entries move down one: 137
  // from slot 3's neighbour to slot 3, id 3 from slot 5 to slot 4, and slot 5 becomes -1.
  const int32_t ids[] = {0, 1, 2, 132 + 9, 132 + 5, 3};  // slot 3 names an item that is gone
  for (int32_t i = 0; i < 6; ++i) motions[i] = ids[i];
  CKruEditEventList& events = *edit->GetEventList();
  events.PutMotion(0, 3, 1, 8, 1.0f, 0.0f);
  events.PutMotion(1, 3, 1, 8, 1.0f, 0.0f);
  events.PutMotion(0, 4, 1, 16, 1.0f, 0.0f);
  events.PutMotion(0, 5, 1, 24, 1.0f, 0.0f);
  ASSERT_GT(check(), 0);
  EXPECT_TRUE(edit->WasRepaired());
  EXPECT_TRUE(edit->HadExtraIds(kExtraMotions));
  EXPECT_EQ(std::vector<int32_t>(motions, motions + 6), (std::vector<int32_t>{0, 1, 2, 132 + 5, 3, -1}));
  // Events on the removed slot 3 fall back to slot 0 for both singers, while those on slots 4 and
  // 5 follow their motions down to 3 and 4.
  const struct { int32_t singer, slot, motion; } expected[] = {{0, 8, 0}, {1, 8, 0}, {0, 16, 3}, {0, 24, 4}};
  for (const auto& e : expected) {
    int32_t motion = -2;
    float speed = 0, start = 0;
    uint8_t blend = 0;
    ASSERT_EQ(events.GetMotion(e.singer, &motion, &speed, &blend, &start, e.slot), 1) << e.slot;
    EXPECT_EQ(motion, e.motion) << e.singer << " " << e.slot;
  }
  edit_test::ExpectListInvariants(events);
}

// Losing every stage must not empty the table: slot 0 takes stage 80, and events of the other lost
// slot turn to it.
TEST_F(ExtraCheckTest, AnEditWhoseOnlyStageIsGoneKeepsTheSlotWithStage80) {
  slots(kEditStageSlotFirst)[0] = 274 + 3;
  slots(kEditStageSlotFirst)[1] = 274 + 4;
  edit->GetEventList()->PutStageSet(0, 32);
  edit->GetEventList()->PutStageSet(1, 40);
  ASSERT_GT(check(), 0);
  EXPECT_TRUE(edit->WasRepaired());
  EXPECT_EQ(slots(kEditStageSlotFirst)[0], 80);
  EXPECT_EQ(slots(kEditStageSlotFirst)[1], -1);
  int32_t stage = -2;
  ASSERT_EQ(edit->GetEventList()->GetStageSet(&stage, 32), 1);
  EXPECT_EQ(stage, 0) << "unchanged";
  ASSERT_EQ(edit->GetEventList()->GetStageSet(&stage, 40), 1);
  EXPECT_EQ(stage, 0) << "moved to the kept slot";
}

TEST_F(ExtraCheckTest, AMissingStageGivesItsEventsToTheFirstBuiltInStage) {
  putItem(10, 1);
  int32_t* stages = slots(kEditStageSlotFirst);
  stages[0] = 274 + 1;
  // The event on slot 1 first goes to slot 2, which holds built-in stage 12, passing over the
  // extra stage in slot 0. Packing then moves stage 12 to slot 1, so the event reads 1 again but
  // names another stage.
  stages[1] = 274 + 2;  // gone
  stages[2] = 12;
  edit->GetEventList()->PutStageSet(1, 16);
  ASSERT_GT(check(), 0);
  EXPECT_EQ(std::vector<int32_t>(stages, stages + 3), (std::vector<int32_t>{274 + 1, 12, -1}));
  int32_t stage = -2;
  ASSERT_EQ(edit->GetEventList()->GetStageSet(&stage, 16), 1);
  EXPECT_EQ(stage, 1) << "the built-in stage, packed down to slot 1";
}

TEST_F(ExtraCheckTest, MissingHandItemsAndEffectsBecomeNone) {
  slots(kEditHandItemSlotFirst)[0] = 59 + 1;
  slots(kEditEffectSlotFirst)[0] = 26 + 1;
  CKruEditEventList& events = *edit->GetEventList();
  events.PutHandItem(0, 0, 0);
  events.PutHandItem(1, 0, 40);
  events.PutStageEffect(0, 48, 2.5f);
  ASSERT_GT(check(), 0);
  // Unlike stages, these tables may end up empty, and their events take -1 instead of another
  // slot.
  EXPECT_EQ(slots(kEditHandItemSlotFirst)[0], -1);
  EXPECT_EQ(slots(kEditEffectSlotFirst)[0], -1);
  int32_t value = -2;
  ASSERT_EQ(events.GetHandItem(0, &value, 0), 1);
  EXPECT_EQ(value, -1);
  ASSERT_EQ(events.GetHandItem(1, &value, 40), 1) << "rewritten to no item before the pack: kept";
  EXPECT_EQ(value, -1);
  float speed = 0;
  ASSERT_EQ(events.GetStageEffect(&value, &speed, 48), 1);
  EXPECT_EQ(value, -1);
  EXPECT_FLOAT_EQ(speed, 2.5f) << "its speed stays";
}

TEST_F(ExtraCheckTest, MissingModulesOfBothSingersBecomeModuleZero) {
  putItem(2, 7);
  struct Case {
    int32_t first, second, wantFirst, wantSecond;
    bool repaired;
  };
  // Only item 7 exists, so 113 is kept and 107 and 108 become 0. A second singer of -1 means none
  // and must stay -1, not turn into module 0.
  const Case cases[] = {
      {106 + 1, 106 + 2, 0, 0, true},  // both gone: both repaired
      {106 + 7, 106 + 2, 106 + 7, 0, true},
      {106 + 1, -1, 0, -1, true},
      {5, 106 + 7, 5, 106 + 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    edit->SetSingerModule(0, c.first);
    edit->SetSingerModule(1, c.second);
    ASSERT_GT(check(), 0);
    EXPECT_EQ(edit->GetSingerModule(0), c.wantFirst);
    EXPECT_EQ(edit->GetSingerModule(1), c.wantSecond);
    // The same edit runs all the cases, so the last one also shows that an earlier repair does not
    // carry over into the next check.
    EXPECT_EQ(edit->WasRepaired(), c.repaired);
  }
}

}  // namespace
