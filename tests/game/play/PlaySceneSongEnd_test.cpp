// The song-end sequence on a scene without a song: the notice pages, the
// result menu's choices, the help-item window's round trip, the viewing,
// demo and preview endings, and the result music table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/ResultMusic.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"

namespace play {
namespace {

// Index of the notice window, passed first to the CUiContext window calls below.
constexpr int32_t kNoticeWindow = 0;

// Rows run over singers 0 to 8 and entries over ranks 1 to 5, then 0. For singer 0, rank 1 gives
// 114, rank 5 gives 110 and rank 0 gives 109. A singer of -1 or 9, or a rank of -1 or 6, lies just
// outside the table and must give -1.
TEST(ResultMusicTest, RowsBySingerEntriesByRank) {
  struct Case {
    int32_t singer, rank, music;
  };
  const Case cases[] = {
      {0, 1, 114}, {0, 5, 110}, {0, 0, 109},  // a failed song: the sixth entry
      {1, 3, 124}, {2, 2, 95},  {3, 0, 97},  {4, 4, 87}, {5, 5, 104}, {6, 1, 120}, {7, 0, 79},
      {8, 5, 128}, {8, 0, 127}, {-1, 3, -1}, {9, 3, -1}, {0, 6, -1},  {0, -1, -1},  // nothing plays
  };
  for (const Case& c : cases) { EXPECT_EQ(GetResultMusic(c.singer, c.rank), c.music) << c.singer << " " << c.rank; }
}

class PlaySceneSongEndTest : public play_test::PlaySceneSongEndFixture {
 protected:
  // Runs a failed song of play type 1 to the unlock checks, then makes
  // `lines` - 1 notices of kind 0 (one heading line) for the notice window.
  void RunToNotices(int32_t lines) {
    // The order matters: the grant comes after the song's end but before state 19, so the flag is
    // already set when the sequence gets there.
    EndSong(kPlaySong);
    Frame();
    ASSERT_TRUE(GrantNewSong());  // the unlocked flag
    ASSERT_GE(RunToState(19), 0);
    // Every slot is overwritten, whatever the grant itself put there; an id of -1 leaves a slot
    // unused. For 25 lines, slots 0 to 23 get id 0 and the remaining ones -1.
    UnlockNotice* notices = scene->GetNotices();
    texts.assign(kUnlockNotices, std::string());
    for (int32_t i = 0; i < kUnlockNotices; ++i) {
      notices[i].id = i < lines - 1 ? 0 : -1;
      texts[i] = "NOTICE " + std::to_string(i);
      snprintf(notices[i].text, sizeof(notices[i].text), "%s", texts[i].c_str());
    }
    // This frame moves from state 19 to 20 and counts the lines, so the notices have to be in
    // place before it.
    Frame();
    ASSERT_EQ(scene->GetResultState(), 20);
    ASSERT_EQ(scene->GetNoticeLineCount(), lines);
  }
  // A song not open yet opens with a notice.
  bool GrantNewSong() {
    // Goes through songs 1 to 45 and stops at the first one that GrantSong accepts. A caller that
    // needs a notice must check the answer, since false means that none was granted.
    for (int32_t song = 1; song < 46; ++song) {
      if (scene->GrantSong(song)) return true;
    }
    return false;
  }
  // Gives -1 for a column that does not exist, which keeps it apart from an empty list with a
  // count of 0.
  int32_t ColumnCount(int32_t column) const {
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kNoticeWindow, column);
    return list != nullptr ? list->GetCount() : -1;
  }
  // Runs a failed song to the result menu, its cursor shown.
  void RunToMenu() {
    EndSong(kPlaySong);
    // Both conditions are needed: the scene must be in state 26 and the HUD in its own state 6
    // before the tests press menu buttons.
    ASSERT_GE(RunUntil([&] { return scene->GetResultState() == 26 && hud.GetResultState() == 6; }), 0);
  }
  std::vector<std::string> texts;
};

TEST_F(PlaySceneSongEndTest, TwentyFiveLinesShowThreePagesForThreeCircles) {
  // An ASSERT inside a helper only returns from that helper; the wrapper makes its failure end the
  // test too.
  ASSERT_NO_FATAL_FAILURE(RunToNotices(25));
  EXPECT_EQ(ui::CUiContext::GetWindowColumnCount(kNoticeWindow), 3);
  // The 25 lines are split ten to a column: 10 + 10 + 5.
  EXPECT_EQ(ColumnCount(0), 10);
  EXPECT_EQ(ColumnCount(1), 10);
  EXPECT_EQ(ColumnCount(2), 5);
  EXPECT_EQ(scene->GetNoticePageCount(), 3);
  EXPECT_TRUE(ui::CUiContext::IsDimmed());
  std::vector<int32_t> shownColumns = {ui::CUiContext::GetWindowColumn(kNoticeWindow)};
  int32_t presses = 0;
  // States 20 and 22 wait on a page, 21 lies between two pages and 24 comes after the window has
  // closed. The limit of 600 frames keeps a stuck sequence from looping forever.
  for (int32_t frame = 0; frame < 600 && scene->GetResultState() != 24; ++frame) {
    const int32_t state = scene->GetResultState();
    // CIRCLE is pressed only while the window stands still, so each counted press answers one
    // page.
    const bool waiting = (state == 20 || state == 22) && !ui::CUiContext::IsWindowAnimating(kNoticeWindow);
    if (waiting) {
      ++presses;
      Frame(kPadCircle);
    } else {
      // CROSS turns no page.
      Frame(state == 22 ? kPadCross : -1);
    }
    // The state before the frame was 21 and is now 22, so each newly shown page is recorded once.
    if (scene->GetResultState() == 22 && state == 21) {
      shownColumns.push_back(ui::CUiContext::GetWindowColumn(kNoticeWindow));
    }
  }
  EXPECT_EQ(scene->GetResultState(), 24);
  // Two presses turn pages and the third closes the window.
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(shownColumns, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_FALSE(ui::CUiContext::WindowExists(kNoticeWindow));
  EXPECT_FALSE(ui::CUiContext::IsDimmed());
  EXPECT_EQ(scene->GetNoticePage(), 1);
}

TEST_F(PlaySceneSongEndTest, TenLinesFitOneWindowClosedByCircleOrCross) {
  for (int32_t button : {kPadCircle, kPadCross}) {
    SCOPED_TRACE(button);
    ASSERT_NO_FATAL_FAILURE(RunToNotices(10));
    EXPECT_EQ(ui::CUiContext::GetWindowColumnCount(kNoticeWindow), 1);
    EXPECT_EQ(ColumnCount(0), 10);
    ASSERT_GE(RunUntil([] { return !ui::CUiContext::IsWindowAnimating(kNoticeWindow); }), 0);
    // With a single page the press leads straight from state 20 to 23, and here CROSS works as
    // well as CIRCLE.
    Frame(button);
    EXPECT_EQ(scene->GetResultState(), 23);
    ASSERT_GE(RunToState(24), 0);
    EXPECT_FALSE(ui::CUiContext::WindowExists(kNoticeWindow));
    // The second button needs a sequence that starts from the beginning, so the scene is replaced
    // and the HUD's result sprites are removed.
    scene = std::make_unique<CPlayScene>();
    scene->SetHud(&hud);
    scene->SetSongId(0);
    hud.DeleteResultSprites();
  }
}

TEST_F(PlaySceneSongEndTest, ThePlayConditionWindowReturnsToTheMenuWithEveryResultSpriteShown) {
  ASSERT_NO_FATAL_FAILURE(RunToMenu());
  // The cursor starts on entry 1, so LEFT reaches entry 0.
  Frame(kPadLeft);
  ASSERT_EQ(hud.GetMenuSelection(), 0);
  Frame(kPadCircle);
  EXPECT_EQ(scene->GetResultChoice(), 0);
  ASSERT_GE(RunToState(28), 0);
  EXPECT_FALSE(ResultVisible(0));
  EXPECT_FALSE(ResultVisible(6));
  // The window waits for CROSS.
  ASSERT_GE(RunUntil([] { return ui::GetSpriteManager().IsFading() == 0; }), 0);
  // Thirty frames, one second, without a button must leave the window open.
  for (int32_t frame = 0; frame < 30; ++frame) Frame();
  EXPECT_EQ(scene->GetResultState(), 28);
  EXPECT_TRUE(ResultVisible(1)) << "the button guide";
  Frame(kPadCross);
  EXPECT_EQ(scene->GetResultState(), 29);
  ASSERT_GE(RunToState(26), 0);
  EXPECT_EQ(hud.GetResultState(), 6);
  EXPECT_EQ(hud.GetMenuSelection(), 0);
  // Back at the menu no choice is pending, although the cursor still stands on entry 0.
  EXPECT_EQ(scene->GetResultChoice(), -1);
  for (int32_t id : {0, 2, 6, 7, 8, 9, 10}) EXPECT_TRUE(ResultVisible(id)) << id;
  EXPECT_FALSE(ResultVisible(83)) << "the banner stays hidden";
  // The menu answers again.
  Frame(kPadRight);
  EXPECT_EQ(hud.GetMenuSelection(), 1);
}

TEST_F(PlaySceneSongEndTest, NextLeavesAfterTheFadeWithTheNoticesAndConditionCleared) {
  ASSERT_NO_FATAL_FAILURE(RunToMenu());
  Frame(kPadRight);
  ASSERT_EQ(hud.GetMenuSelection(), 2);
  // Gives the scene something to clear; without it the checks after the press would prove nothing.
  ASSERT_TRUE(GrantNewSong());
  Frame(kPadCircle);
  EXPECT_EQ(scene->GetNoticeCount(), 0);
  EXPECT_FALSE(scene->IsUnlocked());
  // The condition never holds, so the run ends only on a non-zero answer, which is kept in last,
  // or at the frame limit with -1.
  const int32_t frames = RunUntil([] { return false; });
  EXPECT_EQ(last, 1);
  // 1.1 s of fade and wait.
  EXPECT_GE(frames, 33);
  // 1.1 s at 30 frames a second is 33 frames; two more are allowed for the steps around the fade.
  EXPECT_LE(frames, 35);
  EXPECT_FALSE(scene->GetPlayCondition().active);
  EXPECT_FALSE(sprites.GetSpriteIndex(CPlayHud::kResultGroup, 0) >= 0) << "the result sprites are deleted";
}

TEST_F(PlaySceneSongEndTest, RetryRestartsWithAFullGaugeAndEmptyCounters) {
  // A first score is a new record.
  int32_t kept = 0;
  int32_t judged = 0;
  // Gives the play a score, which the new-record checks below depend on.
  scene->ApplyJudgement(0, kept, judged, Gap::Math::igVec3f(0.0f, 0.0f, 0.0f));
  ASSERT_NO_FATAL_FAILURE(RunToMenu());
  ASSERT_TRUE(scene->IsNewRecord());
  ASSERT_TRUE(ResultVisible(80)) << "the new-record mark";
  ASSERT_EQ(hud.GetMenuSelection(), 1);
  // A nearly empty gauge, so that 127 after the retry shows a real refill.
  scene->SetGauge(3);
  Frame(kPadCircle);
  ASSERT_GE(RunUntil([&] { return !scene->IsSongEnded(); }), 0);
  // RunUntil also stops on a non-zero answer, so this confirms that the scene restarted instead of
  // leaving.
  EXPECT_EQ(last, 0);
  EXPECT_EQ(scene->GetGauge(), 127);
  EXPECT_EQ(scene->GetScore(), 0);
  EXPECT_EQ(scene->GetCombo(), 0);
  EXPECT_EQ(scene->GetMaxCombo(), 0);
  // Grades 0 to 4 have counters; 5 lies outside them and stands for no judgement yet.
  EXPECT_EQ(scene->GetLastGrade(), 5);
  for (int32_t grade = 0; grade < 5; ++grade) EXPECT_EQ(scene->GetGradeCount(grade), 0);
  EXPECT_FALSE(sprites.GetSpriteIndex(CPlayHud::kResultGroup, 0) >= 0);
  EXPECT_FALSE(scene->IsNewRecord()) << "the retry has beaten nothing yet";
  // A retry without a score ends without the new-record mark.
  EndSong(kPlaySong);
  ASSERT_GE(RunUntil([&] { return scene->GetResultState() == 26 && hud.GetResultState() == 6; }), 0);
  // A negative index means the sprite was not created at all, not merely hidden.
  EXPECT_LT(sprites.GetSpriteIndex(CPlayHud::kResultGroup, 80), 0);
}

TEST_F(PlaySceneSongEndTest, ADemoReportsThreeWithTimeLeftAndOneWhenItRanOut) {
  struct Case {
    float timeLeft;
    int32_t result;
  };
  // Exactly 0 already counts as run out, as does a value slightly below it.
  for (const Case& c : {Case{12.0f, 3}, Case{0.0f, 1}, Case{-0.01f, 1}}) {
    SCOPED_TRACE(c.timeLeft);
    scene = std::make_unique<CPlayScene>();
    scene->SetHud(&hud);
    EndSong(kPlayDemo);
    // Set after the song's end but before the first frame of the sequence, which is early enough
    // to decide its answer.
    scene->SetDemoTimeLeft(c.timeLeft);
    EXPECT_EQ(scene->GetResultState(), 38);
    const int32_t frames = RunUntil([] { return false; });
    EXPECT_EQ(last, c.result);
    EXPECT_GE(frames, 33);
  }
}

TEST_F(PlaySceneSongEndTest, EditPreviewsFadeOutAndLeave) {
  for (int32_t type : {kPlayEditNoIntro, kPlayEditToEnd}) {
    // No HUD is set on this scene: these endings must run without one.
    scene = std::make_unique<CPlayScene>();
    EndSong(type);
    EXPECT_EQ(scene->GetResultState(), 38);
    RunUntil([] { return false; });
    EXPECT_EQ(last, 1) << type;
  }
}

TEST_F(PlaySceneSongEndTest, AWatchedVideoShowsTheCardAndLeavesOrPlaysAgain) {
  struct Case {
    int32_t button;
    bool leaves;
  };
  // CROSS leaves with answer 1; CIRCLE starts the video again, so the answer stays 0 and the song
  // is no longer ended.
  for (const Case& c : {Case{kPadCross, true}, Case{kPadCircle, false}}) {
    SCOPED_TRACE(c.button);
    scene = std::make_unique<CPlayScene>();
    scene->SetHud(&hud);
    scene->SetSongId(0);
    EndSong(kPlayWatchVideo);
    ASSERT_EQ(scene->GetResultState(), 32);
    ASSERT_GE(RunToState(35), 0);
    EXPECT_TRUE(sprites.IsVisible(CPlayHud::kHudGroup, 74)) << "the card";
    Frame(c.button);
    ASSERT_EQ(scene->GetResultState(), 36);
    // Stops on whichever comes first: the song running again after CIRCLE, or the non-zero answer
    // after CROSS.
    RunUntil([&] { return !scene->IsSongEnded(); });
    EXPECT_EQ(last, c.leaves ? 1 : 0);
    EXPECT_EQ(scene->IsSongEnded(), c.leaves);
    EXPECT_FALSE(sprites.IsVisible(CPlayHud::kHudGroup, 74)) << "the card is closed";
  }
}

TEST_F(PlaySceneSongEndTest, TheTheaterLeavesAfterItsFade) {
  // Unlike the demo and the previews, which are in state 38 as soon as the song ends, this ending
  // is checked in state 37 after one frame.
  EndSong(kPlayTheaterSingle);
  Frame();
  EXPECT_EQ(scene->GetResultState(), 37);
  RunUntil([] { return false; });
  EXPECT_EQ(last, 1);
}

}  // namespace
}  // namespace play
