// The layout windows' chain rules: where a type decision leads, which
// window opens, the restored cursor, the extra-item pages and the wait's
// walk over empty pages.
#include "game/room/layout/LayoutWindowRules.h"

#include <gtest/gtest.h>

namespace LumisongRoom {
namespace {

TEST(LayoutWindowRules, TypeRowsLeadToTheirWindowsAndTheExtraKindsWaitFirst) {
  struct Case {
    bool themes;
    int32_t row, kind, next;
  };
  const Case cases[] = {
      {true, 0, 0, 1},    {true, 1, 1, 2},  {true, 2, 2, 5},  {true, 3, 3, 5},    {true, 4, -1, -1},
      {true, -1, -1, -1}, {false, 0, 1, 2}, {false, 1, 3, 5}, {false, 2, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.themes << " row " << c.row);
    EXPECT_EQ(GetTypeSelectRowKind(c.row, c.themes), c.kind);
    EXPECT_EQ(GetTypeSelectNextWindow(c.row, c.themes), c.next);
  }
  EXPECT_EQ(GetTypeSelectRowCount(true), 4);
  EXPECT_EQ(GetTypeSelectRowCount(false), 2);
}

TEST(LayoutWindowRules, OpeningResolvesTheLastWindowAndWaitsForExtraContent) {
  struct Case {
    int32_t n, last;
    bool loaded;
    int32_t opened;
  };
  const Case cases[] = {
      {-1, -1, false, 0}, {-1, 2, false, 2}, {-1, 4, false, 5}, {-1, 4, true, 4}, {3, 0, false, 5},
      {3, 0, true, 3},    {4, 0, false, 5},  {1, 0, false, 1},  {6, 5, false, 6}, {0, 4, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " last " << c.last << " loaded " << c.loaded);
    EXPECT_EQ(ResolveOpenedWindow(c.n, c.last, c.loaded), c.opened);
  }
}

TEST(LayoutWindowRules, BannersFollowTheWindowAndWhetherThemesAreAllowed) {
  const int32_t withThemes[] = {11, 12, 13, 12, 13, 15, 4};
  const int32_t itemsOnly[] = {11, 12, 14, 12, 14, 15, 4};
  for (int32_t n = 0; n < 7; ++n) {
    EXPECT_EQ(GetLayoutWindowBanner(n, true), withThemes[n]) << n;
    EXPECT_EQ(GetLayoutWindowBanner(n, false), itemsOnly[n]) << n;
  }
  EXPECT_EQ(GetLayoutWindowBanner(-1, true), -1);
  EXPECT_EQ(GetLayoutWindowBanner(7, true), -1);
}

TEST(LayoutWindowRules, TheRestoredCursorKeepsTheRowInView) {
  const int32_t rows[][2] = {{0, 0}, {7, 0}, {8, 1}, {9, 2}, {50, 43}};
  for (const auto& [row, cursor] : rows) EXPECT_EQ(GetRestoredCursorRow(row), cursor) << row;
}

TEST(LayoutWindowRules, ExtraItemPagesTurnWithinTheThreePages) {
  struct Case {
    int32_t page;
    uint32_t pressed;
    int32_t turned;
  };
  const Case cases[] = {
      {0, kPadPageForward, 1}, {1, kPadPageForward, 2}, {2, kPadPageForward, 2},
      {2, kPadPageBack, 1},    {0, kPadPageBack, 0},    {1, 0, 1},
      {1, 1u << 7, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnExItemPage(c.page, c.pressed), c.turned) << c.page << " " << c.pressed;
  EXPECT_EQ(GetExItemPageCategory(0), 5);
  EXPECT_EQ(GetExItemPageCategory(2), 7);
  EXPECT_EQ(GetExItemPageCategory(3), 0);
  EXPECT_EQ(GetExItemPageCategory(-1), 0);
}

// From the type window (page 0, previous 0) every page fails in turn:
// pages 1 and 2 are tried, then the wait gives up with the marks cleared.
TEST(LayoutWindowRules, AWaitFromTheTypeWindowTriesEveryPageThenGivesUp) {
  ExItemWait wait;
  EXPECT_EQ(OnExItemPageEmpty(wait, false), ExItemWaitStep::kTryPage);
  EXPECT_EQ(wait.page, 1);
  EXPECT_EQ(OnExItemPageEmpty(wait, false), ExItemWaitStep::kTryPage);
  EXPECT_EQ(wait.page, 2);
  EXPECT_EQ(OnExItemPageEmpty(wait, false), ExItemWaitStep::kNoContent);
  for (uint8_t mark : wait.empty) EXPECT_EQ(mark, 0);
}

// From the extra-item window the wait goes on in the direction of the
// turn: forward from 1 to 2 and then gives up at the last page; back from
// 1 to 0; with no turn (d = 0) it gives up at once.
TEST(LayoutWindowRules, AWaitFromTheItemWindowFollowsTheTurn) {
  ExItemWait forward;
  forward.page = 1;
  EXPECT_EQ(OnExItemPageEmpty(forward, true), ExItemWaitStep::kTryPage);
  EXPECT_EQ(forward.page, 2);
  EXPECT_EQ(forward.previous, 1);
  EXPECT_EQ(OnExItemPageEmpty(forward, true), ExItemWaitStep::kNoContent);

  ExItemWait back;
  back.page = 1;
  back.previous = 2;
  EXPECT_EQ(OnExItemPageEmpty(back, true), ExItemWaitStep::kTryPage);
  EXPECT_EQ(back.page, 0);
  EXPECT_EQ(OnExItemPageEmpty(back, true), ExItemWaitStep::kNoContent);

  ExItemWait still;
  still.page = 0;
  EXPECT_EQ(OnExItemPageEmpty(still, true), ExItemWaitStep::kNoContent);
}

// From the type window a page found empty before is skipped: the wait
// falls back to the turn's direction, and a ready page clears the marks.
TEST(LayoutWindowRules, AWaitSkipsPagesMarkedEmptyAndAReadyPageClearsTheMarks) {
  ExItemWait wait;
  wait.page = 1;
  wait.previous = 0;
  wait.empty[2] = 1;
  EXPECT_EQ(OnExItemPageEmpty(wait, false), ExItemWaitStep::kTryPage);
  EXPECT_EQ(wait.page, 2) << "d = 1 > 0: on to page 2";
  OnExItemPageReady(wait);
  for (uint8_t mark : wait.empty) EXPECT_EQ(mark, 0);
  ExItemWait outside;
  outside.page = 3;
  EXPECT_EQ(OnExItemPageEmpty(outside, false), ExItemWaitStep::kNoContent);
}

}  // namespace
}  // namespace LumisongRoom
