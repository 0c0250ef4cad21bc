// Whole songs played in-process over the generated disc, at koru2's headless
// frame: each chart on each difficulty its whole-program run does not play,
// loaded once, played perfectly from the pad script the perfect-pad planner
// writes with its defaults, then retried without a press. Every value the runs end with is
// checked against what the chart alone predicts: the perfect run clears
// with every note graded 0, the run without presses fails.
// Whole runs take minutes under the emulator's sanitizer build, so they run
// only in the RelWithDebInfo build, as the whole-program tests do.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/main/FrameLoop.h"
#include "game/app/save/CKruSaveData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "game/play/SongTable.h"
#include "game/ui/CScreenPrint.h"
#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/padScript.h"
#include "tests/game/play/ChartExpectation.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tests/game/play/SongScripts.h"
#include "tests/test_paths.h"
#include "tools/perfectpad/PerfectPad.h"

namespace play {
namespace {

// koru2's headless frame, as perfectpad plans by default.
constexpr float kFrameSeconds = koru2::perfectpad::kHeadlessFrameSeconds;
constexpr int64_t kFrameNs = 2 * kHeadlessBlankMicroseconds * 1000;
// Far past the longest chart's 120 s.
constexpr int32_t kMaxFrames = 30 * 150;

// Console button bits of the pad script to game buttons.
struct ButtonBit {
  uint32_t console;
  int32_t game;
};
constexpr ButtonBit kButtonBits[] = {
    {PSP_CTRL_START, kPadStart},   {PSP_CTRL_UP, kPadUp},       {PSP_CTRL_RIGHT, kPadRight},
    {PSP_CTRL_DOWN, kPadDown},     {PSP_CTRL_LEFT, kPadLeft},   {PSP_CTRL_TRIANGLE, kPadTriangle},
    {PSP_CTRL_CIRCLE, kPadCircle}, {PSP_CTRL_CROSS, kPadCross}, {PSP_CTRL_SQUARE, kPadSquare},
};

int16_t GameButtons(uint32_t console) {
  int32_t mask = 0;
  for (const ButtonBit& bit : kButtonBits) {
    if (console & bit.console) mask |= 1 << bit.game;
  }
  return static_cast<int16_t>(mask);
}

class PlayRunTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
#ifndef KORU2_WHOLE_PROGRAM_TESTS
    GTEST_SKIP() << "whole songs run only in the RelWithDebInfo build";
#endif
    PlaySceneLoadFixture::SetUp();
    *GetPadState() = CPadState{};
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    PlaySceneLoadFixture::TearDown();
  }

  // What a run saw: the frames it took, the grades other than 0 (frame and
  // grade, for the message), and the gauge after each change.
  struct Run {
    int32_t frames = 0;
    std::vector<std::pair<int32_t, int32_t>> badGrades;
    std::vector<int32_t> gaugeTrail;
  };

  // Restarts the song and plays it with `pad` (frame 0 is the first frame
  // after the restart) until it ends.
  Run Play(platform::ctrl::PadScriptPlayer pad) {
    Run run;
    scene->Restart(now);
    CPadState& state = *GetPadState();
    int32_t counts[kGrades] = {};
    int32_t gauge = scene->GetGauge();
    for (; run.frames < kMaxFrames && !scene->IsSongEnded(); ++run.frames) {
      state.held = GameButtons(pad.playFrame(static_cast<uint32_t>(run.frames)));
      state.Update(kFrameSeconds);
      now += kFrameNs;
      EXPECT_EQ(scene->Update(now, kFrameSeconds), 0);
      // The frame's texts, which the program's drawing takes each frame.
      ScreenPrintClear();
      for (int32_t grade = 1; grade < kGrades; ++grade) {
        if (scene->GetGradeCount(grade) != counts[grade]) run.badGrades.emplace_back(run.frames, grade);
        counts[grade] = scene->GetGradeCount(grade);
      }
      if (scene->GetGauge() != gauge) run.gaugeTrail.push_back(gauge = scene->GetGauge());
    }
    state = CPadState{};
    return run;
  }

  void PlayChart(int32_t song, int32_t difficulty);
};

// Loads song `song` on `difficulty`, plays it perfectly and then without a
// press, checking each run's end against the chart's prediction.
void PlayRunTest::PlayChart(int32_t song, int32_t difficulty) {
  const std::vector<int32_t> words = test::LoadSongScript(song, difficulty).words;
  const int32_t level = GetSongRecord(song)[kSongLevels + difficulty];
  const testing::ChartExpectation chart = testing::ExpectChart(words, difficulty, level, {kFrameNs, kFrameSeconds});
  // Each hold's end marker is a note instruction of its own; the judge
  // grades the hold's release as it grades a press, so a perfect combo
  // spans every note instruction.
  const int32_t instructions = CountPvNotes(words.data(), static_cast<int32_t>(words.size()));
  ASSERT_EQ(chart.noteInstructions, instructions);
  ASSERT_EQ(chart.perfect.judgements, chart.pressedNotes + chart.holds);
  ASSERT_EQ(chart.perfect.judgements, instructions);
  ASSERT_GE(chart.bonusStartFrame, 0);
  ASSERT_GT(chart.bonusEndFrame, chart.bonusStartFrame);

  ASSERT_EQ(LoadSong(song, difficulty), 1);
  ASSERT_EQ(scene->GetNoteCount(), instructions);
  ASSERT_EQ(scene->GetDifficultyLevel(difficulty), level);

  // The script's clock reads 0 in the first frame after the restart, so the
  // pad script's frame 0 is that frame; the frame time is the planner's own.
  koru2::perfectpad::PadTiming timing;
  timing.clockStartFrame = 0;
  const koru2::perfectpad::PadPlan plan =
      koru2::perfectpad::PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
  ASSERT_EQ(plan.pressedNotes, chart.pressedNotes);
  ASSERT_EQ(plan.movedNotes, 0);
  platform::ctrl::PadScript perfectPad;
  std::string error;
  ASSERT_TRUE(platform::ctrl::parsePadScript(koru2::perfectpad::PadPlanText(plan), perfectPad, error)) << error;

  {
    SCOPED_TRACE("perfect run");
    const Run run = Play(platform::ctrl::PadScriptPlayer(perfectPad));
    ASSERT_TRUE(scene->IsSongEnded());
    std::string badGrades;
    for (const auto& [frame, grade] : run.badGrades)
      badGrades += " frame " + std::to_string(frame) + " grade " + std::to_string(grade) + ";";
    EXPECT_TRUE(run.badGrades.empty()) << "grades other than 0 at" << badGrades;
    const testing::PerfectRun& expected = chart.perfect;
    EXPECT_EQ(scene->GetGradeCount(0), expected.judgements);
    EXPECT_EQ(scene->GetCombo(), expected.judgements);
    EXPECT_EQ(scene->GetMaxCombo(), expected.judgements);
    EXPECT_EQ(scene->GetComboBonusTotal(), expected.comboBonus);
    EXPECT_EQ(scene->GetBonusSection().percent, 100);
    EXPECT_EQ(scene->GetScore(), expected.score) << "combo bonus " << expected.comboBonus << ", hold bonus "
                                                 << expected.holdBonus << ", bonus reward " << expected.bonusReward;
    EXPECT_EQ(scene->GetGauge(), expected.gauge);
    EXPECT_EQ(scene->GetResultState(), 0);
    EXPECT_EQ(scene->GetClearRank(), expected.rank);
    EXPECT_GT(scene->GetClearRank(), 0) << "a perfect run clears";
    EXPECT_EQ(scene->GetPointsEarned(), expected.points);
    const SaveDifficultyRecord* record = GetGameData().GetSaveData().GetDifficulty(song, difficulty);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bestScore, static_cast<uint32_t>(expected.score));
    EXPECT_TRUE(scene->IsNewRecord());
  }

  {
    SCOPED_TRACE("all-miss run");
    const testing::MissRun& expected = chart.allMiss;
    ASSERT_GE(expected.failingNote, 0);
    const testing::ChartNote& failing = chart.notes[expected.failingNote];
    const Run run = Play(platform::ctrl::PadScriptPlayer({}));
    ASSERT_TRUE(scene->IsSongEnded());
    EXPECT_EQ(run.gaugeTrail, expected.gaugeTrail);
    // The song ends in the frame the failing note passes the judge.
    const float endedAt = scene->GetScriptPlayer().GetCurrentTime();
    EXPECT_GT(endedAt, failing.due) << "note instruction " << failing.instruction;
    EXPECT_LT(endedAt, failing.due + 0.2) << "note instruction " << failing.instruction;
    EXPECT_EQ(scene->GetGradeCount(4), expected.misses);
    EXPECT_EQ(scene->GetGradeCount(0), 0);
    EXPECT_EQ(scene->GetScore(), 0);
    EXPECT_EQ(scene->GetGauge(), expected.gauge);
    EXPECT_EQ(scene->GetResultState(), 0);
    EXPECT_EQ(scene->GetClearRank(), 0);
    EXPECT_EQ(scene->GetPointsEarned(), expected.points);
    // A failed retry leaves the best score where the perfect run put it,
    // and shows no new-record mark.
    EXPECT_EQ(GetGameData().GetSaveData().GetDifficulty(song, difficulty)->bestScore,
              static_cast<uint32_t>(chart.perfect.score));
    EXPECT_FALSE(scene->IsNewRecord());
  }
}

// Each chart on each difficulty its whole-program run does not play, a test
// of its own, so that each runs in a process of its own, as a player's first
// song after start-up does. Song 0 plays on every difficulty: its
// whole-program runs check the screens, these the values.
struct ChartCase {
  int32_t song;
  int32_t difficulty;
};

void PrintTo(const ChartCase& chart, std::ostream* out) {
  *out << "song " << chart.song << " difficulty " << chart.difficulty;
}

class PlayRunChartTest : public PlayRunTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(PlayRunChartTest, PerfectAndMissedRunsEndAsTheChartPredicts) {
  PlayChart(GetParam().song, GetParam().difficulty);
}

std::vector<ChartCase> InProcessCharts() {
  std::vector<ChartCase> cases;
  for (size_t chart = 0; chart < std::size(test::kChartSongs); ++chart) {
    const int32_t song = test::kChartSongs[chart];
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
      if (song == 0 || difficulty != test::kWholeRunDifficulty[chart]) cases.push_back({song, difficulty});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Charts, PlayRunChartTest, ::testing::ValuesIn(InProcessCharts()),
                         [](const ::testing::TestParamInfo<ChartCase>& info) {
                           return "Song" + std::to_string(info.param.song) + "Difficulty" +
                                  std::to_string(info.param.difficulty);
                         });

}  // namespace
}  // namespace play
