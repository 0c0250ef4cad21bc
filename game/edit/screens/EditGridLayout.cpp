/*
 * Turns the grid's measure and column numbers into cursor positions, sprite frames and pixel
 * spans, keeping no state between calls. A caller may move the column or first measure out of
 * range; the two clamps then correct the cursor in place. RunOverviewStep relies on this, and the
 * other functions take the numbers as given.
 */
#include "game/edit/screens/EditGridLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kLastMeasure = 599;
// The view's left edge: one column before column 0.
constexpr int32_t kViewLeftX = GridCellX(-1);

// A bar between two x: the bar sprite stands 16 pixels right of the
// span's middle and is as wide as the span.
EditGridBar Bar(int32_t x0, int32_t x1) {
  return {16.0f + static_cast<float>(x0 + x1) * 0.5f, static_cast<float>(x1 - x0)};
}

}  // namespace

EditGridScroll ClampGridView(EditGridCursor* cursor, int32_t shownFirstMeasure) {
  // Measured before clamping, so a page cut short still jumps: shown 585, asked 595, held at 590.
  const int32_t requested = std::abs(cursor->firstMeasure - shownFirstMeasure);
  if (cursor->column < 0) {
    // Column -1 at first measure 5 gives first measure 4, column 0.
    cursor->firstMeasure = std::max(cursor->firstMeasure + cursor->column, 0);
    cursor->column = 0;
  } else if (cursor->column > kGridColumns - 1) {
    cursor->firstMeasure = std::min(cursor->firstMeasure + cursor->column - (kGridColumns - 1), kGridLastFirstMeasure);
    cursor->column = kGridColumns - 1;
  }
  cursor->firstMeasure = std::clamp(cursor->firstMeasure, 0, kGridLastFirstMeasure);
  if (cursor->firstMeasure == shownFirstMeasure) return EditGridScroll::kNone;
  if (requested == kGridColumns) return EditGridScroll::kJump;
  return cursor->firstMeasure > shownFirstMeasure ? EditGridScroll::kSlideForward : EditGridScroll::kSlideBackward;
}

void ClampOverviewView(EditGridCursor* cursor) {
  if (cursor->firstMeasure < 0) {
    cursor->firstMeasure = 0;
    cursor->column = 0;
    return;
  }
  // 595 with column 5 is measure 600, so the view ends at 590, column 9.
  if (cursor->firstMeasure + cursor->column > kLastMeasure) {
    cursor->firstMeasure = kGridLastFirstMeasure;
    cursor->column = kGridColumns - 1;
    return;
  }
  ClampGridView(cursor, cursor->firstMeasure);
}

int32_t GridMeasureNumberX(int32_t column, int32_t number) {
  const int32_t x = 107 + 30 * column;
  if (number < 10) return x + 6;
  if (number < 100) return x + 3;
  return x;
}

EditSpriteFrame GridCellFrame(const EditGridCellState& cell) {
  // Tested first, so the mark and the clipboard cannot change this cell.
  if (cell.row == 1 && cell.measure == 0) return kGridCellBlocked;
  if (!cell.marked) return kGridCellEmpty;
  if (cell.row > 0 && cell.clipboardFull && cell.clipboardRow == cell.row - 1 &&
      cell.clipboardMeasure == cell.measure) {
    return kGridCellCopied;
  }
  return kGridCellMarked;
}

EditGridBar SongBarSpan(int32_t firstMeasure, int32_t endMeasure) {
  const int32_t x0 = firstMeasure == 0 ? GridCellX(0) : kViewLeftX;
  // First measure 20 and end 25 span x 71 to 251: centre 177, width 180. An end before the view
  // gives width 0.
  const int32_t x1 =
      endMeasure < firstMeasure ? kViewLeftX : GridCellX(std::min(endMeasure - firstMeasure, kGridColumns));
  return Bar(x0, std::max(x0, x1));
}

EditGridBar PastEndBarSpan(int32_t firstMeasure, int32_t column, int32_t endMeasure) {
  const int32_t x1 = GridCellX(column);
  if (endMeasure >= firstMeasure + column) return Bar(x1, x1);
  // First measure 20, column 5 and end 22 span 161 to 251.
  return Bar(std::max(GridCellX(endMeasure - firstMeasure), kViewLeftX), x1);
}

int32_t OverviewMarkX(int32_t measure) {
  // Measure 0 lands on x 108, measure 599 on 371.
  return static_cast<int32_t>(240.0f + 0.439f * static_cast<float>(measure - 300));
}

EditGridBar OverviewBonusBar(int32_t startMeasure, int32_t endMeasure) {
  if (startMeasure < 0 || endMeasure < 0) return {0.0f, 0.0f};
  const float scale = 0.45666668f;
  // Half the section's length: measures 100 to 160 give 13.7, hence x 163.4 and scale 13.
  const float w = scale * static_cast<float>(endMeasure - startMeasure) / 2.0f;
  return {w + 104.0f + scale * static_cast<float>(startMeasure), static_cast<float>(static_cast<int32_t>(w))};
}

EditGridArrows GridPageArrows(int32_t firstMeasure, bool leftHeld, bool rightHeld) {
  // A held arrow moves 3 pixels outward.
  return {leftHeld ? 86 : 89, rightHeld ? 407 : 404, firstMeasure == 0 ? 20 : 19,
          firstMeasure == kGridLastFirstMeasure ? 22 : 21};
}
