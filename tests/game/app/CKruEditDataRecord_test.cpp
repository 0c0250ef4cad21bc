// The edit record as a whole: a new edit, a chart from outside, the song
// and what it brings, the resource budget and the loaders' words.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/ModuleCost.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

class CKruEditDataRecordTest : public ::testing::Test {
 protected:
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  EditChart& chart() { return edit->GetChart(); }
};

// Reset starts a new edit but keeps the event stream; everything it names
// goes back to a new edit's value.
TEST_F(CKruEditDataRecordTest, ResetStartsANewEditAndKeepsTheEvents) {
  edit->GetEventList()->PutStageSet(3, 40);
  edit->SetSong(CKruEditData::kUserSong);
  edit->SetModuleProportions(1);
  edit->SetCursorMeasure(7);
  edit->SetCursorSlot(3);
  edit->SetTempo(0, 90);
  edit->SetTimeSignature(0, 1);
  edit->SetPlayStartSlot(12);
  edit->SetLoadFlag();
  edit->SetLoadStep(4);
  edit->SetLoadPhase(1);
  edit->SetLoadSlotIndex(9);
  CKruEditData::SingerState& singer = edit->GetSingerState(1);
  singer.handItem = 3;
  singer.shown = 0;
  singer.expression = 5;
  edit->SetCameraVectors({{1, 2, 3}, {4, 5, 6}, {0, 0, 1}});
  edit->Reset("SUB");

  EXPECT_EQ(edit->GetEventList()->HasEvent(40, 0), 1);
  EXPECT_EQ(edit->GetSong(), GetSongList56(0));
  EXPECT_EQ(edit->GetModuleProportions(), 0);
  EXPECT_STREQ(edit->GetSecondText(), "SUB");
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  EXPECT_EQ(edit->GetCursorSlot(), 0);
  EXPECT_EQ(edit->TempoAt(0), 120);
  EXPECT_EQ(edit->TimeSignatureAt(0), 3);
  EXPECT_EQ(edit->GetPlayStartSlot(), -1);
  EXPECT_FALSE(edit->GetLoadFlag());
  EXPECT_EQ(edit->GetLoadStep(), 0);
  EXPECT_EQ(edit->GetLoadPhase(), 0);
  EXPECT_EQ(edit->GetLoadSlotIndex(), 0);
  EXPECT_TRUE(edit->NeedsRefresh());
  EXPECT_EQ(edit->GetKeptCamera().eye.z, 1.0f);
  EXPECT_EQ(edit->GetKeptCamera().up.y, 1.0f);
  for (int32_t s = 0; s < 2; ++s) {
    const CKruEditData::SingerState& state = edit->GetSingerState(s);
    EXPECT_EQ(state.handItem, -1) << s;
    EXPECT_EQ(state.motion, 0) << s;
    EXPECT_EQ(state.shown, 1) << s;
    EXPECT_EQ(edit->GetSingerCostumeFlag(s), 1) << s;
    EXPECT_EQ(state.autoFace, 0) << s;
    EXPECT_EQ(state.expression, 21) << s;
    EXPECT_EQ(state.attachmentShown, 0) << s;
  }
}

// A game song brings its length and its tempo map with 4/4 as the only
// signature; the player's music and an extra-content song are only stored.
TEST_F(CKruEditDataRecordTest, AGameSongBringsItsLengthAndTempoMap) {
  edit->SetSong(16);  // tempo changes from measure 138, 2/4 at 139
  EXPECT_EQ(edit->GetSong(), 16);
  EXPECT_EQ(edit->GetSongLengthMeasures(), GetGameSongEntry(16)->measures);
  EXPECT_EQ(edit->TempoAt(0), 180);
  EXPECT_EQ(edit->TempoAt(139), 150);
  EXPECT_EQ(edit->TimeSignatureAt(139), 3);
  EXPECT_EQ(edit->GetChart().signatures[1], -1);
  for (const int32_t song : {CKruEditData::kUserSong, CKruEditData::kExtraSong}) {
    edit->SetSongLength(30);
    edit->SetTempo(0, 100);
    edit->SetSong(song);
    EXPECT_EQ(edit->GetSong(), song);
    EXPECT_EQ(edit->GetSongLengthMeasures(), 30);
    EXPECT_EQ(edit->TempoAt(0), 100);
  }
}

// 6000 less the second singer's module and the slots' entries; motions
// count once per singer.
TEST_F(CKruEditDataRecordTest, RemainingCapacityCountsTheSecondSingerAndEverySlot) {
  int32_t* slots = edit->GetSlotTable();
  slots[kEditMotionSlotFirst] = -1;
  EXPECT_EQ(edit->RemainingCapacity(), 6000);
  // A user motion of cost 100 in motion slot 0, module 58 as the second
  // singer (cost 1444).
  stage::MotionCatalogueRow& motion = edit->GetUserRows().motions[2];
  std::strcpy(motion.name, "M");
  motion.cost = 100;
  slots[kEditMotionSlotFirst] = stage::kBuiltInMotionCount + 2;
  EXPECT_EQ(edit->RemainingCapacity(), 5900);
  edit->SetSingerModule(1, 58);
  EXPECT_EQ(GetModuleCost(58), 1444);
  EXPECT_EQ(edit->RemainingCapacity(), 6000 - 1444 - 200);
  // An extra module costs its row's cost; one without a row costs nothing.
  edit->SetSingerModule(1, 106 + 5);
  EXPECT_EQ(edit->RemainingCapacity(), 5800);
  EditExtraModuleRow& row = chart().extraModules[0];
  std::strcpy(row.name, "X");
  row.itemNumber = 5;
  row.cost = 1300;
  EXPECT_EQ(edit->RemainingCapacity(), 6000 - 1300 - 200);
  // Stages, hand items and effects once each; a file's huge costs do not
  // wrap around.
  slots[kEditStageSlotFirst + 4] = 1;
  slots[kEditHandItemSlotFirst + 9] = 2;
  slots[kEditEffectSlotFirst] = 3;
  const int32_t built =
      stage::kBuiltInStageRows[1].cost + stage::kBuiltInHandItemRows[2].cost + stage::kBuiltInEffectRows[3].cost;
  EXPECT_EQ(edit->RemainingCapacity(), 6000 - 1300 - 200 - built);
  motion.cost = 2000000000;
  EXPECT_EQ(edit->RemainingCapacity(), INT32_MIN);
}

// A chart from outside is taken only when its stream holds: a broken one
// leaves the edit's own chart; a sound one replaces it, mended.
TEST_F(CKruEditDataRecordTest, ALoadedChartIsCheckedBeforeItIsTaken) {
  edit->GetEventList()->ResetWithDefaults(false);
  edit->SetCursorMeasure(5);
  auto incoming = std::make_unique<CKruEditData>();
  EditChart& other = incoming->GetChart();
  other.events.PutStageSet(2, 80);
  other.songLength = 12;
  other.slots[kEditHitSoundSetEntry] = 99;  // no such set: reset
  EXPECT_EQ(edit->LoadChart(other), 1);
  EXPECT_EQ(edit->GetChart().events.HasEvent(80, 0), 1);
  EXPECT_EQ(edit->GetChart().events.HasEvent(0, 0), 0);
  EXPECT_EQ(edit->GetSongLengthMeasures(), 12);
  EXPECT_EQ(edit->GetHitSoundSet(), 0);
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  EXPECT_TRUE(edit->NeedsRefresh());
  edit_test::ExpectListInvariants(edit->GetChart().events);

  other.events.stream[0] = 7;  // no record starts with 7
  other.songLength = 40;
  EXPECT_EQ(edit->LoadChart(other), -1);
  EXPECT_EQ(edit->GetSongLengthMeasures(), 12);
  EXPECT_EQ(edit->GetChart().events.HasEvent(80, 0), 1);
}

TEST_F(CKruEditDataRecordTest, ANewModuleStartsTheLoadingOver) {
  edit->SetLoadStep(3);
  edit->SetSingerModule(0, 4);
  EXPECT_EQ(edit->GetLoadStep(), 0);
  EXPECT_TRUE(edit->NeedsRefresh());
}

}  // namespace
