// The playable script built from an edit: records in place, the music
// start and the end where they belong, times and spans converted, notes
// counted.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/GameSongTable.h"
#include "game/app/PvParamCounts.h"
#include "tests/game/app/EditEventInvariants.h"
#include "tests/game/app/EditScriptWalk.h"

namespace {

using edit_test::Step;
using edit_test::Walk;

// The ops that run at `time`, TIME instructions and singer selects apart.
std::vector<int32_t> OpsAt(const std::vector<Step>& steps, int32_t time) {
  std::vector<int32_t> ops;
  for (const Step& s : steps)
    if (s.time == time && s.op != 1 && s.op != 37) ops.push_back(s.op);
  return ops;
}

// The first instruction `op`; fails when there is none.
Step FirstOp(const std::vector<Step>& steps, int32_t op) {
  for (const Step& s : steps)
    if (s.op == op) return s;
  ADD_FAILURE() << "no op " << op;
  return {0, op, 0};
}

class EditScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events().Reset();
    // The extra-content song's music starts at slot 0.
    edit->SetSong(CKruEditData::kExtraSong);
    edit->SetSongLength(9);  // ends with measure 9: slot 80, 20 s
  }
  CKruEditEventList& events() { return *edit->GetEventList(); }
  std::vector<Step> Build() {
    script.assign(CKruEditData::kPlayScriptWords, 0x5A5A5A5A);
    EXPECT_EQ(edit->BuildPvScript(script.data()), 1);
    return Walk(script);
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::vector<int32_t> script;
};

TEST_F(EditScriptTest, TheHeaderTheEndGroupAndTheFill) {
  edit->SetTempo(0, 150);
  edit->SetTempo(0, 120);
  events().PutStageSet(2, 4);
  const std::vector<Step> steps = Build();
  const std::vector<int32_t> header = {1, 0, 28, 120, 3};
  EXPECT_EQ(std::vector<int32_t>(script.begin(), script.begin() + 5), header);
  ASSERT_GE(steps.size(), 3u);
  // The end group: 20 s + 0.125 s, then stop and the end word.
  const Step& stop = steps.back();
  EXPECT_EQ(stop.op, 32);
  EXPECT_EQ(stop.time, 2000000 + 12500);
  EXPECT_EQ(script[stop.at + 1], 0);
  EXPECT_EQ(OpsAt(steps, 100000), (std::vector<int32_t>{15, 14}));  // slot 4: 1 s
  EXPECT_EQ(script.back(), -1);
}

TEST_F(EditScriptTest, EarlyNotesLateNotesAndNotesInAHold) {
  events().PutNote(0, 0, 4, 0, 0, 0);   // enters at TIME -4
  events().PutNote(8, 8, 20, 0, 0, 0);  // a hold of 8 slots, 2 s
  events().PutNote(9, 4, 22, 0, 0, 0);  // enters while the hold runs
  events().PutNote(1, 0, 79, 0, 0, 0);  // hit before the end slot 80
  events().PutNote(8, 2, 78, 0, 0, 0);  // its release is not before the end
  const std::vector<Step> steps = Build();
  std::vector<const Step*> notes;
  for (const Step& s : steps)
    if (s.op == 35) notes.push_back(&s);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[0]->time, -1000);
  EXPECT_EQ(script[notes[0]->at + 1], 0);
  // The hold's length becomes milliseconds (8 slots, 2 s).
  EXPECT_EQ(notes[1]->time, 300000);
  EXPECT_EQ(script[notes[1]->at + 5], 2000);
  // The note inside the hold keeps its length in slots.
  EXPECT_EQ(script[notes[2]->at + 1], 9);
  EXPECT_EQ(script[notes[2]->at + 5], 4);
  // In the order of their TIMEs: hit 78 (entry 70), then 79 (71).
  EXPECT_EQ(script[notes[3]->at + 1], 12);
  EXPECT_EQ(script[notes[4]->at + 1], 1);
  // Counted: 1 (early) + 2 (hold) + 2 - 2 (the discounted hold) + 1.
  EXPECT_EQ(edit->GetNoteCount(), 4);
}

TEST_F(EditScriptTest, ANegativePrerollStartsTheMusicInItsSlot) {
  edit->SetSong(CKruEditData::kUserSong);
  edit->SetPreroll(-2.5f);  // 2.5 s falls in slot 9
  events().PutStageSet(1, 9);
  events().PutNote(0, 0, 17, 0, 0, 0);  // enters at slot 9, 2.25 s
  events().PutStageSet(2, 10);
  events().PutNote(0, 0, 19, 0, 0, 0);  // enters at slot 11, 2.75 s
  const std::vector<Step> steps = Build();
  std::vector<int32_t> ops;
  for (const Step& s : steps)
    if (s.op != 1) ops.push_back(s.op);
  EXPECT_EQ(ops, (std::vector<int32_t>{28, 15, 14, 35, 25, 15, 14, 35, 32}));
  EXPECT_EQ(FirstOp(steps, 25).time, 250000);
}

// A preroll on a slot boundary belongs to the earlier slot (2.0 s: slot
// 7), while a note entering at 2.0 s (slot 8) has entered by then: the
// music starts before slot 8's records, never inside one of them.
TEST_F(EditScriptTest, AStartOnASlotBoundaryNeverSplitsARecord) {
  edit->SetSong(CKruEditData::kUserSong);
  edit->SetPreroll(-2.0f);
  events().PutStageSet(1, 7);
  events().PutStageSet(2, 8);
  events().PutNote(0, 0, 16, 0, 0, 0);  // enters at slot 8, 2.0 s
  const std::vector<Step> steps = Build();
  std::vector<int32_t> ops;
  for (const Step& s : steps)
    if (s.op != 1) ops.push_back(s.op);
  EXPECT_EQ(ops, (std::vector<int32_t>{28, 15, 14, 25, 15, 14, 35, 32}));
  EXPECT_EQ(FirstOp(steps, 25).time, 200000);
}

TEST_F(EditScriptTest, AGameSongStartsTheMusicAtItsOffset) {
  // The game-song table starts song 4's music at slot 8; the case keeps
  // 120 BPM and the fixture's length.
  edit->SetSong(4);
  ASSERT_EQ(GetGameSongEntry(4)->startOffset, 8);
  edit->SetTempo(0, 120);
  edit->SetSongLength(9);
  events().PutStageSet(1, 8);
  events().PutNote(0, 0, 16, 0, 0, 0);  // enters at slot 8
  events().PutStageSet(2, 9);
  const std::vector<Step> steps = Build();
  std::vector<int32_t> ops;
  for (const Step& s : steps)
    if (s.op != 1) ops.push_back(s.op);
  EXPECT_EQ(ops, (std::vector<int32_t>{28, 15, 14, 35, 25, 15, 14, 32}));
  EXPECT_EQ(FirstOp(steps, 25).time, 200000);
}

TEST_F(EditScriptTest, BonusMarkersComeFromTheBonusRange) {
  const struct {
    int32_t start, end;
    int32_t markers;
  } cases[] = {{16, 48, 2}, {-1, 48, 0}, {48, 48, 0}, {48, 16, 0}};
  for (const auto& c : cases) {
    events().Reset();
    events().PutBonusMarker(1, 2);  // a stale one from before
    events().PutStageSet(1, 16);
    events().PutStageEffect(1, 16, 1.0f);
    edit->SetBonusRange(c.start, c.end);
    const std::vector<Step> steps = Build();
    int32_t markers = 0;
    for (int32_t slot = 0; slot < kEditPlaneSlots; ++slot) markers += events().HasEvent(slot, kEventBonusMarker);
    EXPECT_EQ(markers, c.markers) << c.start;
    if (c.markers == 2) {
      // After the smaller kinds of slot 16 (4 s).
      EXPECT_EQ(OpsAt(steps, 400000), (std::vector<int32_t>{15, 14, 43, 26}));
      EXPECT_EQ(OpsAt(steps, 1200000), (std::vector<int32_t>{26}));
    }
  }
}

TEST_F(EditScriptTest, SpansBecomeMilliseconds) {
  edit->SetTempo(1, 60);  // from slot 8 a slot lasts 0.5 s
  const CKruEditEventList::CameraKey key{};
  events().PutCamera(4, key, key, 3, 6, 0, 1);     // slots 6..10: 0.5 + 1.0 s
  events().PutEyePreset(1, 2, 3, 8);               // 1.5 s
  events().PutTextEvent(0, 2, 7);                  // 0.25 + 0.5 s
  events().PutMove(0, 1, {}, {}, 65535, 9, 0, 0);  // 0.5 s
  const std::vector<Step> steps = Build();
  EXPECT_EQ(script[FirstOp(steps, 31).at + 1], 1500);
  EXPECT_EQ(script[FirstOp(steps, 41).at + 2], 1500);
  EXPECT_EQ(script[FirstOp(steps, 34).at + 2], 750);
  EXPECT_EQ(script[FirstOp(steps, 38).at + 1], 500);
}

TEST_F(EditScriptTest, ATinyTempoSaturatesTimesInsteadOfOverflowing) {
  edit->SetTempo(0, 1);  // 30 s a slot
  events().PutStageSet(1, 4000);
  edit->SetSongLength(599);
  const std::vector<Step> steps = Build();
  EXPECT_EQ(OpsAt(steps, INT32_MAX), (std::vector<int32_t>{15, 14, 32}));
}

// Random edits give scripts that walk to their end word through whole
// instructions, with every record of the edit present once.
TEST_F(EditScriptTest, RandomEditsGiveWellFormedScripts) {
  std::mt19937 random(7);
  for (int32_t round = 0; round < 6; ++round) {
    edit->ClearChart();
    edit->SetSong(round % 3 == 0 ? CKruEditData::kUserSong : static_cast<int32_t>(round));
    edit->SetTempo(0, 100 + static_cast<int32_t>(random() % 100));
    edit->SetTimeSignature(0, 3);
    edit->SetTimeSignature(3, static_cast<int32_t>(random() % 4));
    edit->SetSongLength(static_cast<int32_t>(random() % 60));
    edit->SetPreroll(round % 2 == 0 ? -1.7f : 0.3f);
    edit->SetBonusRange(static_cast<int32_t>(random() % 200), static_cast<int32_t>(random() % 400));
    events().ResetWithDefaults(round % 2 == 0);
    for (int32_t i = 0; i < 300; ++i) {
      const int32_t slot = static_cast<int32_t>(random() % 500);
      switch (random() % 4) {
        case 0:
          events().PutNote(static_cast<int32_t>(random() % 12), random() % 6, slot + 8, 0, 0, 0);
          break;
        case 1:
          events().PutMotion(random() % 2, 1, 0, slot, 1.0f, 0);
          break;
        case 2:
          events().PutTextEvent(1, 3, slot);
          break;
        default:
          events().Remove(static_cast<int32_t>(random() % kEditEventKinds), slot);
          break;
      }
    }
    edit_test::ExpectListInvariants(events());
    const int32_t recordWords = kEditStreamWords - events().freeWords;
    const std::vector<Step> steps = Build();
    int32_t musicStarts = 0, stops = 0;
    for (const Step& s : steps) {
      musicStarts += s.op == 25;
      stops += s.op == 32;
    }
    EXPECT_EQ(musicStarts, 1) << round;
    EXPECT_EQ(stops, 1) << round;
    EXPECT_LE(recordWords + 12, kEditStreamWords);
    EXPECT_GE(edit->GetNoteCount(), 0);
  }
}

}  // namespace
