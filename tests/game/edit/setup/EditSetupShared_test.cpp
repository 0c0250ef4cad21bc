// The setup pages' shared rules: the extra-content kinds and their tables,
// the banner over each kind's list, and the removal of a kind's
// extra-content entries after the scan failed.
#include "game/edit/setup/EditSetupShared.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/ExtraContentScan.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

using namespace edit;

// Each kind runs twice, for one and two singers, and the ids are compared in order. Modules,
// stages and effects show the same banner either way, motions gain 58 at the end, and hand items
// gain 58 between 66 and 69.
TEST(EditSetupShared, EachKindReadsItsTableAndShowsItsBanner) {
  const struct {
    int32_t kind, table;
    std::vector<int32_t> oneSinger, twoSingers;
  } cases[] = {
      {kExtraKindModules, kExtraModules, {41, 88, 32, 2, 11, 66, 69}, {41, 88, 32, 2, 11, 66, 69}},
      {kExtraKindMotions, kExtraMotions, {41, 88, 32, 2, 11}, {41, 88, 32, 2, 11, 58}},
      {kExtraKindHandItems, kExtraHandItems, {41, 88, 32, 2, 11, 66, 69}, {41, 88, 32, 2, 11, 66, 58, 69}},
      {kExtraKindStages, kExtraStages, {41, 88, 32, 2, 11}, {41, 88, 32, 2, 11}},
      {kExtraKindEffects, kExtraEffects, {41, 88, 32, 2, 11}, {41, 88, 32, 2, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ExtraKindTable(c.kind), c.table);
    for (bool two : {false, true}) {
      std::vector<int32_t> ids;
      for (int32_t id : GetExtraListBanner(c.kind, two).ids) {
        // An id of -1 marks an unused place in the banner, so it is dropped before the lists are
        // compared.
        if (id != -1) ids.push_back(id);
      }
      EXPECT_EQ(ids, two ? c.twoSingers : c.oneSinger) << "two singers " << two;
    }
  }
  // One below the first kind and one past the last both give -1, never a table.
  EXPECT_EQ(ExtraKindTable(-1), -1);
  EXPECT_EQ(ExtraKindTable(kExtraKindCount), -1);
}

class EditExtraRemovalTest : public testing::Test {
 protected:
  // The pad state is global, so it is cleared before and after each test. Signature 3 is 4/4 with
  // 8 slots a measure, which puts the start of measure 2 at slot 16, where the motion test puts
  // its event.
  void SetUp() override {
    *GetPadState() = CPadState{};
    session->edit = edit.get();
    edit->ClearChart();
    edit->SetTempo(0, 120);
    edit->SetTimeSignature(0, 3);
  }
  void TearDown() override { *GetPadState() = CPadState{}; }
  // Overwrites the whole pressed mask, and the press stays until the next call or the teardown, as
  // no frame runs here to clear it.
  static void PressCircle(bool on) { GetPadState()->pressed = static_cast<int16_t>(on ? 1 << kPadCircle : 0); }
  int32_t MotionSlot(int32_t i) const { return edit->GetChart().slots[kEditMotionSlotFirst + i]; }

  // Declared before the session, which holds a raw pointer to it, so the session is destroyed
  // first.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditExtraRemovalTest, MotionsAbove131LeaveTheSlotsPackedWithTheirEventsRenumbered) {
  const int32_t ids[] = {5, 140, 7, 200, 9};
  for (int32_t i = 0; i < 5; ++i) edit->SetMotionSlot(i, ids[i]);
  // A motion of slot 4 (motion 9) at slot 16.
  ASSERT_EQ(edit->PutSingerMotion(0, 4, 1, 16, 1.0f, 0.0f), 1);
  // These start out different from the values checked at the end (1, 0 and 0), so a removal that
  // left them alone would fail.
  session->pageStep = 2;
  session->extraSubStep = 11;
  session->previewLoaded[0] = session->previewLoaded[1] = 1;

  session->RemoveExtraEntries(kExtraKindMotions);
  EXPECT_EQ(MotionSlot(1), 140) << "nothing happens before CIRCLE";
  PressCircle(true);
  session->RemoveExtraEntries(kExtraKindMotions);
  const int32_t kept[] = {5, 7, 9, -1, -1};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(MotionSlot(i), kept[i]) << i;
  // Measure 2 starts at slot 16, so the cursor stands on the event put there.
  edit->SetCursorMeasure(2);
  int32_t slot = -1;
  float speed = 0.0f, start = 0.0f;
  uint8_t blend = 0;
  ASSERT_TRUE(edit->GetMotionAtCursor(0, &slot, &speed, &blend, &start));
  EXPECT_EQ(slot, 2) << "the event follows motion 9 to its new slot";
  EXPECT_EQ(session->pageStep, 1) << "the page rebuilds";
  EXPECT_EQ(session->extraSubStep, 0);
  EXPECT_EQ(session->previewLoaded[0] + session->previewLoaded[1], 0);
}

TEST_F(EditExtraRemovalTest, ExtraModulesGiveSingerZeroModuleZeroAndNoSecondSinger) {
  edit->SetSingerModule(0, 110);
  edit->SetSingerModule(1, 120);
  session->moduleOnEntry = 110;
  PressCircle(true);
  session->RemoveExtraEntries(kExtraKindModules);
  EXPECT_EQ(edit->GetSingerModule(0), 0);
  EXPECT_EQ(edit->GetSingerModule(1), -1);
  EXPECT_EQ(edit->GetSinger(1), nullptr);
  EXPECT_EQ(session->moduleOnEntry, -1);

  // Built-in modules stay.
  edit->SetSingerModule(0, 12);
  // CIRCLE is still down from above, so this call is confirmed too: 12 and 105 stay because of
  // their ids, not for want of a press.
  edit->SetSingerModule(1, 105);
  session->RemoveExtraEntries(kExtraKindModules);
  EXPECT_EQ(edit->GetSingerModule(0), 12);
  EXPECT_EQ(edit->GetSingerModule(1), 105);
}

TEST(EditSetupSharedLists, TheChangeListsAreTheChartsOwn) {
  auto edit = std::make_unique<CKruEditData>();
  EXPECT_EQ(GetEditTempoList(*edit), edit->GetChart().tempos);
  EXPECT_EQ(GetEditTimeSignatureList(*edit), edit->GetChart().signatures);
  // A zeroed scan counts as unready, and setting found alone makes it ready.
  ExtraContentScan scan{};
  EXPECT_TRUE(IsExtraScanUnready(scan));
  scan.found = 1;
  EXPECT_FALSE(IsExtraScanUnready(scan));
}

}  // namespace
