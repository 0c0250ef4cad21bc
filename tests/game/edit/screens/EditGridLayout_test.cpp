#include "game/edit/screens/EditGridLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(EditGridClamp, KeepsTheViewInRangeAndTellsHowItScrolls) {
  using S = EditGridScroll;
  const struct {
    EditGridCursor in;
    int32_t shownFirst;
    EditGridCursor out;
    EditGridScroll scroll;
  } cases[] = {
      // Moves within the view.
      {{4, 20, 1}, 20, {4, 20, 1}, S::kNone},
      {{0, 0, 0}, 0, {0, 0, 0}, S::kNone},
      // RIGHT from column 9 slides one measure on; LEFT from column 0 back.
      {{10, 20, 1}, 20, {9, 21, 1}, S::kSlideForward},
      {{-1, 20, 1}, 20, {0, 19, 1}, S::kSlideBackward},
      {{10, 589, 2}, 589, {9, 590, 2}, S::kSlideForward},
      // At either end neither scrolls further.
      {{10, 590, 3}, 590, {9, 590, 3}, S::kNone},
      {{-1, 0, 3}, 0, {0, 0, 3}, S::kNone},
      // R and L page by ten without the slide, also when the clamp shortens
      // the step (the requested step counts).
      {{3, 30, 0}, 20, {3, 30, 0}, S::kJump},
      {{3, 10, 0}, 20, {3, 10, 0}, S::kJump},
      {{5, 595, 0}, 585, {5, 590, 0}, S::kJump},
      {{5, -5, 0}, 5, {5, 0, 0}, S::kJump},
      // Paging at the ends changes nothing.
      {{5, 600, 0}, 590, {5, 590, 0}, S::kNone},
      {{5, -10, 0}, 0, {5, 0, 0}, S::kNone},
      // A first measure from a wrong session value is brought into range.
      {{2, 700, 0}, 0, {2, 590, 0}, S::kSlideForward},
  };
  for (const auto& c : cases) {
    EditGridCursor cursor = c.in;
    EXPECT_EQ(ClampGridView(&cursor, c.shownFirst), c.scroll) << c.in.column << " " << c.in.firstMeasure;
    EXPECT_EQ(cursor.column, c.out.column) << c.in.column << " " << c.in.firstMeasure;
    EXPECT_EQ(cursor.firstMeasure, c.out.firstMeasure) << c.in.column << " " << c.in.firstMeasure;
    EXPECT_EQ(cursor.row, c.out.row);
  }
}

TEST(EditGridClamp, OverviewResetsAtTheStartAndStopsAtTheLastMeasure) {
  const struct {
    EditGridCursor in, out;
  } cases[] = {
      {{5, -7, 0}, {0, 0, 0}},                                  // L before the start: back to measure 0
      {{-1, 0, 0}, {0, 0, 0}},                                  // LEFT at measure 0
      {{-1, 8, 0}, {0, 7, 0}},                                  // LEFT at column 0 scrolls
      {{5, 600, 0}, {9, 590, 0}},                               // R past the end: column 9 of 590
      {{10, 590, 0}, {9, 590, 0}}, {{4, 595, 0}, {4, 590, 0}},  // cursor 599: the grid's clamp
      {{3, 300, 1}, {3, 300, 1}},
  };
  for (const auto& c : cases) {
    EditGridCursor cursor = c.in;
    ClampOverviewView(&cursor);
    EXPECT_EQ(cursor.column, c.out.column) << c.in.column << " " << c.in.firstMeasure;
    EXPECT_EQ(cursor.firstMeasure, c.out.firstMeasure) << c.in.column << " " << c.in.firstMeasure;
  }
}

TEST(EditGridCells, ShowMarksCopiesAndTheBlockedNotesCellOfMeasureZero) {
  const struct {
    EditGridCellState cell;
    EditSpriteFrame frame;
  } cases[] = {
      // Row 0: change points only; the clipboard never marks it.
      {{0, 5, true, false, 0, 0}, kGridCellMarked},
      {{0, 5, false, false, 0, 0}, kGridCellEmpty},
      {{0, 5, true, true, 0, 5}, kGridCellMarked},
      // Notes: measure 0 is blocked whatever it holds or the clipboard says.
      {{1, 0, false, false, 0, 0}, kGridCellBlocked},
      {{1, 0, true, true, 0, 0}, kGridCellBlocked},
      {{1, 3, true, false, 0, 3}, kGridCellMarked},
      {{1, 3, true, true, 0, 3}, kGridCellCopied},
      {{1, 3, false, true, 0, 3}, kGridCellEmpty},
      // The copied measure of another row, or another measure of this row.
      {{2, 3, true, true, 0, 3}, kGridCellMarked},
      {{2, 3, true, true, 1, 3}, kGridCellCopied},
      {{2, 4, true, true, 1, 3}, kGridCellMarked},
      {{3, 0, true, true, 2, 0}, kGridCellCopied},
      {{3, 0, false, false, 0, 0}, kGridCellEmpty},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GridCellFrame(c.cell), c.frame) << "row " << c.cell.row << " measure " << c.cell.measure;
  }
}

TEST(EditGridNumbers, AreRightAlignedInTheirColumns) {
  const struct {
    int32_t column, number, x;
  } cases[] = {{0, 1, 113}, {0, 9, 113}, {1, 10, 140}, {9, 99, 380}, {9, 100, 377}, {5, 600, 257}};
  for (const auto& c : cases) EXPECT_EQ(GridMeasureNumberX(c.column, c.number), c.x) << c.number;
}

TEST(EditGridBars, SpanTheSongWithinTheViewAndThePartPastItsEnd) {
  const struct {
    int32_t first, end;
    float x, width;
  } song[] = {
      {0, 20, 16.0f + (101 + 401) / 2.0f, 300.0f},  // past the view: to its right edge
      {0, 5, 16.0f + (101 + 251) / 2.0f, 150.0f},   // ends at column 5
      {0, 0, 16.0f + 101.0f, 0.0f},                 // ends at once
      {10, 15, 16.0f + (71 + 251) / 2.0f, 180.0f},  // from the view's left edge
      {10, 5, 16.0f + 71.0f, 0.0f},                 // before the view: nothing
      {590, 599, 16.0f + (71 + 371) / 2.0f, 300.0f},
  };
  for (const auto& c : song) {
    const EditGridBar bar = SongBarSpan(c.first, c.end);
    EXPECT_FLOAT_EQ(bar.x, c.x) << c.first << " " << c.end;
    EXPECT_FLOAT_EQ(bar.scaleX, c.width) << c.first << " " << c.end;
  }
  const struct {
    int32_t first, column, end;
    float x, width;
  } past[] = {
      {0, 8, 5, 16.0f + (251 + 341) / 2.0f, 90.0f},   // end at column 5, cursor at 8
      {0, 5, 5, 16.0f + 251.0f, 0.0f},                // cursor on the end measure
      {0, 3, 5, 16.0f + 191.0f, 0.0f},                // cursor before it
      {20, 4, 5, 16.0f + (71 + 221) / 2.0f, 150.0f},  // end before the view
  };
  for (const auto& c : past) {
    const EditGridBar bar = PastEndBarSpan(c.first, c.column, c.end);
    EXPECT_FLOAT_EQ(bar.x, c.x) << c.first << " " << c.column << " " << c.end;
    EXPECT_FLOAT_EQ(bar.scaleX, c.width) << c.first << " " << c.column << " " << c.end;
  }
}

TEST(EditGridOverview, PlacesTheMarksTheBonusBarAndTheArrows) {
  EXPECT_EQ(OverviewMarkX(300), 240);
  EXPECT_EQ(OverviewMarkX(0), 108);    // 240 - 131.7
  EXPECT_EQ(OverviewMarkX(599), 371);  // 240 + 131.26
  const EditGridBar none = OverviewBonusBar(-1, -1);
  EXPECT_EQ(none.scaleX, 0.0f);
  const EditGridBar bonus = OverviewBonusBar(10, 30);
  EXPECT_FLOAT_EQ(bonus.scaleX, 4.0f);  // 4.5666668 cut
  EXPECT_NEAR(bonus.x, 4.5666668f + 104.0f + 4.5666668f, 1e-4f);

  const struct {
    int32_t first;
    bool l, r;
    EditGridArrows arrows;
  } cases[] = {{0, false, false, {89, 404, 20, 21}},
               {1, true, false, {86, 404, 19, 21}},
               {590, false, true, {89, 407, 19, 22}},
               {300, true, true, {86, 407, 19, 21}}};
  for (const auto& c : cases) {
    const EditGridArrows a = GridPageArrows(c.first, c.l, c.r);
    EXPECT_EQ(a.leftX, c.arrows.leftX) << c.first;
    EXPECT_EQ(a.rightX, c.arrows.rightX) << c.first;
    EXPECT_EQ(a.leftFrame, c.arrows.leftFrame) << c.first;
    EXPECT_EQ(a.rightFrame, c.arrows.rightFrame) << c.first;
  }
}

}  // namespace
