// The scroll list: its row icons, the wheel's rows and fade band, and the
// smooth scroll towards the selected item.
#include "game/ui/CUiScrollList.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/CUiScrollListSprites.h"

namespace ui {
namespace {

TEST(UiScrollListIcons, RowsOutsideTheIconArrayAreRefused) {
  CUiScrollList list;
  EXPECT_EQ(list.rowIcons[0], -1);
  EXPECT_EQ(list.SetRowIcon(4, 7), 1);
  // iconCount is the highest row set plus one, not the number of icons: row 4 alone makes it 5,
  // and row 1 afterwards leaves it there.
  EXPECT_EQ(list.iconCount, 5);
  EXPECT_EQ(list.SetRowIcon(1, 3), 1);
  EXPECT_EQ(list.iconCount, 5);
  EXPECT_EQ(list.SetRowIcon(kScrollListIcons - 1, 2), 1);
  EXPECT_EQ(list.iconCount, kScrollListIcons);
  const CUiScrollList before = list;
  for (int32_t row : {-1, kScrollListIcons, kScrollListIcons + 500}) {
    EXPECT_EQ(list.SetRowIcon(row, 9), 0) << row;
    EXPECT_EQ(list.iconCount, before.iconCount);
  }
  EXPECT_EQ(list.rowIcons[4], 7);
}

TEST(UiScrollListWheel, ItemsSitAtTheirPitchAndFadeOutsideTheBand) {
  const int32_t pitch = RowPitch(0);
  EXPECT_EQ(pitch, 24);
  // y = 91 + item x pitch - scroll, so item 5 at scroll 48 sits at 91 + 120 - 48 = 163.
  const struct {
    int32_t item;
    float scroll, y;
  } places[] = {{0, 0.0f, 91.0f}, {1, 0.0f, 115.0f}, {2, 0.0f, 139.0f}, {5, 48.0f, 163.0f}, {0, 30.0f, 61.0f}};
  for (const auto& p : places) EXPECT_EQ(WheelItemY(p.item, pitch, p.scroll), p.y) << p.item << " " << p.scroll;

  // From 76 to 208, both included, a row is opaque. Outside, it loses 9 for each pixel: y 66 is 10
  // px out and gives 255 - 90 = 165. At 47 the result would be -6 and is held at 0.
  const struct {
    float y;
    int32_t alpha;
  } alphas[] = {{76.0f, 255}, {208.0f, 255}, {140.0f, 255}, {75.0f, 246}, {209.0f, 246},
                {66.0f, 165}, {48.0f, 3},    {47.0f, 0},    {20.0f, 0},   {300.0f, 0}};
  for (const auto& a : alphas) EXPECT_EQ(WheelAlpha(a.y), a.alpha) << a.y;
}

// Row = whole pitches that P (i + 3) - s exceeds 0 by, minus one; nine rows.
TEST(UiScrollListWheel, VisibleRowsFollowTheScroll) {
  // A pitch just begun counts as whole. Item 0 at scroll 71 leaves 72 - 71 = 1 px, which is row 0;
  // at 72 nothing is left and it gets -1. Item 7 at scroll 0 would be row 9, past the last.
  const struct {
    int32_t item;
    float scroll;
    int32_t row;
  } cases[] = {{0, 0.0f, 2},  {5, 0.0f, 7},  {6, 0.0f, 8},   {7, 0.0f, -1}, {0, 72.0f, -1},
               {0, 71.0f, 0}, {3, 60.0f, 3}, {9, 240.0f, 1}, {1, 12.0f, 3}, {20, 0.0f, -1}};
  for (const auto& c : cases) EXPECT_EQ(WheelVisibleRow(c.item, 24, c.scroll), c.row) << c.item << " " << c.scroll;
}

// Ten times the distance a second, never past the target, landing on it
// once the step is below 0.1 px.
TEST(UiScrollListWheel, SmoothScrollApproachesAndLandsExactly) {
  // The target is 2 x 24 = 48. From 0, 0.05 s gives a step of 48 x 10 x 0.05 = 24, while 0.5 s
  // would give 240 and stops at 48. From 47.81 the step is 0.095, below 0.1, so it lands.
  const struct {
    float scroll;
    int32_t selected;
    float dt, expected;
  } cases[] = {{0.0f, 2, 0.05f, 24.0f},  {24.0f, 2, 0.05f, 36.0f}, {0.0f, 2, 0.5f, 48.0f},    {48.0f, 0, 0.05f, 24.0f},
               {47.9f, 2, 0.05f, 48.0f}, {47.0f, 2, 0.05f, 47.5f}, {47.81f, 2, 0.05f, 48.0f}, {48.0f, 2, 0.05f, 48.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(SmoothScrollStep(c.scroll, c.selected, 24, c.dt), c.expected) << c.scroll << " to " << c.selected;

  // Thirty-frame run: it never overshoots and ends on the target exactly.
  float scroll = 0.0f;
  int32_t frames = 0;
  // Each frame covers a third of what remains, so only the landing rule makes this exact
  // comparison come true. The limit of 200 ends the loop if it never does.
  while (scroll != 96.0f && frames < 200) {
    const float next = SmoothScrollStep(scroll, 4, 24, 1.0f / 30.0f);
    EXPECT_GT(next, scroll);
    EXPECT_LE(next, 96.0f);
    scroll = next;
    ++frames;
  }
  EXPECT_EQ(scroll, 96.0f);
  EXPECT_LT(frames, 200);
}

TEST(UiScrollListSprites, IconFramesHighlightsAndIndicatorBanks) {
  // Icon 20 takes frame 47, and the icons after it move down by one to fill the gap.
  const struct { int32_t icon, frame; } frames[] = {{0, 0}, {19, 19}, {20, 47}, {21, 20}, {47, 46}};
  for (const auto& f : frames) EXPECT_EQ(RowIconFrame(f.icon), f.frame) << f.icon;
  EXPECT_EQ(HighlightOfIcon(-1), -1);
  EXPECT_EQ(HighlightOfIcon(3), 3);
  EXPECT_LT(HighlightOfIcon(47), kHighlightIcons);

  // Each side picks its own bank: 342 or 360 on the left, 351 or 369 on the right. State 1 follows
  // the selection, while state 5 gives 360 and 369 even when selected.
  const struct {
    int32_t state;
    bool selected;
    int32_t left, right;
  } banks[] = {{1, true, 342, 351}, {1, false, 360, 369}, {2, false, 342, 351},
               {3, true, 342, 369}, {4, false, 360, 351}, {5, true, 360, 369}};
  for (const auto& b : banks) {
    const IndicatorBanks got = IndicatorBanksOf(b.state, b.selected);
    EXPECT_EQ(got.left, b.left) << b.state;
    EXPECT_EQ(got.right, b.right) << b.state;
  }
}

}  // namespace
}  // namespace ui
